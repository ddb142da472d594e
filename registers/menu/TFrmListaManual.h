#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace db { class Connection; }
namespace reg { class Environment; }

// The manual-entries menu: a tree of coded items; a double click opens the
// item's window modally or answers with the item's message.
class TFrmListaManual final : public QWidget {
    Q_OBJECT
public:
    TFrmListaManual(reg::Environment& environment, QWidget* parent = nullptr);

    QTreeWidget* ListaManual() const { return m_tree; }
    // The double click on the tree, on the current item.
    void ListaManualDblClick();

private:
    void fillTree();
    void openItem(const QString& code);

    reg::Environment& m_environment;
    QTreeWidget* m_tree = nullptr;
};

// The window the main window's " Lançto. Manual" button shows as a maximised
// child window.
QWidget* createManualEntriesMenu(QWidget* parent, reg::Environment& environment);
// The same over the environment the program's start-up installed (reg::installEnvironment).
QWidget* createManualEntriesMenu(QWidget* parent);

// At start-up: installs the register windows' environment over the main
// connection and the standard-files folder step (VerSeTemProgAplic), and plugs
// the menu into the main window's " Lançto. Manual" button.
void registerManualEntriesMenu(db::Connection& connection, std::function<QString()> standardFilesFolder);
