// ZEV/AZ: the program's start. Creates the application, the message and
// report services, the data modules and the main window, runs the start-up
// checks and then the message loop, unless the start-up told the program to end.

#include "app/Application.h"
#include "app/DataModules.h"
#include "app/ErrorHandler.h"
#include "app/ErrorHandlerDatabase.h"
#include "app/LogReport.h"
#include "app/MainConnection.h"
#include "app/ProgramFolder.h"
#include "app/StartupServices.h"
#include "app/TFrmPrincipalMT8.h"
#include "app/VersionRoutines.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/FileLookup.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/QtMessageService.h"
#include "registers/TFrmGeral.h"

#include <QDir>
#include <QLocale>

namespace {

// The main data module's connection and the record sets the main window
// borrows from it.
struct MainData {
    db::Connection Conexao;
    data::RecordSet CdsVersao;
    data::RecordSet CdsLog;
    data::RecordSet CdsVer;
    bool AbreDesenv = false;
};

// The standard-files folder named by the parameter file beside the program;
// "" (with the user warned) when the file is missing or its folder does not exist.
QString standardFilesFolder(data::RecordSet& working)
{
    const QString file = findFileCaseInsensitive(programFolder(), QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    const QString obs = QStringLiteral(
        "\r\rObs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.");
    if (file.isEmpty()) {
        msg::box(QStringLiteral("Arquivo de Configurações do Aplic não encontrado!!!\rEntre em Configurações > Gerais "
                                "e informe o local da pasta dos arquivos padrões!!!")
                     + obs,
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        return {};
    }
    data::Packet::load(file, working);
    working.first();
    const QString folder = working.isEmpty() ? QString() : working.value(QStringLiteral("LOCAL_APLIC")).asText();
    if (!QDir(folder).exists() || folder.isEmpty()) {
        msg::box(QStringLiteral("Arquivos padrões do Aplic não encontrado!!!\rExecute o Instalador de Auxiliares do "
                                "Sistema!!!")
                     + obs,
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        return {};
    }
    return folder;
}

// The log report over the generation log, under the client's heading.
void showLog(db::Connection& connection, const data::RecordSet& log)
{
    rpt::MemoryDataSource client({QStringLiteral("CLNT1"), QStringLiteral("ENDERE"), QStringLiteral("CGC")});
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI"));
    q.execute();
    if (q.next())
        client.append({q.value(0), q.value(1), q.value(2)});
    q.close();
    rpt::RecordSetSource entries(log);
    app::showLogReport({&entries, &client, nullptr});
}

} // namespace

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEV/AZ (2015)"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEV/AZ (2015)"));
    // Dates typed and shown in the windows' own controls read dd/mm/yyyy.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    msg::QtMessageService messages;
    msg::install(&messages);
    rpt::PreviewSink preview;
    rpt::installSink(&preview);
    verificaAppException();

    // The data modules, created before any window and kept to the end.
    MainData dm;
    TdmRelatorios relatorios;
    dmRelatorios = &relatorios;
    TDMImg images;
    DMImg = &images;

    errors::DbMainConnection mainConnection(dm.Conexao, mainConnectionParams);
    frmAppException->setMainConnection(&mainConnection);
    frmAppException->setLockProbe(errors::databaseLockProbe([] { return std::optional(mainConnectionParams()); }));
    registerGeneralSettingsWindow(dm.Conexao);

    startup::ConnectionDatabase database(dm.Conexao, mainConnectionParams);
    startup::PacketStandardFiles standardFiles([&dm] { return standardFilesFolder(dm.CdsVer); }, dm.CdsVersao);

    MainWindowServices services;
    services.database = &database;
    services.standardFiles = &standardFiles;
    services.logRecords = &dm.CdsLog;
    services.showLogReport = [&dm](const data::RecordSet& log) { showLog(dm.Conexao, log); };
    services.setDeveloperMode = [&dm](bool on) { dm.AbreDesenv = on; };
    services.programFolder = programFolder();
    services.version = GetBuildInfo();
    services.ownExecutable = QCoreApplication::applicationFilePath();

    TFrmPrincipalMT8 window(services);
    FrmPrincipalMT8 = &window;
    window.showMaximized();
    window.FormShow();

    // The start-up may have told the program to end or closed the main
    // window; a message loop started now would never end.
    if (app.terminated() || !window.isVisible())
        return 0;
    return app.exec();
}
