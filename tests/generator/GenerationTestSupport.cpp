/*
 * Helpers shared by the generator tests: a view that records everything a run shows, a fresh
 * fixture database, and a scripted message service that is installed for a test's lifetime. They
 * also build run contexts and run requests for May 2015, give one-row layouts, and watch a run
 * that waits on a row another user holds. RecordingView keeps file rows by their index in `rows`;
 * addFileRow returns that index, and finishFileRow and markFileRowFailed later use it.
 * watchHeldRowWait hooks processEvents through onEvents, so it only sees rounds while the run
 * pumps events.
 */
#include "tests/generator/GenerationTestSupport.h"

#include "generator/GenerationLog.h"
#include "generator/LayoutDataset.h"
#include "generator/LayoutLists.h"
#include "generator/LoadType.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <utility>

namespace gentest {

// ---------------------------------------------------------------- view

int RecordingView::addFileRow(const QString& file, const QString& loadType)
{
    // A new row is neither finished nor failed, and its result is empty until finishFileRow.
    rows.push_back({file, loadType, false, false, {}});
    // The returned index is the row's position in `rows`, which later calls take.
    return int(rows.size()) - 1;
}

void RecordingView::finishFileRow(int row, const gen::FileRowResult& result)
{
    // at() throws for an index that addFileRow never returned.
    rows.at(row).finished = true;
    rows.at(row).result = result;
    // The callback runs after the result is stored, so it sees the finished row.
    if (onFinished)
        onFinished(rows.at(row));
}

void RecordingView::markFileRowFailed(int row)
{
    // A negative row is skipped; any other index that does not exist throws from at().
    if (row >= 0)
        rows.at(row).failed = true;
}

// Returns the first row with that file name, or nullptr when there is none; the pointer goes stale
// once `rows` grows.
const RecordingView::FileRow* RecordingView::row(const QString& file) const
{
    for (const FileRow& r : rows)
        if (r.file == file)
            return &r;
    return nullptr;
}

// ---------------------------------------------------------------- database

TestDb::TestDb(const QString& name)
    : m_path(testsupport::freshDatabase(name))
{
    m_connection.open(testsupport::paramsFor(m_path));
}

void TestDb::exec(const QString& sql, const QList<Value>& params)
{
    m_connection.execute(sql, params);
}

void TestDb::addClientAndEntities()
{
    // One client row (year 2015, level of detail E) and entities 1 and 2, each with its own type
    // and court code.
    exec(QStringLiteral("INSERT INTO CADCLI (MEXER, ZEVAZ_NIVELDETALHA, ZEVAZ_CONTA) VALUES ('2015', 'E', 'C')"));
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (1, 'PREFEITURA', 1, '1001')"));
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (2, 'CAMARA', 2, '1002')"));
}

// ---------------------------------------------------------------- messages

ScriptedMessages::ScriptedMessages()
    : m_previous(msg::install(&m_service))
{
}

ScriptedMessages::~ScriptedMessages()
{
    // Puts back the service that was in place before the constructor installed this one.
    msg::install(m_previous);
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    // Request texts, in the order the service recorded them.
    for (const msg::Request& r : m_service.shown())
        out << r.text;
    return out;
}

// ---------------------------------------------------------------- files

gen::PacketFiles& packets()
{
    return gen::standardPacketFiles();
}

gen::RunContext monthlyContext(const QString& folder)
{
    gen::RunContext c;
    c.load = gen::LoadType::Monthly;
    c.loadTypeLabel = QStringLiteral("CARGA MENSAL");
    c.monthItem = QStringLiteral("05 - MAIO");
    c.monthCode = QStringLiteral("05");
    c.dayCode = QStringLiteral("31");
    c.year = QStringLiteral("2015");
    c.entity = QStringLiteral("1");
    // The absolute path ends with '/', so subfolders can be appended by plain concatenation, as on
    // 207.
    c.baseFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    c.loadFolder = QStringLiteral("CARGA MENSAL (05 - MAIO)/");
    c.standardFilesFolder = c.baseFolder + QStringLiteral("aplic/");
    c.entityType = QStringLiteral("1");
    c.codTce = QStringLiteral("1001");
    // Creates the output and standard-files folders so a run can write into them at once.
    QDir().mkpath(c.outputFolder());
    QDir().mkpath(c.standardFilesFolder);
    return c;
}

void switchLoad(gen::RunContext& context, gen::LoadType load, const QString& referenceDate)
{
    context.load = load;
    context.loadTypeLabel = gen::loadTypeText(load);
    context.referenceDateText = referenceDate;
    // The year is always 2015; the month item stays the context's own.
    const gen::PeriodCodes codes = gen::periodCodes(load, context.monthItem, 2015, referenceDate);
    context.monthCode = codes.monthCode;
    // Keeps the previous day code when the load gives none.
    context.dayCode = codes.dayCode.value_or(context.dayCode);
    context.loadFolder = gen::loadFolderName(load, context.monthItem) + QLatin1Char('/');
}

QString readFile(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty string, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and only replaces the target on commit, so readers
    // never see half a file.
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.commit();
}

gen::RunRequest runRequest(gen::LoadType load, const QString& outputFolder,
                           const std::function<bool(const QString& item)>& ticked)
{
    gen::RunRequest r;
    r.loadIndex = gen::loadTypeIndex(load);
    // Index 4 is the fifth month item, "05 - MAIO".
    r.monthIndex = 4;
    r.referenceDate = QStringLiteral("15/05/2015");
    r.entityIndex = 0;
    r.entityText = QStringLiteral("0001 - PREFEITURA");
    r.outputFolder = outputFolder;
    for (const QString& item : gen::choiceItems(load))
        r.choices.append({item, ticked ? ticked(item) : !gen::isIgnoredItem(item)});
    return r;
}

gen::LayoutDescription oneRowLayout(const QString& name, std::vector<gen::Check> checks)
{
    using namespace gen;
    // RDB$DATABASE has one row, so the single source yields exactly one row (EMPRESA 1, VALOR
    // 'X').
    return LayoutDescription{
        .name = name,
        .sources = {{.sql = [](const RunContext&) {
            return QStringLiteral("SELECT 1 AS EMPRESA, 'X' AS VALOR FROM RDB$DATABASE");
        }}},
        .columns = {{"VALOR", text(1), col("VALOR")}},
        .checks = std::move(checks),
    };
}

QString heldRowWaitText(const QString& heldRegister)
{
    // Tests compare this against what the run announces, so it must match word for word.
    return "Aguardando outro usuário: " + heldRegister
        + " está sendo alterado em outra estação de trabalho ou em outra janela do sistema (um cadastro aberto "
          "para alteração, por exemplo). A geração continua assim que essa alteração for gravada ou cancelada.";
}

void watchHeldRowWait(RecordingView& view, const QString& heldRegister, int& rounds, std::function<void()> release,
                      std::function<void()> eachRound)
{
    // The count starts again at zero, so only rounds of this watch are counted.
    rounds = 0;
    // `view` and `rounds` are captured by reference and must outlive the run; `release` and
    // `eachRound` are moved into the callback.
    view.onEvents = [&view, heldRegister, &rounds, release = std::move(release), eachRound = std::move(eachRound)] {
        // Rounds when the caption does not announce a wait are not counted.
        if (!view.partialCaption.startsWith("Aguardando outro usuário"))
            return;
        // Said before the first round of waiting, not after a while.
        if (++rounds == 1) {
            EXPECT_EQ(view.waits, QStringList{heldRowWaitText(heldRegister)});
        }
        if (eachRound)
            eachRound();
        // Release runs only once, on the fifth round; later rounds still count.
        if (rounds == 5)
            release();
    };
}

} // namespace gentest
