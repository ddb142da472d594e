#pragma once

#include "core/ErrorHandlerDatabase.h"
#include "platform/db/ClientLibrary.h"
#include "platform/os/TerminationSignals.h"
#include "core/MainDataModule.h"
#include "core/StandardFilesFolder.h"
#include "shell/LayoutDataModule.h"
#include "shell/MainWindow.h"
#include "shell/ProgramComposition.h"
#include "shell/ProgramTermination.h"
#include "shell/StartupServices.h"

// The program as main() runs it, from its data modules to the main window:
// the main connection of the error handler, the start-up's database and
// standard files, the composition of every window and the main window. The
// application object, the message service and the report sink are the
// caller's, installed before. start() shows the main window maximised and
// runs the start-up; run() also runs the message loop. When the instance
// ends, the windows, the composition and the data modules end with it.
// While it lives, SIGINT and SIGTERM end the program as ProgramTermination
// says, and the database client stays until then.
class ProgramInstance {
public:
    ProgramInstance();
    ~ProgramInstance();
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    startup::Outcome start();
    // start(), then the message loop unless the start-up told the program to
    // end or closed the main window; the program's exit status.
    int run();

    MainDataModule& dataModule() { return m_dataModule; }
    MainWindow& window() { return *m_window; }
    ProgramComposition& composition() { return *m_composition; }

private:
    // First, before the database client's first call.
    TerminationSignals m_signals;
    db::SignalShutdownRefusal m_clientStays;
    MainDataModule m_dataModule;
    LayoutDataModule m_layoutModule;
    errors::DbMainConnection m_mainConnection;
    startup::ConnectionDatabase m_database;
    StandardFilesFolder m_standardFilesFolder;
    startup::PacketStandardFiles m_standardFiles;
    std::unique_ptr<ProgramComposition> m_composition;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ProgramTermination> m_termination;
};
