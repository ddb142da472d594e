#pragma once

#include "generator/GenerationLog.h"
#include "generator/GenerationView.h"
#include "generator/KeyValidation.h"
#include "generator/LayoutSelection.h"
#include "generator/OutputFolderListing.h"
#include "generator/RowLockWait.h"
#include "generator/RunContext.h"
#include "generator/SourceRows.h"

#include <QDateTime>
#include <QHash>
#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <system_error>

namespace db { class Connection; class Query; }

namespace gen {

class HashList;
class LayoutDataset;
class PacketFiles;

// The folder that could not be created and why, after "Local onde o Arquivo
// será gerado Inexistente!" when the folder it goes in is not there either.
// When that folder is there but refuses it (permissions, a read-only disk),
// that folder is named as the cause: "Não foi possível gravar na pasta
// <parent>: permissão negada. A pasta <folder> não foi criada."
QString folderCreationMessage(const QString& folder, const std::error_code& error);

// Raised at the run's next safe point once an interruption was asked for
// (`LayoutMachinery::requestInterrupt`): it travels through the producers,
// which catch nothing, to the driver. No std::exception, so that no handler
// of errors takes it for one.
struct RunInterrupted {};

// Lets the window take its events at a bounded rate during long loops.
class EventPacer {
public:
    explicit EventPacer(int intervalMs = 50) : m_interval(intervalMs) {}
    // True at most once per interval.
    bool due()
    {
        if (m_timer.isValid() && m_timer.elapsed() < m_interval)
            return false;
        m_timer.start();
        return true;
    }

private:
    int m_interval;
    QElapsedTimer m_timer;
};

// The routines every layout producer calls to turn one court layout into one
// layout file, and the lookups the producers share. One per run.
//
// A producer sets the file (`setLayoutFile`), asks `beginLayout` whether to go on,
// opens its source rows with `openSource`, walks them with `nextRow` while
// logging what it finds (`logError`, `logWarning`), and hands its layout dataset to `closeLayout`,
// which writes the file unless an error was logged. A layout that is not
// produced only takes its progress step (`skipLayout`).
//
// None of these routines catches exceptions: a failing query, a missing
// standard file, an unreadable parent file or a value the formatter cannot
// read raises to the driver, which ends the run.
class LayoutMachinery {
public:
    static QString justificationFile() { return QStringLiteral("JUSTIFICATIVA_NAO_ENVIO_DOC.XML"); }

    LayoutMachinery(const RunContext& run, GenerationLog& log, GenerationView& view, db::Connection& connection,
                    PacketFiles& packets);
    ~LayoutMachinery();
    LayoutMachinery(const LayoutMachinery&) = delete;
    LayoutMachinery& operator=(const LayoutMachinery&) = delete;

    const RunContext& run() const { return m_run; }
    // How tender items are grouped, as the SQL memo headers show it after the
    // layout file from the first tender layout of the run on (cleared when a
    // run starts).
    void setGroupingCaption(const QString& caption) { m_groupingCaption = caption; }
    GenerationLog& log() { return m_log; }
    GenerationView& view() { return m_view; }
    db::Connection& connection() { return m_connection; }

    void setSelection(LayoutSelection selection) { m_selection = std::move(selection); }
    // The digests of the written files; none are kept when null (option off).
    void setHashList(HashList* hashes) { m_hashes = hashes; }

    // Cancel (`cancelRequested`): the layout in progress completes; every layout not yet
    // begun is skipped and its file of an earlier run stays.
    void requestCancel() { m_cancel = true; }
    bool cancelRequested() const { return m_cancel; }
    // Interruption (the process is told to end): the run stops at its next
    // safe point, where every file it has written is complete, by raising
    // RunInterrupted there; the layout in progress is not completed.
    void requestInterrupt() { m_interrupt = true; }
    bool interruptRequested() const { return m_interrupt; }
    // Raises RunInterrupted once an interruption was asked for. The view's
    // `processEvents` (through `processEvents` below) is a safe point.
    void stopIfInterrupted() const
    {
        if (m_interrupt)
            throw RunInterrupted{};
    }

    // ---- the current layout
    void setLayoutFile(const QString& fileName) { m_layoutFile = fileName; }
    const QString& layoutFile() const { return m_layoutFile; }
    // Key columns of the duplicate-key check run by `closeLayout` (";"-separated).
    void setPrimaryKeyColumns(const QString& keys) { m_primaryKey = keys; }
    const QString& primaryKeyColumns() const { return m_primaryKey; }

    // Begins the layout `layoutFile`: creates the load-type folder (raising when
    // it cannot be made); false when the layout is not ticked or the run was
    // cancelled (nothing else happens then); otherwise adds a row to the file
    // list and answers true. The file of an earlier run stays until the
    // layout ends, so that a run stopped midway never leaves it missing.
    bool beginLayout();
    bool isLayoutTicked();
    // The progress step of a layout that is not produced.
    void skipLayout();

    // Opens the source rows of the layout, filtered in memory by the chosen
    // entity when `entityFilter` is true (the query must then return EMPRESA).
    const SourceRows& openSource(const QString& query, bool entityFilter, const QList<Value>& params = {});
    // The same for rows that come from elsewhere (a side data packet, a
    // record set built by a routine); `memo` stands in the SQL memo in place
    // of a statement.
    const SourceRows& useRows(SourceRows rows, bool entityFilter, const QString& memo);
    const SourceRows& source() const { return m_source; }
    bool atEnd() const { return m_current >= m_source.count(); }
    int currentRow() const { return m_current; }   // 0-based position in the view
    // The row number the log gives the current row: its position among the
    // rows (1-based), or, where the rows come from several queries and carry
    // the column `RowNumberColumn`, their number within their own query.
    int rowNumber() const;
    static QString rowNumberColumn() { return QStringLiteral("NUMERO_REGISTRO"); }
    // Steps to the next source row.
    void nextRow();

    // Writes the layout file (unless an error was logged, or there are no rows
    // and "Gerar Arquivos sem Registros" is unticked) over the earlier one in
    // one step, or removes the earlier one; records its digest and finishes
    // the file-list row. The hash list of an earlier run is removed before
    // the first file of the folder changes.
    void closeLayout(int rowCount, LayoutDataset& dataset);

    // Called after every producer: a layout begun and never closed (a producer
    // that returned between `beginLayout` and `closeLayout`) is logged and its row
    // finished, so that nothing is left "Sendo Preenchido".
    void finishProducer();
    // A producer that stops by design after `beginLayout` (its family says it
    // ends without a file): the file-list row is finished with no rows and no
    // log entry; the file of an earlier run stays removed.
    void stopByDesign();
    // Layout files written so far in the run.
    int filesWritten() const { return m_filesWritten; }
    // The file-list row of the layout in progress (-1 when none).
    int openRow() const { return m_layoutOpen ? m_fileRow : -1; }

    // ---- the log
    // One entry of the run's log for the current layout; an error keeps the
    // layout's file from being written.
    void addLogEntry(LogStatus status, const QString& description, const QString& howToFix, int row);
    void logError(const QString& description, const QString& howToFix, int row);
    void logWarning(const QString& description, const QString& howToFix, int row);
    bool layoutHasErrors() const { return m_layoutHasErrors; }
    int layoutErrorCount() const { return m_layoutErrorCount; }
    const QString& lastStatusText() const { return m_lastStatusText; }

    // ---- lookups shared by producers
    // A standard file of the standard-files folder (name without extension).
    SourceRows standardFile(const QString& name);
    // A layout file written earlier in the run into the load-type folder.
    SourceRows readLayoutFile(const QString& layoutName);
    // Any data packet file (a side file of the year data folder).
    SourceRows readPacket(const QString& path);
    // The law reference "00123/2015" checked against the law register, or empty
    // for a missing number or year; logs as described in law::.
    // An empty reference is logged with `emptyAs` (some layouts only warn).
    QString lawReference(const QString& kind, const QString& number, const QString& year, const QString& entity,
                        const QString& nature, bool logIt, LogStatus emptyAs = LogStatus::Error);
    // The supplier's name for a CNPJ or CPF as stored, or empty.
    QString supplierName(const QString& cnpj);
    // Duplicate keys of the dataset by `primaryKeyColumns`, logged as errors.
    void checkPrimaryKey(const LayoutDataset& dataset);
    // The row's values looked up in the parent layout file of this run;
    // a missing key or parent file is logged as a warning.
    void checkForeignKey(const QString& parent, const QStringList& keyColumns, const QStringList& values);
    // True when an attachment of that name lies in the load-type folder.
    bool attachmentExists(const QString& fileName) const;
    // Something of this run was written into or removed from the output folder.
    void outputFolderChanged();
    // This run put a file of that name into the output folder (an attachment
    // copied): the names listed before are kept, with it added, rather than
    // listed again for the next row.
    void addedToOutputFolder(const QString& fileName);
    // A row of the layout in progress names this attachment (copied, kept or
    // missing): when the layout ends without its file, the attachment's copy
    // of an earlier run goes with the earlier file, unless a layout whose
    // file this run wrote names it too.
    void attachmentOfLayout(const QString& fileName);

    // ---- progress of the whole run (`totalProgress`)
    void setTotalParts(int parts);
    void stepTotal();
    void setTotalCaption(const QString& text) { m_view.setTotalCaption(text); }
    // Lets the window take its events now, or only when the pacer allows;
    // raises RunInterrupted afterwards once an interruption was asked for.
    void processEvents(bool force);

    // The run's wait for another user's row (RowLockWait.h): it takes the
    // window's events, stops an interrupted run and gives up once the run is
    // cancelled.
    RowLockWait lockWait();
    // Runs `work` (its statements through executeChanging) in a transaction
    // of its own that does not block on another user's row: while one is
    // held, the run says so and waits. False when the run was cancelled
    // meanwhile: nothing of the work is kept.
    bool changeWithoutBlocking(const std::function<void()>& work);

    // A layout that ends without its file (a producer that returned early or
    // stopped by design): its file of an earlier run is removed.
    void abandonLayout();
    // The run stops inside the layout in progress (an error, a full disk):
    // nothing more is changed in the folder. The file of an earlier run that
    // the layout had not yet replaced stays, as it would had the program
    // been killed there, and the layout is no longer open.
    void interruptLayout();
    // Creates the load-type folder when it is missing (raising, with the
    // folder and the reason, when it cannot be made); true when it made it.
    bool makeOutputFolder();
    // The name of the layout in progress, or empty.
    QString openLayoutFile() const { return m_layoutOpen ? m_layoutFile : QString(); }

private:
    QStringList earlierLayoutFiles(bool keepExactName) const;
    // The path of the output folder's file of that name under any letter
    // case (the exact name first); empty when there is none.
    QString outputFileLike(const QString& fileName) const;
    // Removes the earlier run's file of the current layout (but for the one
    // of exactly its name, when asked: the file just written).
    void deleteLayoutFile(bool keepExactName = false);
    // Removes the attachments the withheld layout in progress named.
    void deleteLayoutAttachments();
    // Removes a file of the output folder and keeps the listing up to date;
    // false when the file could not be removed.
    bool removeFromOutputFolder(const QString& path);
    void retireEarlierHashList();
    // A warning per text value holding a character the file leaves out.
    void warnOfCharactersLeftOut(const LayoutDataset& dataset);
    void finishRow(const FileRowResult& result);
    const SourceRows& openRows(bool entityFilter);
    // The layout's header lines and the statement (or what stands for it) in the SQL memo.
    void showInSqlMemo(const QString& text);
    QString layoutPath() const { return m_run.outputFolder() + m_layoutFile; }

    const RunContext& m_run;
    GenerationLog& m_log;
    GenerationView& m_view;
    db::Connection& m_connection;
    PacketFiles& m_packets;
    HashList* m_hashes = nullptr;
    LayoutSelection m_selection;
    QString m_groupingCaption;
    keys::ParentKeyCache m_parents;
    EventPacer m_pacer;

    bool m_cancel = false;
    bool m_interrupt = false;
    bool m_hashListRetired = false;
    QString m_layoutFile;
    QString m_primaryKey;
    bool m_layoutHasErrors = false;
    int m_layoutErrorCount = 0;
    QString m_lastStatusText;
    bool m_layoutOpen = false;
    int m_fileRow = -1;
    int m_filesWritten = 0;
    QSet<QString> m_layoutAttachments;           // named by the layout in progress
    QSet<QString> m_attachmentsOfWrittenLayouts;   // named by layouts whose file was written

    SourceRows m_source;
    int m_current = 0;
    // The output folder's names, kept across rows and layouts.
    mutable OutputFolderListing m_listing;
    // `lawReference`: each statement prepared once, and each answer kept for
    // the layout (its rows name the same laws again and again; a run does
    // not write the law register).
    QHash<QString, std::shared_ptr<db::Query>> m_lawQueries;
    QHash<QString, bool> m_lawsFound;
    int m_partialParts = 0;
    int m_partialDone = 0;
    int m_totalParts = 0;
    int m_totalDone = 0;
};

} // namespace gen
