#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// The main window's bar of button groups: each group is a header that opens
// and closes the buttons stacked under it. Exclusive: opening one group
// closes the others; every group may be closed.
class MainWindowGroupBar final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindowGroupBar(QWidget* parent = nullptr);

    // Adds a group (closed) and returns its index.
    int addGroup(const QString& caption, const QString& objectName);
    // Adds a button at the bottom of a group.
    QToolButton* addButton(int group, const QString& caption, const QString& objectName);

    int groupCount() const { return int(m_groups.size()); }
    QString groupCaption(int group) const;
    bool isOpen(int group) const;
    // Opens the group and closes the others.
    void open(int group);
    void close(int group);
    void closeAll();
    QList<QToolButton*> buttons(int group) const;

signals:
    void groupToggled(int group, bool open);

private:
    struct Group {
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* layout = nullptr;
        QList<QToolButton*> buttons;
    };
    void setOpen(int group, bool open);

    QVBoxLayout* m_layout;
    QList<Group> m_groups;
};
