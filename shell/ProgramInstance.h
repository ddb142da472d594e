#pragma once

#include "core/ErrorHandlerDatabase.h"
#include "core/MainDataModule.h"
#include "core/StandardFilesFolder.h"
#include "shell/LayoutDataModule.h"
#include "shell/MainWindow.h"
#include "shell/ProgramComposition.h"
#include "shell/StartupServices.h"

// The program as main() runs it, from its data modules to the main window:
// the main connection of the error handler, the start-up's database and
// standard files, the composition of every window and the main window. The
// application object, the message service and the report sink are the
// caller's, installed before. start() shows the main window maximised and
// runs the start-up; when the instance ends, the windows, the composition and
// the data modules end with it.
class ProgramInstance {
public:
    ProgramInstance();
    ~ProgramInstance();
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    startup::Outcome start();

    MainDataModule& dataModule() { return m_dataModule; }
    MainWindow& window() { return *m_window; }
    ProgramComposition& composition() { return *m_composition; }

private:
    MainDataModule m_dataModule;
    LayoutDataModule m_layoutModule;
    errors::DbMainConnection m_mainConnection;
    startup::ConnectionDatabase m_database;
    StandardFilesFolder m_standardFilesFolder;
    startup::PacketStandardFiles m_standardFiles;
    std::unique_ptr<ProgramComposition> m_composition;
    std::unique_ptr<MainWindow> m_window;
};
