// Unattended generation run: the generation driver on the database and the
// folders of a program folder, with every message box answered as a user who
// confirms and printed.
//
//   generate --program-folder DIR --load N --entity CODE --out DIR [--month MM]
//            [--date DD/MM/YYYY] [--layouts NAME,...] [--empty-files] [--no-hash]
//            [--bare-fetch NAME,...|ALL]
//
// --bare-fetch: after the run, the source query of each named producer of the
// load (ALL: every one) is run and every value read, nothing kept; the time
// is printed. Run with --layouts NENHUM it is the baseline of a generation:
// the program and the database engine with the pages, caches and sort areas
// those queries take, without the producers' work.
// N is the load-type index 0..8; the monthly load (2) needs --month 01..12,
// the immediate load (8) --date, and no other load takes either. --layouts names layouts of the load (the
// names of the generation window's list, in any letter case); NENHUM alone
// ticks none. The tool speaks the program's Portuguese (GenerateCommandLine
// holds its usage and --help).
// Exit status 0 when the run reached its end (also with errors in the log)
// and saved its log; 1 when it stopped or failed, or its log could not be
// saved (a missing program folder, KORV.INI, parameter file, standard-files
// folder, an output folder missing or that cannot be written among the
// causes); 2 for a usage error: an unknown,
// repeated or valueless option, an empty value, or a value it does not accept
// (load, month, date, layout, entity): nothing is written or saved then.
// Every message is printed once: the run's boxes on the standard output, the
// tool's own on the standard error. A run that waits for a row another
// workstation or window holds says so at once on the standard output
// ("[Aguardando] ...", naming the register), and again when it goes on.
// Exit status 128 + the signal's number (130, 143) when a SIGINT or SIGTERM
// interrupted the run: it stops at its next safe point, prints "Geração
// interrompida" and leaves the folder as a run killed there leaves it (the
// files already replaced stay, every file is whole); when the earlier hash
// list went with them, it says so too. A second signal ends it at once, with
// the same status, after one line saying so.

#include "core/MainConnection.h"
#include "tools/GenerateCommandLine.h"
#include "tools/SourceFetch.h"
#include "core/StandardFilesFolder.h"
#include "core/TextRoutines.h"
#include "core/UserConfig.h"
#include "generator/GenerationDriver.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutLists.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "generator/PacketFiles.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/ClientLibrary.h"
#include "platform/db/Query.h"
#include "platform/OutOfMemory.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileLookup.h"
#include "platform/os/TerminationSignals.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// Answers as a user who confirms and prints what each box says.
class PrintingMessages final : public msg::MessageService {
public:
    int show(const msg::Request& request) override
    {
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::printf("[%s] %s\n", qPrintable(request.caption), qPrintable(text));
        std::fflush(stdout);
        return m_answers.show(request);
    }

private:
    msg::ScriptedMessageService m_answers{msg::ScriptedMessageService::Policy::ConfirmingUser};
};

// The run's view: it shows nothing and gives the run's boxes to the service;
// a termination request interrupts the run at its next safe point. Tests name
// a layout file in ZEVAZ_GENERATE_PAUSE_AT: when it begins, the run waits (a
// minute at most) for such a request.
class ToolView final : public gen::GenerationView {
public:
    ToolView(msg::MessageService& messages, const TerminationSignals& termination)
        : m_messages(messages)
        , m_termination(termination)
        , m_pauseAt(qEnvironmentVariable("ZEVAZ_GENERATE_PAUSE_AT"))
    {
    }
    void interrupts(gen::GenerationDriver* driver) { m_driver = driver; }

    msg::MessageService& messages() override { return m_messages; }
    void announceWait(const QString& text) override
    {
        std::printf("[Aguardando] %s\n", qPrintable(text));
        std::fflush(stdout);
    }
    void processEvents() override
    {
        if (m_termination.received() && m_driver)
            m_driver->requestInterrupt();
    }
    int addFileRow(const QString& file, const QString&) override
    {
        if (!m_pauseAt.isEmpty() && file.compare(m_pauseAt, Qt::CaseInsensitive) == 0) {
            std::printf("pausa em %s\n", qPrintable(file));
            std::fflush(stdout);
            for (int waited = 0; !m_termination.received() && waited < 60000; waited += 10)
                QThread::msleep(10);
        }
        return -1;
    }

private:
    msg::MessageService& m_messages;
    const TerminationSignals& m_termination;
    const QString m_pauseAt;
    gen::GenerationDriver* m_driver = nullptr;
};

// The standard-files folder named in the program folder's parameter file,
// looked up as the program does: a missing parameter file or folder is said
// in its box, and the run stops.
QString standardFilesFolder(const QString& programFolder)
{
    data::RecordSet param;
    StandardFilesFolder lookup(programFolder, [] { return folderByCode(QStringLiteral("TD")); }, param);
    return lookup.lookup();
}

struct Entity {
    int index = -1;
    QString text;
};

// The entity as the window's combo lists it: "#0000 - name", in code order.
// Read in a read-only transaction: an entity that is not there is refused
// before anything is written.
Entity entityItem(db::Connection& connection, int code)
{
    const db::Connection::ReadScope readOnly(connection);
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    q.execute();
    Entity found;
    for (int i = 0; q.next(); ++i) {
        if (q.value(0).asInt() == code) {
            found.index = i;
            found.text = intZero(4, code) + QStringLiteral(" - ") + q.value(1).asText().toUpper();
        }
    }
    q.close();
    return found;
}

// The source query of each producer named (every one for "ALL"), run and read
// value by value; the number of rows read.
qint64 bareFetch(db::Connection& connection, const gen::RunContext& context, gen::LoadType load, const QSet<QString>& names)
{
    qint64 rows = 0;
    for (const QString& producer : gen::producerOrder(load))
        if (names.contains(QStringLiteral("ALL")) || names.contains(producer.toUpper()))
            if (const auto fetched = fetchSource(connection, context, producer))
                rows += fetched->rows;
    return rows;
}

int fail(const QString& text, int status = 1)
{
    std::fprintf(stderr, "generate: %s\n", qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    return status;
}

// A run stopped by a termination request; the status a shell gives a process
// the signal ended. A run that had removed the earlier hash list says so: the
// folder needs a run that reaches its end before it is sent.
int interrupted(int signalNumber, const gen::RunSummary& summary = {})
{
    std::fprintf(stderr, "generate: Geração interrompida (%s)\n", qPrintable(TerminationSignals::nameOf(signalNumber)));
    if (!summary.removedHashList.isEmpty())
        fail(gen::removedHashListText(summary.removedHashList));
    return 128 + signalNumber;
}

// A usage error: what is wrong, then the help; nothing has been done.
int usage(const QString& text)
{
    std::fprintf(stderr, "generate: %s\n\n%s", qPrintable(text), qPrintable(generate::helpText()));
    return 2;
}

// The output folder must be there and take new files: the run makes its
// load-type folder in it, never the folder itself. Said with the path, before
// the database is opened; nullopt when the folder can be written.
std::optional<QString> unusableOutputFolder(const QString& path)
{
    const QFileInfo folder(path);
    const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return QStringLiteral("Pasta de saída \"%1\" não encontrada !!!").arg(shown);
    if (!folder.isDir())
        return QStringLiteral("O local de saída \"%1\" é um arquivo, não uma pasta !!!").arg(shown);
#ifndef Q_OS_WIN
    if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK | X_OK) != 0) {
        const std::error_code error(errno, std::system_category());
        return QStringLiteral("Não é possível gravar na pasta de saída \"%1\" (%2) !!!").arg(shown, systemErrorReason(error));
    }
#endif
    return std::nullopt;
}

// "1 arquivo gerado", "3 arquivos gerados".
QString counted(int count, const char* one, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(count == 1 ? one : many);
}

// The run's end when even its message finds no memory (gen::outOfMemoryText).
constexpr char OutOfMemoryLine[] = "generate: Não há memória suficiente para continuar a geração.\n";

// What ended the tool by an exception, said once on the standard error:
// memory that ran out as the run says it, never the library's name for it.
int failed(const std::exception_ptr& error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return fail(isOutOfMemory(e) ? gen::outOfMemoryText() : exceptionText(e));
        }
    } catch (...) {
        // No memory even for the message: it goes out as it is.
        std::fputs(OutOfMemoryLine, stderr);
    }
    return 1;
}

// The run on the database of `connection`, opened here; the exit status.
int generateFiles(const generate::Arguments& args, const QString& programFolder, PrintingMessages& messages,
                  const TerminationSignals& termination, db::Connection& connection)
{
    QElapsedTimer clock;
    clock.start();
    gen::RunSummary summary;
    try {
        openMainConnection(connection, mainConnectionParams());
        const Entity entity = entityItem(connection, args.entity);
        if (entity.index < 0)
            return fail(QStringLiteral("entidade %1 não encontrada").arg(args.entity), 2);

        gen::RunRequest request;
        request.loadIndex = args.load;
        request.monthIndex = args.month - 1;
        request.referenceDate = args.referenceDate;
        request.entityIndex = entity.index;
        request.entityText = entity.text;
        request.outputFolder = QDir(args.outputFolder).absolutePath() + QLatin1Char('/');
        request.options.emptyFiles = args.emptyFiles;
        request.options.hashList = !args.noHash;
        if (const auto load = gen::loadTypeFromIndex(request.loadIndex)) {
            for (const QString& item : gen::choiceItems(*load)) {
                const bool wanted = !args.layouts || args.layouts->contains(gen::itemLayoutName(item).toUpper());
                request.choices.append({item, wanted && !gen::isIgnoredItem(item)});
            }
        }

        gen::DriverEnvironment env;
        env.connection = &connection;
        env.programFolder = programFolder;
        env.dataFolder = folderByCode(QStringLiteral("D"));
        env.dataFolderOrigin = dataFolderOrigin();
        env.lostConnectionAdvice = QStringLiteral("Verifique se o servidor Firebird está em execução e volte a "
                                                  "executar a geração.");
        env.standardFilesFolder = [&] { return standardFilesFolder(programFolder); };
        env.packets = &gen::standardPacketFiles();
        ToolView view(messages, termination);
        gen::GenerationDriver driver(env, view);
        view.interrupts(&driver);
        if (termination.received())
            return interrupted(termination.received());
        summary = driver.run(request);
        if (summary.end == gen::RunEnd::Interrupted)
            return interrupted(termination.received(), summary);
        if (args.bareFetch && !termination.received()) {
            QElapsedTimer fetchClock;
            fetchClock.start();
            const auto load = gen::loadTypeFromIndex(request.loadIndex);
            const qint64 rows = load ? bareFetch(connection, driver.context(), *load, *args.bareFetch) : 0;
            std::printf("leitura das consultas de origem: %lld registros em %lld ms\n", static_cast<long long>(rows),
                        static_cast<long long>(fetchClock.elapsed()));
        }
    } catch (...) {
        return failed(std::current_exception());
    }

    const QString seconds = QString::number(double(clock.elapsed()) / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    std::printf("%s, %s, %s em %s s\n", qPrintable(counted(summary.filesWritten, "arquivo gerado", "arquivos gerados")),
                qPrintable(counted(summary.errors, "erro", "erros")),
                qPrintable(counted(summary.warnings, "advertência", "advertências")), qPrintable(seconds));
    const bool reachedEnd = summary.end == gen::RunEnd::Completed || summary.end == gen::RunEnd::Cancelled;
    return reachedEnd && summary.logSaved ? 0 : 1;
}

// Closes the run's connection. One on which the engine found no memory is let
// go without a detach, and the client's shutdown at the process's exit would
// detach it all the same, ending the tool by a crash after the run said how
// it ended: the tool then ends here, with its status, without that shutdown.
void closeConnection(db::Connection& connection, int status)
{
    try {
        connection.close();
    } catch (const db::Error&) {
        // The run has said how it ended; a failed detach changes nothing of it.
    }
    db::endWithoutClientShutdownIfAbandoned(status);
}

// The tool's run, from its command line to its last line; the exit status.
int runTool(const QCoreApplication& app)
{
    const generate::CommandLine line = generate::readCommandLine(app.arguments().mid(1));
    if (line.outcome == generate::CommandLine::Outcome::Help) {
        std::printf("%s", qPrintable(generate::helpText()));
        return 0;
    }
    if (line.outcome == generate::CommandLine::Outcome::Refused)
        return usage(line.refusal);
    const generate::Arguments& args = line.arguments;
    if (const auto unusable = unusableOutputFolder(args.outputFolder))
        return fail(*unusable);

    const QString programFolder = QDir(args.programFolder).absolutePath() + QLatin1Char('/');
    qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(programFolder));
    PrintingMessages messages;
    msg::install(&messages);

    // Before the database client's first call (see TerminationSignals): the
    // run, not the client, ends on SIGINT and SIGTERM. A second one ends the
    // tool on the spot, as a kill there would: every file is whole, and the
    // next run in the folder takes its lock over.
    TerminationSignals::setSecondRequestLine(QStringLiteral(
        "generate: Geração interrompida (%1 recebido de novo): encerrada sem aguardar um ponto seguro. Os arquivos já "
        "gravados estão completos; a próxima geração nesta pasta assume o arquivo de controle desta."));
    const TerminationSignals termination;
    const db::SignalShutdownRefusal clientStays;

    db::Connection connection;
    const int status = generateFiles(args, programFolder, messages, termination, connection);
    closeConnection(connection, status);
    return status;
}

} // namespace

// Nothing thrown ends the tool unsaid: whatever the run did not catch is said
// in the program's words, with exit status 1.
int main(int argc, char** argv)
{
    // Before any thread starts (see TerminationSignals).
    TerminationSignals::holdBackInThisThread();
    // Memory that runs out inside a library function that may not throw
    // (Qt's hash tables as they grow) ends the tool in its words too.
    endOnUncaughtOutOfMemory(OutOfMemoryLine);
    try {
        QCoreApplication app(argc, argv);
        return runTool(app);
    } catch (...) {
        return failed(std::current_exception());
    }
}
