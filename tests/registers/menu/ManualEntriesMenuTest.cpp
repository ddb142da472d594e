/*
 * Tests the manual-entries menu through its tree. They cover the coded items under their groups,
 * the messages that retired items answer with, opening from the keyboard, the cases with a group,
 * no selection or no folder, the lookup from code to action, placeholder windows and a window that
 * refuses to open. Each test gets a fresh fixture: a scripted message service records every
 * message the menu shows, and a stub environment answers only the standard-files folder. Opening
 * sets the current item and then calls openCurrentItem, as a double click does. Any modal window
 * shown is caught and rejected so the test can go on.
 */
#include "core/MainDataModule.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/Environment.h"
#include "registers/menu/ManualEntries.h"
#include "registers/menu/ManualEntriesMenu.h"
#include "registers/ppa/PpaExecution.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "tests/platform/ui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace reg::menu;

namespace {

// The menu's environment: only the standard-files folder is asked for.
class FolderEnvironment final : public reg::Environment {
public:
    // The folder starts non-empty so items can open; GroupsNothingSelectedAndNoFolder clears it to
    // check that the menu then opens nothing and shows no message.
    QString folder = QStringLiteral("/tabdef/MT/");
    int asked = 0;

    // Every other environment call throws, so a test fails loudly if the menu reaches for register
    // data, queries or rows.
    reg::RegisterData& dataFor(const reg::RegisterDescription&) override { throw std::logic_error("no chains"); }
    reg::QueryRunner& queries() override { throw std::logic_error("no queries"); }
    void loadRows(data::RecordSet&, const QString&, const QList<Value>&) override { throw std::logic_error("no rows"); }
    QString standardFilesFolder() override
    {
        ++asked;
        return folder;
    }
};

// MatchStartsWith with MatchRecursive searches column 0 at every depth, so "05.00" finds "05.00 -
// ..." even inside a group; the first match is returned, or null when no item starts with the
// code.
QTreeWidgetItem* itemOf(QTreeWidget* tree, const QString& code)
{
    const auto found = tree->findItems(code, Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Members are built in declaration order and destroyed in reverse, so the message service and its
// scope exist before the menu is built and outlive it.
struct MenuTest : ::testing::Test {
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    FolderEnvironment environment;
    ManualEntriesMenu menu{environment};

    // ASSERT_TRUE in a void helper returns only from the helper, so a missing code fails the test
    // but the caller's loop still runs.
    void doubleClick(const QString& code)
    {
        QTreeWidgetItem* item = itemOf(menu.tree(), code);
        ASSERT_TRUE(item) << code.toStdString();
        menu.tree()->setCurrentItem(item);
        menu.openCurrentItem();
    }
};

// Shows that codes with an action can still be absent from the tree: "04.00" has an action (see
// CodesSelectTheAction) but no item, and "07.00" stands at the top level with no group.
TEST_F(MenuTest, TheTreeHoldsTheCodedItemsUnderTheirGroups)
{
    QTreeWidget* tree = menu.tree();
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Lançamentos Manuais"));
    EXPECT_EQ(tree->indentation(), 19);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("01.00 - Lei"));
    QTreeWidgetItem* councils = itemOf(tree, QStringLiteral("05.00"));
    ASSERT_TRUE(councils);
    ASSERT_EQ(councils->childCount(), 3);
    EXPECT_EQ(councils->child(2)->text(0), QStringLiteral("05.03 - Reunião"));
    EXPECT_EQ(itemOf(tree, QStringLiteral("07.00"))->parent(), nullptr);
    EXPECT_EQ(itemOf(tree, QStringLiteral("19.04"))->parent()->text(0), QStringLiteral("19.00 - RPPS (Titulos Públicos)"));
    EXPECT_EQ(itemOf(tree, QStringLiteral("04.00")), nullptr);
    EXPECT_TRUE(menu.findChild<QLabel*>(QStringLiteral("PnlRodape"))->text().startsWith(QStringLiteral("Clique duplo para abrir os itens com uma")));
    EXPECT_TRUE(menu.findChild<QLabel*>(QStringLiteral("PnlRodape"))->text().endsWith(QStringLiteral("clique simples para abrir mais opções.")));
}

TEST_F(MenuTest, RetiredItemsAnswerWithTheirMessages)
{
    // Every retired code here answers with a system box captioned "Atenção" with no icon; "11.06",
    // checked after the loop, answers with a plain message instead.
    const std::pair<const char*, const char*> cases[] = {
        {"02.01", "Item de Menu foi Vetado."},
        {"02.02", "Item de Menu foi Vetado."},
        {"11.04", "Item de Menu foi Vetado."},
        {"15.02", "Item de Menu foi Vetado."},
        {"14.01", "Item de Menu foi Desativado."},
        {"16.00", "Item de Menu foi Desativado por não ser mais obrigatório a utilização."},
        {"08.00", "Este Item foi Transferido para o Sistema Contas > Liquidação."},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        doubleClick(QString::fromLatin1(code));
        EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::None);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(text));
    }
    doubleClick(QStringLiteral("11.06"));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Informações adaptadas diretamente do Cadastro de Contrato!"));
}

// From the keyboard: Enter (either key) and Space open the selected item as a
// double click does, and open or close a group as a click does.
TEST_F(MenuTest, EnterAndSpaceOpenTheSelectedItem)
{
    QTreeWidget* tree = menu.tree();
    // The keypad Enter is sent with KeypadModifier, as a real keypad key carries it.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QTest::toString(QKeySequence(key)));
        // The messages are cleared each round, so a count of 1 proves that one key press gave
        // exactly one message.
        messages.clear();
        tree->setCurrentItem(itemOf(tree, QStringLiteral("08.00")));
        QTest::keyClick(tree, key, modifiers);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação."));

        // A group only toggles its expansion: the count stays at the 1 left by the item above.
        QTreeWidgetItem* group = itemOf(tree, QStringLiteral("05.00"));
        tree->setCurrentItem(group);
        const bool expanded = group->isExpanded();
        QTest::keyClick(tree, key, modifiers);
        EXPECT_NE(group->isExpanded(), expanded);
        EXPECT_EQ(messages.count(), 1);
    }

    // Reached by Tab, the item under the focus frame is current but not yet
    // selected: the keys open it all the same, never asking for a double click.
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QTest::toString(QKeySequence(key)));
        messages.clear();
        tree->clearSelection();
        // NoUpdate moves the current index without selecting it, the state the focus frame has
        // after Tab.
        tree->selectionModel()->setCurrentIndex(tree->indexFromItem(itemOf(tree, QStringLiteral("08.00"))),
                                                QItemSelectionModel::NoUpdate);
        ASSERT_FALSE(tree->currentItem()->isSelected());
        QTest::keyClick(tree, key, modifiers);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Este Item foi Transferido para o Sistema Contas > Liquidação."));
    }

    // A window item opens its window.
    bool opened = false;
    // The handler rejects the dialog so the modal loop returns; "opened" is the only sign that the
    // window item opened something.
    testui::whenModalShown([&opened](QWidget* modal) {
        opened = true;
        static_cast<QDialog*>(modal)->reject();
    });
    tree->setCurrentItem(itemOf(tree, QStringLiteral("01.00")));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(opened);
}

TEST_F(MenuTest, GroupsNothingSelectedAndNoFolder)
{
    // A group answers a double click with nothing.
    doubleClick(QStringLiteral("05.00"));
    EXPECT_EQ(messages.count(), 0);

    menu.tree()->clearSelection();
    // Both the selection and the current item are cleared, so the menu has no item and asks for a
    // double click.
    menu.tree()->setCurrentItem(nullptr);
    menu.openCurrentItem();
    EXPECT_EQ(messages.last().text, QStringLiteral("Clique duas vezes para abrir o item escolhido!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));

    // Without a standard-files folder nothing opens and no item speaks.
    environment.folder.clear();
    // With the folder empty, even a retired item ("02.01") keeps its message back, and a window
    // item ("01.00") shows no window.
    messages.clear();
    doubleClick(QStringLiteral("02.01"));
    doubleClick(QStringLiteral("01.00"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MenuTest, CodesSelectTheAction)
{
    // actionForCode works without the tree: "04.00" has a target although the tree has no item for
    // it, and an unknown code gives null.
    EXPECT_EQ(actionForCode(QStringLiteral("04.00"))->target, QStringLiteral("TFrmConsorcio"));
    EXPECT_EQ(actionForCode(QStringLiteral("05.02"))->target, QStringLiteral("TFrmConselhomembro"));
    EXPECT_EQ(actionForCode(QStringLiteral("99.99")), nullptr);
    EXPECT_EQ(menuNotFound, QStringLiteral("Item de Menu não Encontrado. Contate o Suporte!"));
}

TEST_F(MenuTest, AnItemWhoseWindowIsNotBuiltOpensAPlaceholderNamingIt)
{
    QString shown;
    testui::whenModalShown([&shown](QWidget* modal) {
        shown = modal->findChild<QLabel*>(QStringLiteral("LabPlaceholder"))->text();
        static_cast<QDialog*>(modal)->reject();
    });
    // "01.00" maps to TFrmLeiManual, whose window is not built, so a placeholder dialog names that
    // class in its label.
    doubleClick(QStringLiteral("01.00"));
    EXPECT_TRUE(shown.contains(QStringLiteral("TFrmLeiManual: janela ainda não disponível nesta versão")))
        << shown.toStdString();
}

// A register window that refuses to open (no year data folder) has said why;
// the menu opens nothing and stays as it was.
TEST_F(MenuTest, AWindowThatRefusesToOpenLeavesTheMenuAsItWas)
{
    // The menu's windows are declared first so that setFactory finds the name; the factory it
    // replaces comes back through "previous", and Restore's destructor puts it back on every exit
    // after this point, failed ASSERTs included.
    declareManualEntryWindows();
    const QString name = QStringLiteral("TFrmPPAExecucao");
    windows::Factory previous;
    // The replacement builds the execution window through createWithDataFolder with this fixture's
    // environment; the test expects this to report reg::unknownDataFolder and give no window.
    ASSERT_TRUE(windows::setFactory(
        name, [this](QWidget* owner) -> QWidget* { return reg::createWithDataFolder<&reg::ppa::createExecutionWindow>(owner, environment); },
        &previous));
    struct Restore {
        QString name;
        windows::Factory factory;
        ~Restore() { windows::setFactory(name, factory); }
    } restore{name, previous};

    // Any window that did open is noted and closed (the timer ends with the test).
    bool opened = false;
    // A 5 ms polling timer stands in for whenModalShown: any active modal dialog is noted and
    // rejected, so a window that opened anyway cannot block the test.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            modal->reject();
        }
    });
    watch.start();
    doubleClick(QStringLiteral("17.01"));
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, reg::unknownDataFolder);
    // The factory that is in place also gives null when called directly, so the refusal does not
    // depend on the menu.
    EXPECT_EQ(windows::createDialog(name, nullptr), nullptr);
}

} // namespace
