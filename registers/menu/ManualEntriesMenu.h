#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace reg { class Environment; }

// The manual-entries menu: a tree of coded items; a double click, Enter or
// Space opens the item's window modally or answers with the item's message.
class ManualEntriesMenu final : public QWidget {
    Q_OBJECT
public:
    ManualEntriesMenu(reg::Environment& environment, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    // The double click on the tree, on the current item.
    void openCurrentItem();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void openItem(const QString& code);

    reg::Environment& m_environment;
    QTreeWidget* m_tree = nullptr;
};

// The window the main window's " Lançto. Manual" button shows as a maximised
// child window.
QWidget* createManualEntriesMenu(QWidget* parent, reg::Environment& environment);
// Makes every window of the menu's items known to the window registry (as
// placeholders until the program's composition gives them their factories).
void declareManualEntryWindows();
