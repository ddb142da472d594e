#pragma once

#include <QString>

class QDialog;
class QWidget;

// The windows the manual-entries menu opens, by class name. Each register
// file registers its windows with a file-level
//     static const reg::WindowRegistration r("TFrmConselho", &createConselho);
// A class that no file registers opens a placeholder that names it.
namespace reg {

class Environment;

using WindowFactory = QDialog* (*)(QWidget* owner, Environment& environment);

struct WindowRegistration {
    WindowRegistration(const char* windowClass, WindowFactory factory);
};

// The factory of a class; null when none is registered.
WindowFactory windowFactory(const QString& windowClass);

// Creates the window of a class (owner: `owner`), or the placeholder.
QDialog* createWindow(const QString& windowClass, QWidget* owner, Environment& environment);

} // namespace reg
