// The report signatures of the annexes (`VerificaAssinatura`).

#include "app/TDM.h"
#include "app/TDMDatasets.h"
#include "app/TextRoutines.h"
#include "platform/data/Packet.h"
#include "platform/os/FileLookup.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>

bool TDM::VerificaAssinatura(const QString& entityCode)
{
    const QString file = resolveCaseInsensitive(dataFolder() + QStringLiteral("ASSINATURA_RELATORIO.XML"));
    // The old entity filter is lifted before reloading, so the load and the new filter both start
    // from every row.
    CdsAssinatura.setFiltered(false);
    if (QFileInfo::exists(file)) {
        data::Packet::load(file, CdsAssinatura);
    } else {
        // A missing file is created with the empty signature layout, so the next call finds it and
        // the filter below counts zero rows.
        CdsAssinatura.setFields(tdm::signatureFields());
        data::Packet::save(CdsAssinatura, file, data::Packet::Encoding::Ansi);
    }

    // "0007" and "7" name the same entity; the file keeps the code without zeros.
    const QString code = QString::number(StrZero1(entityCode, 4).toInt());
    CdsAssinatura.setFilter(QStringLiteral(" COD_EMPRESA = '") + code + QLatin1Char('\''));
    CdsAssinatura.setFiltered(true);
    // Any row for the entity means its signatures exist, and printing goes ahead.
    if (CdsAssinatura.recordCount() > 0)
        return true;

    const int answer = msg::box(
        QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + entityCode
            + QStringLiteral("\" \rDeseja definir as assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" o relatório será "
                             "apresentado sem as assinaturas."),
        QStringLiteral("Definir Assinaturas?"), msg::Icon::Question, {{QString(), msg::Yes}, {QString(), msg::No}},
        msg::No);
    // No, which is also the default, prints without signatures and returns true; Yes returns false
    // so the caller can open the definitions.
    return answer != msg::Yes;
}
