/*
 * Builds the running program from its members, in declaration order: the data modules, then the
 * connection and start-up services over them, the window composition, the main window and its
 * termination. It takes them down in the reverse order.
 */
#include "shell/ProgramInstance.h"

#include "core/ErrorHandler.h"
#include "core/MainConnection.h"
#include "core/ProgramFolder.h"
#include "core/UserConfig.h"
#include "core/VersionRoutines.h"

#include <QApplication>

// The lambdas capture this and reach m_dataModule only when called; m_dataModule is declared, and
// so constructed, before these members.
ProgramInstance::ProgramInstance()
    : m_mainConnection(m_dataModule.connection, [this] { return m_dataModule.prepareConnection(); })
    , m_database(m_dataModule.connection, [this] { return m_dataModule.prepareConnection(); },
                 [this] { m_dataModule.fixRevenueCodeLevels(); })
    , m_standardFilesFolder(programFolder(), [] { return folderByCode(QStringLiteral("TD")); },
                            m_layoutModule.parameterRecords)
    , m_standardFiles([this] { return m_standardFilesFolder.lookup(); }, m_dataModule.standardFilesVersion)
{
    // The handler may be absent; then no connection or lock probe is registered, and the
    // destructor skips it too.
    if (applicationErrorHandler) {
        applicationErrorHandler->setMainConnection(&m_mainConnection);
        applicationErrorHandler->setLockProbe(
            errors::databaseLockProbe([] { return std::optional(mainConnectionParams()); }));
    }

    // tableDefinitionFolder and printLog stay null, so the composition uses its folderByCode "TD"
    // lookup and prints the log without the client's heading.
    ProgramServices programServices;
    programServices.dataModule = &m_dataModule;
    programServices.programFolder = programFolder();
    programServices.dataFolder = [] { return folderByCode(QStringLiteral("D")); };
    programServices.dataFolderOrigin = [] { return dataFolderOrigin(); };
    // Reads the global mainWindow at call time, so it gives "" until the main window has been
    // built and set.
    programServices.standardFilesFolder = [] { return mainWindow ? mainWindow->findStandardFilesFolder() : QString(); };
    programServices.developerMode = [this] { return m_dataModule.developerMode; };
    m_composition = std::make_unique<ProgramComposition>(std::move(programServices));

    MainWindowServices services;
    services.database = &m_database;
    services.standardFiles = &m_standardFiles;
    services.logRecords = &m_dataModule.generationLog;
    services.showLogReport = [this](const data::RecordSet& log) { m_dataModule.printGenerationLog(log); };
    services.setDeveloperMode = [this](bool on) { m_dataModule.developerMode = on; };
    services.programFolder = programFolder();
    services.version = programVersion();
    services.ownExecutable = QCoreApplication::applicationFilePath();
    m_window = std::make_unique<MainWindow>(services);
    mainWindow = m_window.get();
    m_termination = std::make_unique<ProgramTermination>(*m_window);
    QObject::connect(&m_signals, &TerminationSignals::requested, m_termination.get(), &ProgramTermination::begin);
}

// Ends in reverse of building. The termination refers to the window, and the composition takes
// back its factories only after the window is gone. The handler lets go of m_mainConnection before
// that member is destroyed after this body.
ProgramInstance::~ProgramInstance()
{
    m_termination.reset();
    m_window.reset();
    m_composition.reset();
    if (applicationErrorHandler) {
        applicationErrorHandler->setMainConnection(nullptr);
        applicationErrorHandler->setLockProbe({});
    }
}

startup::Outcome ProgramInstance::start()
{
    m_window->showMaximized();
    return m_window->runStartup();
}

int ProgramInstance::run()
{
    // The outcome is not used; whether the program is ending and whether the window is visible
    // decide instead.
    start();
    // The start-up may have told the program to end or closed the main
    // window; a message loop started now would never end.
    if (errors::programEnding() || !m_window->isVisible())
        return 0;
    return QApplication::exec();
}
