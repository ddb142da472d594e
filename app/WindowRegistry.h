#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Every window the main window opens, by its class name: how it opens and
// how it is made. A window whose own code is not in the program yet opens as
// a placeholder that names it. A window's unit plugs its factory in with one
// line of its own .cpp:
//
//     ZEVAZ_REGISTER_WINDOW(TFrmEntidade, [](QWidget* owner) {
//         FrmEntidade = new TFrmEntidade(owner);
//         return FrmEntidade.data();
//     });
//
// The factory creates the window (and sets the unit's global); the main
// window decides where it goes: a maximised child window of its frame, or a
// modal window freed when it closes.
namespace windows {

enum class OpenMode {
    Child,          // maximised child window of the frame, one at a time
    ModalFrame,     // modal, owned by the main window
    ModalApp,       // modal, owned by the application (a top-level window)
};

// owner: the main window for children and owner-frame windows, null for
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
// Every entry, in the order of the main window's buttons.
QList<Entry> entries();

// Replaces the factory of a known window; false (nothing changed) for an
// unknown name. Returns the previous factory through `previous` when given.
bool setFactory(const QString& name, Factory factory, Factory* previous = nullptr);

// Creates the window of an entry: its factory's window, or the placeholder.
QWidget* create(const Entry& entry, QWidget* owner);

// The placeholder of a window not yet in the program: a plain window that
// names it (object name "placeholder:" + name).
QWidget* placeholder(const Entry& entry, QWidget* owner);

// Puts a factory in place for a scope and restores the previous one (tests).
class ScopedFactory {
public:
    ScopedFactory(const QString& name, Factory factory);
    ~ScopedFactory();
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    QString name_;
    Factory previous_;
};

namespace detail {
struct Registration {
    Registration(const char* name, Factory factory);
};
} // namespace detail

} // namespace windows

#define ZEVAZ_REGISTER_WINDOW_CONCAT2(a, b) a##b
#define ZEVAZ_REGISTER_WINDOW_CONCAT(a, b) ZEVAZ_REGISTER_WINDOW_CONCAT2(a, b)
#define ZEVAZ_REGISTER_WINDOW(ClassName, ...)                                                     \
    namespace {                                                                                   \
    const ::windows::detail::Registration ZEVAZ_REGISTER_WINDOW_CONCAT(windowRegistration_, ClassName)( \
        #ClassName, __VA_ARGS__);                                                                 \
    }
