// The report signatures of the annexes (`checkReportSignatures`).

#include "core/MainDataModule.h"
#include "core/MainDataModuleRecordSets.h"
#include "core/TextRoutines.h"
#include "platform/data/Packet.h"
#include "platform/os/FileLookup.h"
#include "platform/messages/MessageService.h"

#include <QFileInfo>

// The signatures file name is appended to the data folder and passed through
// resolveCaseInsensitive before it is returned.
QString MainDataModule::reportSignaturesFile() const
{
    return resolveCaseInsensitive(dataFolder() + QStringLiteral("ASSINATURA_RELATORIO.XML"));
}

void MainDataModule::openReportSignatures()
{
    const QString file = reportSignaturesFile();
    // This drops the filter an earlier checkReportSignatures call left on, before the set is
    // loaded or saved.
    reportSignatures.setFiltered(false);
    if (QFileInfo::exists(file)) {
        data::Packet::load(file, reportSignatures);
    } else {
        // With no file yet, an empty set with the signature fields is written in ANSI, so later
        // opens find the file.
        reportSignatures.setFields(maindata::signatureFields());
        data::Packet::save(reportSignatures, file, data::Packet::Encoding::Ansi);
    }
}

bool MainDataModule::checkReportSignatures(const QString& entityCode)
{
    openReportSignatures();

    // "0007" and "7" name the same entity; the file keeps the code without zeros.
    const QString code = QString::number(strZero(4, entityCode).toInt());
    // The filter text is built by hand, but code holds only what QString::number produced, so it
    // is digits and possibly a sign.
    reportSignatures.setFilter(QStringLiteral(" COD_EMPRESA = '") + code + QLatin1Char('\''));
    reportSignatures.setFiltered(true);
    if (reportSignatures.recordCount() > 0)
        return true;

    // The default button is No, so pressing Enter lets the report go on without signatures.
    const int answer = msg::box(
        QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + entityCode
            + QStringLiteral("\" \rDeseja definir as assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" o relatório será "
                             "apresentado sem as assinaturas."),
        QStringLiteral("Definir Assinaturas?"), msg::Icon::Question, {{QString(), msg::Yes}, {QString(), msg::No}},
        msg::No);
    // Yes gives false, which tells the caller to stop so the signatures can be defined. No, or any
    // other answer, gives true, the same result as when a signature row was found.
    return answer != msg::Yes;
}
