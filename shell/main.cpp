// ZEV/AZ: the program's start. Creates the application, the message and
// report services, the data modules and the main window, runs the start-up
// checks and then the message loop, unless the start-up told the program to
// end. SIGINT and SIGTERM end it as "Sair" does (ProgramTermination).

#include "shell/Application.h"
#include "shell/QtTranslations.h"
#include "shell/ProgramInstance.h"
#include "core/ErrorHandler.h"
#include "platform/print/ReportPreview.h"
#include "platform/OutOfMemory.h"
#include "platform/db/ClientLibrary.h"
#include "platform/os/TerminationSignals.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/QtMessageService.h"

#include <QLocale>

int main(int argc, char* argv[])
{
    // Before any thread starts: SIGINT and SIGTERM interrupt none of them
    // (ProgramInstance takes them).
    TerminationSignals::holdBackInThisThread();
    TerminationSignals::setSecondRequestLine(
        QStringLiteral("zevaz: %1 recebido de novo, o programa foi encerrado sem esperar o fechamento das janelas"));
    // Memory that runs out where nothing may be thrown (Qt's hash tables as
    // they grow) ends the program with its words on the standard error.
    endOnUncaughtOutOfMemory("ZEV/AZ: Não há memória suficiente para continuar. O programa foi encerrado.\n");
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

    // The data modules, the composition of every window and the main window,
    // kept to the end of the message loop.
    int status = 0;
    {
        ProgramInstance program;
        status = program.run();
    }
    // The database client, and its embedded engine, end after the program's
    // windows and connections; after an attachment the engine found no memory
    // for, the program ends without that shutdown, which would detach it.
    db::endWithoutClientShutdownIfAbandoned(status);
    db::shutDownClient();
    return status;
}
