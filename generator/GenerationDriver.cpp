#include "generator/GenerationDriver.h"

#include "core/DateRoutines.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationSettings.h"
#include "core/HashList.h"
#include "generator/LayoutMachinery.h"
#include "generator/LoadType.h"
#include "generator/PacketFiles.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "generator/RowLockWait.h"
#include "generator/RunFixups.h"
#include "platform/OutOfMemory.h"
#include "platform/db/ConnectionFailure.h"
#include "platform/messages/MessageService.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileLookup.h"
#include "platform/os/FileReading.h"
#include "platform/os/FolderLock.h"
#include "platform/os/FolderSyncBatch.h"
#include "platform/os/LeftoverTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace gen {

namespace {

const QString Attention = QStringLiteral("Atenção");

const QString FixupsWaitCaption = QStringLiteral(
    "Ajustando o Banco de Dados... Se outro usuário estiver gravando nestes cadastros, "
    "a geração aguarda o fim da transação dele.");

// A folder as the run appends file names to it: ending in a separator.
QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

// The reference date of the immediate load: dd/mm/yyyy with a real day.
std::optional<QDate> referenceDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// The entity code from the entity combo's text: its first four characters.
std::optional<QString> entityCode(const QString& entityText)
{
    bool ok = false;
    const int code = entityText.left(4).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(code);
}

// When a lock file was written, as the messages give it; empty when unknown.
QString startedText(const FolderLock::Holder& holder)
{
    const QDateTime started = QDateTime::fromString(holder.started, Qt::ISODate);
    return started.isValid() ? started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString holderText(const FolderLock::Holder& holder)
{
    QString text = QStringLiteral("Computador: ") + (holder.host.isEmpty() ? QStringLiteral("(não informado)") : holder.host)
        + QStringLiteral("\rProcesso: ") + (holder.pid > 0 ? QString::number(holder.pid) : QStringLiteral("(não informado)"));
    if (const QString started = startedText(holder); !started.isEmpty())
        text += QStringLiteral("\rIniciada em: ") + started;
    return text;
}

// How to tell whether the process of this machine that a lock file names,
// which this user may not look at, is the run.
QString undecidedHolderText(const FolderLock::Holder& holder)
{
    const QString pid = QString::number(holder.pid);
    return QStringLiteral("\rO processo %1 deste computador é de outro usuário, e este usuário não pode ver qual "
                          "programa ele executa: como ele começou antes do horário acima, pode ser essa geração. Peça "
                          "ao administrador do computador que verifique o processo %1 (por exemplo, com o comando "
                          "\"ps -o user,lstart,args -p %1\"); se ele não for uma geração de arquivos, exclua o arquivo "
                          "%2 desta pasta e volte a executar a rotina.")
        .arg(pid, GenerationDriver::lockFileName());
}

// The refusal of a run whose folder another run holds (`undecided`: by a
// process of another user, see FolderLock::holderUndecided).
QString folderBusyText(const QString& folder, const FolderLock::Holder& holder, bool undecided)
{
    QString text = QStringLiteral("Já existe uma geração de arquivos em andamento nesta pasta:\r")
        + QDir::toNativeSeparators(folder) + QStringLiteral("\r\r") + holderText(holder);
    text += QStringLiteral("\r\rNenhum arquivo foi alterado. Aguarde o fim dessa geração e volte a executar esta "
                           "rotina.");
    if (undecided)
        return text + undecidedHolderText(holder);
    // A holder of another machine is never judged ended from here: the user
    // is told how to end the wait.
    if (FolderLock::isOfThisMachine(holder))
        return text;
    const bool sameName = holder.host == FolderLock::hostName();
    text += QStringLiteral("\rSe não houver geração em andamento no computador ")
        + (holder.host.isEmpty() ? QStringLiteral("que a iniciou") : holder.host)
        + (sameName ? QStringLiteral(" (outro computador com o mesmo nome deste)") : QString())
        + QStringLiteral(", exclua o arquivo ") + GenerationDriver::lockFileName()
        + QStringLiteral(" desta pasta e volte a executar a rotina.");
    return text;
}

// The refusal of a run whose folder holds a lock file that records nobody
// (`refusal` empty) or that the system refuses to open for reading.
QString unreadableLockText(const QString& lockPath, const QString& refusal, qint64 tooLargeSize = 0)
{
    const QString why = tooLargeSize > 0
        ? QStringLiteral("O arquivo tem %1 bytes, mais do que um arquivo de controle tem (até %2 bytes)")
              .arg(byteCountText(tooLargeSize), byteCountText(FolderLock::maxRecordSize()))
        : refusal.isEmpty()
        ? QStringLiteral("O arquivo está vazio ou danificado")
        : QStringLiteral("O sistema não permitiu ler o arquivo (") + refusal + QStringLiteral(")");
    const QString wayOn = refusal.isEmpty() || tooLargeSize > 0
        ? QStringLiteral("Se não houver")
        : QStringLiteral("Dê a este usuário permissão de leitura no arquivo ou, se não houver");
    return QStringLiteral("Não foi possível ler o arquivo de controle da geração:\r") + QDir::toNativeSeparators(lockPath)
        + QStringLiteral("\r\r") + why
        + QStringLiteral(", e por isso não se sabe se há uma geração de arquivos em andamento nesta pasta.\r\rNenhum "
                         "arquivo foi alterado. ")
        + wayOn + QStringLiteral(" geração em andamento nesta pasta (em nenhum computador), exclua o arquivo ")
        + GenerationDriver::lockFileName() + QStringLiteral(" e volte a executar a rotina.");
}

// The refusal of a run whose folder holds something else than a file in the
// lock file's place.
QString lockNotAFileText(const QString& lockPath, const QString& kind)
{
    return QStringLiteral("O arquivo de controle da geração não é um arquivo comum:\r") + QDir::toNativeSeparators(lockPath)
        + QStringLiteral("\r\rNo lugar dele há ") + kind
        + QStringLiteral(", que a geração não lê. Nenhum arquivo foi alterado. Remova-o desta pasta e volte a executar "
                         "a rotina.");
}

// The warning of a run that took over the lock of a run that never ended.
QString interruptedRunText(const FolderLock::Holder& holder)
{
    return QStringLiteral("A geração anterior nesta pasta foi interrompida antes do fim (")
        + QString(holderText(holder)).replace(QStringLiteral("\r"), QStringLiteral(", "))
        + QStringLiteral("). Até o fim desta geração, a pasta contém arquivos dessa geração interrompida misturados "
                         "aos de gerações anteriores.");
}

// The same, said in a box by a run that stops before its log begins: the
// lock it took over is gone with it, and the folder still holds the mix.
QString interruptedRunBeforeLogText(const FolderLock::Holder& holder)
{
    return QStringLiteral("A geração anterior nesta pasta foi interrompida antes do fim (")
        + QString(holderText(holder)).replace(QStringLiteral("\r"), QStringLiteral(", "))
        + QStringLiteral("). A pasta contém arquivos dessa geração interrompida misturados aos de gerações "
                         "anteriores: corrija o que impediu esta geração e volte a executar a rotina com todos os "
                         "layouts marcados.");
}

// The warning of a run that removed the temporary files an interrupted run
// had left in its folder.
QString removedLeftoversText(int removed)
{
    return removed == 1
        ? QStringLiteral("Foi removido desta pasta 1 arquivo temporário deixado por uma geração interrompida antes "
                         "de gravá-lo com o nome definitivo.")
        : QStringLiteral("Foram removidos desta pasta %1 arquivos temporários deixados por uma geração interrompida "
                         "antes de gravá-los com o nome definitivo.")
              .arg(removed);
}

// The same of the program's or the data folder, where any write of the
// program may have left them.
QString removedLeftoversText(int removed, const QString& folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    return removed == 1
        ? QStringLiteral("Foi removido da pasta %1 1 arquivo temporário deixado por uma gravação interrompida antes "
                         "de gravá-lo com o nome definitivo.")
              .arg(where)
        : QStringLiteral("Foram removidos da pasta %1 %2 arquivos temporários deixados por uma gravação interrompida "
                         "antes de gravá-los com o nome definitivo.")
              .arg(where)
              .arg(removed);
}

const QString RemovedLeftoversHowToFix =
    QStringLiteral("Nenhuma providência é necessária: esses arquivos não faziam parte da prestação de contas.");

QString refusedLeftoversText(const QStringList& refused)
{
    return QStringLiteral("Não foi possível remover desta pasta os arquivos temporários deixados por uma geração "
                          "interrompida: ")
        + refused.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The same of the program's or the data folder.
QString refusedLeftoversText(const QStringList& refused, const QString& folder)
{
    return QStringLiteral("Não foi possível remover da pasta %1 os arquivos temporários deixados por uma gravação "
                          "interrompida: ")
               .arg(QDir::toNativeSeparators(folder))
        + refused.join(QStringLiteral("; ")) + QLatin1Char('.');
}

const QString RefusedLeftoversHowToFix = QStringLiteral(
    "Exclua esses arquivos da pasta antes de enviá-la: eles não fazem parte da prestação de contas.");

const QString RefusedUnguardedLeftoversHowToFix = QStringLiteral(
    "Exclua esses arquivos da pasta: eles não fazem parte da prestação de contas nem das configurações do programa.");

const QString InterruptedRunHowToFix = QStringLiteral(
    "Esta geração substitui os arquivos dos layouts que ela gera. Se ela não gerou todos os layouts da carga, os "
    "arquivos dos demais podem ser da geração interrompida: volte a executar a rotina com todos os layouts marcados.");

// What LOG_ERROS.XML holds while a run has not saved its own log: a run
// that is going on, was interrupted, or could not save its log at the end.
GenerationLog unsavedLog(const QString& loadType, const QDateTime& started)
{
    GenerationLog log([started] { return started; });
    log.add(LogStatus::Error, loadType, QStringLiteral("TODOS"),
            QStringLiteral("O Log de Erros da geração iniciada em ") + started.toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" às ") + started.toString(QStringLiteral("HH:mm:ss"))
                + QStringLiteral(" não foi gravado: a geração está em andamento, foi interrompida ou não conseguiu "
                                 "gravar o Log de Erros ao final. Os erros e advertências dessa geração não estão "
                                 "neste arquivo."),
            QStringLiteral("Aguarde o fim da geração. Se ela já terminou, veja a mensagem exibida ao final dela, "
                           "corrija a causa (espaço em disco, permissões da pasta do programa) e volte a executar a "
                           "rotina."),
            0);
    return log;
}

// The end of a run whose log could not be saved; what to do follows the
// reason: memory that ran out is no matter of the disk.
QString logNotSavedText(const QString& path, const QString& reason, const GenerationLog& log)
{
    const QString remedy = reason == outOfMemorySentence()
        ? QStringLiteral("Feche outros programas e volte a executar esta rotina.")
        : QStringLiteral("Corrija a causa (espaço em disco, permissões da pasta do programa) e volte a executar esta "
                         "rotina.");
    return QStringLiteral("Não foi possível gravar o Log de Erros em ") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\rDescrição do Erro: ") + reason
        + QStringLiteral("\r\rOs erros e advertências desta geração (Erros: %1, Advertências: %2) não foram gravados: "
                         "\"Visualizar Erros e Advertências\" não os mostra. ")
              .arg(log.errorCount())
              .arg(log.warningCount())
        + remedy;
}

} // namespace

QString removedHashListText(const QString& hashListPath)
{
    return QStringLiteral("A lista de hash da geração anterior (") + QDir::toNativeSeparators(hashListPath)
        + QStringLiteral(") foi excluída quando esta geração começou a substituir os arquivos da pasta. Execute a "
                         "geração novamente, até o fim, antes de enviar os arquivos desta pasta.");
}

// ---------------------------------------------------------------- one run

class GenerationDriver::Run {
public:
    Run(GenerationDriver& driver, const RunRequest& request)
        : m_driver(driver)
        , m_request(request)
        , m_context(driver.m_context)
        , m_packets(*driver.m_env.packets)
        , m_machinery(m_context, driver.m_log, driver.m_view, *driver.m_env.connection, m_packets)
    {
        driver.m_machinery = &m_machinery;
    }

    RunSummary execute();

private:
    bool setUp();
    bool entryChecks();
    void fixContext();
    void startLogs();
    bool producerPhase();
    void writeHashList();
    // The earlier run's hash list, when the run removed it and wrote none of
    // its own; empty otherwise.
    QString removedHashList() const;
    void logInterruptedRun();
    // The temporary files of an interrupted run removed from the folder.
    void logLeftovers();
    // The result message of a run whose files (and log, `saved` when it could
    // be written) are all on the disk.
    void reportResult(bool saved);
    // Writes the run's log as LOG_ERROS.XML; false when it could not be
    // written (`m_logSaveError` says why).
    bool saveLog();
    QString logPath() const { return withSeparator(m_driver.m_env.programFolder) + logFileName(); }
    QString logNotSaved() const { return logNotSavedText(logPath(), m_logSaveError, m_driver.m_log); }
    RunSummary summary(RunEnd end) const;
    // A failure the log does not hold: the run failed before its log began.
    bool unloggedFailure(RunEnd end) const { return end == RunEnd::Failed && !m_logStarted; }
    RevenueVersion revenueVersion() const
    {
        return m_context.options.revenueVersion == 0 ? RevenueVersion::New : RevenueVersion::Old;
    }
    RunSummary stop();
    RunSummary fail(QString message);
    // The end of a run whose files are all written but whose folder the disk
    // did not confirm (`refusal` says which and why).
    RunSummary unconfirmed(const QString& refusal);
    // Adds an error of the run to its log and shows the log.
    void logRunError(const QString& file, const QString& description, const QString& howToFix);
    RunSummary interrupted();
    // Runs a correction of the database; false when the run stops there.
    bool fixUp(const std::function<FixupResult(const LockWait&)>& correction);
    // The run's hold on its load-type folder (false: refused, its message shown).
    bool lockOutputFolder();
    // Removes the temporary files that interrupted writes left in the
    // folders the run holds or writes into.
    void removeLeftovers(const QString& outputFolder);
    void unlockOutputFolder();
    // The run's boxes go through its view's message service.
    int box(const QString& text, const QString& caption, msg::Icon icon)
    {
        return m_driver.m_view.messages().show(msg::boxRequest(text, caption, icon));
    }
    void warn(const QString& text, const QString& caption = Attention) { box(text, caption, msg::Icon::Warning); }

    // Every folder the run gives a file a name in is synced once, at its
    // end (before any success is said); made first, so that a run that ends
    // otherwise has its folders synced last of all.
    FolderSyncBatch m_folderSyncs;
    GenerationDriver& m_driver;
    const RunRequest& m_request;
    RunContext& m_context;
    PacketFiles& m_packets;
    LayoutMachinery m_machinery;
    HashList m_hashes;
    bool m_logStarted = false;
    bool m_logSaved = true;
    QString m_logSaveError;
    FolderLock m_lock;
    std::optional<FolderLock::Holder> m_interruptedRun;   // whose stale lock the run took over
    LeftoverRemoval m_leftovers;   // of the temporary files an interrupted run left in the folder
    // Of those that interrupted writes left in the program's and the data
    // folder, by folder.
    std::vector<std::pair<QString, LeftoverRemoval>> m_unguardedLeftovers;
    bool m_madeOutputFolder = false;   // the run made the load-type folder
    bool m_refused = false;            // another run holds the folder
    QString m_earlierHashList;         // the hash list the folder held when the run took it
    bool m_hashListWritten = false;
};

bool GenerationDriver::Run::fixUp(const std::function<FixupResult(const LockWait&)>& correction)
{
    GenerationView& view = m_driver.m_view;
    // Said before they run, and kept while they wait.
    view.setPartialCaption(FixupsWaitCaption);
    view.processEvents();
    RowLockWait waiting = m_machinery.lockWait();
    FixupResult result = FixupResult::Failed;
    try {
        result = correction(waiting.asLockWait());
    } catch (...) {
        // The run fails: what it waited for is no longer said.
        view.setPartialCaption(QString());
        throw;
    }
    if (result == FixupResult::Done)
        waiting.workDone();
    view.setPartialCaption(QString());
    switch (result) {
    case FixupResult::Done:
        return true;
    case FixupResult::Failed:
        return false;   // its message was shown
    case FixupResult::Cancelled:
        warn(QStringLiteral("Geração Cancelada!\rO Banco de Dados não foi ajustado: outro usuário está gravando "
                            "nestes cadastros. Nenhum arquivo foi alterado."));
        return false;
    }
    return false;
}

bool GenerationDriver::Run::lockOutputFolder()
{
    // Before anything of the run changes: the folder is made for the lock
    // (and removed again at the end when the run leaves it empty).
    m_madeOutputFolder = m_machinery.makeOutputFolder();
    const QString folder = m_context.outputFolder();
    switch (m_lock.take(folder + lockFileName())) {
    case FolderLock::Outcome::Taken:
        if (m_lock.tookOverStale())
            m_interruptedRun = m_lock.holder();
        removeLeftovers(folder);
        return true;
    case FolderLock::Outcome::HeldByOther:
        m_refused = true;
        warn(folderBusyText(folder, m_lock.holder(), m_lock.holderUndecided()));
        return false;
    case FolderLock::Outcome::Unreadable:
        m_refused = true;
        warn(unreadableLockText(folder + lockFileName(), m_lock.reason()));
        return false;
    case FolderLock::Outcome::TooLarge:
        m_refused = true;
        warn(unreadableLockText(folder + lockFileName(), QString(), m_lock.size()));
        return false;
    case FolderLock::Outcome::NotAFile:
        m_refused = true;
        warn(lockNotAFileText(folder + lockFileName(), m_lock.reason()));
        return false;
    case FolderLock::Outcome::Failed:
        break;
    }
    throw std::runtime_error((QStringLiteral("Não foi possível criar o arquivo de controle da geração ")
                              + QDir::toNativeSeparators(folder + lockFileName()) + QStringLiteral(": ")
                              + m_lock.reason() + QLatin1Char('.'))
                                 .toStdString());
}

void GenerationDriver::Run::removeLeftovers(const QString& outputFolder)
{
    // Nobody else writes in the load-type folder now: a temporary file there
    // is one a killed run left before it could rename it.
    m_leftovers = removeLeftoverTemporaries(outputFolder);
    // The program's and the data folder are no run's own: another run, or a
    // window, may be writing a file there right now. Only what nobody has
    // touched for long goes.
    const QDateTime now = m_driver.m_env.clock ? m_driver.m_env.clock() : QDateTime::currentDateTime();
    const QDateTime untouchedSince = now.addSecs(-UnguardedLeftoverAgeSeconds);
    QStringList seen{QFileInfo(outputFolder).canonicalFilePath()};
    for (const QString& folder : {m_driver.m_env.programFolder, m_context.dataFolder}) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        const LeftoverRemoval removal = removeLeftoverTemporaries(folder, untouchedSince);
        if (removal.removed > 0 || !removal.refused.isEmpty())
            m_unguardedLeftovers.emplace_back(folder, removal);
    }
}

void GenerationDriver::Run::unlockOutputFolder()
{
    // The folder made for the lock goes also when the lock could not be made.
    if (m_lock.isHeld())
        m_lock.release();
    if (m_madeOutputFolder)
        QDir().rmdir(m_context.outputFolder());   // only when the run left it empty
    m_madeOutputFolder = false;
}

RunSummary GenerationDriver::Run::summary(RunEnd end) const
{
    RunSummary s;
    s.end = end;
    s.filesWritten = m_machinery.filesWritten();
    s.errors = m_driver.m_log.errorCount() + (unloggedFailure(end) ? 1 : 0);
    s.warnings = m_driver.m_log.warningCount();
    s.logSaved = m_logSaved;
    s.removedHashList = removedHashList();
    return s;
}

QString GenerationDriver::Run::removedHashList() const
{
    if (m_earlierHashList.isEmpty() || m_hashListWritten || QFileInfo::exists(m_earlierHashList))
        return {};
    return m_earlierHashList;
}

RunSummary GenerationDriver::Run::stop()
{
    // A run that stops after its log began leaves its own log, not the
    // placeholder of a run under way; the log and the folders synced, the
    // folder is let go.
    const bool saved = !m_logStarted || saveLog();
    const FileOutcome synced = m_folderSyncs.finish();
    unlockOutputFolder();
    m_driver.m_view.setRunning(false);
    if (m_interruptedRun && !m_logStarted)
        warn(interruptedRunBeforeLogText(*m_interruptedRun));
    if (!saved)
        box(logNotSaved(), QStringLiteral("Erro"), msg::Icon::Error);
    if (!synced)
        box(synced.message(), QStringLiteral("Erro"), msg::Icon::Error);
    return summary(m_refused ? RunEnd::Refused : RunEnd::Stopped);
}

RunSummary GenerationDriver::Run::fail(QString message)
{
    // A connection the server ended fails every try until it is made again.
    if (db::reportsLostConnection(message) && !m_driver.m_env.lostConnectionAdvice.isEmpty())
        message = db::withAdvice(message, m_driver.m_env.lostConnectionAdvice);
    // The folder stays as the failure found it: the file of an earlier run
    // that the layout in progress had not yet replaced is kept, and a hash
    // list is only ever gone (never wrong) once a file has changed.
    m_driver.m_view.markFileRowFailed(m_machinery.openRow());
    const QString file = m_machinery.openLayoutFile();
    m_machinery.interruptLayout();
    // A folder whose hash list went before the run replaced its first file
    // cannot be sent until a run reaches its end there.
    const QString hashList = removedHashList();
    const QString hashListText = hashList.isEmpty() ? QString() : removedHashListText(hashList);
    // The files replaced before the failure are synced too; a folder the disk
    // does not confirm is said with the failure.
    const FileOutcome synced = m_folderSyncs.finish();
    const QString unconfirmedText = synced ? QString() : synced.message();
    // The reason reaches the log as well as the window.
    if (m_logStarted) {
        QString description = QStringLiteral("Erro na Geração dos Arquivos! ") + message;
        for (const QString& more : {hashListText, unconfirmedText})
            if (!more.isEmpty())
                description += QLatin1Char(' ') + more;
        logRunError(file.isEmpty() ? QStringLiteral("TODOS") : file, description,
                    QStringLiteral("Corrija a causa descrita (espaço em disco, permissões da pasta, Banco de Dados) e "
                                   "volte a executar a rotina. Os arquivos de gerações anteriores que esta geração não "
                                   "chegou a substituir foram mantidos."));
    }
    // What the log holds up to the failure is kept for the log report (saved
    // before the folder is let go); the box then says whether it could be.
    const bool saved = !m_logStarted || saveLog();
    unlockOutputFolder();
    m_driver.m_view.setRunning(false);
    if (unloggedFailure(RunEnd::Failed))
        m_driver.m_view.setErrorCountCaption(GenerationLog::errorCountCaption(m_driver.m_log.errorCount() + 1));
    QString text = QStringLiteral("Erro na Geração dos Arquivos!\r\rDescrição do Erro: ") + message;
    for (const QString& more : {hashListText, unconfirmedText})
        if (!more.isEmpty())
            text += QStringLiteral("\r\r") + more;
    if (!saved)
        text += QStringLiteral("\r\r") + logNotSaved();
    if (m_interruptedRun && !m_logStarted)
        text += QStringLiteral("\r\r") + interruptedRunBeforeLogText(*m_interruptedRun);
    box(text, QStringLiteral("Erro"), msg::Icon::Error);
    return summary(RunEnd::Failed);
}

void GenerationDriver::Run::logRunError(const QString& file, const QString& description, const QString& howToFix)
{
    GenerationLog& log = m_driver.m_log;
    const qsizetype filesBefore = log.files().size();
    log.add(LogStatus::Error, m_context.loadTypeLabel, file, description, howToFix, 0);
    if (log.files().size() > filesBefore)
        m_driver.m_view.addLogFile(log.files().last());
    m_driver.m_view.setErrorCountCaption(log.errorCountCaption());
    m_driver.m_view.setLogVisible(true, false);
}

RunSummary GenerationDriver::Run::unconfirmed(const QString& refusal)
{
    // Every file of the run is in its place and the log says how the run
    // went: only the disk did not confirm a folder, so that a power cut may
    // still undo what the run wrote there. No success, and no "not written".
    const GenerationLog& log = m_driver.m_log;
    QStringList how;
    if (m_machinery.cancelRequested())
        how << QStringLiteral("Geração Cancelada!\rOs arquivos dos layouts que não chegaram a ser iniciados não foram "
                              "gerados (os arquivos de gerações anteriores foram mantidos).");
    if (log.errorCount() > 0)
        how << QStringLiteral("Existem Arquivos Gerados com Erro!")
                + (m_context.options.filesWithErrors ? QString()
                                                     : QStringLiteral("\rObs.: Os Arquivos com erros NÃO foram Gerados."));
    else if (!log.isEmpty())
        how << QStringLiteral("Existem Arquivos Gerados com Advertências!");
    const QString wayOn = QStringLiteral("Os arquivos desta geração foram gravados, mas sem a confirmação do disco. "
                                         "Verifique o disco (espaço, falhas, a conexão da pasta de rede) e volte a "
                                         "executar a rotina antes de enviar os arquivos desta pasta.");
    logRunError(QStringLiteral("TODOS"), QStringLiteral("Arquivos gerados, mas não confirmados pelo disco: ") + refusal,
                wayOn);
    // Saved again with the refusal, before the folder is let go.
    const bool saved = saveLog();
    unlockOutputFolder();
    QString text = QStringLiteral("Arquivos Gerados, mas NÃO Confirmados pelo Disco!\r\rDescrição do Erro: ") + refusal
        + QStringLiteral("\r\r") + wayOn;
    for (const QString& line : how)
        text += QStringLiteral("\r\r") + line;
    if (!saved)
        text += QStringLiteral("\r\r") + logNotSaved();
    box(text, QStringLiteral("Erro"), msg::Icon::Error);
    return summary(RunEnd::Failed);
}

RunSummary GenerationDriver::Run::interrupted()
{
    // As a run killed here: nothing more is written, nothing is said. The
    // folders are synced still, before the lock goes; a refusal is unsaid.
    m_machinery.interruptLayout();
    (void)m_folderSyncs.finish();
    unlockOutputFolder();
    m_driver.m_view.setRunning(false);
    return summary(RunEnd::Interrupted);
}

RunSummary GenerationDriver::Run::execute()
{
    GenerationView& view = m_driver.m_view;
    view.setLogVisible(false, false);
    view.setIgnoredCaption(QStringLiteral("..."));
    view.setErrorCountCaption(QStringLiteral("..."));
    view.setMovementCaption(QString());
    view.clearSql();
    view.resetLogFiles();

    try {
        if (!setUp())
            return stop();
        startLogs();
        logInterruptedRun();
        logLeftovers();
        // One step per producer of the load and one for the end, so that the
        // bar ends full however many layouts were ticked.
        m_machinery.setTotalParts(1 + int(producerOrder(m_context.load, revenueVersion()).size()));

        if (m_context.is(LoadType::Monthly)) {
            if (const auto text = prechecks::carriedOverCommitments(*m_driver.m_env.connection)) {
                warn(*text);
                return stop();
            }
        }

        // Checks whose findings go to the log; an error there runs no producer.
        const bool fullLoad = m_context.is(LoadType::Planning) || m_context.is(LoadType::Initial) || m_context.is(LoadType::Monthly)
            || m_context.is(LoadType::Immediate);
        if (fullLoad && m_context.options.validateResourceSources)
            prechecks::checkResourceSources(m_machinery);
        view.setRunning(true);
        m_machinery.setGroupingCaption({});
        m_machinery.processEvents(true);
        if (fullLoad)
            prechecks::checkOrganCodes(m_machinery);
        m_machinery.setLayoutFile(QString());
        const bool precheckErrors = m_driver.m_log.errorCount() > 0;

        if (!precheckErrors && !producerPhase())
            return stop();

        m_machinery.stepTotal();
        view.setRunning(false);
        m_machinery.processEvents(true);
        if (!precheckErrors)
            writeHashList();
        // The run holds its folder until its end is on the disk, so that no
        // other run starts there before this one has ended. The log first: a
        // run whose log could not be saved ends with that, never with a
        // success. Then the disk confirms every folder the run wrote into
        // (the load-type folder after its hash list), or the run fails: what
        // a power cut could undo is no success.
        const bool saved = saveLog();
        if (const FileOutcome synced = m_folderSyncs.finish(); !synced)
            return unconfirmed(synced.message());
        unlockOutputFolder();
        reportResult(saved);
        return summary(m_machinery.cancelRequested() ? RunEnd::Cancelled : RunEnd::Completed);
    } catch (const RunInterrupted&) {
        return interrupted();
    } catch (const std::bad_alloc&) {
        return fail(outOfMemoryText());
    } catch (const std::exception& e) {
        return fail(exceptionText(e));
    } catch (...) {
        // Even something thrown that is no exception class ends the run with a message, not the program.
        return fail(QStringLiteral("Erro desconhecido."));
    }
}

bool GenerationDriver::Run::entryChecks()
{
    if (m_request.entityText.trimmed().isEmpty() || !entityCode(m_request.entityText)) {
        warn(QStringLiteral("Selecione a Entidade!"));
        return false;
    }
    if (m_request.outputFolder.trimmed().isEmpty() || !QFileInfo(m_request.outputFolder).isDir()) {
        warn(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
        m_driver.m_view.chooseOutputFolder();
        return false;
    }
    const auto load = loadTypeFromIndex(m_request.loadIndex);
    if (!load) {
        warn(QStringLiteral("Selecione pelo menos 1(um) tipo de arquivo a ser gerado!"));
        return false;
    }
    if (*load == LoadType::Monthly && (m_request.monthIndex < 0 || m_request.monthIndex > 11)) {
        warn(QStringLiteral("Selecione o Mês!"));
        return false;
    }
    if (*load == LoadType::Immediate && !referenceDate(m_request.referenceDate)) {
        warn(QStringLiteral("Informe a Data de Referência dos Tempestivos!!!"));
        m_driver.m_view.focusReferenceDate();
        return false;
    }
    return true;
}

// The load, its texts and folder, fixed once for the whole run, before
// anything is logged.
void GenerationDriver::Run::fixContext()
{
    m_context.load = *loadTypeFromIndex(m_request.loadIndex);
    m_context.loadTypeLabel = loadTypeText(m_context.load);
    m_context.monthItem = m_context.is(LoadType::Monthly) ? monthItem(m_request.monthIndex + 1) : QString();
    if (m_context.is(LoadType::Immediate)) {
        m_context.referenceDate = *referenceDate(m_request.referenceDate);
        m_context.referenceDateText = m_context.referenceDate.toString(QStringLiteral("dd.MM.yyyy"));
    }
    m_context.loadFolder = loadFolderName(m_context.load, m_context.monthItem) + QDir::separator();
}

bool GenerationDriver::Run::setUp()
{
    db::Connection& connection = *m_driver.m_env.connection;
    m_context = RunContext();
    m_context.options = m_request.options;
    m_context.dataFolder = withSeparator(m_driver.m_env.dataFolder);

    const prechecks::DeductionPrefixes prefixes = prechecks::deductionPrefixes(connection);
    m_context.deductionPrefix1 = prefixes.first;
    m_context.deductionPrefix2 = prefixes.second;
    for (int i = 0; i < prefixes.surplus; ++i)
        m_driver.m_view.messages().show(msg::plainRequest(prechecks::IncompleteDeductionText));

    m_context.baseFolder = withSeparator(m_request.outputFolder);
    m_driver.m_view.clearFileList();
    m_context.standardFilesFolder = m_driver.m_env.standardFilesFolder ? m_driver.m_env.standardFilesFolder() : QString();
    if (m_context.standardFilesFolder.isEmpty())
        return false;
    m_context.standardFilesFolder = withSeparator(m_context.standardFilesFolder);

    if (!entryChecks())
        return false;
    fixContext();
    if (!lockOutputFolder())
        return false;
    m_earlierHashList = findFileCaseInsensitive(m_context.outputFolder(), HashList::fileName());

    // Saves the run's choices.
    SavedChoices saved;
    saved.outputFolderText = m_request.outputFolder;
    saved.loadFolder = m_context.loadFolder;
    saved.loadIndex = m_request.loadIndex;
    saved.referenceDate = m_request.referenceDate;
    saved.monthIndex = m_request.monthIndex;
    saved.entityIndex = m_request.entityIndex;
    saved.lastFolder = m_context.baseFolder + m_context.loadFolder;
    if (!m_context.dataFolder.isEmpty()) {
        saveGenerationChoices(m_context.dataFolder, saved, m_driver.m_env.dataFolderOrigin);
        m_context.movementDateKind = GenerationSettings::read(m_context.dataFolder).movementDateKind;
    }

    const prechecks::ClientRecord client = prechecks::clientRecord(connection);
    if (client.detailLevel.trimmed().isEmpty()) {
        warn(prechecks::missingDetailLevelText());
        return false;
    }

    // The corrections of the accounting database, now that the entries are
    // right. A row another user holds makes them wait for that user's
    // transaction to end: meanwhile the window shows why, repaints and takes
    // a cancel. A correction that fails stops the run.
    if (!fixUp([&](const LockWait& wait) { return applyRunFixups(connection, m_driver.m_view.messages(), wait); }))
        return false;

    m_context.year = client.year;
    m_context.entity = *entityCode(m_request.entityText);
    const PeriodCodes period = periodCodes(m_context.load, m_context.monthItem, m_context.year.toInt(), m_context.referenceDateText);
    m_context.monthCode = period.monthCode;
    m_context.dayCode = period.dayCode.value_or(QString());

    if ((m_context.is(LoadType::Planning) || m_context.is(LoadType::Initial)) && !m_context.options.ignoreRevenueExpenseCheck) {
        const QDate first(m_context.year.toInt(), 1, 1);
        const auto revenue = prechecks::revenueTotals(connection, first, first, m_context.entity);
        if (revenue.accounts != revenue.journal) {
            warn(prechecks::revenueMismatchText(revenue));
            return false;
        }
        const auto expense = prechecks::expenseTotals(connection, first, first, m_context.entity);
        if (expense.accounts != expense.journal) {
            warn(prechecks::expenseMismatchText(expense));
            return false;
        }
    }

    const prechecks::EntityCodes codes = prechecks::entityCodes(connection, m_context.entity);
    m_context.codTce = codes.codTce;
    m_context.entityType = codes.entityType;

    return fixUp([&](const LockWait& wait) { return removeDuplicateDocuments(connection, wait); });
}

void GenerationDriver::Run::startLogs()
{
    const QString path = logPath();
    m_hashes.clear();
    m_machinery.setHashList(m_context.options.hashList ? &m_hashes : nullptr);
    m_driver.m_log.clear();
    m_driver.m_view.resetLogFiles();
    // Until the run saves its own log, the file says that it has not: an
    // empty log would pass for a run that found nothing. It replaces the
    // earlier log in one step, so that a run that cannot write even that
    // leaves the earlier log as it was; such a run fails on it, and its box
    // says it once.
    const QDateTime started = m_driver.m_env.clock ? m_driver.m_env.clock() : QDateTime::currentDateTime();
    try {
        m_packets.writeLog(unsavedLog(m_context.loadTypeLabel, started), path);
    } catch (const std::exception& e) {
        m_logSaved = false;
        m_logSaveError = exceptionText(e);
        throw;
    }
    m_logStarted = true;
}

// A run that took over the lock of one that never ended says so in its log:
// until it ends, the folder holds a mix of both runs' files.
void GenerationDriver::Run::logInterruptedRun()
{
    if (!m_interruptedRun)
        return;
    m_machinery.setLayoutFile(QStringLiteral("TODOS"));
    m_machinery.logWarning(interruptedRunText(*m_interruptedRun), InterruptedRunHowToFix, 0);
    m_machinery.setLayoutFile(QString());
}

void GenerationDriver::Run::logLeftovers()
{
    if (m_leftovers.removed == 0 && m_leftovers.refused.isEmpty() && m_unguardedLeftovers.empty())
        return;
    m_machinery.setLayoutFile(QStringLiteral("TODOS"));
    if (m_leftovers.removed > 0)
        m_machinery.logWarning(removedLeftoversText(m_leftovers.removed), RemovedLeftoversHowToFix, 0);
    if (!m_leftovers.refused.isEmpty())
        m_machinery.logWarning(refusedLeftoversText(m_leftovers.refused), RefusedLeftoversHowToFix, 0);
    for (const auto& [folder, removal] : m_unguardedLeftovers) {
        if (removal.removed > 0)
            m_machinery.logWarning(removedLeftoversText(removal.removed, folder), RemovedLeftoversHowToFix, 0);
        if (!removal.refused.isEmpty())
            m_machinery.logWarning(refusedLeftoversText(removal.refused, folder), RefusedUnguardedLeftoversHowToFix, 0);
    }
    m_machinery.setLayoutFile(QString());
}

bool GenerationDriver::Run::producerPhase()
{
    db::Connection& connection = *m_driver.m_env.connection;
    if (m_context.is(LoadType::Initial)) {
        if (const auto text = prechecks::openingBalanceMismatch(connection)) {
            warn(*text);
            return false;
        }
    }
    if (m_context.is(LoadType::Monthly)) {
        if (prechecks::hasUnapportionedPayments(connection, m_context.monthCode.toInt(), m_context.year.toInt())) {
            box(prechecks::unapportionedPaymentsText(), QStringLiteral("Geração Interrompida!!!"), msg::Icon::Error);
            return false;
        }
        if (!m_context.options.ignoreRevenueExpenseCheck) {
            const QDate first(m_context.year.toInt(), m_context.monthCode.toInt(), 1);
            const QDate last(m_context.year.toInt(), m_context.monthCode.toInt(), m_context.dayCode.toInt());
            const auto revenue = prechecks::revenueTotals(connection, first, last, m_context.entity);
            if (revenue.accounts != revenue.journal) {
                warn(prechecks::revenueMismatchText(revenue));
                return false;
            }
        }
    }

    m_machinery.setSelection(LayoutSelection(m_request.choices));
    const ProducerRegistry& registry = ProducerRegistry::instance();
    for (const QString& producer : producerOrder(m_context.load, revenueVersion())) {
        registry.run(producer, m_machinery);
        m_machinery.finishProducer();
    }
    return true;
}

void GenerationDriver::Run::writeHashList()
{
    if (!m_context.options.hashList)
        return;
    QDir().mkpath(m_context.outputFolder());   // no layout of the run may have made it
    m_hashes.write(m_context.outputFolder() + HashList::fileName());
    m_hashListWritten = true;
}

void GenerationDriver::Run::reportResult(bool saved)
{
    const GenerationLog& log = m_driver.m_log;
    if (m_machinery.cancelRequested()) {
        QString text = QStringLiteral("Geração Cancelada!\rOs arquivos dos layouts que não chegaram a ser iniciados "
                                      "não foram gerados (os arquivos de gerações anteriores foram mantidos).");
        if (log.errorCount() > 0)
            text += QStringLiteral("\r\rExistem Arquivos Gerados com Erro!");
        else if (!log.isEmpty())
            text += QStringLiteral("\r\rExistem Arquivos Gerados com Advertências!");
        if (saved)
            warn(text);
        else
            box(text + QStringLiteral("\r\r") + logNotSaved(), QStringLiteral("Erro"), msg::Icon::Error);
        if (!log.isEmpty())
            m_driver.m_view.setLogVisible(true, log.errorCount() > 0);
    } else if (!saved) {
        box(logNotSaved(), QStringLiteral("Erro"), msg::Icon::Error);
        if (!log.isEmpty())
            m_driver.m_view.setLogVisible(true, log.errorCount() > 0);
    } else if (log.errorCount() == 0) {
        if (!log.isEmpty()) {
            box(QStringLiteral("Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!"),
                     QStringLiteral("Advertências"), msg::Icon::Warning);
            m_driver.m_view.setLogVisible(true, false);
        } else {
            box(QStringLiteral("Arquivos Gerados com Sucesso!"), QStringLiteral("OK"), msg::Icon::Information);
        }
    } else {
        QString text = QStringLiteral("Existem Arquivos Gerados com Erro!");
        if (!m_context.options.filesWithErrors)
            text += QStringLiteral("\r\rObs.: Os Arquivos com erros NÃO foram Gerados. \r"
                                   "Faça a correção e volte a executar esta rotina.");
        box(text, QStringLiteral("ERRO"), msg::Icon::Error);
        m_driver.m_view.setLogVisible(true, true);
    }
}

bool GenerationDriver::Run::saveLog()
{
    try {
        m_packets.writeLog(m_driver.m_log, logPath());
        m_logSaved = true;
        m_logSaveError.clear();
    } catch (const std::exception& e) {
        m_logSaved = false;
        m_logSaveError = exceptionText(e);
    }
    return m_logSaved;
}

// ---------------------------------------------------------------- driver

QString outOfMemoryText()
{
    return QStringLiteral("Não há memória suficiente para continuar a geração.");
}

GenerationDriver::GenerationDriver(DriverEnvironment environment, GenerationView& view)
    : m_env(std::move(environment))
    , m_view(view)
    , m_log(m_env.clock)
{
}

GenerationDriver::~GenerationDriver() = default;

RunSummary GenerationDriver::run(const RunRequest& request)
{
    if (m_running)
        return RunSummary{.end = RunEnd::Refused};
    m_running = true;
    struct Reset {
        GenerationDriver& d;
        ~Reset()
        {
            d.m_running = false;
            d.m_machinery = nullptr;
        }
    } reset{*this};

    Run run(*this, request);
    return run.execute();
}

void GenerationDriver::requestCancel()
{
    if (m_machinery)
        m_machinery->requestCancel();
}

void GenerationDriver::requestInterrupt()
{
    if (m_machinery)
        m_machinery->requestInterrupt();
}

} // namespace gen
