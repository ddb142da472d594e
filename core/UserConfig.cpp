#include "core/UserConfig.h"

#include "core/AppError.h"
#include "core/ErrorHandler.h"
#include "core/ProgramFolder.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileKind.h"
#include "platform/os/FileLookup.h"
#include "platform/os/PathStyle.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

const QString Section = QStringLiteral("KORV");
const QString kProductFolder = QStringLiteral("KORV_8");

// <base>/Vantorel/KORV_8/ in the style of base; "" when there is no base.
QString perUserFolder()
{
    QString base = envVarValue(QStringLiteral("APPDATA"));
    QChar sep;
    if (!base.trimmed().isEmpty()) {
        sep = base.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    } else {
        // No APPDATA: never the working folder, but the platform's own place.
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (base.isEmpty()) return {};
        sep = separatorStyleOf(base);
    }
    if (!isPathSeparator(base.back())) base += sep;
    return base + QStringLiteral("Vantorel") + sep + kProductFolder + sep;
}

struct Config {
    QString file;   // as shown in messages
    QString year, server, serverSystem, databasePath, serverFolder, serverTableDefinitionFolder;
    bool serverMode() const { return !server.isEmpty(); }
};

// KORV.INI there but unreadable (no permission, a disk error) is told with
// the system's reason: its keys would read as missing ones.
void requireRead(const IniFile& ini)
{
    if (!ini.lastRead())
        throw AppError(ini.lastRead().message() + QStringLiteral("\rVerifique a instalação do sistema."));
}

Config readConfig()
{
    const QString file = userConfigFile();
    const IniFile ini(file);
    requireRead(ini);
    Config c;
    c.file = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    c.year = ini.readString(Section, QStringLiteral("Ano"));
    c.server = ini.readString(Section, QStringLiteral("Servidor"));
    c.serverSystem = ini.readString(Section, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    c.databasePath = ini.readString(Section, QStringLiteral("Caminho_Base_Dados"));
    c.serverFolder = ini.readString(Section, QStringLiteral("Diretorio_Servidor"));
    c.serverTableDefinitionFolder = ini.readString(Section, QStringLiteral("Diretorio_Servidor_TABDEF"));
    if (c.serverTableDefinitionFolder.trimmed().isEmpty()) c.serverTableDefinitionFolder = c.serverFolder;
    return c;
}

// The fiscal year as the database folder's name takes it: four digits.
bool isYear(const QString& text)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    return fourDigits.match(text.trimmed()).hasMatch();
}

// An example of a folder of this machine, for the messages that ask for one.
QString folderExample()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\KORV_8\\DADOS\\");
#else
    return QStringLiteral("/dados/KORV_8/DADOS/");
#endif
}

// What a folder key of KORV.INI takes, said after its refusal.
QString folderKeyGuidance(const QString& key, const QString& year)
{
    const QString yearFolder = QStringLiteral("ARQ") + (isYear(year) ? year.trimmed() : QStringLiteral("2015"));
    return QStringLiteral("\rInforme em %1 a pasta que contém as pastas dos exercícios (%2), como este computador a "
                          "vê, por exemplo %1=%3")
        .arg(key, yearFolder, folderExample());
}

// The refusal of a folder key of KORV.INI: what is wrong with it, naming the
// file and the key, and what it takes.
[[noreturn]] void refuseFolder(const Config& c, const QString& key, const QString& wrong)
{
    throw AppError(QStringLiteral("O arquivo de configuração \"%1\" %2 !!!").arg(c.file, wrong)
                   + folderKeyGuidance(key, c.year));
}

// A folder written for Windows (a drive letter, or a network share's
// "\\server\"): on another system it would be a name in the working folder.
bool isWindowsOnlyFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    static const QRegularExpression windows(QStringLiteral("^\\s*([A-Za-z]:|\\\\\\\\)"));
    return windows.match(folder).hasMatch();
#endif
}

// A folder setting of this machine (`key`) that can be used: not one
// written for another system. An empty one is the program folder's.
QString thisMachinesFolder(const Config& c, const QString& key, const QString& folder)
{
    if (isWindowsOnlyFolder(folder))
        refuseFolder(c, key, QStringLiteral("informa em %1 uma pasta do Windows, \"%2\", que este computador não abre")
                                 .arg(key, folder.trimmed()));
    return folder;
}

// A path of this machine built from KORV.INI, never one in the working
// folder: a relative setting (or an empty one where the path builds on it)
// is taken in the program folder, where KORV.INI lies, as a program started
// from its own folder always found it.
QString inProgramFolder(const QString& path)
{
    return QDir::isRelativePath(path) ? programFolder() + path : path;
}

// The folder of the year folders of the database file (local mode), which
// must be given: empty, the database would be looked for wherever the
// program happens to stand.
QString localDatabaseFolder(const Config& c)
{
    const QString key = QStringLiteral("Caminho_Base_Dados");
    if (c.databasePath.trimmed().isEmpty())
        refuseFolder(c, key, QStringLiteral("não informa o local do banco de dados (%1)").arg(key));
    return thisMachinesFolder(c, key, c.databasePath);
}

// folder + name + separator, in the folder's own style.
QString subfolder(const QString& folder, const QString& name)
{
    return folder + name + separatorStyleOf(folder);
}

QString tableDefinitionFolder(const QString& folder)
{
    QString root = productRoot(folder);
    // The capitals only matter where names compare with case: keep the folder
    // as written when only that spelling exists.
    const int at = int(folder.indexOf(kProductFolder, 0, Qt::CaseInsensitive));
    if (at >= 0) {
        const QString asWritten = folder.left(at + kProductFolder.size());
        if (!QFileInfo(inProgramFolder(root)).isDir() && QFileInfo(inProgramFolder(asWritten)).isDir())
            root = asWritten;
    }
    return inProgramFolder(subfolder(withTrailingSeparator(root), QStringLiteral("TABDEF")));
}

QString reportTemplateFolder(const QString& base)
{
    const QString folder = inProgramFolder(subfolder(base, QStringLiteral("RTM")));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("Não é possível criar o diretório: ") + folder);
    return folder;
}

} // namespace

QString envVarValue(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QString userIniPath(const QString& fileName)
{
    installErrorHandler();
    const QString program = programFolder();
    // A program folder's file that cannot be read gives no terminal-services
    // mode: it is the one then read, and said unreadable there.
    const IniFile programIni(program + QStringLiteral("KORV.INI"));
    if (programIni.readString(Section, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() != QLatin1String("S"))
        return program;

    const QString perUser = perUserFolder();
    if (perUser.isEmpty()) return program;
    if (findFileCaseInsensitive(perUser, fileName).isEmpty()) {
        if (!QDir().mkpath(perUser)) return program;
        const QString source = findFileCaseInsensitive(program, fileName);
        if (source.isEmpty()) return program;
        // A copy that fails leaves no file behind: the program folder's is used.
        if (!copyFileAtomically(source, perUser + QFileInfo(source).fileName())) return program;
    }
    return findFileCaseInsensitive(perUser, fileName).isEmpty() ? program : perUser;
}

QString userConfigFile()
{
    return resolveCaseInsensitive(userIniPath() + QStringLiteral("korv.ini"));
}

QString productRoot(const QString& folder)
{
    const qsizetype at = folder.indexOf(kProductFolder, 0, Qt::CaseInsensitive);
    return at < 0 ? folder : folder.left(at) + kProductFolder;
}

QString folderByCode(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c != QLatin1String("B") && c != QLatin1String("D") && c != QLatin1String("TD") && c != QLatin1String("RTM"))
        return {};
    const Config cfg = readConfig();
    const QString year = QStringLiteral("ARQ") + cfg.year;

    // The server's path goes to the server as it is written: it is the server's to judge.
    if (c == QLatin1String("B") && cfg.serverMode()) {
        const QChar s = isLinuxServerSystem(cfg.serverSystem) ? QLatin1Char('/') : QLatin1Char('\\');
        return cfg.server + QLatin1Char(':') + cfg.databasePath + year + s;
    }
    // The folders of this machine: with a server, where this machine sees the server's folders.
    const QString folder = cfg.serverMode()
        ? thisMachinesFolder(cfg, QStringLiteral("Diretorio_Servidor"), cfg.serverFolder)
        : localDatabaseFolder(cfg);
    if (c == QLatin1String("B") || c == QLatin1String("D")) return inProgramFolder(subfolder(folder, year));
    if (c == QLatin1String("TD")) {
        const QString tableDefinitions = cfg.serverMode()
            ? thisMachinesFolder(cfg, QStringLiteral("Diretorio_Servidor_TABDEF"), cfg.serverTableDefinitionFolder)
            : folder;
        return tableDefinitionFolder(tableDefinitions);
    }
    return reportTemplateFolder(folder);
}

bool isLinuxServerSystem(const QString& value)
{
    return value == QLatin1String("LINUX");
}

QString dataFolderOrigin()
{
    const Config cfg = readConfig();
    const QString key = cfg.serverMode() ? QStringLiteral("Diretorio_Servidor") : QStringLiteral("Caminho_Base_Dados");
    const QString value = (cfg.serverMode() ? cfg.serverFolder : cfg.databasePath).trimmed();
    QString said;
    if (value.isEmpty())
        said = QStringLiteral(", que %1: por isso ela foi procurada na pasta do programa, \"%2\".")
                   .arg(IniFile(userConfigFile()).valueExists(Section, key) ? QStringLiteral("está vazia")
                                                                             : QStringLiteral("falta nesse arquivo"),
                        QDir::toNativeSeparators(programFolder()));
    else if (QDir::isRelativePath(value))
        said = QStringLiteral(", que informa \"%1\", uma pasta relativa, tomada na pasta do programa, \"%2\".")
                   .arg(value, QDir::toNativeSeparators(programFolder()));
    else
        said = QStringLiteral(", que informa \"%1\".").arg(value);
    return QStringLiteral("A pasta de dados do exercício é a pasta ARQ%1 dentro da pasta informada na chave %2 do "
                          "arquivo de configuração \"%3\"")
               .arg(cfg.year.trimmed(), key, cfg.file)
        + said + folderKeyGuidance(key, cfg.year);
}

namespace {

const QString ProgramFolderHolds = QStringLiteral(
    "\rNela devem estar o arquivo de configuração KORV.INI e o arquivo PARAM_ZEVAZ_PCASP.XML.");

// The program folder as it is there: a folder this user may list. Said with
// its path (a file without the separator a folder ends in).
void requireProgramFolder(const QString& program)
{
    // Without its separator: a file of that name is looked at, not a folder in it.
    const QFileInfo folder(QDir::cleanPath(QDir::fromNativeSeparators(program)));
    // A folder on the way that this user may not pass hides what is there.
    if (const std::error_code error = lookError(folder.absoluteFilePath()); error && !nothingThere(error))
        throw AppError(QStringLiteral("Não foi possível abrir a pasta do programa \"%1\" (%2) !!!")
                           .arg(QDir::toNativeSeparators(program), systemErrorReason(error, FileAccess::UseExisting))
                       + ProgramFolderHolds);
    if (!folder.exists())
        throw AppError(QStringLiteral("Pasta do programa \"%1\" não encontrada !!!").arg(QDir::toNativeSeparators(program))
                       + ProgramFolderHolds);
    const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.isDir())
        throw AppError(QStringLiteral("A pasta do programa \"%1\" é um arquivo, não uma pasta !!!").arg(shown)
                       + ProgramFolderHolds);
}

// Why the program folder cannot be listed ("permissão negada"); empty when it can.
QString programFolderRefusal(const QString& program)
{
    std::error_code error;
    std::filesystem::directory_iterator(QFileInfo(program).filesystemAbsoluteFilePath(), error);
    return error ? systemErrorReason(error, FileAccess::UseExisting) : QString();
}

} // namespace

QString requireUserConfigFile()
{
    const QString program = programFolder();
    requireProgramFolder(program);
    const QString file = userConfigFile();
    const QString shownFile = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    // The lookup without regard to case finds files only: a folder in its
    // place is looked for under the name as written.
    const QString asFolder = QFileInfo(file).isDir() ? file : QFileInfo(file).absolutePath() + QStringLiteral("/KORV.INI");
    if (QFileInfo(asFolder).isDir())
        throw AppError(QStringLiteral("O arquivo de configuração \"%1\" é uma pasta, não um arquivo !!!\rVerifique a "
                                      "instalação do sistema.")
                           .arg(QDir::toNativeSeparators(QFileInfo(asFolder).absoluteFilePath())));
    if (!QFileInfo::exists(file)) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath() + QLatin1Char('/'));
        if (const QString refusal = programFolderRefusal(QFileInfo(file).absolutePath()); !refusal.isEmpty())
            throw AppError(QStringLiteral("Não foi possível ler a pasta \"%1\" (%2) !!!\rNela deve estar o arquivo de "
                                          "configuração KORV.INI. Verifique a instalação do sistema e as permissões "
                                          "da pasta.")
                               .arg(folder, refusal));
        // Something else of its name (a pipe, a link that leads to itself)
        // is there, or the folder may be listed but not passed: the reading
        // below says what and why.
        if (nothingThere(lookError(file)))
            throw AppError(QStringLiteral("Arquivo de configuração \"KORV.INI\" não encontrado na pasta \"%1\" !!!\rEle "
                                          "informa o exercício (Ano) e o local do banco de dados (Caminho_Base_Dados) do "
                                          "Sistema KORV. Verifique a instalação do sistema nesta pasta.")
                               .arg(folder));
    }
    const IniFile ini(file);
    requireRead(ini);
    const auto missing = [&](const QString& key, const QString& what, const QString& guidance) {
        if (ini.readString(Section, key).trimmed().isEmpty())
            throw AppError(QStringLiteral("O arquivo de configuração \"%1\" não informa %2 (%3) !!!").arg(shownFile, what, key)
                           + guidance);
    };
    missing(QStringLiteral("Ano"), QStringLiteral("o exercício"), QStringLiteral("\rVerifique a instalação do sistema."));
    missing(QStringLiteral("Caminho_Base_Dados"), QStringLiteral("o local do banco de dados"),
            folderKeyGuidance(QStringLiteral("Caminho_Base_Dados"), ini.readString(Section, QStringLiteral("Ano"))));
    // A year that is none would name a database folder that cannot be there.
    if (const QString year = ini.readString(Section, QStringLiteral("Ano")); !isYear(year))
        throw AppError(QStringLiteral("O arquivo de configuração \"%1\" informa um exercício (Ano) que não é um ano: "
                                      "\"%2\" !!!\rO exercício é um ano de quatro algarismos, como Ano=2015. Verifique "
                                      "a instalação do sistema.")
                           .arg(shownFile, year.trimmed()));
    return file;
}
