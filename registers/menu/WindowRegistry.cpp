/*
 * Keeps a process-wide table from window class name to factory, filled by WindowRegistration
 * objects, and creates dialogs from it. The table is a function-local static, so static
 * registrations in other files find it constructed whatever order they are initialised in.
 * createWindow calls the registered factory, or builds a placeholder dialog that names the class
 * when none is registered.
 */
#include "registers/menu/WindowRegistry.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg {

namespace {

QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> table;
    return table;
}

// A window that later work builds: it names the window and closes.
QDialog* placeholder(const QString& windowClass, QWidget* owner)
{
    // The dialog is parented to the owner; its label and button are its own children.
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(windowClass);
    dialog->setWindowTitle(QStringLiteral("ZUV - UZ"));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(windowClass + QStringLiteral(": janela ainda não disponível nesta versão."), dialog);
    label->setObjectName(QStringLiteral("LabPlaceholder"));
    layout->addWidget(label);
    auto* close = new QPushButton(QStringLiteral("Fecha&r"), dialog);
    // Close rejects the dialog, which ends a modal exec.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(close);
    return dialog;
}

} // namespace

WindowRegistration::WindowRegistration(const char* windowClass, WindowFactory factory)
{
    // QHash::insert replaces any earlier factory under the same name, so the last registration
    // wins.
    factories().insert(QString::fromLatin1(windowClass), factory);
}

WindowFactory windowFactory(const QString& windowClass)
{
    // An unknown class gives nullptr, which createWindow treats as a request for the placeholder.
    return factories().value(windowClass, nullptr);
}

QDialog* createWindow(const QString& windowClass, QWidget* owner, Environment& environment)
{
    if (const WindowFactory f = windowFactory(windowClass))
        return f(owner, environment);
    return placeholder(windowClass, owner);
}

} // namespace reg
