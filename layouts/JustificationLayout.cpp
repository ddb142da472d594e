// The justification of documents not sent (JUSTIFICATIVA_NAO_ENVIO_DOC). The
// court vetoes its item in every list, so a run reaches it only when a caller
// ticks it. Once begun, the producer asks whether the user wants to justify
// the documents not sent and, on "&Sim", opens the justification window over
// the generation window; the justifications the user confirmed there are in
// the file of the run's send kind, which then becomes the layout's rows.
//
// Where the file lives: the window keeps one file per send kind under the
// output folder ("CARGA_INICIAL", "ORCAMENTO", "MENSAL", "TEMPESTIVO"); the
// producer has the generation view open the window on the output folder with
// the send kind of the run's load type and reads that same kind's file, so
// what the user confirmed is what the run writes into its load-type folder.

#include "layouts/JustificationLayout.h"

#include "core/JustificationFolders.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "platform/os/FileLookup.h"
#include "platform/messages/MessageDialogs.h"

namespace gen {
namespace justification {

int sendKindOf(LoadType load)
{
    switch (load) {
    case LoadType::Initial: return 0;
    case LoadType::Planning: return 1;
    case LoadType::Monthly: return 2;
    case LoadType::Immediate: return 3;
    default: return -1;
    }
}

} // namespace justification

namespace {

// The question, the window on "&Sim", then the file of the run's send kind as
// the layout's rows; without that file the layout ends with no file.
std::optional<SourceRows> justificationRows(LayoutMachinery& m, RunState&)
{
    const int kind = justification::sendKindOf(m.run().load);
    if (kind < 0)
        return std::nullopt;
    if (m.view().messages().show(ui::yesNoRequest(QStringLiteral("Deseja fazer a Justificativa dos Documentos não Enviados?"),
                                                   QStringLiteral("Atenção")))
        == msg::Yes)
        m.view().openJustificationWindow(m.run().baseFolder, kind);
    const QString found = findFileCaseInsensitive(::justification::kindFolder(m.run().baseFolder, kind), ::justification::fileName);
    if (found.isEmpty())
        return std::nullopt;
    return m.readPacket(found);
}

const LayoutDescription DocumentNotSentJustificationLayout{
    .name = "JUSTIFICATIVA_NAO_ENVIO_DOC",
    .sources = {{.loads = {LoadType::Planning, LoadType::Initial, LoadType::Monthly, LoadType::Immediate},
                 .entityFilter = false,
                 .rows = justificationRows,
                 .memo = QStringLiteral(" Os Resultados estão em XML de Lançamento MANUAL ")}},
    // The rows as the user confirmed them.
    .columns = {
        {"JNEDOC_NomeArqPDF", text(30), raw(), col("JNEDOC_NomeArqPDF")},
        {"JNEDOC_CodigoJustificativa", integer(), raw(), col("JNEDOC_CodigoJustificativa")},
        {"JNEDOC_DescJustificativa", text(255), raw(), col("JNEDOC_DescJustificativa")},
        {"CG_Identificacao", text(20), raw(), col("CG_Identificacao")},
        {"JNEDOC_PaginaInternet", text(255), raw(), col("JNEDOC_PaginaInternet")},
    },
};

const bool registered = registerLayouts({&DocumentNotSentJustificationLayout});

} // namespace

QList<data::FieldDef> justification::layoutFields()
{
    QList<data::FieldDef> defs;
    for (const LayoutField& f : DocumentNotSentJustificationLayout.fields())
        defs.append(f.kind == LayoutField::Kind::Integer ? data::FieldDef::integer(f.name)
                                                         : data::FieldDef::text(f.name, f.size));
    return defs;
}

} // namespace gen
