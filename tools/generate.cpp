// Unattended generation run: the generation driver on the database and the
// folders of a program folder, with every message box answered as a user who
// confirms and printed.
//
//   generate --program-folder DIR --load N --month MM --date DD/MM/YYYY
//            --entity CODE --out DIR [--layouts NAME,...] [--empty-files] [--no-hash]
//            [--bare-fetch NAME,...|ALL]
//
// --bare-fetch: after the run, the source query of each named producer of the
// load (ALL: every one) is run and every value read, nothing kept; the time
// is printed. Run with --layouts NENHUM it is the baseline of a generation:
// the program and the database engine with the pages, caches and sort areas
// those queries take, without the producers' work.
// N is the load-type index 0..8; the monthly load (2) needs --month 01..12,
// the immediate load (8) --date. --layouts names layouts of the load (the
// names of the generation window's list, in any letter case); NENHUM alone
// ticks none. Exit status 0 when the run reached its end (also with errors in
// the log) and saved its log, 1 when it stopped or failed, or its log could
// not be saved (a missing program folder, KORV.INI, parameter file or
// standard-files folder among the causes), 2 for values it does not accept (an
// unknown load, month, date, layout or entity: nothing is written or saved
// then). Every message is printed once: the run's boxes on the standard
// output, the tool's own on the standard error.
// Exit status 128 + the signal's number (130, 143) when a SIGINT or SIGTERM
// interrupted the run: it stops at its next safe point, prints "Geração
// interrompida" and leaves the folder as a run killed there leaves it (the
// files already replaced stay, every file is whole).

#include "core/MainConnection.h"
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
#include "platform/os/FileLookup.h"
#include "platform/os/TerminationSignals.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <optional>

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
Entity entityItem(db::Connection& connection, int code)
{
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
// the signal ended.
int interrupted(int signalNumber)
{
    std::fprintf(stderr, "generate: Geração interrompida (%s)\n", qPrintable(TerminationSignals::nameOf(signalNumber)));
    return 128 + signalNumber;
}

const QString NoLayouts = QStringLiteral("NENHUM");

// The upper-case layout names of --layouts.
QSet<QString> layoutNames(const QString& option)
{
    QSet<QString> names;
    for (const QString& name : option.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names.insert(name.trimmed().toUpper());
    return names;
}

int usage(const QCommandLineParser& parser, const QString& text)
{
    std::fprintf(stderr, "generate: %s\n\n%s", qPrintable(text), qPrintable(parser.helpText()));
    return 2;
}

// A whole number of the text with nothing else, or nullopt.
std::optional<int> wholeNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return text.trimmed().toInt();
}

// The values of the command line as the generation window would hold them;
// a value the window could not hold is a usage error.
std::optional<QString> refusedValue(const QCommandLineParser& parser, const QCommandLineOption& loadOpt,
                                    const QCommandLineOption& monthOpt, const QCommandLineOption& dateOpt,
                                    const QCommandLineOption& layoutsOpt, const QCommandLineOption& entityOpt)
{
    const auto load = wholeNumber(parser.value(loadOpt));
    if (!load || !gen::loadTypeFromIndex(*load))
        return QStringLiteral("unknown load \"%1\" (0..8)").arg(parser.value(loadOpt));
    if (*load == gen::loadTypeIndex(gen::LoadType::Monthly)) {
        if (!parser.isSet(monthOpt))
            return QStringLiteral("the monthly load needs --month 01..12");
        const auto month = wholeNumber(parser.value(monthOpt));
        if (!month || *month < 1 || *month > 12)
            return QStringLiteral("month \"%1\" is not 01..12").arg(parser.value(monthOpt));
    } else if (parser.isSet(monthOpt)) {
        const auto month = wholeNumber(parser.value(monthOpt));
        if (!month || *month < 1 || *month > 12)
            return QStringLiteral("month \"%1\" is not 01..12").arg(parser.value(monthOpt));
    }
    if (*load == gen::loadTypeIndex(gen::LoadType::Immediate) || parser.isSet(dateOpt)) {
        const QDate date = QDate::fromString(parser.value(dateOpt).trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            return QStringLiteral("reference date \"%1\" is not a date DD/MM/YYYY").arg(parser.value(dateOpt));
    }
    if (!wholeNumber(parser.value(entityOpt)))
        return QStringLiteral("entity \"%1\" is not a code").arg(parser.value(entityOpt));
    if (parser.isSet(layoutsOpt)) {
        const QSet<QString> names = layoutNames(parser.value(layoutsOpt));
        if (names.isEmpty())
            return QStringLiteral("--layouts names no layout (NENHUM for none)");
        if (names.contains(NoLayouts)) {
            if (names.size() > 1)
                return QStringLiteral("--layouts: NENHUM cannot be given with layout names");
            return std::nullopt;
        }
        QSet<QString> known;
        for (const QString& item : gen::choiceItems(*gen::loadTypeFromIndex(*load)))
            known.insert(gen::itemLayoutName(item).toUpper());
        QStringList unknown;
        for (const QString& name : names)
            if (!known.contains(name))
                unknown << name;
        if (!unknown.isEmpty()) {
            unknown.sort();
            return QStringLiteral("unknown layouts for load %1: %2").arg(*load).arg(unknown.join(QStringLiteral(", ")));
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts (see TerminationSignals).
    TerminationSignals::holdBackInThisThread();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Unattended generation of the court files."));
    parser.addHelpOption();
    const QCommandLineOption programOpt(QStringLiteral("program-folder"), QStringLiteral("Program folder (KORV.INI)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption loadOpt(QStringLiteral("load"), QStringLiteral("Load-type index 0..8."), QStringLiteral("N"));
    const QCommandLineOption monthOpt(QStringLiteral("month"), QStringLiteral("Month of the monthly load."),
                                      QStringLiteral("MM"));
    const QCommandLineOption dateOpt(QStringLiteral("date"), QStringLiteral("Reference date of the immediate load."),
                                     QStringLiteral("DD/MM/YYYY"));
    const QCommandLineOption entityOpt(QStringLiteral("entity"), QStringLiteral("Entity code."), QStringLiteral("CODE"));
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("DIR"));
    const QCommandLineOption layoutsOpt(QStringLiteral("layouts"), QStringLiteral("Only these layouts."),
                                        QStringLiteral("NAME,..."));
    const QCommandLineOption emptyOpt(QStringLiteral("empty-files"), QStringLiteral("Write files without records."));
    const QCommandLineOption noHashOpt(QStringLiteral("no-hash"), QStringLiteral("Write no hash list."));
    const QCommandLineOption bareOpt(QStringLiteral("bare-fetch"),
                                     QStringLiteral("After the run, read these producers' source queries (ALL: every one)."),
                                     QStringLiteral("NAME,..."));
    parser.addOptions({programOpt, loadOpt, monthOpt, dateOpt, entityOpt, outOpt, layoutsOpt, emptyOpt, noHashOpt,
                       bareOpt});
    parser.process(app);
    for (const auto& required : {programOpt, loadOpt, entityOpt, outOpt})
        if (!parser.isSet(required))
            return usage(parser, QStringLiteral("--%1 is required").arg(required.names().first()));
    if (const auto refused = refusedValue(parser, loadOpt, monthOpt, dateOpt, layoutsOpt, entityOpt))
        return usage(parser, *refused);

    const QString programFolder = QDir(parser.value(programOpt)).absolutePath() + QLatin1Char('/');
    qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(programFolder));
    PrintingMessages messages;
    msg::install(&messages);

    // Before the database client's first call (see TerminationSignals): the
    // run, not the client, ends on SIGINT and SIGTERM.
    const TerminationSignals termination;
    const db::SignalShutdownRefusal clientStays;

    QElapsedTimer clock;
    clock.start();
    db::Connection connection;
    gen::RunSummary summary;
    try {
        connection.open(mainConnectionParams());
        const Entity entity = entityItem(connection, parser.value(entityOpt).toInt());
        if (entity.index < 0)
            return fail(QStringLiteral("entity %1 not found").arg(parser.value(entityOpt)), 2);

        gen::RunRequest request;
        request.loadIndex = parser.value(loadOpt).toInt();
        request.monthIndex = parser.isSet(monthOpt) ? parser.value(monthOpt).trimmed().toInt() - 1 : -1;
        request.referenceDate = parser.value(dateOpt);
        request.entityIndex = entity.index;
        request.entityText = entity.text;
        request.outputFolder = QDir(parser.value(outOpt)).absolutePath() + QLatin1Char('/');
        request.options.emptyFiles = parser.isSet(emptyOpt);
        request.options.hashList = !parser.isSet(noHashOpt);
        const bool some = parser.isSet(layoutsOpt);
        const QSet<QString> only = layoutNames(parser.value(layoutsOpt));
        if (const auto load = gen::loadTypeFromIndex(request.loadIndex)) {
            for (const QString& item : gen::choiceItems(*load)) {
                const bool wanted = !some || only.contains(gen::itemLayoutName(item).toUpper());
                request.choices.append({item, wanted && !gen::isIgnoredItem(item)});
            }
        }

        gen::DriverEnvironment env;
        env.connection = &connection;
        env.programFolder = programFolder;
        env.dataFolder = folderByCode(QStringLiteral("D"));
        env.standardFilesFolder = [&] { return standardFilesFolder(programFolder); };
        env.packets = &gen::standardPacketFiles();
        ToolView view(messages, termination);
        gen::GenerationDriver driver(env, view);
        view.interrupts(&driver);
        if (termination.received())
            return interrupted(termination.received());
        summary = driver.run(request);
        if (summary.end == gen::RunEnd::Interrupted)
            return interrupted(termination.received());
        if (parser.isSet(bareOpt) && !termination.received()) {
            QSet<QString> names;
            for (const QString& name : parser.value(bareOpt).split(QLatin1Char(','), Qt::SkipEmptyParts))
                names.insert(name.trimmed().toUpper());
            QElapsedTimer fetchClock;
            fetchClock.start();
            const auto load = gen::loadTypeFromIndex(request.loadIndex);
            const qint64 rows = load ? bareFetch(connection, driver.context(), *load, names) : 0;
            std::printf("bare fetch: %lld rows in %lld ms\n", static_cast<long long>(rows),
                        static_cast<long long>(fetchClock.elapsed()));
        }
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    std::printf("generated %d files, %d errors, %d warnings in %.1f s\n", summary.filesWritten, summary.errors,
                summary.warnings, double(clock.elapsed()) / 1000.0);
    const bool reachedEnd = summary.end == gen::RunEnd::Completed || summary.end == gen::RunEnd::Cancelled;
    return reachedEnd && summary.logSaved ? 0 : 1;
}
