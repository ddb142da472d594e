/*
 * Runs an export: for each ticked box in run order, it expands the box's statement for the
 * bimester and entities, fetches all rows, then writes the file, reporting progress to a
 * RunObserver. Created, failed and unconfirmed counts gather in RunResult, which closingLines and
 * failuresText turn into text. A stop request is honoured before each box and again after each
 * fetch, before the file is written.
 */
#include "annexes/lrf/Exporter.h"

#include "annexes/lrf/BimesterPeriod.h"
#include "annexes/lrf/CitizenFiles.h"
#include "annexes/lrf/FileWriter.h"
#include "annexes/lrf/ResultTable.h"
#include "annexes/lrf/StatementTemplate.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/FolderSyncBatch.h"

#include <utility>

namespace lrf {

QString createdLine(const QString& fileName)
{
    return QStringLiteral("Arquivo ") + fileName + QStringLiteral(" criado com sucesso!");
}

QString failedLine(const QString& fileName)
{
    return QStringLiteral("==> ERRO NA CRIAÇÃO DO ARQUIVO:  ") + fileName;
}

namespace {

QString notCreatedLine(const RunResult& result)
{
    return QString::number(result.failed) + QStringLiteral(" arquivo(s) NÃO CRIADO(S) por algum ERRO!");
}

QString unconfirmedLine(const RunResult& result)
{
    return QString::number(result.unconfirmed) + QStringLiteral(" arquivo(s) criado(s), mas NÃO CONFIRMADO(S) pelo disco!");
}

} // namespace

// With 9 created, 1 failed and nothing unconfirmed: "9 arquivo(s) criado(s) com sucesso!", then "1
// arquivo(s) NÃO CRIADO(S) ...".
QStringList closingLines(const RunResult& result)
{
    // Files the disk did not confirm were created still (each said so as it
    // was written): they are counted, but not as a success.
    return {QStringLiteral(".: Finalizei :."),
            result.unconfirmed > 0 ? unconfirmedLine(result)
                                   : QString::number(result.created) + QStringLiteral(" arquivo(s) criado(s) com sucesso!"),
            notCreatedLine(result)};
}

QString failuresText(const RunResult& result)
{
    QStringList heading;
    // The not-created line leads unless the only trouble is unconfirmed files. Heading lines are
    // joined by '\r', and a blank line separates them from the failure messages.
    if (result.failed > 0 || result.unconfirmed == 0)
        heading << notCreatedLine(result);
    if (result.unconfirmed > 0)
        heading << unconfirmedLine(result);
    return heading.join(QLatin1Char('\r')) + QStringLiteral("\r\r") + result.failures.join(QLatin1Char('\r'));
}

QString stoppedLine()
{
    return QStringLiteral("Geração interrompida: o programa foi encerrado.");
}

int tickedBoxCount(const QSet<QString>& tickedBoxes)
{
    // Counts only captions that fileBoxes knows, including boxes without a file.
    int count = 0;
    for (const FileBox& box : fileBoxes())
        if (tickedBoxes.contains(box.caption)) ++count;
    return count;
}

ResultTable Exporter::fetch(const QString& sql)
{
    db::Query query(m_connection);
    query.prepare(sql);
    query.execute();
    QStringList columns;
    // Column names are taken before the first row, and each row's values are copied by index in
    // that order.
    for (int i = 0; i < query.columnCount(); ++i)
        columns << query.column(i).name;
    ResultTable table(columns);
    while (query.next()) {
        QList<Value> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        table.addRow(std::move(row));
    }
    return table;
}

RunResult Exporter::run(const RunSettings& settings, RunObserver& observer)
{
    const StatementContext context{bimesterPeriod(settings.bimester, settings.year), settings.entities};
    RunResult result;
    // The folder is synced once, after the last file (also when the run
    // stops or a statement ends it, then unsaid).
    FolderSyncBatch folderSyncs;
    for (const FileBox& box : runOrder()) {
        if (!settings.tickedBoxes.contains(box.caption))
            continue;
        // Checked before each ticked box, so a stop leaves the remaining boxes untouched.
        if (observer.stopRequested())
            result.stopped = true;
        else if (box.file)
            writeOne(box, settings, expandStatement(box.file->statement, context), observer, result);
        else
            observer.boxDone();
        // Returning here skips the sync check and the closing lines.
        if (result.stopped) {
            observer.logLine(stoppedLine());
            return result;
        }
    }
    // A failed sync marks every created file unconfirmed: with 10 created, unconfirmed becomes 10,
    // and the sync's message joins the failures.
    if (const FileOutcome synced = folderSyncs.finish(); !synced) {
        result.unconfirmed = result.created;
        result.failures.append(synced.message());
    }
    for (const QString& line : closingLines(result))
        observer.logLine(line);
    return result;
}

void Exporter::writeOne(const FileBox& box, const RunSettings& settings, const QString& sql,
                        RunObserver& observer, RunResult& result)
{
    const QString fileName = box.fileName();
    observer.statementLog(QStringLiteral(" \n-- ############ ") + fileName + QStringLiteral(") ############\n \n") + sql);
    const ResultTable rows = fetch(sql);   // a refused statement ends the run here
    // The row count lets the observer size its progress before the rows are written.
    observer.fileStarted(rows.rowCount());
    observer.letEventsRun();
    if (observer.stopRequested()) {   // asked for meanwhile: this file is not written
        result.stopped = true;
        return;
    }

    // Writes with the run's decimal separator, reporting each row as it is written.
    const FileOutcome written = writeFile(outputPath(settings.folder, fileName), *box.file, rows,
                                          settings.decimalSeparator, [&](qsizetype row) { observer.rowWritten(row); });
    if (written) {
        observer.logLine(createdLine(fileName));
        ++result.created;
    } else {
        // The message is kept for failuresText.
        observer.logLine(failedLine(fileName));
        ++result.failed;
        result.failures.append(written.message());
    }
    observer.boxDone();
}

} // namespace lrf
