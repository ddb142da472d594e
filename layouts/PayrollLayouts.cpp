// Placeholder and payroll layouts: the layouts this program does not write
// (vetoed by the court, delivered by the payroll system, or left empty here).
// Each has a producer that only names its file and takes its progress step,
// so that the progress of a run counts every listed layout. Two of them first
// adjust the file that the payroll system left in the load-type folder. One
// more layout, PESSOAL_CONTRATO_EFETIVADO, has a real producer whose query
// selects no row.

#include "generator/LayoutIndex.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PayrollFiles.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileLookup.h"

namespace gen {

// The payroll system writes the attachment names of its files with the
// period they were made for; the names of the previous year's period are
// moved to the run's year. Every occurrence of the previous year in a value
// changes; empty values stay as they are. The file is saved back as this
// program's UTF-8 packet even when nothing changed; a missing file is no
// error.
void updatePayrollFileYear(LayoutMachinery& m, const QString& column)
{
    const RunContext& run = m.run();
    const QString path = findFileCaseInsensitive(run.outputFolder(), m.layoutFile());
    if (path.isEmpty())
        return;
    bool yearOk = false;
    const int year = run.year.toInt(&yearOk);
    if (!yearOk)
        return;
    const QString from = QString::number(year - 1);
    const QString to = QString::number(year);

    data::RecordSet records;
    data::Packet::load(path, records);
    const int field = records.requireField(column);
    records.first();
    while (!records.eof()) {
        const QString text = records.value(field).asText();
        if (!text.isEmpty()) {
            records.edit();
            records.setValue(field, Value(QString(text).replace(from, to)));
            records.post();
        }
        records.next();
    }
    data::Packet::save(records, path, data::Packet::Encoding::Utf8);
}

namespace {

// The placeholder producers of the index, each with its adjustment of the
// payroll file where it has one.
bool registerPlaceholders()
{
    for (const PlaceholderEntry& entry : placeholderTable()) {
        const QString name = QString::fromUtf8(entry.name);
        const QString column = entry.payrollFileColumn ? QString::fromUtf8(entry.payrollFileColumn) : QString();
        registerProducer(name, [name, column](LayoutMachinery& m) {
            // Not ticked or cancelled alike: the payroll file is adjusted
            // whenever the load's order reaches the placeholder.
            if (!column.isEmpty()) {
                m.setLayoutFile(layoutFileOfProducer(name));
                updatePayrollFileYear(m, column);
            }
            runPlaceholder(name, m);
        });
    }
    return true;
}

QString effectiveStaffContractQuery(const RunContext&)
{
    return QStringLiteral(
        "select  TE.EMPRESA,   '' as PESS_Matricula,   '' as CONTP_Numero,   '' as CONTP_NumAditivo,   '' as "
        "CONTE_DataEfetivacao,   '' as CONTE_NumProtocoloTCE,   '' as CONTE_RegimePrevidencia,   '' as "
        "CONTE_NomeArqPDF FROM   TABEMPRESA TE WHERE   TE.EMPRESA = 99999 ");
}

// Only an entity numbered 99999 would give a row, and all its values are
// empty: the file is written only when files without records are wanted.
const LayoutDescription PermanentStaffContractLayout{
    .name = "PESSOAL_CONTRATO_EFETIVADO",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = effectiveStaffContractQuery}},
    .columns = {
        {"PESS_Matricula", text(10), col("PESS_Matricula")},
        {"CONTP_Numero", text(16), col("CONTP_Numero")},
        {"CONTP_NumAditivo", text(16), col("CONTP_NumAditivo")},
        {"CONTE_DataEfetivacao", text(10), col("CONTE_DataEfetivacao")},
        {"CONTE_NumProtocoloTCE", text(16), col("CONTE_NumProtocoloTCE")},
        {"CONTE_RegimePrevidencia", integer(), asInteger(), col("CONTE_RegimePrevidencia")},
        {"CONTE_NomeArqPDF", text(22), col("CONTE_NomeArqPDF")},
    },
};

const bool registered = registerPlaceholders() && registerLayouts({&PermanentStaffContractLayout});

} // namespace
} // namespace gen
