/*
 * Holds the per-layout state that layout producers drive. `beginLayout` resets the layout's state,
 * ensures the output folder exists and checks the tick. `openSource` or `useRows` load the rows
 * and size the progress bar, and `nextRow` and `rowNumber` walk them. `logError` and `logWarning`
 * feed the log and the layout's error counters. `closeLayout` checks keys, writes or withholds the
 * file and finishes the view row, while `finishProducer` and `stopByDesign` close a layout that
 * never reached it. A folder listing finds files under any letter case, `m_parents` caches parent
 * files for foreign-key checks, and the earlier run's hash list is removed before the first change
 * to the folder.
 */
#include "generator/LayoutMachinery.h"

#include "core/FileRoutines.h"
#include "core/TextRoutines.h"
#include "core/HashList.h"
#include "generator/LawReference.h"
#include "generator/LayoutDataset.h"
#include "generator/PacketFiles.h"
#include "platform/data/Packet.h"
#include "platform/os/FileErrorText.h"
#include "platform/db/Query.h"
#include "platform/os/FileLookup.h"
#include "platform/os/FolderSyncBatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace gen {

namespace {

// "12,345 Kb": the size in kilobytes with three decimals and a decimal comma.
QString sizeText(qint64 bytes)
{
    // Worked example: 1536 bytes gives (1536000 + 512) / 1024 = 1500 thousandths, so "1,500 Kb"; a
    // single byte gives 1, so "0,001 Kb".
    const qint64 thousandths = (bytes * 1000 + 512) / 1024;   // half away from zero (sizes are not negative)
    // The remainder is zero-padded to three digits, so 5 thousandths reads "0,005".
    return QStringLiteral("%1,%2 Kb").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

QString folderCreationMessage(const QString& folder, const std::error_code& error)
{
    // `error` can be empty when the call reported nothing yet no folder appeared; the generic
    // reason covers that case.
    const QString reason = error ? systemErrorReason(error) : QStringLiteral("a pasta não foi criada");
    const QString cannot = QStringLiteral("Não foi possível criar a pasta ") + QDir::toNativeSeparators(folder)
        + QStringLiteral(": ") + reason + QLatin1Char('.');
    // Something that is no folder holds its name: the place exists.
    const QFileInfo place(QDir::cleanPath(folder));
    if (place.exists() && !place.isDir())
        return cannot;
    // The folder it goes in is there, but takes nothing new: that folder is
    // the cause.
    const QFileInfo parent(place.absolutePath());
    if (parent.isDir()) {
        // The parent folder is blamed only for a refusal; any other error blames the folder
        // itself.
        const bool refused = error == std::errc::permission_denied || error == std::errc::operation_not_permitted
            || error == std::errc::read_only_file_system;
        if (!refused)
            return cannot;
        return QStringLiteral("Não foi possível gravar na pasta ") + QDir::toNativeSeparators(parent.filePath())
            + QStringLiteral(": ") + reason + QStringLiteral(". A pasta ") + QDir::toNativeSeparators(folder)
            + QStringLiteral(" não foi criada.");
    }
    // No parent folder exists; `create_directory` makes no parents, so this branch is the one a
    // deeper missing path ends in.
    return QStringLiteral("Local onde o Arquivo será gerado Inexistente!\r") + cannot;
}

LayoutMachinery::LayoutMachinery(const RunContext& run, GenerationLog& log, GenerationView& view,
                                 db::Connection& connection, PacketFiles& packets)
    : m_run(run)
    , m_log(log)
    , m_view(view)
    , m_connection(connection)
    , m_packets(packets)
    , m_parents([&packets](const QString& path) { return packets.read(path); })
{
}

LayoutMachinery::~LayoutMachinery() = default;

// ---------------------------------------------------------------- progress

void LayoutMachinery::processEvents(bool force)
{
    // Unforced calls, such as those made once per row, repaint only when the pacer says they are
    // due; forced calls always do.
    if (!force && !m_pacer.due())
        return;
    m_view.setPartialProgress(m_partialParts, m_partialDone);
    m_view.processEvents();
    // Runs after `processEvents`, so a stop the user clicked while events were processed takes
    // effect here.
    stopIfInterrupted();
}

RowLockWait LayoutMachinery::lockWait()
{
    // Called while waiting on a row lock: it raises on an interrupt and returns false to stop
    // waiting when a cancel is requested.
    return RowLockWait(m_view, [this] {
        stopIfInterrupted();
        return !cancelRequested();
    });
}

bool LayoutMachinery::changeWithoutBlocking(const std::function<void()>& work)
{
    RowLockWait waiting = lockWait();
    const bool done = runWithoutBlocking(m_connection, waiting.asLockWait(), work);
    // `workDone` is signalled only when the work ran.
    if (done)
        waiting.workDone();
    return done;
}

void LayoutMachinery::setTotalParts(int parts)
{
    m_totalParts = parts;
    m_totalDone = 0;
    m_view.setTotalProgress(m_totalParts, m_totalDone);
}

void LayoutMachinery::stepTotal()
{
    ++m_totalDone;
    m_view.setTotalProgress(m_totalParts, m_totalDone);
}

// ---------------------------------------------------------------- layout begin

bool LayoutMachinery::isLayoutTicked()
{
    bool ticked = false;
    // A cancelled run counts every layout as unticked, so each is skipped yet still steps the
    // total. The chop drops the last four characters: "ABC.xml" becomes "ABC", and `qMin` keeps a
    // shorter name from giving a negative count.
    if (!m_cancel)
        ticked = m_selection.isTicked(m_layoutFile.chopped(qMin<qsizetype>(4, m_layoutFile.size())));
    if (!ticked)
        skipLayout();
    return ticked;
}

void LayoutMachinery::skipLayout()
{
    m_primaryKey.clear();
    // A skipped layout shows a full partial bar (1 of 1).
    m_partialParts = 1;
    m_partialDone = 1;
    stepTotal();
    processEvents(true);
}

QStringList LayoutMachinery::earlierLayoutFiles(bool keepExactName) const
{
    // The file of an earlier run, under any letter case of its name.
    QStringList paths;
    const QDir folder(m_run.outputFolder());
    // With `keepExactName`, the entry spelled exactly as `m_layoutFile` (the file just written) is
    // kept, and only other letter-case variants are returned.
    for (const QString& entry : m_listing.namesLike(m_run.outputFolder(), m_layoutFile))
        if (!(keepExactName && entry == m_layoutFile))
            paths << folder.filePath(entry);
    return paths;
}

void LayoutMachinery::retireEarlierHashList()
{
    // The hash list of an earlier run names the files as they were: it goes
    // before the first file of the folder changes, so that no list ever gives
    // a file a digest it does not have. The run writes its own at the end.
    if (m_hashListRetired)
        return;
    const QString path = outputFileLike(HashList::fileName());
    // This raises only when removal fails and the file is still there; a list that is already gone
    // counts as retired.
    if (!path.isEmpty() && !removeFromOutputFolder(path) && QFileInfo::exists(path))
        throw std::runtime_error(
            (QStringLiteral("Não foi possível excluir a lista de hash da geração anterior ")
             + QDir::toNativeSeparators(path)
             + QStringLiteral(" antes de alterar os arquivos da pasta."))
                .toStdString());
    // Set once for the whole machinery, so later deletions and writes skip the check.
    m_hashListRetired = true;
}

void LayoutMachinery::deleteLayoutFile(bool keepExactName)
{
    // A file that cannot be removed is left; writing over it then raises.
    for (const QString& path : earlierLayoutFiles(keepExactName)) {
        // Called inside the loop, so the hash list is retired only when a file is actually about
        // to go.
        retireEarlierHashList();
        // Dropping the cached rows keeps foreign-key checks from reading a file that no longer
        // exists.
        m_parents.forget(path);
        removeFromOutputFolder(path);
    }
    m_parents.forget(layoutPath());
}

bool LayoutMachinery::removeFromOutputFolder(const QString& path)
{
    const bool removed = QFile::remove(path);
    // On success the listing drops the name; on failure the whole listing is marked changed, so
    // the next lookup rereads the folder.
    if (removed)
        m_listing.removed(m_run.outputFolder(), QFileInfo(path).fileName());
    else
        outputFolderChanged();
    return removed;
}

void LayoutMachinery::deleteLayoutAttachments()
{
    for (const QString& name : std::as_const(m_layoutAttachments)) {
        // An attachment already claimed by a layout written in this run is kept.
        if (m_attachmentsOfWrittenLayouts.contains(name))
            continue;
        if (const QString path = outputFileLike(name); !path.isEmpty()) {
            retireEarlierHashList();
            removeFromOutputFolder(path);
        }
    }
    m_layoutAttachments.clear();
}

void LayoutMachinery::abandonLayout()
{
    // A layout that ends without its file leaves no file of an earlier run
    // under its name, nor the attachments that file named.
    if (m_layoutOpen && m_layoutFile != justificationFile()) {
        deleteLayoutFile();
        deleteLayoutAttachments();
    }
}

void LayoutMachinery::interruptLayout()
{
    // Drops the layout's state without deleting files or finishing its view row.
    m_layoutOpen = false;
    m_fileRow = -1;
    m_primaryKey.clear();
}

bool LayoutMachinery::makeOutputFolder()
{
    const QString folder = m_run.outputFolder();
    // Returns false when the folder already exists and true when this call created it.
    if (QFileInfo(folder).isDir())
        return false;
    std::error_code error;
    // `encodeName` gives the platform's file-name encoding for the `std::filesystem` path.
    std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error || !QFileInfo(folder).isDir())
        throw std::runtime_error(folderCreationMessage(folder, error).toStdString());
    // The new folder's entry is on the disk once the folder that holds it is
    // synced (with the run's other folders, at its end).
    if (const FileOutcome synced = syncFolderHolding(folder); !synced)
        throw std::runtime_error(synced.message().toStdString());
    return true;
}

bool LayoutMachinery::beginLayout()
{
    // Per-layout state is reset before the tick check, so a skipped layout also leaves nothing
    // from the previous one.
    m_layoutHasErrors = false;
    m_layoutErrorCount = 0;
    m_layoutAttachments.clear();
    m_lawsFound.clear();
    m_lastStatusText.clear();
    m_partialParts = 0;
    m_partialDone = 0;
    m_view.setPartialProgress(0, 0);

    // Runs even for an unticked layout; the return value is not used.
    makeOutputFolder();

    if (!isLayoutTicked())
        return false;

    // The file of an earlier run stays until this layout ends: `closeLayout`
    // replaces it with the new file once that is complete, or removes it.

    m_fileRow = m_view.addFileRow(m_layoutFile, m_run.loadTypeLabel);
    m_layoutOpen = true;
    m_view.setTotalCaption(m_run.loadTypeLabel);
    m_view.setPartialCaption(QStringLiteral("Preparando o Arquivo => ") + m_layoutFile);
    processEvents(true);
    return true;
}

// ---------------------------------------------------------------- source rows

void LayoutMachinery::showInSqlMemo(const QString& text)
{
    m_view.appendSql(QStringLiteral(" "));
    m_view.appendSql(QStringLiteral("--############ ") + toUpperAscii(m_layoutFile) + m_groupingCaption
                     + QStringLiteral(" ############"));
    m_view.appendSql(QStringLiteral(" "));
    m_view.appendSql(text);
}

const SourceRows& LayoutMachinery::openSource(const QString& query, bool entityFilter, const QList<Value>& params)
{
    showInSqlMemo(query);

    // `m_source` is emptied before the fetch, so if the fetch raises, no rows of the previous
    // layout remain.
    m_source = SourceRows();
    m_current = 0;
    m_source = SourceRows::fetch(m_connection, query, params);
    return openRows(entityFilter);
}

const SourceRows& LayoutMachinery::useRows(SourceRows rows, bool entityFilter, const QString& memo)
{
    showInSqlMemo(memo);
    m_source = SourceRows();
    m_current = 0;
    m_source = std::move(rows);
    return openRows(entityFilter);
}

const SourceRows& LayoutMachinery::openRows(bool entityFilter)
{
    // Filtered before counting, so the progress total matches the rows actually walked.
    if (entityFilter)
        m_source.filterByEntity(m_run.entity);

    // The extra part is the step `finishRow` takes when the layout ends.
    m_partialParts = m_source.count() + 1;
    m_partialDone = 0;
    m_view.setPartialProgress(m_partialParts, m_partialDone);
    m_view.setPartialCaption(QStringLiteral("Gravando o Arquivo => ") + m_layoutFile);
    return m_source;
}

int LayoutMachinery::rowNumber() const
{
    if (atEnd())
        return m_source.count() > 0 ? m_source.count() : 0;
    // A row-number column in the source overrides the position; a null there falls back to the
    // 1-based position `m_current + 1`.
    const int own = m_source.indexOf(rowNumberColumn());
    if (own >= 0) {
        const Value& number = m_source.value(m_current, own);
        if (!number.isNull())
            return int(number.asInt());
    }
    return m_current + 1;
}

void LayoutMachinery::nextRow()
{
    // `m_current` stops at the count, but progress still advances.
    if (m_current < m_source.count())
        ++m_current;
    ++m_partialDone;
    processEvents(false);
}

// ---------------------------------------------------------------- log

void LayoutMachinery::addLogEntry(LogStatus status, const QString& description, const QString& howToFix, int row)
{
    // Only the latest entry's status is kept; `closeLayout` reads it to decide the warning state.
    m_lastStatusText = statusText(status);
    const qsizetype filesBefore = m_log.files().size();
    const auto outcome = m_log.add(status, m_run.loadTypeLabel, m_layoutFile, description, howToFix, row);
    // The log can open a new file on this call; the view is then given that file.
    if (m_log.files().size() > filesBefore)
        m_view.addLogFile(m_log.files().last());
    // A duplicate entry updates only the ignored caption and is not counted as an error.
    if (outcome == GenerationLog::Outcome::Duplicate) {
        m_view.setIgnoredCaption(m_log.ignoredCaption());
    } else if (status == LogStatus::Error) {
        ++m_layoutErrorCount;
        m_layoutHasErrors = true;
        m_view.setErrorCountCaption(m_log.errorCountCaption());
    }
    processEvents(false);
}

void LayoutMachinery::logError(const QString& description, const QString& howToFix, int row)
{
    addLogEntry(LogStatus::Error, description, howToFix, row);
}

void LayoutMachinery::logWarning(const QString& description, const QString& howToFix, int row)
{
    addLogEntry(LogStatus::Warning, description, howToFix, row);
}

// ---------------------------------------------------------------- layout end

void LayoutMachinery::finishRow(const FileRowResult& result)
{
    m_view.finishFileRow(m_fileRow, result);
    m_layoutOpen = false;
    m_fileRow = -1;
    m_layoutErrorCount = 0;
    m_primaryKey.clear();
    ++m_partialDone;
    m_view.setPartialProgress(m_partialParts, m_partialDone);
    stepTotal();
    m_view.setPartialCaption(QStringLiteral("Finalizado o Arquivo => ") + m_layoutFile);
    processEvents(true);
}

void LayoutMachinery::closeLayout(int rowCount, LayoutDataset& dataset)
{
    // With this option, errors logged so far do not withhold the file.
    if (m_run.options.filesWithErrors)
        m_layoutHasErrors = false;

    // Duplicate keys found here are logged through `logError`, which sets `m_layoutHasErrors`
    // again before the write decision below.
    checkPrimaryKey(dataset);
    m_primaryKey.clear();
    warnOfCharactersLeftOut(dataset);

    const QString path = layoutPath();
    bool written = false;
    QString writtenMd5;
    // The file is written when there are no errors and either it has rows or empty files are
    // requested.
    if (!m_layoutHasErrors && (rowCount > 0 || m_run.options.emptyFiles)) {
        // The new file replaces the earlier one in one step when complete; an
        // earlier file under another letter case goes after it.
        retireEarlierHashList();
        writtenMd5 = m_packets.writeLayout(dataset, path);
        m_listing.added(m_run.outputFolder(), m_layoutFile);
        m_parents.forget(path);
        written = true;
        ++m_filesWritten;
        // These attachments are now protected from `deleteLayoutAttachments` for the rest of the
        // run.
        m_attachmentsOfWrittenLayouts.unite(m_layoutAttachments);
        if (m_layoutFile != justificationFile())
            deleteLayoutFile(true);
    } else if (m_layoutFile != justificationFile()) {
        // Withheld: no attachment of an earlier run is left for a file that
        // is not there.
        deleteLayoutFile();
        deleteLayoutAttachments();
    }
    // The digest was taken as the file was written: the file is not read back.
    if (written && m_hashes && QFileInfo::exists(path))
        m_hashes->addLine(hashLine(m_layoutFile, writtenMd5));

    FileRowResult result;
    result.records = rowCount;
    result.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QFileInfo info(path);
    // With no file on disk, 1024 bytes ("1,000 Kb") is shown when the dataset had rows and "0,000
    // Kb" otherwise.
    result.size = info.exists() ? sizeText(info.size()) : sizeText(dataset.rowCount() > 0 ? 1024 : 0);
    // The error count wins. The warning state needs the last log entry to have been a warning, and
    // no rows at all turns success or warning into `NoRows`.
    if (m_layoutErrorCount != 0) {
        result.status = QString::number(m_layoutErrorCount) + QStringLiteral(" REGISTROS COM ERROS!");
        result.state = FileState::Errors;
    } else {
        if (m_lastStatusText == QLatin1String("ADVERTENCIA")) {
            result.status = QStringLiteral("COM ADVERTÊNCIA!");
            result.state = FileState::Warnings;
        } else {
            result.state = FileState::Success;
        }
        if (rowCount == 0)
            result.state = FileState::NoRows;
    }
    finishRow(result);
}

void LayoutMachinery::warnOfCharactersLeftOut(const LayoutDataset& dataset)
{
    // The file leaves out what XML does not allow; the user hears of each
    // value once, to correct it where it was typed.
    for (int f = 0; f < dataset.fieldCount(); ++f) {
        // Only text fields are scanned; `bad.record` is zero-based, hence the `+ 1`.
        if (dataset.fields()[std::size_t(f)].kind != LayoutField::Kind::Text)
            continue;
        for (const data::ForbiddenCharacter& bad : data::forbiddenXmlCharacters(dataset.records(), f)) {
            logWarning(QStringLiteral("O campo ") + dataset.fields()[std::size_t(f)].name
                           + QStringLiteral(" do registro ") + QString::number(bad.record + 1)
                           + QStringLiteral(" do arquivo ") + m_layoutFile
                           + QStringLiteral(" contém um caractere de controle (código ")
                           + QString::number(uint(bad.character))
                           + QStringLiteral(") que o XML não permite; o caractere foi retirado do arquivo."),
                       QStringLiteral("Corrija o texto deste registro no Sistema de origem, retirando o caractere "
                                      "invisível (copiado de outro programa), e volte a executar a rotina."),
                       bad.record + 1);
        }
    }
}

void LayoutMachinery::finishProducer()
{
    // Acts only on a layout still open, that is, one `finishRow` has not yet closed.
    if (!m_layoutOpen)
        return;
    abandonLayout();
    // The producer ended without writing its file, after the file of an
    // earlier run was removed: say so rather than leave the row in progress.
    logWarning(QStringLiteral("O arquivo ") + m_layoutFile
                   + QStringLiteral(" não foi gerado nesta execução (a rotina do layout terminou antes de gravá-lo) e "
                                    "o arquivo de uma geração anterior foi excluído."),
               QStringLiteral("Verifique as demais mensagens deste arquivo no Log de Erros e volte a executar a rotina."),
               0);
    FileRowResult result;
    result.records = 0;
    result.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    result.size = sizeText(0);
    // This path never reports success: without errors it shows a warning.
    if (m_layoutErrorCount != 0) {
        result.status = QString::number(m_layoutErrorCount) + QStringLiteral(" REGISTROS COM ERROS!");
        result.state = FileState::Errors;
    } else {
        result.status = QStringLiteral("COM ADVERTÊNCIA!");
        result.state = FileState::Warnings;
    }
    finishRow(result);
}

void LayoutMachinery::stopByDesign()
{
    if (!m_layoutOpen)
        return;
    abandonLayout();
    FileRowResult result;
    result.records = 0;
    result.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    result.size = sizeText(0);
    // Unlike `finishProducer`, this logs nothing and shows the row as having no rows.
    result.state = FileState::NoRows;
    finishRow(result);
}

// ---------------------------------------------------------------- lookups

SourceRows LayoutMachinery::readPacket(const QString& path)
{
    return m_packets.read(path);
}

SourceRows LayoutMachinery::standardFile(const QString& name)
{
    // Something else under its name (a folder, a pipe) is read under the name
    // it has, and refused as what it is; with nothing there the read raises
    // the missing file.
    const QString path = resolveCaseInsensitive(m_run.standardFilesFolder + name + QStringLiteral(".xml"));
    SourceRows rows = m_packets.read(path);
    rows.markStandardFile(path);
    return rows;
}

SourceRows LayoutMachinery::readLayoutFile(const QString& layoutName)
{
    const QString file = layoutName + QStringLiteral(".xml");
    // Falls back to the exact-case path when no case variant exists in the folder.
    QString path = outputFileLike(file);
    if (path.isEmpty())
        path = m_run.outputFolder() + file;
    return m_packets.read(path);
}

QString LayoutMachinery::lawReference(const QString& kind, const QString& number, const QString& year,
                                     const QString& entity, const QString& nature, bool logIt, LogStatus emptyAs)
{
    // An empty reference returns an empty string; it is logged only when `logIt` is set and texts
    // exist for the kind and nature, using the `emptyAs` status.
    if (law::isEmptyReference(number, year)) {
        if (logIt) {
            if (const auto texts = law::emptyReferenceTexts(kind, nature))
                addLogEntry(emptyAs, texts->description, texts->howToFix, rowNumber());
        }
        return {};
    }
    // PATRIMONIO lookups ignore the nature.
    const QString lookupNature = kind == QLatin1String("PATRIMONIO") ? QString() : nature;
    const QString fullYear = law::completeYear(year);

    QString sql = QStringLiteral("SELECT FIRST 1 1 FROM ZEVAZ_LEI WHERE LEI_NUMERO = ? AND LEI_ANO = ?");
    QList<Value> params{law::numberCode(number), fullYear};
    if (!lookupNature.isEmpty()) {
        sql += QStringLiteral(" AND SUBSTRING(LPAD(NATUREZA, 2) FROM 1 FOR 2) IN (?)");
        params.append(lookupNature);
    }
    if (!entity.isEmpty()) {
        sql += QStringLiteral(" AND EMPRESA = ?");
        params.append(entity);
    }
    // The cache key is the SQL plus each parameter after a 0x1f separator, so equal SQL with other
    // values is a separate entry. The cache is cleared in `beginLayout`.
    QString key = sql;
    for (const Value& v : params)
        key += QChar(0x1f) + v.asText();
    bool found = false;
    if (const auto kept = m_lawsFound.constFind(key); kept != m_lawsFound.cend()) {
        found = kept.value();
    } else {
        // Prepared queries are kept per SQL text; there are four possible texts, depending on
        // whether nature and entity are present.
        std::shared_ptr<db::Query>& query = m_lawQueries[sql];
        if (!query) {
            query = std::make_shared<db::Query>(m_connection);
            query->prepare(sql);
        }
        query->execute(params);
        found = query->next();
        query->close();
        m_lawsFound.insert(key, found);
    }
    if (!found && logIt)
        logWarning(law::notRegisteredDescription(number, lookupNature), law::NotRegisteredHowToFix, rowNumber());
    // The code is returned even when the law is not registered.
    return law::numberCode(number) + QLatin1Char('/') + fullYear;
}

QString LayoutMachinery::supplierName(const QString& cnpj)
{
    db::Query query(m_connection);
    // With several suppliers under one CNPJ, the lowest `CODIF` wins; with none, the name is
    // empty.
    query.prepare(QStringLiteral("SELECT FIRST 1 NOME FROM DESFOR WHERE INSMF = ? ORDER BY CODIF"));
    query.execute({cnpj});
    const QString name = query.next() ? sourceText(query.value(0)) : QString();
    query.close();
    return name;
}

void LayoutMachinery::checkPrimaryKey(const LayoutDataset& dataset)
{
    // `m_primaryKey` is set by the producer and cleared afterwards, so each layout checks its own
    // key once.
    const QStringList keyColumns = keys::splitKeyList(m_primaryKey);
    for (const keys::DuplicateFinding& finding : keys::findDuplicates(dataset, keyColumns))
        logError(finding.description, keys::DuplicateHowToFix, finding.row);
    m_primaryKey.clear();
}

void LayoutMachinery::checkForeignKey(const QString& parent, const QStringList& keyColumns,
                                             const QStringList& values)
{
    const QString parentPath = outputFileLike(parent + QStringLiteral(".XML"));
    // With `markAll` set, a missing parent falls through to the missing-key warning instead.
    if (parentPath.isEmpty() && !m_run.options.markAll) {
        logWarning(keys::missingParentDescription(parent, m_layoutFile), keys::MissingParentHowToFix, rowNumber());
        return;
    }
    if (!parentPath.isEmpty()) {
        // With no values there is nothing to look up.
        if (values.isEmpty())
            return;
        if (m_parents.contains(parentPath, keyColumns, values))
            return;
    }
    logWarning(keys::missingKeyDescription(m_layoutFile, parent, keyColumns, values), keys::MissingKeyHowToFix, rowNumber());
}

bool LayoutMachinery::attachmentExists(const QString& fileName) const
{
    return !fileName.isEmpty() && !outputFileLike(fileName).isEmpty();
}

QString LayoutMachinery::outputFileLike(const QString& fileName) const
{
    const QString folder = m_run.outputFolder();
    // The exact name is tried first, which avoids a listing lookup.
    if (QFileInfo(folder + fileName).isFile())
        return folder + fileName;
    const QStringList names = m_listing.namesLike(folder, fileName);
    // With several case variants, the first name the listing gives is used.
    return names.isEmpty() ? QString() : folder + names.first();
}

void LayoutMachinery::outputFolderChanged()
{
    m_listing.changed();
}

void LayoutMachinery::addedToOutputFolder(const QString& fileName)
{
    m_listing.added(m_run.outputFolder(), fileName);
}

void LayoutMachinery::attachmentOfLayout(const QString& fileName)
{
    // Empty names are ignored; the set stores each name once.
    if (!fileName.isEmpty())
        m_layoutAttachments.insert(fileName);
}

} // namespace gen
