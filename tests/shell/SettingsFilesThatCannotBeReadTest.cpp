// Every window that reads a settings file of the year data folder
// (TCEMTPARAM.INI, TCEMSPARAM.INI) tells a file that is there but cannot be
// read, naming it and the system's reason, instead of showing its keys as
// never saved.

#include "core/MainDataModule.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/Error.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/ui/WindowRegistry.h"
#include "registers/StandardFilesViewerWindow.h"
#include "shell/ProgramComposition.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Opens the window of the class and answers what it said: the error it
// raised, else the boxes it showed.
QStringList saidWhenOpened(const QString& windowClass, msg::ScriptedMessageService& messages,
                           const std::function<void(QDialog&)>& then)
{
    messages.clear();
    try {
        std::unique_ptr<QDialog> window(windows::createDialog(windowClass, nullptr));
        if (!window)
            return {QStringLiteral("<no window>")};
        window->show();
        QApplication::processEvents();
        if (then)
            then(*window);
        window->hide();
    } catch (const Error& e) {
        return {e.message()};
    }
    QStringList texts;
    for (const auto& request : messages.shown())
        texts << request.text;
    return texts;
}

} // namespace

TEST(SettingsFilesThatCannotBeRead, EveryWindowThatReadsOneSaysWhy)
{
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    dataModule.connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("settings-unreadable"))));
    const QString folder = testsupport::tempDir(QStringLiteral("settings-unreadable")) + QLatin1Char('/');
    fixture::writeDemoStandardFiles(folder);
    ProgramServices services;
    services.dataModule = &dataModule;
    services.programFolder = folder;
    services.dataFolder = [&folder] { return folder; };
    services.standardFilesFolder = [&folder] { return folder; };
    ProgramComposition composition(std::move(services));

    // A folder of the file's name stands for a file that cannot be read.
    for (const char* name : {"TCEMTPARAM.INI", "TCEMSPARAM.INI"})
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1String(name)));
    const auto says = [&folder](const char* file) {
        return QStringLiteral("Não foi possível ler o arquivo \"%1\". Existe uma pasta com esse nome.")
            .arg(QDir::toNativeSeparators(folder + QLatin1String(file)));
    };
    const struct {
        const char* window;
        const char* file;
        std::function<void(QDialog&)> then;
    } cases[] = {
        {"TFrmAplic2015", "TCEMTPARAM.INI", {}},   // the generation window
        {"TFrmLRF2015", "TCEMTPARAM.INI", {}},     // the citizen LRF export
        {"TFrmGeral", "TCEMTPARAM.INI", {}},       // the general settings
        {"TFrmDotacao", "TCEMSPARAM.INI", {}},     // the appropriation kinds
        {"TFrmVisualiza", "TCEMTPARAM.INI",        // the viewer, on the last run's folder
         [](QDialog& window) {
             auto* viewer = qobject_cast<StandardFilesViewerWindow*>(&window);
             ASSERT_TRUE(viewer);
             viewer->viewer().chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QStringList said = saidWhenOpened(QString::fromLatin1(c.window), messages, c.then);
        EXPECT_TRUE(said.contains(says(c.file))) << said.join("\n---\n").toStdString();
    }
}
