/*
 * Runs the checks that a start of the program must pass, in order: connect to the database, read
 * the client record for the caption and status panes, check the installer and the standard-files
 * version, check the table-definition version, then apply the database adjustments. The Database,
 * StandardFiles and View interfaces let the sequence query and report without knowing the windows
 * or the connection. Each failure shows its own message and tells the view whether to end the
 * program or close the window. run returns which of these endings occurred.
 */
#include "app/StartupSequence.h"

#include "app/AppError.h"
#include "app/TextRoutines.h"
#include "app/VersionRoutines.h"
#include "platform/os/FileLookup.h"
#include "platform/text/Regional.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/MessageService.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <limits>
#include <tuple>

namespace startup {
namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString InstallerFile = QStringLiteral("brental8.exe");
const QString VersionFile = QStringLiteral("VERSAO.XML");

void warnOk(const QString& text)
{
    ui::ShowMessageEspecial(text, ui::MsgDlgType::Warning, {ui::MsgDlgBtn::OK}, Atencao, {QStringLiteral("OK")}, 0,
                            msg::Ok);
}

auto numbers(const PeFileVersion& v)
{
    return std::tie(v.major, v.minor, v.release, v.build);
}

} // namespace

bool installerAccepted(const PeFileVersion& version)
{
    // A version equal to the accepted one counts as accepted.
    return numbers(version) >= numbers(AcceptedInstaller);
}

bool standardFilesAccepted(const QString& versao)
{
    // Four dot-separated groups of one to five digits are compared as a version, but only when
    // every group fits 16 bits.
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const auto match = dotted.match(versao.trimmed());
    if (match.hasMatch()) {
        PeFileVersion v;
        bool fits = true;
        std::uint16_t* parts[] = {&v.major, &v.minor, &v.release, &v.build};
        for (int i = 0; i < 4; ++i) {
            const int n = match.captured(i + 1).toInt();
            // A group above 65535, e.g. 70000, makes fits false, and the string falls through to
            // the digit reading below.
            fits = fits && n <= 0xFFFF;
            *parts[i] = std::uint16_t(n);
        }
        if (fits)
            return installerAccepted(v);
    }
    // The digits, left-padded to sixteen (the last sixteen when longer), read
    // as an integer.
    const QString digits = StrZero1(versao, 16);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // Text that does not parse, or a value beyond the int range, throws AppError instead of being
    // accepted or refused.
    if (!ok || value > std::numeric_limits<int>::max())
        throw AppError(QStringLiteral("'%1' não é um valor inteiro válido").arg(digits));
    // The integer is compared against the accepted installer's digit form.
    return value >= AcceptedInstallerDigits;
}

QString documentKindFixUp()
{
    return QStringLiteral("ALTER TABLE ZEVAZ_DOCDiversos ALTER TIPO TYPE VARCHAR(50);");
}

StartupSequence::StartupSequence(Database& database, StandardFiles& standardFiles, View& view, Settings settings)
    : database_(database)
    , standardFiles_(standardFiles)
    , view_(view)
    , settings_(std::move(settings))
{
}

Outcome StartupSequence::run()
{
    // A failed connection has already shown its message and ended the program through the view.
    if (!connect())
        return Outcome::Ended;
    readIdentity();
    view_.closeAllGroups();

    bool fit = true;
    // Stop means the program is already ending. Failed only marks the database as unfit, and the
    // table-definition check still runs, so its warning shows as well.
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
    // The adjustments run only when every check passed.
    fazAjuste();
    return Outcome::Ready;
}

bool StartupSequence::connect()
{
    try {
        database_.connect();
        return true;
    } catch (...) {
        // Any failure to connect (client library, settings, server) ends the program with this one message.
        msg::box(QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"),
                 QStringLiteral("Erro"), msg::Icon::Error);
        view_.endProgram();
        return false;
    }
}

void StartupSequence::readIdentity()
{
    // The fiscal year comes from the client record's mexer, trimmed; it names the year's
    // executable in the caption and fills the exercise pane.
    const ClientRecord client = database_.reopenClientRecord();
    anoAtu_ = client.mexer.trimmed();
    view_.setCaption(captionFor(anoAtu_));
    view_.setExercise(QStringLiteral("Ex: ") + anoAtu_);
    view_.setClientName(client.clnt1);
}

QString StartupSequence::captionFor(const QString& anoAtu) const
{
    // Looks for the project name plus the year plus .EXE in the program folder, falling back to
    // the running executable; the caption shows that file's modification time, or nothing when it
    // does not exist.
    QString file = findFileCaseInsensitive(settings_.programFolder, settings_.projectName + anoAtu + QStringLiteral(".EXE"));
    if (file.isEmpty())
        file = settings_.ownExecutable;
    const QFileInfo info(file);
    const QString date = info.exists() ? regional().dateTimeToStr(info.lastModified()) : QString();
    return QStringLiteral("KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia ") + date + QStringLiteral(" - Versão: ")
           + settings_.version;
}

QString StartupSequence::configuredFolderLine() const
{
    return QStringLiteral("Local Configurado: \"") + folder_ + QLatin1Char('"');
}

StartupSequence::Check StartupSequence::checkInstalledFiles()
{
    try {
        // A parameter file that cannot be read is a standard-files failure too.
        folder_ = standardFiles_.folder();
        const Check installer = checkInstaller();
        // A missing or outdated installer skips the standard-files check.
        if (installer != Check::Passed)
            return installer;
        return checkStandardFiles();
    } catch (...) {
        // Any failure to read the parameter file or the folders counts as unreadable standard files.
        offerGeneralSettings(QStringLiteral("Erro ao fazer a leitura do arquivo XML. "));
        return Check::Stop;
    }
}

StartupSequence::Check StartupSequence::checkInstaller()
{
    const QString installer = findFileCaseInsensitive(settings_.programFolder, InstallerFile);
    if (installer.isEmpty()) {
        msg::showMessage(QStringLiteral("Arquivo \"BRENTAL8\" não foi encontrado.\r\rAtualize seu sistema."));
        view_.closeWindow();
        return Check::Failed;
    }
    // A version that cannot be read is compared as a default-constructed PeFileVersion.
    if (!installerAccepted(readPeFileVersion(installer).value_or(PeFileVersion{}))) {
        warnOk(QStringLiteral("Arquivo \"BRENTAL8\" esta desatualizado.\r\rVersão Brental : ") + GetFileVersion(installer)
               + QStringLiteral("\rVersão Aceita..: %1 (ou superior)\r\rAtualize-o e volte a abrir este Módulo!\r\r")
                     .arg(AcceptedInstallerDigits)
               + configuredFolderLine());
        view_.closeWindow();
        return Check::Failed;
    }
    return Check::Passed;
}

StartupSequence::Check StartupSequence::checkStandardFiles()
{
    // With no folder, the version check is skipped and passes.
    if (folder_.isEmpty())
        return Check::Passed;
    const QString versionFile = findFileCaseInsensitive(folder_, VersionFile);
    // A folder without the version file offers the settings, and the program then ends.
    if (versionFile.isEmpty()) {
        offerGeneralSettings(QStringLiteral("Não foi encontrado os arquivos XML Padrão para leitura."));
        return Check::Stop;
    }
    const QString versao = standardFiles_.readVersion(versionFile);
    if (!standardFilesAccepted(versao)) {
        warnOk(QStringLiteral("É Necessário Executar o \"BRENTAL8\" para que os novos arquivos sejam "
                              "disponibilizados.\r\rVersão Brental : ")
               + versao
               + QStringLiteral("\rVersão Aceita..: %1 (ou superior)\r\rExecute-o e volte a abrir este Módulo!\r\r")
                     .arg(AcceptedInstallerDigits)
               + configuredFolderLine());
        view_.closeWindow();
        return Check::Failed;
    }
    return Check::Passed;
}

void StartupSequence::offerGeneralSettings(const QString& firstLine)
{
    const int answer = ui::ShowMessageEspecial(
        firstLine + QStringLiteral("\rDeseja abrir as configurações para ajustar o caminho?\r\r") + configuredFolderLine()
            + QStringLiteral("\rObs.: Necessário que o caminho destes XMLs seja na pasta \"TABDEF/MT\" do sistema"),
        ui::MsgDlgType::Warning, {ui::MsgDlgBtn::Yes, ui::MsgDlgBtn::No}, Atencao,
        {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0, msg::Yes);
    if (answer == msg::Yes)
        view_.openGeneralSettings();
    // The program ends whatever the answer; a Yes only opens the settings first.
    view_.endProgram();
}

bool StartupSequence::checkTableDefinitions()
{
    const int nroScript = database_.tableDefinitionVersion();
    // A table-definition version at or above the accepted number passes.
    if (nroScript >= AcceptedTableDefinitions)
        return true;
    warnOk(QStringLiteral("A Tabela de Definições (TABDEF) está desatualizada!!!\r\rVersão TabDef : %1\rVersão "
                          "Aceita..: %2 (ou superior)\r\rEntre no Módulo Principal > Menu Atualização e efetue a "
                          "atualização do mesmo!!!")
               .arg(nroScript)
               .arg(AcceptedTableDefinitions));
    view_.closeWindow();
    return false;
}

void StartupSequence::fazAjuste()
{
    database_.fixRevenueLevels();
    // The column change is issued on every start that reaches the adjustments, not only when the
    // column differs.
    database_.executeSilently(documentKindFixUp());
}

} // namespace startup
