/*
 * Tests how the program finds its own folder and its configuration file, and how the folder codes
 * are worked out from the file's keys. Each test builds fresh temporary folders with Folders,
 * points the program-folder and APPDATA variables at them through ScopedEnv, writes the file with
 * writeIni and then calls requireUserConfigFile, userIniPath, userConfigFile, folderByCode or
 * dataFolderOrigin, comparing the result or the AppError message. The permission tests skip when
 * rights are not enforced and give the owner's rights back before any expectation, so the folders
 * stay removable. Several tests move the working folder to show that no result depends on it.
 */
#include "core/AppError.h"
#include "core/ProgramFolder.h"
#include "core/UserConfig.h"
#include "tests/core/RoutinesTestSupport.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

using routinestest::ScopedEnv;

namespace {

// Opening with WriteOnly truncates the file, so each call replaces the whole file. The section
// header and CRLF line ends come first, and the text is written as Latin-1. ASSERT_TRUE in a void
// helper returns only from the helper, so the caller carries on.
void writeIni(const QString& path, const QString& body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[KORV]\r\n" + body).toLatin1());
}

// A program folder of its own and a per-user base folder for one test.
struct Folders {
    QDir program{testsupport::tempDir("user-config-program")};
    QDir user{testsupport::tempDir("user-config-user")};
    QDir work{testsupport::tempDir("user-config-work")};
    // Members start in declaration order, so the two variables are set only once the folders they
    // name exist.
    ScopedEnv programEnv{"ZEVAZ_PROGRAM_FOLDER", program.path().toLocal8Bit()};
    ScopedEnv appData{"APPDATA", user.path().toLocal8Bit()};

    QString programFolder() const { return program.path() + "/"; }
    // The per-user copy goes to a fixed two-level subfolder under the folder that APPDATA names.
    QString perUser() const { return user.path() + "/Vantorel/KORV_8/"; }
};

} // namespace

TEST(ProgramFolder, FromTheEnvironmentEndingInASeparator)
{
    const QDir dir(testsupport::tempDir("program-folder"));
    {
        ScopedEnv env("ZEVAZ_PROGRAM_FOLDER", dir.path().toLocal8Bit());
        // The folder is given with native separators and always ends in one.
        EXPECT_EQ(programFolder(), QDir::toNativeSeparators(dir.path()) + QDir::separator());
    }
    {
        // A relative folder is named as the absolute one it means.
        ScopedEnv relative("ZEVAZ_PROGRAM_FOLDER", QByteArray("programa"));
        EXPECT_EQ(programFolder(), QDir::toNativeSeparators(QDir::currentPath() + "/programa/"));
    }
    // With the variable unset the folder comes from somewhere else, so only the trailing separator
    // is checked.
    ScopedEnv none("ZEVAZ_PROGRAM_FOLDER", std::nullopt);
    EXPECT_TRUE(programFolder().endsWith(QDir::separator()));
}

// Before a database path is built from KORV.INI, what is missing is named
// with the absolute path looked at, never left to become a relative path.
TEST(UserConfig, MissingFolderFileOrKeysAreNamedWithTheirPlace)
{
    Folders f;
    const QString ini = QDir::toNativeSeparators(f.programFolder() + "KORV.INI");
    const struct {
        const char* what;
        const char* folder;   // below the program folder; "" for itself
        const char* body;     // nullptr: no KORV.INI; "": a folder of that name
        QString says;
    } cases[] = {
        {"no program folder", "nao-existe", nullptr,
         "Pasta do programa \"" + QDir::toNativeSeparators(f.programFolder() + "nao-existe/") + "\" não encontrada !!!"},
        {"no KORV.INI", "", nullptr,
         "Arquivo de configuração \"KORV.INI\" não encontrado na pasta \"" + QDir::toNativeSeparators(f.programFolder())
             + "\" !!!"},
        {"no year", "", "Caminho_Base_Dados=/dados/\r\n",
         "O arquivo de configuração \"" + ini + "\" não informa o exercício (Ano) !!!"},
        {"no database folder", "", "Ano=2015\r\nCaminho_Base_Dados= \r\n",
         "O arquivo de configuração \"" + ini + "\" não informa o local do banco de dados (Caminho_Base_Dados) !!!"},
        {"a year that is none", "", "Ano=abc\r\nCaminho_Base_Dados=/dados/\r\n",
         "O arquivo de configuração \"" + ini + "\" informa um exercício (Ano) que não é um ano: \"abc\" !!!"},
        {"a file as the program folder", "arquivo", nullptr,
         "A pasta do programa \"" + QDir::toNativeSeparators(f.programFolder() + "arquivo")
             + "\" é um arquivo, não uma pasta !!!"},
        {"a folder as KORV.INI", "", "",
         "O arquivo de configuração \"" + ini + "\" é uma pasta, não um arquivo !!!"},
        {"a link to itself as KORV.INI", "", "@",
         "Não foi possível ler o arquivo \"" + ini + "\". O caminho tem um ciclo de links simbólicos."},
    };
    // A plain file stands where the sixth case names a program folder.
    writeIni(f.programFolder() + "arquivo", "Ano=2015\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code removed;
        // Each case starts with no configuration entry; the error_code overload keeps a missing
        // file from throwing.
        std::filesystem::remove(QFile::encodeName(f.programFolder() + "KORV.INI").toStdString(), removed);
        // The body selects the entry: an empty string makes a folder, "@" a symbolic link that
        // points at itself, other text a real file, and nullptr leaves nothing.
        if (c.body && !*c.body)
            ASSERT_TRUE(QDir().mkdir(f.programFolder() + "KORV.INI"));
        else if (c.body && *c.body == '@')
            ASSERT_TRUE(QFile::link(f.programFolder() + "KORV.INI", f.programFolder() + "KORV.INI"));
        else if (c.body)
            writeIni(f.programFolder() + "KORV.INI", QString::fromLatin1(c.body));
        // The variable is restored at the end of each pass, so the cases do not affect one
        // another.
        ScopedEnv folder("ZEVAZ_PROGRAM_FOLDER", (f.programFolder() + c.folder).toLocal8Bit());
        try {
            requireUserConfigFile();
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            // Only the start is compared, because a message can carry more text after it.
            EXPECT_TRUE(e.message().startsWith(c.says)) << e.message().toStdString();
        }
    }
    std::error_code removed;
    std::filesystem::remove(QFile::encodeName(f.programFolder() + "KORV.INI").toStdString(), removed);
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=/dados/\r\n");
    // With the year and the database folder both present, the full path of the file is returned,
    // not its folder.
    EXPECT_EQ(requireUserConfigFile(), f.programFolder() + "KORV.INI");
}

// A program folder this user may not read is said so, not taken for a
// folder without KORV.INI.
TEST(UserConfig, AProgramFolderThatCannotBeReadIsSaidSo)
{
    Folders f;
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=/dados/\r\n");
    // Empty permissions take every right from the program folder, while the file inside it still
    // exists, so the error cannot come from a missing file.
    ASSERT_TRUE(QFile::setPermissions(f.program.path(), QFileDevice::Permissions()));
    QString message;
    {
        const testsupport::EnforcedPermissions permissions;
        // When permissions are not enforced, the rights are given back before the skip so the
        // temporary folder can still be removed.
        if (!permissions.active()) {
            QFile::setPermissions(f.program.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        try {
            requireUserConfigFile();
        } catch (const AppError& e) {
            message = e.message();
        }
    }
    // Rights are restored before the expectation so that a failed check still leaves the folder
    // usable.
    QFile::setPermissions(f.program.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(message.startsWith("Não foi possível ler a pasta \"" + QDir::toNativeSeparators(f.programFolder())
                                   + "\" (permissão negada) !!!"))
        << message.toStdString();
}

// A program folder this user may not pass, or one inside a folder he may not
// pass, is said so, not taken for a folder or a KORV.INI that is not there.
TEST(UserConfig, AProgramFolderThatCannotBePassedIsSaidSo)
{
    Folders f;
    // The first case locks the parent, so the program folder inside it cannot be reached at all.
    // The second locks the program folder itself, so its listing can be read but the file in it
    // cannot be opened, and the error names the file rather than the folder.
    const QString closed = f.programFolder() + "fechada/";
    const QString inside = closed + "programa/";
    ASSERT_TRUE(QDir().mkpath(inside));
    writeIni(inside + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=/dados/\r\n");
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=/dados/\r\n");
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const struct {
        const char* what;
        QString locked;    // the folder left without the right to pass it
        QString program;
        QString says;
    } cases[] = {
        {"the folder above", closed, inside,
         "Não foi possível abrir a pasta do programa \"" + QDir::toNativeSeparators(inside) + "\" (permissão negada) !!!"},
        {"the program folder, listed but not passed", f.programFolder(), f.programFolder(),
         "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(f.programFolder() + "KORV.INI")
             + "\". Permissão negada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv folder("ZEVAZ_PROGRAM_FOLDER", c.program.toLocal8Bit());
        // Only the execute right is removed; read and write stay.
        ASSERT_TRUE(QFile::setPermissions(c.locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QString message;
        {
            const testsupport::EnforcedPermissions permissions;
            if (!permissions.active()) {
                QFile::setPermissions(c.locked, all);
                GTEST_SKIP() << "the file permissions cannot be applied here";
            }
            try {
                requireUserConfigFile();
            } catch (const AppError& e) {
                message = e.message();
            }
        }
        // Rights come back before the check, as in the test above.
        QFile::setPermissions(c.locked, all);
        EXPECT_TRUE(message.startsWith(c.says)) << message.toStdString();
    }
}

// A KORV.INI that is there but cannot be read is named with the system's
// reason by every reader, not taken for a file without the year.
TEST(UserConfig, AFileThatCannotBeReadIsNamedWithTheReason)
{
    Folders f;
    const QString ini = f.programFolder() + "KORV.INI";
    writeIni(ini, "Ano=2015\r\nCaminho_Base_Dados=/dados/\r\n");
    // The file keeps its keys but loses every right, so a reader that ignored the error would
    // report a missing year.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions()));
    const QString says = "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(ini)
        + "\". Permissão negada.\rVerifique a instalação do sistema.";
    // All three entry points must give the same message, including the installation hint after the
    // carriage return.
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"the check before the connection", [] { requireUserConfigFile(); }},
        {"the data folder", [] { folderByCode("D"); }},
        {"the database folder", [] { folderByCode("B"); }},
    };
    {
        const testsupport::EnforcedPermissions permissions;
        if (!permissions.active())
            GTEST_SKIP() << "the file permissions cannot be applied here";
        for (const auto& [what, read] : readers) {
            SCOPED_TRACE(what);
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const AppError& e) {
                EXPECT_EQ(e.message(), says);
            }
        }
    }
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With the rights back, D resolves to the database folder plus ARQ, the year and a separator:
    // "/dados/" gives "/dados/ARQ2015/".
    EXPECT_EQ(folderByCode("D"), "/dados/ARQ2015/");
}

TEST(UserConfig, EnvironmentVariables)
{
    ScopedEnv set("ZEVAZ_TEST_VAR", QByteArray("valor"));
    // std::nullopt unsets the variable, and envVarValue gives an empty string for it rather than
    // failing.
    ScopedEnv unset("ZEVAZ_TEST_UNSET", std::nullopt);
    EXPECT_EQ(envVarValue("ZEVAZ_TEST_VAR"), "valor");
    EXPECT_EQ(envVarValue("ZEVAZ_TEST_UNSET"), "");
}

TEST(UserConfig, ProgramFolderUnlessTerminalServicesIsExactlyS)
{
    // Leading or trailing spaces around S are accepted (see the next test), but lower case, longer
    // words and an empty value all keep the program folder. Each value gets fresh folders.
    for (const char* value : {"N", "s", " N", "SIM", ""}) {
        Folders f;
        writeIni(f.programFolder() + "KORV.INI", QStringLiteral("TERMINAL_SERVICES=%1\r\n").arg(value));
        EXPECT_EQ(userIniPath(), f.programFolder()) << value;
        // No per-user folder is made when it is not used.
        EXPECT_FALSE(QDir(f.perUser()).exists()) << value;
    }
}

TEST(UserConfig, PerUserCopyIsMadeOnceAndThenUsed)
{
    Folders f;
    // Spaces around S are ignored.
    writeIni(f.programFolder() + "KORV.INI", "TERMINAL_SERVICES= S \r\nAno=2015\r\n");
    EXPECT_EQ(userIniPath(), f.perUser());
    ASSERT_TRUE(QFile::exists(f.perUser() + "KORV.INI"));

    // The user's copy is theirs: a second call neither copies again nor overwrites.
    writeIni(f.perUser() + "KORV.INI", "Ano=2016\r\n");
    EXPECT_EQ(userIniPath(), f.perUser());
    EXPECT_EQ(userConfigFile(), f.perUser() + "KORV.INI");

    // A per-user folder that cannot be created leaves the program folder's file.
    Folders blocked;
    writeIni(blocked.programFolder() + "KORV.INI", "TERMINAL_SERVICES=S\r\n");
    // APPDATA now names a regular file, so the per-user folder cannot be made under it. The
    // program folder is returned instead of an error.
    QFile block(blocked.work.filePath("file"));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));   // a file where a folder should be
    block.close();
    ScopedEnv underAFile("APPDATA", block.fileName().toLocal8Bit());
    EXPECT_EQ(userIniPath(), blocked.programFolder());
}

TEST(UserConfig, WithoutAppDataTheCopyGoesToTheUsersConfigurationFolder)
{
    Folders f;
    const QDir xdg(testsupport::tempDir("user-config-xdg"));
    // An empty APPDATA counts as absent, and XDG_CONFIG_HOME is used in its place.
    ScopedEnv noAppData("APPDATA", QByteArray(""));
    ScopedEnv config("XDG_CONFIG_HOME", xdg.path().toLocal8Bit());
    // A lower-case file name is found, and it is copied under that same name.
    writeIni(f.programFolder() + "korv.ini", "TERMINAL_SERVICES=S\r\n");

    const QString cwd = QDir::currentPath();
    // The working folder is an empty one, which shows that nothing is made relative to it. It is
    // restored right after the call.
    QDir::setCurrent(f.work.path());
    const QString folder = userIniPath();
    QDir::setCurrent(cwd);

    EXPECT_EQ(folder, xdg.path() + "/Vantorel/KORV_8/");
    EXPECT_TRUE(QFile::exists(folder + "korv.ini"));
    EXPECT_TRUE(QDir(f.work.path()).isEmpty());   // nothing in the working folder
}

TEST(UserConfig, ProductRootInAnyLetterCase)
{
    // A path component matching KORV_8 in any case ends the result, written in upper case and with
    // no trailing separator. Without such a component the input comes back unchanged.
    EXPECT_EQ(productRoot("C:\\KORV_8\\DADOS\\"), "C:\\KORV_8");
    EXPECT_EQ(productRoot("C:\\Sistemas\\korv_8\\dados\\"), "C:\\Sistemas\\KORV_8");
    EXPECT_EQ(productRoot("/srv/Korv_8/dados/"), "/srv/KORV_8");
    EXPECT_EQ(productRoot("D:\\DADOS\\"), "D:\\DADOS\\");
    // A component without the trailing 8 does not match.
    EXPECT_EQ(productRoot("D:\\KORV_\\"), "D:\\KORV_\\");
}

TEST(UserConfig, LocalModePaths)
{
    Folders f;
#ifdef Q_OS_WIN
    const QString data = "C:\\KORV_8\\DADOS\\", other = "D:\\DADOS";
#else
    const QString data = "/c/KORV_8/DADOS/", other = "/d/DADOS";
#endif
    // The separator is taken from the data path, so the expected paths follow the platform.
    const QChar s = data.back();
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=" + data + "\r\n");
    // In local mode both B and D are the database folder plus ARQ, the year and a separator, and
    // codes are read in any case.
    EXPECT_EQ(folderByCode("B"), data + "ARQ2015" + s);
    EXPECT_EQ(folderByCode("D"), data + "ARQ2015" + s);
    EXPECT_EQ(folderByCode("d"), data + "ARQ2015" + s);
    // TD is the product root plus TABDEF.
    EXPECT_EQ(folderByCode("TD"), productRoot(data) + s + "TABDEF" + s);
    EXPECT_EQ(folderByCode("td"), productRoot(data) + s + "TABDEF" + s);
    // An unknown code gives an empty string, not an error.
    EXPECT_EQ(folderByCode("XYZ"), "");

    // Without the product folder, TD is the whole folder plus TABDEF.
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=" + other + s + "\r\n");
    // With no product component, TD is the whole folder plus TABDEF, with or without a trailing
    // separator.
    EXPECT_EQ(folderByCode("TD"), other + s + "TABDEF" + s);
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=" + other + "\r\n");
    EXPECT_EQ(folderByCode("TD"), other + s + "TABDEF" + s);
}

TEST(UserConfig, LocalModeKeepsAFoldersOwnSeparatorStyle)
{
    Folders f;
    // The database folder lies under the temporary folder, with a lower-case product component and
    // forward slashes.
    const QString data = f.program.path() + "/korv_8/dados/";
    writeIni(f.programFolder() + "korv.ini", "Ano=2016\r\nCaminho_Base_Dados=" + data + "\r\n");
    EXPECT_EQ(folderByCode("B"), data + "ARQ2016/");
    EXPECT_EQ(folderByCode("D"), data + "ARQ2016/");
    // While the folder does not exist, the product component is written in upper case.
    EXPECT_EQ(folderByCode("TD"), f.program.path() + "/KORV_8/TABDEF/");

    // On a file system with case, a product folder written in small letters stays so.
    ASSERT_TRUE(QDir().mkpath(data));
    // Once the folder exists, its case on disk is kept.
    EXPECT_EQ(folderByCode("TD"), f.program.path() + "/korv_8/TABDEF/");

    // RTM is the database folder plus RTM, and it is created on disk.
    const QString rtm = folderByCode("RTM");
    EXPECT_EQ(rtm, data + "RTM/");
    EXPECT_TRUE(QDir(rtm).exists());
}

TEST(UserConfig, ServerModePaths)
{
    Folders f;
#ifdef Q_OS_WIN
    const QString share = "\\\\srv\\korv_8\\dados\\", shareRoot = "\\\\srv\\KORV_8\\";
#else
    const QString share = "/mnt/srv/korv_8/dados/", shareRoot = "/mnt/srv/KORV_8/";
#endif
    const QChar s = share.back();
    writeIni(f.programFolder() + "KORV.INI",
             "Ano=2015\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n"
             "Diretorio_Servidor=" + share + "\r\n");
    // With a server, B is the server name, a colon, the database path and the year folder, with
    // separators chosen by SO_Servidor. D comes from Diretorio_Servidor, and TD from that folder's
    // product root when there is no TABDEF key.
    EXPECT_EQ(folderByCode("B"), "srv:/dados/ARQ2015/");
    EXPECT_EQ(folderByCode("D"), share + "ARQ2015" + s);
    EXPECT_EQ(folderByCode("TD"), shareRoot + "TABDEF" + s);   // TABDEF folder defaults to Diretorio_Servidor

    writeIni(f.programFolder() + "KORV.INI",
             "Ano=2015\r\nServidor=srv\r\nSO_Servidor=WINDOWS\r\nCaminho_Base_Dados=E:\\KORV_8\\DADOS\\\r\n"
             "Diretorio_Servidor=" + share + "\r\nDiretorio_Servidor_TABDEF=" + shareRoot + "\r\n");
    // A Windows server gets backslashes throughout.
    EXPECT_EQ(folderByCode("B"), "srv:E:\\KORV_8\\DADOS\\ARQ2015\\");
    EXPECT_EQ(folderByCode("TD"), shareRoot + "TABDEF" + s);

    // SO_Servidor other than exactly LINUX means Windows separators.
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nServidor=srv\r\nSO_Servidor=linux\r\nCaminho_Base_Dados=/dados/\r\n");
    // Lower-case linux does not match, so backslashes are used.
    EXPECT_EQ(folderByCode("B"), "srv:/dados/ARQ2015\\");
}

// The folders of this machine never depend on the working folder: a relative
// folder key, or an empty Diretorio_Servidor, lies in the program folder
// (where a program started from its own folder found it); a server's own path
// goes to the server as written.
TEST(UserConfig, RelativeFoldersLieInTheProgramFolder)
{
    Folders f;
    const QString p = f.programFolder();
    const struct {
        const char* what;
        const char* keys;
        const char* code;
        QString folder;
    } cases[] = {
        {"database folder", "Caminho_Base_Dados=KORV_8/DADOS/", "B", p + "KORV_8/DADOS/ARQ2015/"},
        {"data folder", "Caminho_Base_Dados=KORV_8/DADOS/", "D", p + "KORV_8/DADOS/ARQ2015/"},
        {"table definitions", "Caminho_Base_Dados=KORV_8/DADOS/", "TD", p + "KORV_8/TABDEF/"},
        {"report templates", "Caminho_Base_Dados=./DADOS/", "RTM", p + "./DADOS/RTM/"},
        {"the server's own path", "Servidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=dados/\r\n"
                                  "Diretorio_Servidor=rede/dados/", "B", "srv:dados/ARQ2015/"},
        {"server mode, data folder", "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor=rede/dados/",
         "D", p + "rede/dados/ARQ2015/"},
        {"server mode, no data folder", "Servidor=srv\r\nCaminho_Base_Dados=/dados/", "D", p + "ARQ2015/"},
        {"server mode, no data folder, report templates", "Servidor=srv\r\nCaminho_Base_Dados=/dados/", "RTM",
         p + "RTM/"},
        {"server mode, no table-definition folder", "Servidor=srv\r\nCaminho_Base_Dados=/dados/", "TD", p + "TABDEF/"},
        {"server mode, relative table-definition folder",
         "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor=/mnt/dados/\r\n"
         "Diretorio_Servidor_TABDEF=korv_8/",
         "TD", p + "KORV_8/TABDEF/"},
    };
    // Started in a folder that holds the year folder under the same relative name.
    const QDir elsewhere(testsupport::tempDir("user-config-elsewhere"));
    // The working folder holds the same relative path, so a lookup resolved against it would find
    // a folder there. Afterwards it is checked to be untouched.
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("KORV_8/DADOS/ARQ2015")));
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the whole file with the year and that case's keys.
        writeIni(p + "KORV.INI", QStringLiteral("Ano=2015\r\n%1\r\n").arg(QString::fromLatin1(c.keys)));
        EXPECT_EQ(folderByCode(c.code), c.folder);
    }
    QDir::setCurrent(cwd);
    EXPECT_TRUE(QDir(elsewhere.filePath("KORV_8/DADOS/ARQ2015")).isEmpty());
    // A report-template folder resolved against the working folder would have been created here.
    EXPECT_FALSE(QDir(elsewhere.filePath("DADOS")).exists());   // no report-template folder made there
}

// Where the year data folder comes from, said when it is not there: the key
// of its mode (Diretorio_Servidor with a server, Caminho_Base_Dados without),
// what KORV.INI says in it and what it takes.
TEST(UserConfig, TheDataFolderIsTracedToItsKey)
{
    Folders f;
    const QString p = f.programFolder();
    const QString ini = QDir::toNativeSeparators(p + "KORV.INI");
    // The example in the hint follows the platform's separator.
    const QString example = QDir::separator() == '/' ? "/dados/KORV_8/DADOS/" : "C:\\KORV_8\\DADOS\\";
    // Builds the hint that follows the carriage return: it names the key, the expected year folder
    // and an example value.
    const auto takes = [&](const QString& key) {
        return "\rInforme em " + key + " a pasta que contém as pastas dos exercícios (ARQ2015), como este computador "
               "a vê, por exemplo " + key + "=" + example;
    };
    const QString server = "A pasta de dados do exercício é a pasta ARQ2015 dentro da pasta informada na chave "
                           "Diretorio_Servidor do arquivo de configuração \"" + ini + "\"";
    const QString local = "A pasta de dados do exercício é a pasta ARQ2015 dentro da pasta informada na chave "
                          "Caminho_Base_Dados do arquivo de configuração \"" + ini + "\"";
    const QString inProgram = QDir::toNativeSeparators(p);
    const struct {
        const char* what;
        const char* keys;
        QString says;
    } cases[] = {
        {"server, no key", "Servidor=srv\r\nCaminho_Base_Dados=/dados/",
         server + ", que falta nesse arquivo: por isso ela foi procurada na pasta do programa, \"" + inProgram + "\"."
             + takes("Diretorio_Servidor")},
        {"server, empty key", "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor= ",
         server + ", que está vazia: por isso ela foi procurada na pasta do programa, \"" + inProgram + "\"."
             + takes("Diretorio_Servidor")},
        {"server, relative folder", "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor=rede/dados/",
         server + ", que informa \"rede/dados/\", uma pasta relativa, tomada na pasta do programa, \"" + inProgram
             + "\"." + takes("Diretorio_Servidor")},
        {"server, folder", "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\nDiretorio_Servidor=/mnt/nao-existe/",
         server + ", que informa \"/mnt/nao-existe/\"." + takes("Diretorio_Servidor")},
        {"no server, relative folder", "Caminho_Base_Dados=KORV_8/DADOS/",
         local + ", que informa \"KORV_8/DADOS/\", uma pasta relativa, tomada na pasta do programa, \"" + inProgram
             + "\"." + takes("Caminho_Base_Dados")},
        {"no server, folder", "Caminho_Base_Dados=/mnt/nao-existe/",
         local + ", que informa \"/mnt/nao-existe/\"." + takes("Caminho_Base_Dados")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(p + "KORV.INI", QStringLiteral("Ano=2015\r\n%1\r\n").arg(QString::fromLatin1(c.keys)));
        // Compared as std::string so that gtest prints both texts readably.
        EXPECT_EQ(dataFolderOrigin().toStdString(), c.says.toStdString());
    }
}

// A folder key that cannot mean a folder of this machine is refused, naming
// the file, the key and what it takes.
TEST(UserConfig, FolderKeysThatCannotBeUsedAreNamed)
{
    Folders f;
    const QString ini = QDir::toNativeSeparators(f.programFolder() + "KORV.INI");
    const QString example = QDir::separator() == '/' ? "/dados/KORV_8/DADOS/" : "C:\\KORV_8\\DADOS\\";
    struct Case {
        const char* what;
        const char* keys;
        QString says;
    };
    // A vector, so that cases for platforms other than Windows can be added.
    std::vector<Case> cases{
        {"no database folder", "Caminho_Base_Dados=",
         "O arquivo de configuração \"" + ini + "\" não informa o local do banco de dados (Caminho_Base_Dados) !!!\r"
             "Informe em Caminho_Base_Dados a pasta que contém as pastas dos exercícios (ARQ2015), como este computador "
             "a vê, por exemplo Caminho_Base_Dados=" + example},
    };
#ifndef Q_OS_WIN
    // Outside Windows, a drive-letter path and a UNC share are both refused, naming the key that
    // holds them.
    cases.push_back({"a Windows drive", "Caminho_Base_Dados=C:\\KORV_8\\DADOS\\",
                     "O arquivo de configuração \"" + ini + "\" informa em Caminho_Base_Dados uma pasta do Windows, "
                         "\"C:\\KORV_8\\DADOS\\\", que este computador não abre !!!\rInforme em Caminho_Base_Dados a "
                         "pasta que contém as pastas dos exercícios (ARQ2015), como este computador a vê, por exemplo "
                         "Caminho_Base_Dados=" + example});
    cases.push_back({"a Windows share with a server", "Servidor=srv\r\nCaminho_Base_Dados=/dados/\r\n"
                                                      "Diretorio_Servidor=\\\\srv\\dados\\",
                     "O arquivo de configuração \"" + ini + "\" informa em Diretorio_Servidor uma pasta do Windows, "
                         "\"\\\\srv\\dados\\\", que este computador não abre !!!\rInforme em Diretorio_Servidor a "
                         "pasta que contém as pastas dos exercícios (ARQ2015), como este computador a vê, por exemplo "
                         "Diretorio_Servidor=" + example});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(f.programFolder() + "KORV.INI", QStringLiteral("Ano=2015\r\n%1\r\n").arg(QString::fromLatin1(c.keys)));
        for (const char* code : {"B", "D", "TD", "RTM"}) {
            SCOPED_TRACE(code);
            // B is skipped in server cases because the server's own path is passed through
            // unchecked.
            if (QString(c.keys).contains("Servidor=") && QString(code) == "B")
                continue;   // the server's path is the server's
            try {
                folderByCode(code);
                ADD_FAILURE() << "no error";
            } catch (const AppError& e) {
                EXPECT_EQ(e.message().toStdString(), c.says.toStdString());
            }
        }
    }
    // No failed call left any folder in the program folder, such as an RTM folder.
    EXPECT_TRUE(QDir(f.program.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(UserConfig, ReportTemplateFolderThatCannotBeCreated)
{
    Folders f;
    // A file named base blocks base/RTM, so creating the report-template folder fails, and the
    // message shows the path as written.
    QFile blocker(f.program.path() + "/base");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writeIni(f.programFolder() + "KORV.INI", "Ano=2015\r\nCaminho_Base_Dados=" + f.program.path() + "/base/\r\n");
    try {
        folderByCode("RTM");
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não é possível criar o diretório: ") + f.program.path() + "/base/RTM/");
    }

    // No configuration at all: no folder under the working folder either.
    writeIni(f.programFolder() + "KORV.INI", "");
    EXPECT_THROW(folderByCode("RTM"), AppError);
}

TEST(UserConfig, MissingConfigurationGivesNoFolderOfTheWorkingFolder)
{
    Folders f;
    // With no configuration file at all, B and D both throw rather than giving a relative folder.
    EXPECT_THROW(folderByCode("B"), AppError);
    EXPECT_THROW(folderByCode("D"), AppError);
}
