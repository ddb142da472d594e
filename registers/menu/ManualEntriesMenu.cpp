/*
 * Shows the manual-entries list as a one-column tree and turns single clicks, double clicks and
 * Enter or Space into the actions of reg::menu items. The constructor builds the heading, the tree
 * and the footer, fills the tree from manualEntries, and then wires clicks and a key event filter
 * on the tree. openCurrentItem requires a selected leaf and a configured standard-files folder,
 * then takes the first five characters of the item's text as its code. openItem resolves that code
 * with actionForCode and either shows a message or runs the created dialog modally.
 * declareManualEntryWindows puts every window class the items name, plus the consortium one, into
 * the window registry.
 */
#include "registers/menu/ManualEntriesMenu.h"

#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowHeading.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/Environment.h"
#include "registers/menu/ManualEntries.h"

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString footerText = QStringLiteral(
    "Clique duplo para abrir os itens com uma seta \">\" e para os itens com duas setas \">>\" "
    "clique simples para abrir mais opções.");

// Titled "Atenção" with no icon; this is the box used for Message items and for the menu's own
// warnings.
void attention(const QString& text)
{
    msg::box(text, QStringLiteral("Atenção"), msg::Icon::None);
}

} // namespace

ManualEntriesMenu::ManualEntriesMenu(reg::Environment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("FrmListaManual"));
    // The title bar names the menu as the main window's list of windows does.
    const windows::Entry* entry = windows::find(QStringLiteral("TFrmListaManual"));
    setWindowTitle(entry ? entry->title : QStringLiteral("Lançamentos Manuais"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(QStringLiteral("Lista de Itens para Lançamentos de Registros Manuais Referente ao APLIC"), this));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("ListaManual"));
    m_tree->setHeaderHidden(true);
    // With double-click expansion off, a double click only opens an item, and group toggling is
    // left to the single-click handler.
    m_tree->setIndentation(19);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    // Stretch factor 1 gives the tree all the spare height, while the heading and the footer keep
    // their natural size.
    layout->addWidget(m_tree, 1);

    auto* footer = new QLabel(footerText, this);
    footer->setObjectName(QStringLiteral("PnlRodape"));
    layout->addWidget(footer);

    // The tree is filled before the signals are connected, so building it triggers none of the
    // handlers.
    fillTree();
    // Only items with children toggle; a single click on a leaf just selects it.
    connect(m_tree, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
    });
    // The clicked item is ignored here, because openCurrentItem reads the current item that the
    // double click has just made current.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { openCurrentItem(); });
    m_tree->installEventFilter(this);
}

// Enter and Space do on the selected item what the mouse does: a group opens
// or closes, any other item opens as on a double click. The item the keys act
// on is the one the focus frame marks: reached by Tab it is current without
// being selected yet, and is selected first.
bool ManualEntriesMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Anything other than a key press on the tree passes on to the default handling.
    if (watched != m_tree || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool opening = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    // The keypad flag is masked out so that keypad Enter counts. Shift+Enter, Ctrl+Space and
    // similar combinations go to the tree unchanged.
    if (!opening || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    QTreeWidgetItem* item = m_tree->currentItem();
    // Selecting first lets openCurrentItem pass its selected-item check for an item reached by
    // Tab.
    if (item && !item->isSelected())
        item->setSelected(true);
    // With no current item the key still calls openCurrentItem, which then warns that nothing is
    // selected.
    if (item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    else
        openCurrentItem();
    // Consuming the key keeps the tree from also acting on Enter or Space.
    return true;
}

void ManualEntriesMenu::fillTree()
{
    const QIcon opens = style()->standardIcon(QStyle::SP_ArrowRight);
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_MediaSeekForward);
    QTreeWidgetItem* group = nullptr;
    for (const reg::menu::MenuItem& entry : reg::menu::manualEntries()) {
        // A "NN.xx" item becomes a child only while a group is open; otherwise it is added at the
        // top level.
        const bool child = entry.isGroupChild() && group;
        auto* item = child ? new QTreeWidgetItem(group) : new QTreeWidgetItem(m_tree);
        item->setText(0, entry.text());
        const bool isGroup = entry.kind == reg::menu::ActionKind::Group;
        item->setIcon(0, isGroup ? groupIcon : opens);
        if (isGroup) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // Only top-level items change the open group. For example, "05.00" opens a group that
        // "05.01" to "05.03" join, while the window "07.00" resets it to null.
        if (!child)
            group = isGroup ? item : nullptr;
    }
}

void ManualEntriesMenu::openCurrentItem()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // A current item that is not selected counts as nothing chosen, and focus returns to the tree
    // for another try.
    if (!item || !item->isSelected()) {
        attention(reg::menu::nothingSelected);
        m_tree->setFocus();
        return;
    }
    // Groups open and close on clicks, so a double click on one does nothing.
    if (item->childCount() > 0)
        return;
    // Without a standard-files folder the double click does nothing at all, and no message is
    // shown here.
    if (m_environment.standardFilesFolder().isEmpty())
        return;
    // For example, "05.02 - Membros" yields the code "05.02"; this relies on text() putting the
    // five-character code first.
    openItem(item->text(0).left(5));
}

void ManualEntriesMenu::openItem(const QString& code)
{
    using reg::menu::ActionKind;
    const reg::menu::MenuItem* action = reg::menu::actionForCode(code);
    // A code that matches no action is reported rather than ignored.
    if (!action) {
        attention(reg::menu::menuNotFound);
        m_tree->setFocus();
        return;
    }
    switch (action->kind) {
    case ActionKind::Group:
        return;
    case ActionKind::Message:
        attention(action->target);
        m_tree->setFocus();
        return;
    case ActionKind::PlainMessage:
        msg::showMessage(action->target);
        return;
    case ActionKind::Window: {
        // The dialog is created with this widget as its owner and deleted by the unique_ptr once
        // the modal exec returns.
        std::unique_ptr<QDialog> window(windows::createDialog(action->target, this));
        if (window)   // a window may refuse to open, having said why
            window->exec();
        return;
    }
    }
}

// The caller takes the widget, whose parent is the one passed in.
QWidget* createManualEntriesMenu(QWidget* parent, reg::Environment& environment)
{
    return new ManualEntriesMenu(environment, parent);
}

void declareManualEntryWindows()
{
    // Only classes the registry does not yet know are declared, so an existing entry is never
    // replaced.
    for (const reg::menu::MenuItem& item : reg::menu::manualEntries())
        if (item.kind == reg::menu::ActionKind::Window && !windows::find(item.target))
            windows::declare({item.target, item.title, windows::OpenMode::ModalFrame, false, {}});
    // The consortium window exists although no item of the tree carries its code.
    const reg::menu::MenuItem* consortium = reg::menu::actionForCode(QStringLiteral("04.00"));
    if (consortium && !windows::find(consortium->target))
        windows::declare({consortium->target, consortium->title, windows::OpenMode::ModalFrame, false, {}});
}
