/*
 * Builds a bar of collapsible button groups. Each added group is a checkable header button over a
 * hidden body widget, and both are placed above the bar's closing stretch, so groups stack from
 * the top in the order they were added. A header click goes to open or close, and open closes
 * every other group first, so the public calls leave at most one body showing. Every change of
 * state goes through setOpen, which keeps the header's checked state and the body's visibility
 * together and emits groupToggled only when one of them really changed. Group indices are
 * positions in m_groups, and callers must pass one returned by addGroup.
 */
#include "shell/MainWindowGroupBar.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kHeaderStyle = QStringLiteral(
    "QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d5f8f, stop:1 #1f3a68);"
    " color: white; font-weight: bold; border: 1px solid #16294a; padding: 6px; text-align: left; }"
    "QToolButton:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5479ad, stop:1 #2c4f86); }");

const QString kButtonStyle = QStringLiteral(
    "QToolButton { background: #f4f6fa; color: #13284a; border: 1px solid #b9c4d6; border-radius: 4px;"
    " padding: 7px; text-align: left; }"
    "QToolButton:hover { background: #dfe8f5; border-color: #5479ad; }"
    "QToolButton:pressed { background: #c6d6ee; }"
    "QToolButton:disabled { color: #8d97a8; }");

} // namespace

MainWindowGroupBar::MainWindowGroupBar(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // The stretch is the layout's last item and keeps the groups packed at the top; addGroup
    // inserts each new header and body just before it.
    m_layout->addStretch(1);
}

int MainWindowGroupBar::addGroup(const QString& caption, const QString& objectName)
{
    Group g;
    g.header = new QToolButton(this);
    g.header->setObjectName(objectName);
    g.header->setText(caption);
    g.header->setCheckable(true);
    g.header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    g.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g.header->setStyleSheet(kHeaderStyle);
    g.body = new QWidget(this);
    g.layout = new QVBoxLayout(g.body);
    g.layout->setContentsMargins(6, 4, 6, 6);
    g.layout->setSpacing(4);
    // A new header starts unchecked and its body hidden, so every group is added closed.
    g.body->setVisible(false);

    // The index is the group's position once it is appended below; groups are never removed here,
    // so it stays valid.
    const int index = int(m_groups.size());
    // For example, an empty bar holds only the stretch (count 1), so the first group goes in at 0
    // and 1; after that the count is 3 and the next group goes in at 2.
    const int at = m_layout->count() - 1;   // before the closing stretch
    m_layout->insertWidget(at, g.header);
    m_layout->insertWidget(at + 1, g.body);
    // The clicked signal carries the header's state after the toggle, so checked means the user
    // has just opened the group.
    connect(g.header, &QToolButton::clicked, this, [this, index](bool checked) {
        if (checked)
            open(index);
        else
            close(index);
    });
    m_groups.append(g);
    return index;
}

QToolButton* MainWindowGroupBar::addButton(int group, const QString& caption, const QString& objectName)
{
    Group& g = m_groups[group];
    auto* button = new QToolButton(g.body);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kButtonStyle);
    g.layout->addWidget(button);
    g.buttons.append(button);
    return button;
}

QString MainWindowGroupBar::groupCaption(int group) const
{
    return m_groups[group].header->text();
}

bool MainWindowGroupBar::isOpen(int group) const
{
    return m_groups[group].header->isChecked();
}

void MainWindowGroupBar::open(int group)
{
    for (int i = 0; i < groupCount(); ++i)
        if (i != group)
            setOpen(i, false);
    setOpen(group, true);
}

void MainWindowGroupBar::close(int group)
{
    setOpen(group, false);
}

void MainWindowGroupBar::closeAll()
{
    for (int i = 0; i < groupCount(); ++i)
        setOpen(i, false);
}

QList<QToolButton*> MainWindowGroupBar::buttons(int group) const
{
    return m_groups[group].buttons;
}

void MainWindowGroupBar::setOpen(int group, bool open)
{
    Group& g = m_groups[group];
    // The change is measured before anything is set, so calling closeAll on groups that are
    // already closed emits nothing. isVisibleTo(this) judges the body against the bar itself, so
    // the result holds even while the bar is hidden.
    const bool changed = g.header->isChecked() != open || g.body->isVisibleTo(this) != open;
    g.header->setChecked(open);
    g.body->setVisible(open);
    if (changed)
        emit groupToggled(group, open);
}
