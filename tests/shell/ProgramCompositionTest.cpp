// The program as main() puts it together: every button of the main window's
// group bar and every window item of the manual-entries menu opens its built
// window, never the placeholder.

#include "tests/shell/StartupFixture.h"

#include "shell/ProgramComposition.h"
#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexDescription.h"
#include "core/MainDataModule.h"
#include "generator/ui/ChoiceList.h"
#include "generator/ui/GenerationWindow.h"
#include "shell/MainWindowGroupBar.h"
#include "shell/MainWindow.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/menu/ManualEntries.h"
#include "registers/menu/ManualEntriesMenu.h"
#include "registers/engine/MultiPartForm.h"
#include "registers/engine/RegisterForm.h"
#include "registers/ppa/PpaExecution.h"
#include "registers/tenderdates/TenderSendDates.h"
#include "tests/platform/ui/InSight.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QDialog>
#include <QAbstractButton>
#include <QScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QAbstractSpinBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <QDirIterator>
#include <algorithm>
#include <iostream>

using namespace mainwintest;

namespace {

// The button of the group bar and the window it opens; buttons that open no
// window of the program (a web page, a companion program, the log report)
// have none.
const QList<std::pair<const char*, const char*>> buttonWindows = {
    {"btnGerar", "TFrmAplic2015"},
    {"BtnVisualizaErros", nullptr},
    {"AdvSmoothButton2", nullptr},   // the court's portal in the browser: not clicked
    {"btnLRFCidadao", "TFrmLRF2015"},
    {"BtnDiario", nullptr},
    {"btnEntidade", "TFrmEntidade"},
    {"btnTipoOrgao", "TFrmTipoOrgao"},
    {"btnVisualiza", "TFrmVisualiza"},
    {"btnLancManual", "TFrmListaManual"},
    {"btnReceitas", "TFrmConfigReceita"},
    {"btnGerais", "TFrmGeral"},
    {"btnDotacao", "TFrmDotacao"},
    {"AdvSmoothButton1", "TfrmImportaXLS"},
    {"BtnCadastroGeral", "TFrmCadastroGeral"},
    {"btnAnexos", "TFrmAnexos"},
    {"AdvSmoothButton4", "TFrmNoticias"},   // hidden and disabled: opened directly
};

// A laptop screen of 1366×768 less a task bar of 40 pixels: the area every
// window must fit in.
const QRect laptopArea(0, 0, 1366, 728);

// The window's frame lies inside the laptop's area and every button shown
// lies inside the window (or inside `visibleArea` of it, for a child window
// of the frame), where the user can reach it; buttons in a scrolling part are
// reached by scrolling.
void expectFitsTheLaptop(const QString& name, QWidget* window, QWidget* visibleArea = nullptr)
{
    QWidget* top = window->window();
    EXPECT_TRUE(laptopArea.contains(top->frameGeometry()))
        << name.toStdString() << " is " << top->frameGeometry().width() << "x" << top->frameGeometry().height()
        << " at " << top->frameGeometry().x() << "," << top->frameGeometry().y();
    QWidget* area = visibleArea ? visibleArea : top;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(top) || button->window() != top)
            continue;
        bool scrolled = false;
        for (QWidget* p = button->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea*>(p);
        if (scrolled)
            continue;
        const QRect where(button->mapTo(area, QPoint(0, 0)), button->size());
        EXPECT_TRUE(area->rect().contains(where))
            << name.toStdString() << ": \"" << button->text().toStdString() << "\" out of reach at " << where.y()
            << " in " << area->width() << "x" << area->height() << " (window at least "
            << window->minimumSizeHint().width() << "x" << window->minimumSizeHint().height() << ")";
    }
}

// The main grid of a register window (the master's in a window of several
// registers); null for a window that is no register window.
QTableView* registerGrid(QWidget* window)
{
    if (auto* form = qobject_cast<reg::RegisterForm*>(window))
        return form->grid();
    if (auto* parts = qobject_cast<reg::MultiPartForm*>(window))
        return parts->partCount() > 0 ? parts->part(0).grid() : nullptr;
    return nullptr;
}

// A register window on the laptop: its main grid shows at least eight rows
// whole, or all of them when it has fewer, and every button and data control
// shown (on the pages in front) lies whole in sight, none of them reached by
// scrolling the window. `top` is what the user sees the window in (itself,
// or the main window for a child window of its frame).
void expectGridAndFormInSight(const QString& name, QWidget* window, QWidget* top)
{
    const QTableView* grid = registerGrid(window);
    if (!grid)
        return;
    QApplication::processEvents();
    const int rows = grid->model()->rowCount();
    const int seen = testui::rowsInSight(grid, top);
    EXPECT_GE(seen, std::min(rows, 8)) << name.toStdString() << ": " << seen << " of " << rows << " rows in sight";
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
        // The edit inside a list is the list's.
        if (!control || !w->isVisibleTo(top) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const QRect where(w->mapTo(top, QPoint(0, 0)), w->size());
        EXPECT_TRUE(testui::wholeInSight(w, top))
            << name.toStdString() << ": " << w->metaObject()->className() << " " << w->objectName().toStdString()
            << " out of sight at " << where.x() << "," << where.y() << " in " << top->width() << "x" << top->height();
    }
}

// The first modal window shown while `action` runs; it is closed.
struct ModalSeen {
    QString objectName;
    bool placeholder = false;
    bool shown = false;
};

ModalSeen runWatchingModal(const std::function<void()>& action, const std::function<void(QDialog*)>& look = {})
{
    ModalSeen seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        timer.stop();
        seen.shown = true;
        seen.objectName = modal->objectName();
        expectFitsTheLaptop(seen.objectName, modal);
        expectGridAndFormInSight(seen.objectName, modal, modal);
        seen.placeholder = windows::isPlaceholder(modal);
        for (QWidget* child : modal->findChildren<QWidget*>())
            seen.placeholder = seen.placeholder || windows::isPlaceholder(child);
        if (look)
            look(modal);
        modal->reject();
    });
    timer.start();
    action();
    return seen;
}

// The program's composition over the demo municipality, under the main window.
struct Program {
    ProgramFolder folder{QStringLiteral("composition")};
    Journal journal;
    FakeDatabase database{journal};
    Files files{journal, folder.standard};
    data::RecordSet log;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    db::Connection& connection = dataModule.connection;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramComposition> composition;

    Program()
    {
        connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("composition"))));
        fixture::writeDemoStandardFiles(folder.standard);
        fixture::writeDemoTableDefinitionFiles(folder.root + QStringLiteral("TABDEF/"));
        MainWindowServices s;
        s.database = &database;
        s.standardFiles = &files;
        s.logRecords = &log;
        s.programFolder = folder.root;
        s.version = QStringLiteral("8.21.16.697");
        window = std::make_unique<MainWindow>(s);
        ProgramServices services;
        services.dataModule = &dataModule;
        services.programFolder = folder.root;
        services.dataFolder = [this] { return folder.root; };
        services.standardFilesFolder = [this] { return window->findStandardFilesFolder(); };
        services.tableDefinitionFolder = [this] { return folder.root + QStringLiteral("TABDEF/"); };
        composition = std::make_unique<ProgramComposition>(std::move(services));
        currentFiscalYear = QStringLiteral("2015");
        // As the program shows it: maximised on the laptop's screen.
        ui::setAvailableAreaOverride(laptopArea);
        window->setGeometry(laptopArea);
        window->show();
    }
    ~Program()
    {
        ui::setAvailableAreaOverride({});
        window.reset();
        composition.reset();
        currentFiscalYear.clear();
    }
};

// A window that opened is the built one.
void expectBuilt(const QString& name, bool placeholder)
{
    EXPECT_FALSE(placeholder) << name.toStdString() << " opens the placeholder";
}

} // namespace

TEST(ProgramComposition, EveryButtonOfTheMainWindowOpensItsBuiltWindow)
{
    Program p;
    MainWindowGroupBar* bar = p.window->groupBar();
    int buttons = 0;
    for (int g = 0; g < bar->groupCount(); ++g)
        buttons += bar->buttons(g).size();
    ASSERT_EQ(buttons, buttonWindows.size()) << "a new button needs its line in buttonWindows";

    for (const auto& [buttonName, windowName] : buttonWindows) {
        SCOPED_TRACE(buttonName);
        QToolButton* button = p.window->button(QString::fromLatin1(buttonName));
        ASSERT_TRUE(button);
        if (QLatin1String(buttonName) == QLatin1String("AdvSmoothButton2"))
            continue;
        if (!windowName) {
            button->click();
            continue;
        }
        const QString name = QString::fromLatin1(windowName);
        const windows::Entry* entry = windows::find(name);
        ASSERT_TRUE(entry);
        p.messages.clear();
        const bool usable = button->isEnabled() && !button->isHidden();
        if (entry->mode == windows::OpenMode::Child) {
            if (usable)
                button->click();
            else {
                p.window->openWindow(name);
            }
            QMdiSubWindow* child = p.window->activeChild();
            ASSERT_TRUE(child) << name.toStdString() << " did not open";
            EXPECT_EQ(child->objectName(), QStringLiteral("child:") + name);
            QApplication::processEvents();
            expectFitsTheLaptop(name, child->widget(), p.window->mdiArea()->viewport());
            expectGridAndFormInSight(name, child->widget(), p.window.get());
            expectBuilt(name, windows::isPlaceholder(child->widget()));
        } else {
            const ModalSeen seen = runWatchingModal([&] {
                if (usable) {
                    button->click();
                } else {
                    p.window->openWindow(name);
                }
            });
            ASSERT_TRUE(seen.shown) << name.toStdString() << " did not open";
            expectBuilt(name, seen.placeholder);
        }
        // The built windows open on the demo without a word.
        if (p.messages.count() > 0)
            ADD_FAILURE() << name.toStdString() << " said: " << p.messages.last().text.toStdString();
    }
}

TEST(ProgramComposition, EveryWindowOfTheManualEntriesMenuOpensItsBuiltWindow)
{
    Program p;
    QWidget* opened = p.window->openWindow(QStringLiteral("TFrmListaManual"));
    auto* menu = qobject_cast<ManualEntriesMenu*>(opened);
    ASSERT_TRUE(menu);
    for (const reg::menu::MenuItem& item : reg::menu::manualEntries()) {
        if (item.kind != reg::menu::ActionKind::Window)
            continue;
        SCOPED_TRACE(item.code.toStdString());
        const auto found = menu->tree()->findItems(item.code, Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        menu->tree()->setCurrentItem(found.first());
        p.messages.clear();
        const ModalSeen seen = runWatchingModal([menu] { menu->openCurrentItem(); });
        ASSERT_TRUE(seen.shown) << item.target.toStdString() << " did not open";
        expectBuilt(item.target, seen.placeholder);
        if (p.messages.count() > 0)
            ADD_FAILURE() << item.target.toStdString() << " said: " << p.messages.last().text.toStdString();
    }
}

// The windows the annex window opens besides the menu's (each "Digitação"
// and the print forms that are windows) fit the laptop with every button in
// reach, on the demo and without a word.
TEST(ProgramComposition, EveryWindowOfTheAnnexWindowFitsTheLaptop)
{
    Program p;
    QWidget* annexWindow = p.window->openWindow(QStringLiteral("TFrmAnexos"));
    ASSERT_TRUE(qobject_cast<annex::AnnexWindow*>(annexWindow));
    QStringList names;
    for (const annex::AnnexItem& item : annex::annexItems()) {
        if (item.entryWindow)
            names << QString::fromLatin1(item.entryWindow);
        const QString printForm = QString::fromLatin1(item.printForm);
        if (!annex::findAnnex(printForm) && windows::find(printForm))
            names << printForm;
    }
    names.removeDuplicates();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        p.messages.clear();
        const ModalSeen seen = runWatchingModal([&] {
            std::unique_ptr<QDialog> dialog(windows::createDialog(name, annexWindow));
            ASSERT_TRUE(dialog);
            dialog->exec();
        });
        ASSERT_TRUE(seen.shown) << name.toStdString() << " did not open";
        expectBuilt(name, seen.placeholder);
        if (p.messages.count() > 0)
            ADD_FAILURE() << name.toStdString() << " said: " << p.messages.last().text.toStdString();
    }
}

// Pictures of the demo's main windows for a person to look at; taken by
// take-pictures.
TEST(ProgramComposition, DISABLED_PicturesOfTheDemoWindows)
{
    const QString pictures = testsupport::picturesFolder();
    const auto save = [&pictures](QWidget* w, const char* name) {
        QApplication::processEvents();
        w->grab().save(QDir(pictures).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    Program p;
    p.window->resize(1280, 900);
    p.window->button(QStringLiteral("btnGerar"))->click();
    auto* generation = qobject_cast<gen::GenerationWindow*>(p.window->activeChild()->widget());
    ASSERT_TRUE(generation);
    generation->loadTypeCombo->setCurrentIndex(generation->loadTypeCombo->findText(QStringLiteral("CARGA MENSAL")));
    generation->monthCombo->setCurrentIndex(4);
    generation->entityCombo->setCurrentIndex(0);
    generation->outputFolderEdit->setText(p.folder.root + QStringLiteral("saida/"));
    save(p.window.get(), "generation-may");
    for (const auto& m : p.messages.shown())
        std::cout << "generation message: " << m.text.toStdString() << "\n";
    QDirIterator files(p.folder.root + QStringLiteral("saida/"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        std::cout << "written: " << files.next().toStdString() << "\n";
    p.window->button(QStringLiteral("btnLRFCidadao"))->click();
    save(p.window.get(), "lrf-cidadao");
    runWatchingModal([&] { p.window->button(QStringLiteral("btnVisualiza"))->click(); },
                     [&](QDialog* d) { save(d, "standard-files-viewer"); });
    runWatchingModal([&] { p.window->button(QStringLiteral("btnDotacao"))->click(); },
                     [&](QDialog* d) { d->resize(1100, 520); save(d, "appropriation-kinds"); });
    p.window->button(QStringLiteral("btnLancManual"))->click();
    auto* menu = qobject_cast<ManualEntriesMenu*>(p.window->activeChild()->widget());
    ASSERT_TRUE(menu);
    for (const char* code : {"01.00", "05.01", "05.02", "05.03", "09.01", "09.02", "11.01", "12.01", "17.01", "18.01",
                             "18.02", "18.03", "19.01", "19.02", "19.03", "19.04"}) {
        const auto found = menu->tree()->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive);
        menu->tree()->setCurrentItem(found.first());
        runWatchingModal([menu] { menu->openCurrentItem(); },
                         [&](QDialog* d) {
                             // The PPA execution of the city hall's April.
                             if (auto* ppa = qobject_cast<reg::ppa::ExecutionWindow*>(d)) {
                                 ppa->entityEdit()->setText(QStringLiteral("1"));
                                 ppa->periodCombo()->setCurrentIndex(0);
                                 ppa->periodChosen();
                             }
                             std::cout << code << ": " << d->frameGeometry().width() << "x"
                                       << d->frameGeometry().height() << " at " << d->frameGeometry().x() << ","
                                       << d->frameGeometry().y() << (ui::contentScrolls(d) ? ", scrolling" : "");
                             if (const QTableView* grid = registerGrid(d))
                                 std::cout << ", " << testui::rowsInSight(grid, d) << " of " << grid->model()->rowCount()
                                           << " rows in sight";
                             std::cout << "\n";
                             save(d, code);
                         });
    }
    menu->tree()->expandAll();
    save(p.window.get(), "manual-entries-expanded");
    reg::tenderdates::TenderSendDatesWindow tenders(p.connection, 1);
    tenders.resize(1500, 520);
    tenders.show();
    save(&tenders, "tender-send-dates");
    std::cout << "messages: " << p.messages.count() << "\n";
}

// Every code of the menu table, and "04.00" which no item shows: a window
// code has its factory in the registry, and the factory makes that window
// (created and freed, never shown); the other codes answer as the table says.
TEST(ProgramComposition, EveryCodeOfTheManualEntriesTableHasItsWindowFactory)
{
    Program p;
    QList<reg::menu::MenuItem> items = reg::menu::manualEntries();
    const reg::menu::MenuItem* consortium = reg::menu::actionForCode(QStringLiteral("04.00"));
    ASSERT_TRUE(consortium);
    items << *consortium;
    QWidget owner;
    int windowCodes = 0;
    for (const reg::menu::MenuItem& item : items) {
        SCOPED_TRACE(item.code.toStdString());
        const reg::menu::MenuItem* action = reg::menu::actionForCode(item.code);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->kind, item.kind);
        EXPECT_EQ(action->target, item.target);
        if (item.kind != reg::menu::ActionKind::Window) {
            EXPECT_EQ(windows::find(item.target), nullptr) << "a message is no window";
            continue;
        }
        ++windowCodes;
        const windows::Entry* entry = windows::find(item.target);
        ASSERT_TRUE(entry) << item.target.toStdString() << " is not known to the window registry";
        EXPECT_EQ(entry->mode, windows::OpenMode::ModalFrame);
        ASSERT_TRUE(entry->factory) << item.target.toStdString() << " has no factory";
        std::unique_ptr<QWidget> window(windows::create(*entry, &owner));
        ASSERT_TRUE(window);
        EXPECT_FALSE(windows::isPlaceholder(window.get()));
        EXPECT_FALSE(window->isVisible());
        // Each window names its class: "TFrmConselho" or, as the register
        // forms do, "FrmConselho".
        const QString name = window->objectName();
        EXPECT_TRUE(name == item.target || name == item.target.mid(1)) << name.toStdString();
        EXPECT_EQ(p.messages.count(), 0) << item.target.toStdString();
    }
    EXPECT_EQ(windowCodes, 43);   // 42 items of the tree and "04.00"
    EXPECT_EQ(reg::menu::actionForCode(QStringLiteral("04.01")), nullptr);
    EXPECT_EQ(reg::menu::actionForCode(QStringLiteral("23.00")), nullptr);
}
