#pragma once

#include <QList>
#include <QString>

// The items of the manual-entries menu and what a double click on each does.
namespace reg::menu {

enum class ActionKind {
    Group,        // has children; a double click does nothing
    Window,       // opens a register window modally
    Message,      // system box "Atenção" with the text, OK, no icon
    PlainMessage, // plain message box titled with the application title
};

struct MenuItem {
    QString code;          // "05.01": the first five characters of the item's text
    QString title;         // "Cadastro"
    ActionKind kind = ActionKind::Window;
    QString target;        // the window class, or the message text
    QString text() const { return code + QStringLiteral(" - ") + title; }
    bool isGroupChild() const { return !code.endsWith(QStringLiteral(".00")); }
};

// The tree in order: each "NN.00" item is a top-level item; the items "NN.xx"
// after a group are its children.
const QList<MenuItem>& manualEntries();

// What the menu code of an item's text asks for: the first item of that code
// (the consortium register for "04.00", which no item shows); null for any
// other code.
const MenuItem* actionForCode(const QString& code);

inline const QString menuNotFound = QStringLiteral("Item de Menu não Encontrado. Contate o Suporte!");
inline const QString nothingSelected = QStringLiteral("Clique duas vezes para abrir o item escolhido!");

} // namespace reg::menu
