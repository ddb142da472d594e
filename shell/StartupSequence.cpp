/*
 * Runs the start-up against abstract database, standard-files and view interfaces. It connects,
 * shows the client's identity, checks the installer, the standard files and the table definitions,
 * and runs the fix-ups only when all of them pass. Each failing check shows its own warning and
 * then either closes the main window or tells the program to end; run() reports which as its
 * outcome. The version comparisons are free functions, so they can be checked alone.
 */
#include "shell/StartupSequence.h"

#include "core/AppError.h"
#include "core/ErrorHandler.h"
#include "core/TextRoutines.h"
#include "core/VersionRoutines.h"
#include "platform/os/FileLookup.h"
#include "platform/text/Regional.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <tuple>

namespace startup {
namespace {

// Captions, and file names that are looked up case-insensitively in the program and standard-files
// folders.
const QString kAttentionCaption = QStringLiteral("Atenção");
const QString kInstallerFile = QStringLiteral("brental8.exe");
const QString kVersionFile = QStringLiteral("VERSAO.XML");

// A warning box with a single OK button; its callers ignore the answer.
void warnOk(const QString& text)
{
    ui::customMessageDialog(text, ui::DialogType::Warning, {ui::DialogButton::OK}, kAttentionCaption, {QStringLiteral("OK")}, 0,
                            msg::Ok);
}

auto numbers(const PeFileVersion& v)
{
    return std::tie(v.major, v.minor, v.release, v.build);
}

} // namespace

bool installerAccepted(const PeFileVersion& version)
{
    return numbers(version) >= numbers(kAcceptedInstaller);
}

bool standardFilesAccepted(const QString& standardFilesVersion)
{
    // Up to five digits a part, so a part such as 70000 sets fits false below, and the whole text
    // is then judged by its digits instead.
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const auto match = dotted.match(standardFilesVersion.trimmed());
    if (match.hasMatch()) {
        PeFileVersion v;
        bool fits = true;
        std::uint16_t* parts[] = {&v.major, &v.minor, &v.release, &v.build};
        for (int i = 0; i < 4; ++i) {
            const int n = match.captured(i + 1).toInt();
            fits = fits && n <= 0xFFFF;
            *parts[i] = std::uint16_t(n);
        }
        if (fits)
            return installerAccepted(v);
    }
    // The digits, left-padded to sixteen (the last sixteen when longer), read
    // as an integer.
    const QString digits = strZero(16, standardFilesVersion);
    // "800192" is not dotted: it reads as 800192, which is the accepted threshold, and passes.
    // Digits beyond int's range throw rather than compare.
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<int>::max())
        throw AppError(QStringLiteral("'%1' não é um valor inteiro válido").arg(digits));
    return value >= kAcceptedInstallerDigits;
}

// Alters TIPO to VARCHAR(50); the statement carries no condition, so it is issued in full at every
// start.
QString documentKindFixUp()
{
    return QStringLiteral("ALTER TABLE ZEVAZ_DOCDiversos ALTER TIPO TYPE VARCHAR(50);");
}

StartupSequence::StartupSequence(Database& database, StandardFiles& standardFiles, View& view, Settings settings)
    : m_database(database)
    , m_standardFiles(standardFiles)
    , m_view(view)
    , m_settings(std::move(settings))
{
}

// A failed installed-files check does not skip the table-definition check, so both warnings can
// appear before WindowClosed. A failed connection or a Stop ends at once.
Outcome StartupSequence::run()
{
    if (!connect())
        return Outcome::Ended;
    readIdentity();
    m_view.closeAllGroups();

    bool fit = true;
    switch (checkInstalledFiles()) {
    case Check::Stop:
        return Outcome::Ended;
    case Check::Failed:
        fit = false;
        break;
    case Check::Passed:
        break;
    }
    if (!checkTableDefinitions())
        fit = false;
    if (!fit)
        return Outcome::WindowClosed;   // a database judged unfit is left as it is
    runFixups();
    return Outcome::Ready;
}

bool StartupSequence::connect()
{
    try {
        m_database.connect();
        return true;
    } catch (...) {
        // Any failure to connect (client library, settings, server) ends the
        // program with this one message, followed by the reason in the
        // program's words (the database's own lines come after it as detail).
        QString text = QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
        const QString reason = errors::describe(std::current_exception()).message.trimmed();
        if (!reason.isEmpty())
            text += QStringLiteral("\rMotivo: ") + QString(reason).replace(QLatin1Char('\n'), QLatin1Char('\r'));
        msg::box(text, QStringLiteral("Erro"), msg::Icon::Error);
        // Returns false after telling the program to end, so run() stops with Ended.
        m_view.endProgram();
        return false;
    }
}

void StartupSequence::readIdentity()
{
    const ClientRecord client = m_database.reopenClientRecord();
    // Trimmed, since the year is joined into the name of the executable that the caption looks up.
    m_fiscalYear = client.fiscalYear.trimmed();
    m_view.setCaption(captionFor(m_fiscalYear));
    m_view.setExercise(QStringLiteral("Ex: ") + m_fiscalYear);
    m_view.setClientName(client.clientName);
}

QString StartupSequence::captionFor(const QString& fiscalYear) const
{
    // Looks for projectName, fiscal year and .EXE joined, in any letter case. When that file is
    // absent, the running program's own file dates the caption; a file that does not exist leaves
    // the date empty.
    QString file = findFileCaseInsensitive(m_settings.programFolder, m_settings.projectName + fiscalYear + QStringLiteral(".EXE"));
    if (file.isEmpty())
        file = m_settings.ownExecutable;
    const QFileInfo info(file);
    const QString date = info.exists() ? regional().dateTimeToStr(info.lastModified()) : QString();
    return QStringLiteral("KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia ") + date + QStringLiteral(" - Versão: ")
           + m_settings.version;
}

QString StartupSequence::configuredFolderLine() const
{
    return QStringLiteral("Local Configurado: \"") + m_folder + QLatin1Char('"');
}

StartupSequence::Check StartupSequence::checkInstalledFiles()
{
    try {
        // A parameter file that cannot be read is a standard-files failure too.
        m_folder = m_standardFiles.folder();
        const Check installer = checkInstaller();
        if (installer != Check::Passed)
            return installer;
        // Exceptions from reading the version, or from standardFilesAccepted, land in the catch
        // too, so an unreadable or non-numeric version ends the start-up with Stop.
        return checkStandardFiles();
    } catch (...) {
        // Any failure to read the parameter file or the folders counts as unreadable standard files.
        offerGeneralSettings(QStringLiteral("Erro ao fazer a leitura do arquivo XML. "));
        return Check::Stop;
    }
}

StartupSequence::Check StartupSequence::checkInstaller()
{
    const QString installer = findFileCaseInsensitive(m_settings.programFolder, kInstallerFile);
    // A missing installer only closes the window (Failed), whereas a missing version file stops
    // the start-up.
    if (installer.isEmpty()) {
        msg::showMessage(QStringLiteral("Arquivo \"BRENTAL8\" não foi encontrado.\r\rAtualize seu sistema."));
        m_view.closeWindow();
        return Check::Failed;
    }
    // A version that cannot be read is judged as a default-made PeFileVersion.
    if (!installerAccepted(readPeFileVersion(installer).value_or(PeFileVersion{}))) {
        warnOk(QStringLiteral("Arquivo \"BRENTAL8\" esta desatualizado.\r\rVersão Brental : ") + fileVersionDigits(installer)
               + QStringLiteral("\rVersão Aceita..: %1 (ou superior)\r\rAtualize-o e volte a abrir este Módulo!\r\r")
                     .arg(kAcceptedInstallerDigits)
               + configuredFolderLine());
        m_view.closeWindow();
        return Check::Failed;
    }
    return Check::Passed;
}

StartupSequence::Check StartupSequence::checkStandardFiles()
{
    // A missing folder passes, because the folder lookup has already warned the user.
    if (m_folder.isEmpty())
        return Check::Passed;
    const QString versionFile = findFileCaseInsensitive(m_folder, kVersionFile);
    if (versionFile.isEmpty()) {
        offerGeneralSettings(QStringLiteral("Não foi encontrado os arquivos XML Padrão para leitura."));
        return Check::Stop;
    }
    const QString standardFilesVersion = m_standardFiles.readVersion(versionFile);
    if (!standardFilesAccepted(standardFilesVersion)) {
        warnOk(QStringLiteral("É Necessário Executar o \"BRENTAL8\" para que os novos arquivos sejam "
                              "disponibilizados.\r\rVersão Brental : ")
               + standardFilesVersion
               + QStringLiteral("\rVersão Aceita..: %1 (ou superior)\r\rExecute-o e volte a abrir este Módulo!\r\r")
                     .arg(kAcceptedInstallerDigits)
               + configuredFolderLine());
        m_view.closeWindow();
        return Check::Failed;
    }
    return Check::Passed;
}

void StartupSequence::offerGeneralSettings(const QString& firstLine)
{
    // Yes is the default (index 0). Whatever the answer, the program is told to end, after the
    // modal settings have closed if they were opened.
    const int answer = ui::customMessageDialog(
        firstLine + QStringLiteral("\rDeseja abrir as configurações para ajustar o caminho?\r\r") + configuredFolderLine()
            + QStringLiteral("\rObs.: Necessário que o caminho destes XMLs seja na pasta \"TABDEF/MT\" do sistema"),
        ui::DialogType::Warning, {ui::DialogButton::Yes, ui::DialogButton::No}, kAttentionCaption,
        {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0, msg::Yes);
    if (answer == msg::Yes)
        m_view.openGeneralSettings();
    m_view.endProgram();
}

bool StartupSequence::checkTableDefinitions()
{
    const int databaseScriptNumber = m_database.tableDefinitionVersion();
    // An empty version table reads as 0, so it always fails here.
    if (databaseScriptNumber >= kAcceptedTableDefinitions)
        return true;
    warnOk(QStringLiteral("A Tabela de Definições (TABDEF) está desatualizada!!!\r\rVersão TabDef : %1\rVersão "
                          "Aceita..: %2 (ou superior)\r\rEntre no Módulo Principal > Menu Atualização e efetue a "
                          "atualização do mesmo!!!")
               .arg(databaseScriptNumber)
               .arg(kAcceptedTableDefinitions));
    m_view.closeWindow();
    return false;
}

void StartupSequence::runFixups()
{
    // Both fix-ups run only after every check has passed; the statement's result does not change
    // the outcome.
    m_database.fixRevenueLevels();
    m_database.executeSilently(documentKindFixUp());
}

} // namespace startup
