// SIGTERM, as a desktop sends it at logout, ends the program as "Sair" does.
// The program runs on the demo folder in a child process (this test program
// started again with the child test below) and gets the signal with a
// register window in the middle of an edit, or during a generation run; it
// closes its windows without a box on the screen, saves nothing it was not
// told to save, keeps its database engine to the end and exits with status 0.

#include "shell/ProgramInstance.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "generator/LayoutMachinery.h"
#include "generator/LoadType.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"
#include "generator/ui/ChoiceList.h"
#include "generator/ui/GenerationWindow.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDirIterator>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const TerminationFolderVariable = "ZEVAZ_TERMINATION_PROGRAM_FOLDER";
const char* const TerminationWindowVariable = "ZEVAZ_TERMINATION_WINDOW";

void sayReady()
{
    std::printf("pronto\n");
    std::fflush(stdout);
}

// Prints every box the program shows, answered as the default button.
class PrintedBoxes final : public msg::MessageService {
public:
    int show(const msg::Request& request) override
    {
        std::printf("caixa: %s\n", qPrintable(request.text));
        std::fflush(stdout);
        return m_answers.show(request);
    }

private:
    msg::ScriptedMessageService m_answers;
};

// The open council window put in edit mode with a value typed; false while
// it is not open yet.
bool editOpenCouncil()
{
    auto* form = qobject_cast<reg::RegisterForm*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible())
        return false;
    form->button(QStringLiteral("BtnAlterar"))->click();
    auto* year = qobject_cast<QLineEdit*>(form->control(QStringLiteral("ANOLEI")));
    if (!year)
        return false;
    year->setFocus();
    year->selectAll();
    year->insert(QStringLiteral("1999"));
    return true;
}

void onceCouncilEdited()
{
    QTimer::singleShot(20, [] {
        if (editOpenCouncil())
            sayReady();
        else
            onceCouncilEdited();
    });
}

// The monthly run of May of the commitments, their annulments and the
// contracts (the annulments run first, the contracts last), started
// from the generation window once it is shown and set up; the commitments'
// producer says it is ready and waits (a minute at most), taking the
// window's events, for the run to be stopped or cancelled before it goes on.
void runCommitments(gen::GenerationWindow& window, const QString& outputFolder)
{
    window.loadTypeCombo->setCurrentIndex(gen::loadTypeIndex(gen::LoadType::Monthly));
    window.monthCombo->setCurrentIndex(4);
    window.entityCombo->setCurrentIndex(window.entityCombo->findText(QStringLiteral("0001"), Qt::MatchStartsWith));
    window.outputFolderEdit->setText(outputFolder);
    window.markAllBox->setChecked(false);
    const QStringList items = window.layoutChoices->texts();
    for (int i = 0; i < items.size(); ++i)
        window.layoutChoices->setTicked(i, items.at(i) == QLatin1String("EMPENHO")
                                               || items.at(i) == QLatin1String("ANULACAO_EMPENHO")
                                               || items.at(i) == QLatin1String("CONTRATO"));
    const gen::LayoutDescription* commitments = gen::ProducerRegistry::instance().description(QStringLiteral("EMPENHO"));
    ASSERT_TRUE(commitments);
    const gen::ProducerRegistry::Override waiting(QStringLiteral("EMPENHO"), [commitments](gen::LayoutMachinery& m) {
        sayReady();
        for (int waited = 0; !m.cancelRequested() && !m.interruptRequested() && waited < 60000; waited += 10) {
            m.processEvents(true);
            QThread::msleep(10);
        }
        gen::runLayout(*commitments, m);
    });
    window.startGeneration();
}

void startCommitmentsRun(MainWindow& main, const QString& outputFolder)
{
    QPointer<gen::GenerationWindow> window =
        qobject_cast<gen::GenerationWindow*>(main.openWindow(QStringLiteral("TFrmAplic2015")));
    ASSERT_TRUE(window);
    QTimer::singleShot(100, window, [window, outputFolder] { runCommitments(*window, outputFolder); });
}

// Every file below the folder but the database, with its size and time.
QMap<QString, QString> filesBelow(const QString& folder, const QString& database)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file = it.nextFileInfo();
        if (file.absoluteFilePath() != QFileInfo(database).absoluteFilePath())
            files.insert(file.absoluteFilePath(), QString::number(file.size()) + QLatin1Char(' ')
                                                       + QString::number(file.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

QStringList councilRows(const QString& database)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT * FROM ZEVAZ_CONSMUNIC ORDER BY CODIGO"));
    q.execute();
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.columnCount(); ++i)
            values << q.value(i).asText();
        rows << values.join(QLatin1Char('|'));
    }
    q.close();
    return rows;
}

struct EndedChild {
    bool ended = false;
    int status = -1;   // -1: it crashed or was killed
    QString out;
    QString err;
};

// The program in a child process with `window` open, ended with SIGTERM once
// it is ready; `atSignal` runs just before the signal.
EndedChild terminatedProgram(const fixture::DemoFolder& demo, const QString& window,
                             const std::function<void()>& atSignal = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(TerminationFolderVariable), QDir(demo.root).absolutePath() + QLatin1Char('/'));
    environment.insert(QString::fromLatin1(TerminationWindowVariable), window);
    // A lock folder of the child's own, should it have to be killed.
    const QTemporaryDir lockFolder(testsupport::tempDir(QStringLiteral("program-termination-locks")) + "/XXXXXX");
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=ProgramTerminationChild.DISABLED_Run")});
    EndedChild result;
    if (!child.waitForStarted())
        return result;
    QByteArray out;
    while (!out.contains("pronto\n") && child.waitForReadyRead(120000))
        out += child.readAllStandardOutput();
    if (out.contains("pronto\n")) {
        if (atSignal)
            atSignal();
        ::kill(pid_t(child.processId()), SIGTERM);
        result.ended = child.waitForFinished(60000);
    }
    if (!result.ended) {
        child.kill();
        child.waitForFinished(30000);
    }
    result.status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.out = QString::fromLocal8Bit(out + child.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(child.readAllStandardError());
    return result;
}

class SignalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString root = testsupport::tempDir(QStringLiteral("program-termination")) + QLatin1Char('/');
        demo = fixture::createDemoFolder(root + QStringLiteral("demo"), 0);
        QFile::remove(demo.database);
        ASSERT_TRUE(QFile::copy(testsupport::demoDatabase(QStringLiteral("program-termination")), demo.database));
    }

    static void expectCleanEnd(const EndedChild& child)
    {
        ASSERT_TRUE(child.ended) << "still running after SIGTERM\n" << child.out.toStdString() << child.err.toStdString();
        EXPECT_EQ(child.status, 0) << child.out.toStdString() << child.err.toStdString();
        EXPECT_TRUE(child.out.contains(QStringLiteral("fim 0\n"))) << child.out.toStdString();
        EXPECT_TRUE(child.err.contains(QStringLiteral("SIGTERM recebido"))) << child.err.toStdString();
        // The engine stayed: no lost connection, said or answered.
        EXPECT_FALSE(child.out.contains(QStringLiteral("conexão"))) << child.out.toStdString();
        EXPECT_FALSE(child.err.contains(QStringLiteral("conexão"))) << child.err.toStdString();
    }

    fixture::DemoFolder demo;
};

} // namespace

// The child: the program as main() runs it, on the parent's demo folder,
// with the window of ZEVAZ_TERMINATION_WINDOW opened as a click opens it;
// "pronto" once it is in the middle of its work.
TEST(ProgramTerminationChild, DISABLED_Run)
{
    const QByteArray folder = qgetenv(TerminationFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "started by SignalledProgram only";
    qputenv("ZEVAZ_PROGRAM_FOLDER", folder);
    const QString window = qEnvironmentVariable(TerminationWindowVariable);
    PrintedBoxes boxes;
    msg::ScopedService scope(boxes);

    ProgramInstance program;
    QTimer::singleShot(0, &program.window(), [&program, &window, folder] {
        if (window == QLatin1String("cadastro")) {
            onceCouncilEdited();
            program.window().openWindow(QStringLiteral("TFrmConselho"));
        } else {
            startCommitmentsRun(program.window(), fixture::demoFolderLayout(QString::fromLocal8Bit(folder)).outputFolder);
        }
    });
    const int status = program.run();
    std::printf("fim %d\n", status);
    EXPECT_EQ(status, 0);
}

TEST_F(SignalledProgram, ARegisterWindowInAnEditClosesAndNothingIsWritten)
{
    const QStringList councilsBefore = councilRows(demo.database);
    ASSERT_FALSE(councilsBefore.isEmpty());
    QMap<QString, QString> filesAtSignal;
    const EndedChild child = terminatedProgram(demo, QStringLiteral("cadastro"), [&] {
        filesAtSignal = filesBelow(demo.root, demo.database);
    });
    expectCleanEnd(child);
    // Nothing said: no box before the end, none answered during it.
    EXPECT_FALSE(child.out.contains(QStringLiteral("caixa:"))) << child.out.toStdString();
    EXPECT_FALSE(child.err.contains(QStringLiteral("zevaz: ["))) << child.err.toStdString();
    EXPECT_EQ(filesBelow(demo.root, demo.database), filesAtSignal);
    EXPECT_EQ(councilRows(demo.database), councilsBefore);
}

// The run stops at its next safe point, as the unattended tool's does on
// the same request: the layout in progress is not finished, nothing more is
// written or said, and the log file still says that the run's log was not
// saved.
TEST_F(SignalledProgram, AGenerationRunStopsAtItsNextSafePoint)
{
    const EndedChild child = terminatedProgram(demo, QStringLiteral("geracao"));
    expectCleanEnd(child);
    EXPECT_FALSE(child.err.contains(QStringLiteral("zevaz: ["))) << child.err.toStdString();
    EXPECT_FALSE(child.out.contains(QStringLiteral("caixa:"))) << child.out.toStdString();
    QFile log(QDir(demo.root).filePath(QStringLiteral("LOG_ERROS.XML")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("não foi gravado")));
    // The layout done before the request is written; the one in progress
    // and the later ones are not.
    const QString loadFolder = demo.outputFolder + gen::loadFolderName(gen::LoadType::Monthly, gen::monthItem(5)) + "/";
    EXPECT_TRUE(QFileInfo::exists(loadFolder + "ANULACAO_EMPENHO.XML"));
    EXPECT_FALSE(QFileInfo::exists(loadFolder + "EMPENHO.XML"));
    EXPECT_FALSE(QFileInfo::exists(loadFolder + "CONTRATO.XML"));
    EXPECT_FALSE(QFileInfo::exists(loadFolder + "GERACAO_EM_ANDAMENTO.LCK"));
}
