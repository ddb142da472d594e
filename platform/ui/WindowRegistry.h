#pragma once

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every window the program opens by its class name: the main window's
// buttons and the windows other windows open (the manual-entries menu's
// registers). The program's composition (shell/ProgramComposition) gives each
// built window its factory; a window whose own code is not in the program yet
// opens as the placeholder that names it.
//
// The factory creates the window (and sets the unit's global); the opener
// decides where it goes: a maximised child window of the main window, or a
// modal window freed when it closes.
namespace windows {

enum class OpenMode {
    Child,          // maximised child window of the frame, one at a time
    ModalFrame,     // modal, owned by the window that opens it
    ModalApp,       // modal, owned by the application (a top-level window)
};

// owner: the opening window for children and owner-frame windows, null for
// owner-application windows. The result belongs to the caller.
using Factory = std::function<QWidget*(QWidget* owner)>;

struct Entry {
    QString name;       // class name: "TFrmAplic2015"
    QString title;      // what the placeholder says the window is
    OpenMode mode = OpenMode::ModalFrame;
    bool waitWindow = false;   // shown while the window is being created
    Factory factory;    // empty: the placeholder
};

// The entry of a window; null for a name the program does not know.
const Entry* find(const QString& name);
// The windows of the main window's buttons, in the order of the buttons.
QList<Entry> entries();

// Makes a window known that another window opens (a register of the
// manual-entries menu); a known name keeps its entry and takes the title,
// mode and factory given.
void declare(const Entry& entry);

// Replaces the factory of a known window; false (nothing changed) for an
// unknown name. Returns the previous factory through `previous` when given.
bool setFactory(const QString& name, Factory factory, Factory* previous = nullptr);

// Creates the window of an entry: its factory's window, or the placeholder.
QWidget* create(const Entry& entry, QWidget* owner);

// Creates the window of a class for a modal showing: the window itself when
// it is a dialog, else a dialog holding it. An unknown class gives the
// placeholder with the class as its title. Null when the window refused to
// open (its factory gave none, having said why).
QDialog* createDialog(const QString& name, QWidget* owner);
// A dialog holding `window` (the window itself when it is one).
QDialog* asDialog(QWidget* window, QWidget* owner);

// The placeholder of a window not yet in the program: a plain window that
// names it (object name "placeholder:" + name).
QWidget* placeholder(const Entry& entry, QWidget* owner);
// Whether a window is a placeholder.
bool isPlaceholder(const QWidget* window);

// Puts a factory in place for a scope and restores the previous one (tests).
class ScopedFactory {
public:
    ScopedFactory(const QString& name, Factory factory);
    ~ScopedFactory();
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    QString m_name;
    Factory m_previous;
};

} // namespace windows
