/*
 * These tests cover the main window's behaviour: its first size, group bar, start-up, child and
 * modal windows, the exit button, the companion programs, the error log and the portal button. The
 * Window fixture builds a MainWindow over a fake database and standard files, an error-log record
 * set and a scripted message service. Its callbacks record what the window asks for: log reports
 * shown, developer mode and addresses opened. Boxes are counted and answered from the queue the
 * test fills. The global currentFiscalYear is shared between the window and the tests, and each
 * test's year is cleared when its Window goes.
 */
#include "tests/shell/StartupFixture.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/InSight.h"
#include "tests/platform/ui/ModalDriver.h"

#include "shell/CompanionLauncher.h"
#include "shell/MainWindowGroupBar.h"
#include "shell/MainWindowStatusBar.h"
#include "shell/MainWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/data/Packet.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QThread>
#include <QMdiSubWindow>
#include <QToolButton>
#include <gtest/gtest.h>
#include <csignal>

using namespace mainwintest;

namespace {

// The main window on a program folder, with every box recorded.
struct Window {
    // Members are built in declaration order, so journal exists before database and files take it
    // by reference, and messages exists before scope takes it.
    ProgramFolder folder;
    Journal journal;
    FakeDatabase database{journal};
    Files files{journal, folder.standard};
    data::RecordSet log;
    int logReports = 0;
    bool developer = false;
    QStringList addressesOpened;   // what the browser was asked to open
    // What openAddress answers; a test sets it to false to make the portal button's open fail.
    bool browserStarts = true;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    // Declared last, so it is destroyed first, before the members its callbacks capture through
    // `this`.
    std::unique_ptr<MainWindow> window;

    // The callbacks capture `this`, so they count log reports, set the developer flag and record
    // addresses on this Window.
    explicit Window(const QString& name)
        : folder(name)
    {
        MainWindowServices s;
        s.database = &database;
        s.standardFiles = &files;
        s.logRecords = &log;
        s.showLogReport = [this](const data::RecordSet&) { ++logReports; };
        s.setDeveloperMode = [this](bool on) { developer = on; };
        s.openAddress = [this](const QString& address) {
            addressesOpened << address;
            return browserStarts;
        };
        s.programFolder = folder.root;
        s.version = QStringLiteral("8.21.16.697");
        window = std::make_unique<MainWindow>(s);
        window->show();
    }
    // Start-up and some tests set the global year; clearing it keeps one test's year out of the
    // next.
    ~Window() { currentFiscalYear.clear(); }

    // The MDI subwindows currently open, used to check that one child at most is kept.
    QList<QMdiSubWindow*> children() const { return window->mdiArea()->subWindowList(); }
};

// A child window that refuses to close.
class Stubborn final : public QWidget {
protected:
    // Ignoring the close event keeps the widget open, which the refusal test relies on.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Button texts in the bar's order, kept as they are, leading spaces included.
QStringList captions(const QList<QToolButton*>& buttons)
{
    QStringList out;
    for (QToolButton* b : buttons)
        out << b->text();
    return out;
}

} // namespace

// Shown at its first size, not maximised, on a laptop screen: the window
// fits the screen and the status bar's texts show whole.
TEST(MainWindow, ItsFirstSizeShowsTheStatusBarTextsWhole)
{
    const testui::FittedScreen screen;
    Window w(QStringLiteral("first-size"));
    auto* status = qobject_cast<MainWindowStatusBar*>(w.window->statusBar());
    ASSERT_TRUE(status);
    status->exercisePane()->setText(QStringLiteral("Ex: 2015"));
    status->clientNamePane()->setText(QStringLiteral("PREFEITURA MUNICIPAL DE NOSSA SENHORA DO LIVRAMENTO"));
    status->showClock(QDateTime(QDate(2015, 9, 30), QTime(23, 59, 59)));   // "quarta-feira, 30 de setembro de 2015"
    QApplication::processEvents();

    EXPECT_FALSE(w.window->isMaximized());
    EXPECT_TRUE(testui::laptopArea.contains(w.window->frameGeometry())) << w.window->frameGeometry().width();
    for (const QLabel* pane : {status->exercisePane(), status->datePane(), status->timePane(), status->versionPane(),
                               status->clientNamePane(), status->maker()}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        // The pane is at least as wide as its text's advance, so no part of the text is cut off.
        EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance(pane->text()));
        EXPECT_TRUE(testui::wholeInSight(pane, w.window.get()));
    }
}

TEST(MainWindow, ThreeExclusiveGroupsWithEveryButtonInOrder)
{
    Window w(QStringLiteral("main-groups"));
    MainWindowGroupBar* bar = w.window->groupBar();
    // The bar must have exactly three groups: generation, settings and annexes.
    ASSERT_EQ(bar->groupCount(), 3);
    EXPECT_EQ(bar->groupCaption(0), QStringLiteral("Geração"));
    EXPECT_EQ(bar->groupCaption(1), QStringLiteral("Configurações"));
    EXPECT_EQ(bar->groupCaption(2), QStringLiteral("Anexos"));
    EXPECT_EQ(captions(bar->buttons(0)), (QStringList{" Gera XML", " Visualizar Erros e Advertências", "Site Aplic PUG",
                                                      " LRF Cidadão", " Diario Razão"}));
    EXPECT_EQ(captions(bar->buttons(1)),
              (QStringList{" Entidades", " Tipo de Orgão", "Arquivos Padrão APLIC", " Lançto. Manual", " Receitas",
                           " Config. Gerais", "Dotações", "Importar XLS", "Cad. Geral"}));
    EXPECT_EQ(captions(bar->buttons(2)), (QStringList{" Anexos", " Ultimas Alterações"}));
    // The news button exists but is disabled and hidden, with a tooltip saying it is not
    // available.
    QToolButton* news = w.window->button(QStringLiteral("AdvSmoothButton4"));
    EXPECT_FALSE(news->isEnabled());
    EXPECT_TRUE(news->isHidden());
    EXPECT_EQ(news->toolTip(), QStringLiteral("Não disponivel nesta versão. Aguarde!"));

    // As created "Configurações" is open; the start-up closes every group.
    EXPECT_TRUE(bar->isOpen(1));
    // Start-up closes every group, including "Configurações", which was open as created.
    w.window->runStartup();
    for (int g = 0; g < 3; ++g)
        EXPECT_FALSE(bar->isOpen(g));
    // Opening group 2 after group 0 leaves only group 2 open, so at most one group is open at a
    // time.
    bar->open(0);
    bar->open(2);
    EXPECT_FALSE(bar->isOpen(0));
    EXPECT_TRUE(bar->isOpen(2));
}

TEST(MainWindow, StartUpFillsCaptionAndStatusPanes)
{
    Window w(QStringLiteral("main-panes"));
    // A start-up on the demo folder answers Ready and sets the global year to 2015.
    EXPECT_EQ(w.window->runStartup(), startup::Outcome::Ready);
    EXPECT_EQ(currentFiscalYear, QStringLiteral("2015"));
    MainWindowStatusBar* s = w.window->statusPanes();
    EXPECT_EQ(s->scrollingText()->text(), QStringLiteral("Tribunal de Contas do Estado do Mato Grosso"));
    EXPECT_EQ(s->scrollingText()->delay(), 50);
    EXPECT_EQ(s->exercisePane()->text(), QStringLiteral("Ex: 2015"));
    EXPECT_EQ(s->versionPane()->text(), QStringLiteral("Vrs: 8.21.16.697"));
    EXPECT_EQ(s->clientNamePane()->text(), QStringLiteral("PREFEITURA MUNICIPAL DE DEMO"));
    EXPECT_TRUE(w.window->windowTitle().startsWith(QStringLiteral("KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia ")));
    // longDate is static; it is checked here apart from the clock.
    EXPECT_EQ(MainWindowStatusBar::longDate(QDate(2015, 3, 6)), QStringLiteral("sexta-feira, 6 de março de 2015"));
    s->showClock(QDateTime(QDate(2015, 3, 6), QTime(9, 5, 7)));
    // The hour has no leading zero, while minutes and seconds keep two digits: 9:05:07.
    EXPECT_EQ(s->timePane()->text(), QStringLiteral("9:05:07"));
}

TEST(MainWindow, FailedStartUpClosesTheWindow)
{
    Window w(QStringLiteral("main-failed"));
    // With the installer removed, start-up answers WindowClosed and the window is hidden.
    w.folder.removeInstaller();
    EXPECT_EQ(w.window->runStartup(), startup::Outcome::WindowClosed);
    EXPECT_FALSE(w.window->isVisible());
}

TEST(MainWindow, DeveloperModeIsTheSecondParameterExactly)
{
    // Only index 2 of the list is compared with "vorlem", case-sensitive. Index 1 may hold
    // anything, even an empty string, and extra elements are allowed; "vorlem" at index 1 does not
    // count.
    EXPECT_TRUE(developerMode({"zevaz", "x", "vorlem"}));
    EXPECT_TRUE(developerMode({"zevaz", "", "vorlem", "more"}));
    EXPECT_FALSE(developerMode({"zevaz", "x", "VORLEM"}));
    EXPECT_FALSE(developerMode({"zevaz", "vorlem"}));
    EXPECT_FALSE(developerMode({"zevaz", "vorlem", "x"}));
}

TEST(MainWindow, EveryWindowOpensAsItsEntrySays)
{
    using windows::OpenMode;
    // The registry's entries in order, with each one's open mode; the size check catches an entry
    // added or removed.
    const QList<std::pair<QString, OpenMode>> expected{
        {"TFrmAplic2015", OpenMode::Child},        {"TFrmLRF2015", OpenMode::Child},
        {"TFrmEntidade", OpenMode::Child},         {"TFrmTipoOrgao", OpenMode::ModalFrame},
        {"TFrmVisualiza", OpenMode::ModalFrame},   {"TFrmListaManual", OpenMode::Child},
        {"TFrmConfigReceita", OpenMode::ModalFrame}, {"TFrmGeral", OpenMode::ModalFrame},
        {"TFrmDotacao", OpenMode::ModalApp},       {"TfrmImportaXLS", OpenMode::ModalApp},
        {"TFrmCadastroGeral", OpenMode::ModalApp}, {"TFrmAnexos", OpenMode::Child},
        {"TFrmNoticias", OpenMode::Child}};
    const QList<windows::Entry> entries = windows::entries();
    ASSERT_EQ(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].first);
        EXPECT_EQ(entries[i].mode, expected[i].second) << entries[i].name.toStdString();
    }
    EXPECT_TRUE(windows::find(QStringLiteral("TFrmEntidade"))->waitWindow);
    EXPECT_TRUE(windows::find(QStringLiteral("TFrmAnexos"))->waitWindow);
    // setFactory answers false for a name the registry does not know.
    EXPECT_FALSE(windows::setFactory(QStringLiteral("TFrmInexistente"), [](QWidget*) { return nullptr; }));
}

// Without the program's composition every window opens as the placeholder
// that names it; the composition test checks the real windows.
TEST(MainWindow, OneChildWindowAtATimeAndThePlaceholderNamesIt)
{
    Window w(QStringLiteral("main-children"));
    // With no factory registered, the window opens as a placeholder named "placeholder:" followed
    // by its name, maximised as the active child.
    QPointer<QWidget> generation = w.window->openWindow(QStringLiteral("TFrmAplic2015"));
    ASSERT_TRUE(generation);
    EXPECT_EQ(generation->objectName(), QStringLiteral("placeholder:TFrmAplic2015"));
    EXPECT_TRUE(windows::isPlaceholder(generation));
    EXPECT_TRUE(w.window->activeChild()->isMaximized());

    // Opening a second child closes and deletes the first, so one subwindow remains and it is
    // active.
    QPointer<QWidget> manual = w.window->openWindow(QStringLiteral("TFrmListaManual"));
    ASSERT_TRUE(manual);
    EXPECT_FALSE(generation);   // closed and freed
    ASSERT_EQ(w.children().size(), 1);
    EXPECT_EQ(w.children().first()->widget(), manual.data());
    EXPECT_EQ(w.window->activeChild(), w.children().first());

    // A registered factory replaces the placeholder.
    QPointer<QWidget> made;
    // The factory receives the owner and returns the widget it built; it replaces the placeholder
    // while `factory` lives.
    windows::ScopedFactory factory(QStringLiteral("TFrmAnexos"), [&made](QWidget* owner) {
        made = new QWidget(owner);
        made->setObjectName(QStringLiteral("FrmAnexos"));
        return made.data();
    });
    QWidget* opened = w.window->openWindow(QStringLiteral("TFrmAnexos"));
    EXPECT_EQ(opened, made.data());
    EXPECT_FALSE(manual);
    EXPECT_EQ(w.children().size(), 1);
}

TEST(MainWindow, ChildWindowThatRefusesToCloseIsKept)
{
    Window w(QStringLiteral("main-refuse"));
    QPointer<QWidget> stubborn;
    // The factory ignores the owner and returns a parentless Stubborn.
    windows::ScopedFactory factory(QStringLiteral("TFrmEntidade"), [&stubborn](QWidget*) {
        stubborn = new Stubborn;
        return stubborn.data();
    });
    w.window->openWindow(QStringLiteral("TFrmEntidade"));
    ASSERT_TRUE(stubborn);
    // Because the current child refuses to close, openWindow returns nullptr; the refusing child
    // stays, visible, as the only subwindow.
    EXPECT_EQ(w.window->openWindow(QStringLiteral("TFrmListaManual")), nullptr);
    ASSERT_TRUE(stubborn);
    EXPECT_EQ(w.children().size(), 1);
    EXPECT_TRUE(stubborn->isVisible());

    // "Sair" asks it to close too; it stays, and nothing asks to end the program.
    w.window->closeChildOrQuit();
    EXPECT_TRUE(stubborn);
    // A count of 0 means no confirmation box was shown.
    EXPECT_EQ(w.messages.count(), 0);
}

TEST(MainWindow, ChildWindowClosingItselfTakesItsFrameAlong)
{
    Window w(QStringLiteral("main-selfclose"));
    QPointer<QWidget> child = w.window->openWindow(QStringLiteral("TFrmNoticias"));
    ASSERT_TRUE(child);
    child->close();
    // Deferred deletions are flushed twice, so a deletion posted while the first flush runs is
    // also carried out before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child);
    EXPECT_TRUE(w.children().isEmpty());
}

TEST(MainWindow, ExitButtonClosesTheChildFirstThenAsksBeforeEnding)
{
    Window w(QStringLiteral("main-sair"));
    QPointer<QWidget> child = w.window->openWindow(QStringLiteral("TFrmAplic2015"));
    // With a child open, the first call only closes it: no box, and the window stays.
    w.window->closeChildOrQuit();
    EXPECT_FALSE(child);
    EXPECT_EQ(w.messages.count(), 0);
    EXPECT_TRUE(w.window->isVisible());

    // The queued No answers the confirmation box, and the window stays visible.
    w.messages.enqueue(msg::No);
    w.window->closeChildOrQuit();
    ASSERT_EQ(w.messages.count(), 1);
    const msg::Request& box = w.messages.last();
    EXPECT_EQ(box.text, QStringLiteral("Deseja Finalizar o Módulo ZEV/AZ?"));
    EXPECT_EQ(box.caption, QStringLiteral("Atenção"));
    // No is the default answer; Yes is the first button and No the second.
    EXPECT_EQ(box.defaultResult, int(msg::No));
    ASSERT_EQ(box.buttons.size(), 2);
    EXPECT_EQ(box.buttons[0].result, int(msg::Yes));
    EXPECT_EQ(box.buttons[1].result, int(msg::No));
    EXPECT_TRUE(w.window->isVisible());

    // Answering Yes hides the main window.
    w.messages.enqueue(msg::Yes);
    w.window->closeChildOrQuit();
    EXPECT_FALSE(w.window->isVisible());
}

TEST(MainWindow, ModalWindowsAreFreedWhenTheyClose)
{
    Window w(QStringLiteral("main-modal"));
    QPointer<QWidget> shown;
    // The modal is closed as soon as it shows, so openAppropriations returns. After deferred
    // deletes are flushed, the null QPointer shows it was freed and no MDI child was made.
    testui::whenModalShown([&shown](QWidget* modal) {
        shown = modal;
        modal->close();
    });
    w.window->openAppropriations();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(w.children().isEmpty());
}

TEST(MainWindow, CitizenLrfOpensTheExportAfter2012AndTheOldExporterOtherwise)
{
    Window w(QStringLiteral("main-lrf"));
    const QString missing = QStringLiteral("Arquivo \"VOSKANDE.EXE\" não encontrado na pasta \"") + w.folder.root
                            + QStringLiteral("\" !!!");
    // "2012", an empty year and "20l5" (with a letter l) all take the old exporter's path. Here
    // that path warns that VOSKANDE.EXE is missing from the program folder and opens no child.
    for (const char* year : {"2012", "", "20l5"}) {
        currentFiscalYear = QString::fromLatin1(year);
        // Messages are cleared for each year, so each count stands alone.
        w.messages.clear();
        w.window->openCitizenLrf();
        ASSERT_EQ(w.messages.count(), 1) << year;
        EXPECT_EQ(w.messages.last().text, missing);
        EXPECT_EQ(w.messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(w.messages.last().icon, msg::Icon::Warning);
        EXPECT_TRUE(w.children().isEmpty());
    }
    // With 2013 the export window opens as a child with the "child:" prefix.
    currentFiscalYear = QStringLiteral("2013");
    w.window->openCitizenLrf();
    ASSERT_EQ(w.children().size(), 1);
    EXPECT_EQ(w.children().first()->objectName(), QStringLiteral("child:TFrmLRF2015"));
}

TEST(MainWindow, JournalModuleStartsOnceWhileRunningWithItsOwnParameters)
{
    Window w(QStringLiteral("main-journal"));
    // With no journal program in the folder, starting it shows the not-found warning naming the
    // root folder.
    w.window->startJournal();
    ASSERT_EQ(w.messages.count(), 1);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Arquivo \"TERPALO.EXE\" não encontrado na pasta \"")
                                          + w.folder.root + QStringLiteral("\" !!!"));

    // A stand-in journal module that stays up until the test ends it. The
    // shell becomes the sleep (exec), so that ending it leaves no process
    // behind that holds the test's output open.
    const QString program = w.folder.root + QStringLiteral("terpalo.exe");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its arguments to args.txt beside itself, then replaces itself with a
    // 30-second sleep.
    script.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexec sleep 30\n");
    script.close();
    // The owner's execute bit is set so the launcher can start the script.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    CompanionLauncher* launcher = w.window->journalLauncher();
    // The journal launcher passes "ok" and "vorlem"; the old LRF launcher passes no arguments.
    EXPECT_EQ(launcher->arguments(), (QStringList{"ok", "vorlem"}));
    EXPECT_TRUE(w.window->oldLrfLauncher()->arguments().isEmpty());
    w.messages.clear();
    w.window->startJournal();
    EXPECT_EQ(w.messages.count(), 0);
    ASSERT_TRUE(launcher->running());
    const qint64 first = launcher->processId();
    QFile args(w.folder.root + QStringLiteral("args.txt"));
    // Polls up to 200 times at 10 ms, about 2 seconds, for the script to write its arguments.
    for (int i = 0; i < 200 && args.size() == 0; ++i)
        QThread::msleep(10);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll().trimmed(), QByteArray("ok vorlem"));
    // While the first process runs, launch answers false and the process id is unchanged.
    EXPECT_FALSE(launcher->launch(program));   // still running: nothing new starts
    EXPECT_EQ(launcher->processId(), first);
    ::kill(pid_t(first), SIGTERM);

    // A program that cannot start is passed over without a message.
    QFile::remove(program);
    QFile broken(program);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("MZ not a program here");
    broken.close();
    // A fresh launcher without arguments, so the failed start is seen apart from the journal
    // launcher above.
    CompanionLauncher other(QStringLiteral("TERPALO.EXE"), {});
    EXPECT_FALSE(other.launch(program));
    EXPECT_FALSE(other.running());
}

TEST(MainWindow, ErrorLogIsShownOnlyWhenItHoldsEntries)
{
    Window w(QStringLiteral("main-log"));
    // With no log file, a plain message is shown and no report is asked for.
    w.window->showErrorLog();
    ASSERT_EQ(w.messages.count(), 1);
    EXPECT_EQ(w.messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(w.messages.last().text, QStringLiteral("Não há registros para Imprimir!!!"));
    EXPECT_EQ(w.logReports, 0);

    data::RecordSet entries({data::FieldDef::text(QStringLiteral("ARQUIVO"), 50),
                             data::FieldDef::text(QStringLiteral("DESCRICAO"), 255)});
    // A log with fields but no records counts as empty: a second message and still no report.
    data::Packet::save(entries, w.folder.root + QStringLiteral("log_erros.xml"));
    w.window->showErrorLog();
    EXPECT_EQ(w.messages.count(), 2);
    EXPECT_EQ(w.logReports, 0);

    entries.appendRecord({Value(QStringLiteral("EMPENHO.XML")), Value(QStringLiteral("Histórico do Empenho não Informado"))});
    // One record is enough: the report callback runs once and no message is added.
    data::Packet::save(entries, w.folder.root + QStringLiteral("log_erros.xml"));
    w.window->showErrorLog();
    EXPECT_EQ(w.messages.count(), 2);
    EXPECT_EQ(w.logReports, 1);
}

TEST(MainWindow, OrganTypesNeedTheirStandardFile)
{
    Window w(QStringLiteral("main-organs"));
    // The missing TIPO_ORGAO internal table gives one warning, captioned "Atenção".
    w.window->openOrganTypes();
    ASSERT_EQ(w.messages.count(), 1);
    EXPECT_EQ(w.messages.last().text,
              QStringLiteral("Tabela Interna \"TIPO_ORGAO\" pertencente ao Aplic não Econtrada!!!"));
    EXPECT_EQ(w.messages.last().caption, QStringLiteral("Atenção"));

    // Without a standard-files folder the lookup's own warning is all.
    w.files.setFolder(QString());
    // The count stays at 1, so with no folder neither call shows a box through the scripted
    // service.
    w.window->openOrganTypes();
    w.window->openRevenueSettings();
    EXPECT_EQ(w.messages.count(), 1);
}

// "Site Aplic PUG" opens the court's portal; without a browser the user is
// told which address could not be opened instead of nothing happening.
TEST(MainWindow, CourtPortalWithoutABrowserSaysWhichAddressFailed)
{
    Window w(QStringLiteral("main-portal"));
    QToolButton* portal = w.window->button(QStringLiteral("AdvSmoothButton2"));
    ASSERT_TRUE(portal);
    // The click passes the portal address to openAddress; no box follows while the browser starts.
    portal->click();
    EXPECT_EQ(w.addressesOpened, QStringList{QStringLiteral("https://www.tce.mt.gov.br/aplic")});
    EXPECT_EQ(w.messages.count(), 0);

    // With openAddress answering false, one warning appears; its text names the portal address.
    w.browserStarts = false;
    portal->click();
    ASSERT_EQ(w.messages.count(), 1);
    EXPECT_EQ(w.messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(w.messages.last().icon, msg::Icon::Warning);
    EXPECT_TRUE(w.messages.last().text.contains(QStringLiteral("https://www.tce.mt.gov.br/aplic")));
    EXPECT_TRUE(w.messages.last().text.startsWith(QStringLiteral("Não foi possível abrir o navegador")));
}
