// ZEV/AZ: the program's start. Creates the application, the message and
// report services, the data modules and the main window, runs the start-up
// checks and then the message loop, unless the start-up told the program to end.

#include "shell/Application.h"
#include "shell/QtTranslations.h"
#include "core/ErrorHandler.h"
#include "core/ErrorHandlerDatabase.h"
#include "core/MainConnection.h"
#include "shell/ProgramComposition.h"
#include "core/ProgramFolder.h"
#include "core/StandardFilesFolder.h"
#include "shell/StartupServices.h"
#include "core/MainDataModule.h"
#include "shell/LayoutDataModule.h"
#include "shell/MainWindow.h"
#include "core/UserConfig.h"
#include "core/VersionRoutines.h"
#include "platform/data/RecordSet.h"
#include "platform/print/ReportPreview.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/QtMessageService.h"

#include <QLocale>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV/AZ (2015)"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEV/AZ (2015)"));
    // Dates typed and shown in the windows' own controls read dd/mm/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Qt's own dialogs, context menus and standard buttons speak Portuguese.
    installQtTranslations(app);

    msg::QtMessageService messages;
    msg::install(&messages);
    rpt::PreviewSink preview;
    rpt::installSink(&preview);
    installErrorHandler();

    // The data modules, created before any window and kept to the end.
    MainDataModule dm;
    LayoutDataModule aplic;

    errors::DbMainConnection mainConnection(dm.connection, [&dm] { return dm.prepareConnection(); });
    applicationErrorHandler->setMainConnection(&mainConnection);
    applicationErrorHandler->setLockProbe(errors::databaseLockProbe([] { return std::optional(mainConnectionParams()); }));

    startup::ConnectionDatabase database(dm.connection, [&dm] { return dm.prepareConnection(); },
                                        [&dm] { dm.fixRevenueCodeLevels(); });
    StandardFilesFolder standardFilesFolder(programFolder(), [] { return folderByCode(QStringLiteral("TD")); },
                                            aplic.parameterRecords);
    startup::PacketStandardFiles standardFiles([&standardFilesFolder] { return standardFilesFolder.lookup(); },
                                               dm.standardFilesVersion);

    ProgramServices programServices;
    programServices.dataModule = &dm;
    programServices.programFolder = programFolder();
    programServices.dataFolder = [] { return folderByCode(QStringLiteral("D")); };
    programServices.standardFilesFolder = [] { return mainWindow ? mainWindow->findStandardFilesFolder() : QString(); };
    programServices.developerMode = [&dm] { return dm.developerMode; };
    ProgramComposition composition(std::move(programServices));

    MainWindowServices services;
    services.database = &database;
    services.standardFiles = &standardFiles;
    services.logRecords = &dm.generationLog;
    services.showLogReport = [&dm](const data::RecordSet& log) { dm.printGenerationLog(log); };
    services.setDeveloperMode = [&dm](bool on) { dm.developerMode = on; };
    services.programFolder = programFolder();
    services.version = programVersion();
    services.ownExecutable = QCoreApplication::applicationFilePath();

    MainWindow window(services);
    mainWindow = &window;
    window.showMaximized();
    window.runStartup();

    // The start-up may have told the program to end or closed the main
    // window; a message loop started now would never end.
    if (app.terminated() || !window.isVisible())
        return 0;
    return app.exec();
}
