#pragma once

#include "annexes/lrf/EntityFilter.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace lrf {

struct FileBox;
class ResultTable;

// What one run of the citizen LRF export is asked to do.
struct RunSettings {
    QString folder;                 // the output folder as typed; it must exist
    int bimester = 0;               // 0 ("1º Bim") to 5 ("6º Bim")
    int year = 0;                   // the fiscal year
    EntityFilter entities;          // none: every entity
    QSet<QString> tickedBoxes;      // captions of the ticked file boxes ("Ded_orcd.txt", ...)
    QChar decimalSeparator = QLatin1Char(',');
};

// What a run tells the window while it goes.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void logLine(const QString& line) { Q_UNUSED(line) }            // the run log
    virtual void statementLog(const QString& text) { Q_UNUSED(text) }       // the hidden statement log
    virtual void fileStarted(qsizetype rowCount) { Q_UNUSED(rowCount) }     // progress within the file
    virtual void rowWritten(qsizetype rowNumber) { Q_UNUSED(rowNumber) }
    virtual void boxDone() {}                                               // progress over the ticked boxes
    virtual void letEventsRun() {}                                          // once per file, after its statement
    // True once the run must stop (the program has to end): it stops before
    // the next file is written, the files written so far kept.
    virtual bool stopRequested() { return false; }
};

struct RunResult {
    int created = 0;   // files written
    int failed = 0;    // files that could not be written
    // Of the files created, those whose folder the disk did not confirm at
    // the run's end: in place, but a power cut may still undo them.
    int unconfirmed = 0;
    // Why, one message per file not written (the file and the reason), and
    // the folder's refusal when files are unconfirmed.
    QStringList failures;
    bool stopped = false;   // the run stopped on a request before its last file
};

// The texts of the run log.
QString createdLine(const QString& fileName);     // "Arquivo DED_ORCD.TXT criado com sucesso!"
QString failedLine(const QString& fileName);      // "==> ERRO NA CRIAÇÃO DO ARQUIVO:  DED_ORCD.TXT"
// ".: Finalizei :.", the files created ("N arquivo(s) criado(s) com
// sucesso!", or when the disk did not confirm the folder "N arquivo(s)
// criado(s), mas NÃO CONFIRMADO(S) pelo disco!") and those not created.
QStringList closingLines(const RunResult& result);
// What the window says of a run with failures: "N arquivo(s) NÃO CRIADO(S)
// por algum ERRO!" (and the unconfirmed line) and every failure.
QString failuresText(const RunResult& result);
QString stoppedLine();                            // "Geração interrompida: o programa foi encerrado."

// Writes the ticked files of one bimester into the output folder.
//
// The folder is synced once at the end of the run, after its last file: the
// closing lines call the files created a success only when the disk confirmed
// it. When it refuses, the files created are unconfirmed, and the refusal is
// a failure.
//
// A file that cannot be written is logged and counted as not created (its
// earlier file stays as it was), and the run goes on. A stop requested
// (`RunObserver::stopRequested`) ends the run before the next file is
// written: the files written so far stay, the later ones keep their earlier
// content, and the log ends with the stop instead of the closing lines. A statement that the database refuses ends the run: its
// db::Error leaves run() and the closing lines are not logged; the files
// written before it stay.
class Exporter {
public:
    explicit Exporter(db::Connection& connection) : m_connection(connection) {}

    RunResult run(const RunSettings& settings, RunObserver& observer);

    // Runs a statement and fetches all its rows.
    ResultTable fetch(const QString& sql);

private:
    void writeOne(const FileBox& box, const RunSettings& settings, const QString& sql, RunObserver& observer,
                  RunResult& result);

    db::Connection& m_connection;
};

// The number of ticked boxes a run visits (the maximum of the overall progress).
int tickedBoxCount(const QSet<QString>& tickedBoxes);

} // namespace lrf
