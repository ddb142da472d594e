// The start-up fix-up of the revenue-code hierarchy (`fixRevenueCodeLevels`).

#include "core/RevenueCodes.h"
#include "core/ParameterFile.h"
#include "core/RevenueLevels.h"
#include "core/SqlRoutines.h"
#include "core/MainDataModule.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/os/FileLookup.h"

#include <QHash>

#include <exception>
#include <optional>

namespace {

// Counts the valid rows that have an origin code but no N1. A positive count is what triggers the
// level fill and the first three fixed corrections.
const QString kNeedingLevels = QStringLiteral(
    "SELECT COUNT(*) FROM RECTAB WHERE CODRE_ORIGEM IS NOT NULL AND VALIDO = 'S' AND (N1 IS NULL OR N1 = '')");

// Unlike the count, this is not limited to VALIDO = 'S': once the fill runs, it takes every row
// with an origin code and an empty N1, highest CODRE first.
const QString kRowsWithoutLevels = QStringLiteral(
    "SELECT   rt.* FROM   RECTAB rt where   RT.codre_origem is not null   and (RT.N1 IS NULL OR RT.N1 = '') ORDER BY "
    "  rt.CODRE descending ");

// The fixed corrections of court codes that the court's revenue code table does not chain.
const QString kCorrections[] = {
    QStringLiteral("UPDATE RECTAB RT SET   RT.N1 = '1.0.0.0.00.00.00',   RT.N2 = '1.9.0.0.00.00.00',   RT.N3 = "
                   "'1.9.1.0.00.00.00',   RT.N4 = '1.9.1.8.00.00.00',   RT.N5 = '1.9.1.8.21.00.00',   RT.N6 = "
                   "'1.9.1.8.21.00.00',   RT.N7 = '1.9.1.8.21.00.00',   RT.N8 = '1.9.1.8.21.00.00' WHERE   "
                   "RT.CODRE_ORIGEM = '1918.21.00.00.00'   AND RT.N4 = '1.9.1.8.21.00.00' "),
    QStringLiteral("UPDATE RECTAB RT SET   RT.N1 = '9.0.0.0.00.00.00',   RT.N2 = '9.5.0.0.00.00.00',   RT.N3 = "
                   "'9.5.1.0.00.00.00',   RT.N4 = '9.5.1.0.00.00.00',   RT.N5 = '9.5.1.0.00.00.00',   RT.N6 = "
                   "'9.5.1.0.00.00.00',   RT.N7 = '9.5.1.0.00.00.00',   RT.N8 = '9.5.1.0.00.00.00' WHERE   "
                   "RT.CODRE_ORIGEM = '9510.00.00.00.00' "),
    QStringLiteral("UPDATE RECTAB RT SET   RT.N1 = '9.0.0.0.00.00.00',   RT.N2 = '9.5.0.0.00.00.00',   RT.N3 = "
                   "'9.5.0.0.00.00.00',   RT.N4 = '9.5.0.0.00.00.00',   RT.N5 = '9.5.0.0.00.00.00',   RT.N6 = "
                   "'9.5.0.0.00.00.00',   RT.N7 = '9.5.0.0.00.00.00',   RT.N8 = '9.5.0.0.00.00.00' WHERE   "
                   "RT.CODRE_ORIGEM = '9500.00.00.00.00' "),
};

// Kept apart from the others because it executes on every start, whether or not any levels were
// missing.
const QString kLastCorrection = QStringLiteral(
    "UPDATE RECTAB RT SET   RT.N1 = '7.0.0.0.00.00.00',   RT.N2 = '7.2.0.0.00.00.00',   RT.N3 = '7.2.1.0.00.00.00',   "
    "RT.N4 = '7.2.1.0.00.00.00',   RT.N5 = '7.2.1.0.00.00.00',   RT.N6 = '7.2.1.0.99.01.00',   RT.N7 = "
    "'7.2.1.0.99.01.00',   RT.N8 = '7.2.1.0.99.01.00' WHERE   RT.CODRE_ORIGEM = '7210.99.01.00.00' ");

using ParentTable = QHash<QString, QString>;

// The court revenue code table (ESPRC_CODIGO -> ESPRC_CONTA_PAI) of the
// standard-files folder that the parameter file names; nullopt when the
// parameter file or the code table is missing or cannot be read.
std::optional<ParentTable> courtRevenueCodes(const QString& programFolder, data::RecordSet& working)
{
    // Any std::exception while finding, loading or reading the table ends as nullopt, which leaves
    // the levels unfilled for this start.
    try {
        const QString folder = configuredStandardFilesFolder(programFolder, working);
        const QString file = folder.isEmpty()
                                 ? QString()
                                 : findFileCaseInsensitive(folder, QStringLiteral("ESPECIFICACAO_RECEITA.xml"));
        if (file.isEmpty())
            return std::nullopt;
        // The code table is loaded into the same record set the parameter lookup used, so
        // parameterRecords ends up holding it.
        data::Packet::load(file, working);
        const int code = working.requireField(QStringLiteral("ESPRC_CODIGO"));
        const int parent = working.requireField(QStringLiteral("ESPRC_CONTA_PAI"));
        ParentTable table;
        for (int row = 0; row < working.recordCount(); ++row) {
            const QString key = working.value(row, code).asText();
            // A code listed twice keeps the parent from its first row.
            if (!table.contains(key))
                table.insert(key, working.value(row, parent).asText());
        }
        return table;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void MainDataModule::fixRevenueCodeLevels()
{
    maindata::Chain& aux = auxiliaryChain();
    aux.open(kNeedingLevels);
    aux.records().first();
    // COUNT(*) gives one row. An empty result or a count of 0 skips both the fill and the first
    // three corrections.
    const bool needed = !aux.records().isEmpty() && aux.records().value(0).asInt() > 0;
    aux.close();

    if (needed) {
        // Without the court's code table the levels stay empty until a later start
        // finds it; the fixed corrections below still run.
        if (const auto parents = courtRevenueCodes(programFolder(), parameterRecords)) {
            // Adapts the table to the lookup that levelsOf expects: a code that is not in the
            // table gives nullopt.
            const revenue::ParentOf parentOf = [&](const QString& code) -> std::optional<QString> {
                const auto it = parents->constFind(code);
                if (it == parents->constEnd())
                    return std::nullopt;
                return *it;
            };
            maindata::Chain& chain = revenueTableChain();
            chain.open(kRowsWithoutLevels);
            data::RecordSet& rows = chain.records();
            for (rows.first(); !rows.eof(); rows.next()) {
                const auto levels = revenue::levelsOf(revenueCodeByLevels(rows.value(QStringLiteral("CODRE_ORIGEM")).asText()),
                                                      parentOf);
                // Rows whose origin code yields no levels keep an empty N1, so the next start
                // selects them again.
                if (!levels)
                    continue;
                rows.edit();
                // Writes N7 down to N1 from entries 6 down to 0 of the levels; N8 is not touched
                // here.
                for (int k = 7; k >= 1; --k)
                    rows.setValue(QStringLiteral("N%1").arg(k), (*levels)[k - 1]);
                rows.post();
            }
            // Saves only when some row was edited; save records the number of refused changes in
            // refusedChanges.
            if (rows.changeCount() > 0)
                save(chain);
            chain.close();
        }
        for (const QString& statement : kCorrections)
            execSqlQuietly(connection, statement);
    }
    execSqlQuietly(connection, kLastCorrection);
}
