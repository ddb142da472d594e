/*
 * Drives the start-up sequence through its checks with the fakes of StartupFixture, recording
 * every box the message service is asked to show. Each test builds a fresh StartupRun in its own
 * temp folder, changes one piece, then compares the outcome, the boxes and the journal of calls.
 * The journal's order shows which checks ran: connect, client record, folder lookup, the version
 * file, then the table definitions, with the installer checked between the lookup and the version
 * file. The fix-ups, revenue levels and one ALTER TABLE, are expected only in runs that neither
 * close the window nor end the program.
 */
#include "tests/shell/StartupFixture.h"

#include "shell/StartupSequence.h"
#include "core/AppError.h"
#include "platform/db/Error.h"
#include "platform/text/Regional.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace mainwintest;
using startup::Outcome;

namespace {

// The one statement the fix-ups execute, in the journal's form: FakeDatabase prefixes each
// executed statement with "execute ".
const QString Fixup = QStringLiteral("execute ALTER TABLE ZEVAZ_DOCDiversos ALTER TIPO TYPE VARCHAR(50);");

// The last line of every box that offers the general settings because the version file is missing
// or unreadable.
const QString Obs = QStringLiteral("Obs.: Necessário que o caminho destes XMLs seja na pasta \"TABDEF/MT\" do sistema");

// One start-up against a program folder, with every box recorded.
struct StartupRun {
    ProgramFolder folder;
    Journal journal;
    FakeDatabase database{journal};
    FakeView view{journal};
    // The lookup answers the MT/ folder, which is where ProgramFolder writes VERSAO.XML, so the
    // version file is found unless a test removes or breaks it.
    Files files{journal, folder.standard};
    // PressDefault answers each box with its default; a test enqueues an answer where it needs a
    // different one.
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::PressDefault};

    explicit StartupRun(const QString& name) : folder(name) {}

    Outcome start()
    {
        // The scope installs messages only while run() executes, so every box the sequence shows
        // lands in this run's record.
        msg::ScopedService scope(messages);
        startup::StartupSequence sequence(database, files, view,
                                          {folder.root, QString(), QStringLiteral("8.21.16.697")});
        return sequence.run();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const msg::Request& r : messages.shown())
            out << r.text;
        return out;
    }
    // The line the installer and standard-files boxes end with, quoting the folder the lookup
    // returned, which ends in "/".
    QString folderLine() const { return QStringLiteral("Local Configurado: \"") + folder.standard + QLatin1Char('"'); }
};

} // namespace

TEST(Startup, EveryCheckPassingRunsTheFixUpsSilently)
{
    StartupRun run(QStringLiteral("startup-pass"));
    EXPECT_EQ(run.start(), Outcome::Ready);
    EXPECT_EQ(run.messages.count(), 0);
    // A passing run shows no box and calls each check once, in this order, then the two fix-ups;
    // "close groups" comes before the folder lookup.
    EXPECT_EQ(run.journal.calls,
              (QStringList{"connect", "client", "close groups", "folder lookup", "read version", "tabdef",
                           "revenue levels", Fixup}));
    // The client's year, 2015, is shown after "Ex: ".
    EXPECT_EQ(run.view.exercise, QStringLiteral("Ex: 2015"));
    EXPECT_EQ(run.view.clientName, QStringLiteral("PREFEITURA MUNICIPAL DE DEMO"));
}

TEST(Startup, NoDatabaseEndsTheProgramBeforeAnythingElse)
{
    StartupRun run(QStringLiteral("startup-nodb"));
    run.database.connects = false;
    EXPECT_EQ(run.start(), Outcome::Ended);
    ASSERT_EQ(run.messages.count(), 1);
    const msg::Request& box = run.messages.last();
    EXPECT_EQ(box.kind, msg::Kind::SystemBox);
    EXPECT_EQ(box.caption, QStringLiteral("Erro"));
    EXPECT_EQ(box.icon, msg::Icon::Error);
    // Lines are separated by \r; the reason after "Motivo: " is the text of the runtime_error the
    // fake throws.
    EXPECT_EQ(box.text, QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!\rMotivo: unavailable"));
    // Nothing after connect runs: the program ends straight after the box, with no client read and
    // no other check.
    EXPECT_EQ(run.journal.calls, (QStringList{"connect", "end program"}));
}

// The box keeps its text and says why on the line after it, in Portuguese;
// Firebird's own lines follow as technical detail.
TEST(Startup, ConnectionFailureBoxGivesTheReason)
{
    const QString head = QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!");
    db::StatusDetail missingFile;
    missingFile.codes = {335544344L, 335544734L};   // I/O error, open
    missingFile.arguments = {QStringLiteral("open"), QStringLiteral("/dados/KORV2015.FDB")};
    // With the codes above, this leads the reason to say the file was not found, quoting the path
    // taken from arguments.
    missingFile.systemError = 2;
    db::StatusDetail refused;
    refused.codes = {335544721L, 335544722L};   // network error, connection failed
    const struct {
        const char* what;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {"database file missing",
         std::make_exception_ptr(db::Error({QStringLiteral("I/O error during \"open\" operation for file \"/dados/KORV2015.FDB\""),
                                            QStringLiteral("Error while trying to open file"),
                                            QStringLiteral("No such file or directory")},
                                           -902, missingFile)),
         head + QStringLiteral("\rMotivo: O arquivo do banco de dados \"/dados/KORV2015.FDB\" não foi encontrado. Verifique o "
                               "caminho do banco de dados na configuração.\r\rDetalhe técnico (Firebird, código 335544344):\r"
                               "I/O error during \"open\" operation for file \"/dados/KORV2015.FDB\"\r"
                               "Error while trying to open file\rNo such file or directory")},
        {"server refuses",
         std::make_exception_ptr(db::Error({QStringLiteral("Unable to complete network request to host \"srv\".")}, -902, refused)),
         head + QStringLiteral("\rMotivo: Não foi possível conectar ao servidor do banco de dados: o servidor não respondeu ou "
                               "recusou a conexão. Verifique se o servidor Firebird está ligado e acessível pela rede.\r\r"
                               "Detalhe técnico (Firebird, código 335544721):\r"
                               "Unable to complete network request to host \"srv\".")},
        {"login failed",
         std::make_exception_ptr(db::Error({QStringLiteral("Your user name and password are not defined.")}, -902, 335544472L)),
         head + QStringLiteral("\rMotivo: O usuário ou a senha do banco de dados não foram aceitos pelo servidor.\r\r"
                               "Detalhe técnico (Firebird, código 335544472):\rYour user name and password are not defined.")},
        {"the program's own error", std::make_exception_ptr(AppError(QStringLiteral("Não é possível criar o diretório: /x"))),
         head + QStringLiteral("\rMotivo: Não é possível criar o diretório: /x")},
        {"nothing to say", std::make_exception_ptr(42), head},
    };
    // The technical detail names the first status code, e.g. 335544344 for the missing file, and
    // lists the Firebird lines one per \r; an AppError gives its own text as the reason with no
    // detail, and a thrown int gives no reason line at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run per case, since each start leaves its boxes and journal behind.
        StartupRun run(QStringLiteral("startup-reason"));
        run.database.connects = false;
        run.database.connectFailure = c.error;
        EXPECT_EQ(run.start(), Outcome::Ended);
        ASSERT_EQ(run.messages.count(), 1);
        EXPECT_EQ(run.messages.last().caption, QStringLiteral("Erro"));
        EXPECT_EQ(run.messages.last().text, c.text);
    }
}

TEST(Startup, MissingInstallerSaysSoOnceClosesTheWindowAndLeavesTheDatabaseAlone)
{
    StartupRun run(QStringLiteral("startup-noinstaller"));
    run.folder.removeInstaller();
    // A missing installer closes the window, yet the sequence goes on to the table-definition
    // check.
    EXPECT_EQ(run.start(), Outcome::WindowClosed);
    ASSERT_EQ(run.messages.count(), 1);
    EXPECT_EQ(run.messages.last().kind, msg::Kind::Plain);
    // The name in the box is the default installer name, brental8.exe, upper-cased and without its
    // extension.
    EXPECT_EQ(run.messages.last().text, QStringLiteral("Arquivo \"BRENTAL8\" não foi encontrado.\r\rAtualize seu sistema."));
    // The version file is not read; the table definitions are still checked;
    // the fix-ups are not applied to a program told to end.
    EXPECT_EQ(run.journal.calls,
              (QStringList{"connect", "client", "close groups", "folder lookup", "close window", "tabdef"}));
}

TEST(Startup, InstallerIsFoundWithoutRegardToCase)
{
    StartupRun run(QStringLiteral("startup-installercase"));
    // After installer() removes the lower-case file only BRENTAL8.EXE exists, so Ready shows the
    // search ignores case.
    run.folder.installer(8, 0, 0, 192, QStringLiteral("BRENTAL8.EXE"));
    EXPECT_EQ(run.start(), Outcome::Ready);
    EXPECT_EQ(run.messages.count(), 0);
}

TEST(Startup, OutdatedInstallerShowsItsDigitsAndSkipsTheVersionFile)
{
    StartupRun run(QStringLiteral("startup-oldinstaller"));
    run.folder.installer(8, 0, 0, 191);
    // Two failures in one run: the installer box and then the table-definition box each close the
    // window, which is why "close window" is counted twice.
    run.database.databaseScriptNumber = 9335;
    EXPECT_EQ(run.start(), Outcome::WindowClosed);
    ASSERT_EQ(run.messages.count(), 2);
    const msg::Request& first = run.messages.shown().at(0);
    EXPECT_EQ(first.kind, msg::Kind::CustomDialog);
    EXPECT_EQ(first.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(first.icon, msg::Icon::Warning);
    ASSERT_EQ(first.buttons.size(), 1);
    EXPECT_EQ(first.buttons[0].caption, QStringLiteral("OK"));
    EXPECT_EQ(first.text, QStringLiteral("Arquivo \"BRENTAL8\" esta desatualizado.\r\rVersão Brental : 800191\rVersão "
                                         "Aceita..: 800192 (ou superior)\r\rAtualize-o e volte a abrir este Módulo!\r\r")
                              + run.folderLine());
    EXPECT_EQ(run.messages.shown().at(1).text,
              QStringLiteral("A Tabela de Definições (TABDEF) está desatualizada!!!\r\rVersão TabDef : 9335\rVersão "
                             "Aceita..: 9336 (ou superior)\r\rEntre no Módulo Principal > Menu Atualização e efetue a "
                             "atualização do mesmo!!!"));
    // An outdated installer skips the version file, and the failing table definitions skip the
    // fix-ups.
    EXPECT_FALSE(run.journal.has(QStringLiteral("read version")));
    EXPECT_FALSE(run.journal.has(QStringLiteral("revenue levels")));
    EXPECT_FALSE(run.journal.has(Fixup));
    EXPECT_EQ(run.journal.calls.count(QStringLiteral("close window")), 2);
}

TEST(Startup, InstallerVersionsCompareNumberByNumber)
{
    struct Case {
        std::uint16_t a, b, c, d;
        bool accepted;
    };
    for (const Case& c : {Case{8, 0, 0, 192, true}, Case{8, 0, 0, 191, false}, Case{8, 1, 0, 0, true},
                          Case{10, 0, 0, 0, true}, Case{7, 9, 9, 999, false}, Case{8, 0, 1, 0, true}}) {
        EXPECT_EQ(startup::installerAccepted({c.a, c.b, c.c, c.d}), c.accepted)
            << c.a << '.' << c.b << '.' << c.c << '.' << c.d;
    }
    StartupRun run(QStringLiteral("startup-newinstaller"));
    run.folder.installer(10, 0, 0, 0);
    EXPECT_EQ(run.start(), Outcome::Ready);
    EXPECT_EQ(run.messages.count(), 0);
}

TEST(Startup, StandardFilesVersionsCompareNumberByNumberOrByTheirDigits)
{
    struct Case {
        const char* standardFilesVersion;
        bool accepted;
    };
    // "800192" and "800191" are taken by their digits against 800192; empty text, or text with no
    // digits, is refused.
    for (const Case& c : {Case{"8.0.0.192", true}, Case{"8.0.0.191", false}, Case{"800192", true},
                          Case{"800191", false}, Case{"8.1.0.0", true}, Case{"10.0.0.0", true},
                          Case{"Versão 8.0.0.192", true}, Case{"", false}, Case{"sem versão", false}})
        EXPECT_EQ(startup::standardFilesAccepted(QString::fromUtf8(c.standardFilesVersion)), c.accepted) << c.standardFilesVersion;
    // Digits too many for an integer are no number.
    EXPECT_THROW(startup::standardFilesAccepted(QStringLiteral("80019212345")), std::exception);
}

TEST(Startup, OutdatedStandardFilesShowTheStoredVersion)
{
    StartupRun run(QStringLiteral("startup-oldversion"));
    run.folder.versionFile(QStringLiteral("8.0.0.191"));
    EXPECT_EQ(run.start(), Outcome::WindowClosed);
    ASSERT_EQ(run.messages.count(), 1);
    // The stored version is shown as written, with its dots, while the accepted one is shown by
    // its digits.
    EXPECT_EQ(run.messages.last().text,
              QStringLiteral("É Necessário Executar o \"BRENTAL8\" para que os novos arquivos sejam "
                             "disponibilizados.\r\rVersão Brental : 8.0.0.191\rVersão Aceita..: 800192 (ou "
                             "superior)\r\rExecute-o e volte a abrir este Módulo!\r\r")
                  + run.folderLine());
    // The version file is read and found old, the window closes, and the table definitions are
    // still checked.
    EXPECT_EQ(run.journal.calls, (QStringList{"connect", "client", "close groups", "folder lookup", "read version",
                                              "close window", "tabdef"}));
}

TEST(Startup, MissingVersionFileOffersTheGeneralSettingsAndEndsAtOnce)
{
    // Both answers end the program; only Yes opens the general settings first.
    for (const int answer : {int(msg::Yes), int(msg::No)}) {
        StartupRun run(QStringLiteral("startup-noversion"));
        run.folder.removeVersionFile();
        run.messages.enqueue(answer);
        EXPECT_EQ(run.start(), Outcome::Ended);
        ASSERT_EQ(run.messages.count(), 1);
        const msg::Request& box = run.messages.last();
        EXPECT_EQ(box.kind, msg::Kind::CustomDialog);
        EXPECT_EQ(box.caption, QStringLiteral("Atenção"));
        // Yes is the default, which PressDefault chooses when nothing is enqueued.
        EXPECT_EQ(box.defaultResult, int(msg::Yes));
        ASSERT_EQ(box.buttons.size(), 2);
        EXPECT_EQ(box.buttons[0].caption, QStringLiteral("&Sim"));
        EXPECT_EQ(box.buttons[1].caption, QStringLiteral("&Não"));
        EXPECT_EQ(box.text, QStringLiteral("Não foi encontrado os arquivos XML Padrão para leitura.\rDeseja abrir as "
                                           "configurações para ajustar o caminho?\r\r")
                                + run.folderLine() + QLatin1Char('\r') + Obs);
        QStringList expected{"connect", "client", "close groups", "folder lookup"};
        if (answer == msg::Yes)
            expected << "general settings";
        expected << "end program";
        EXPECT_EQ(run.journal.calls, expected);   // no table-definition check, no fix-ups
    }
}

TEST(Startup, UnreadableVersionFileOrParameterFileOffersTheGeneralSettings)
{
    StartupRun broken(QStringLiteral("startup-brokenversion"));
    broken.folder.brokenVersionFile();
    EXPECT_EQ(broken.start(), Outcome::Ended);
    ASSERT_EQ(broken.messages.count(), 1);
    EXPECT_EQ(broken.messages.last().text,
              QStringLiteral("Erro ao fazer a leitura do arquivo XML. \rDeseja abrir as configurações para ajustar o "
                             "caminho?\r\r")
                  + broken.folderLine() + QLatin1Char('\r') + Obs);
    // mid(4) drops connect, client, close groups and folder lookup; nothing was enqueued, so the
    // default Yes opens the general settings.
    EXPECT_EQ(broken.journal.calls.mid(4), (QStringList{"read version", "general settings", "end program"}));

    StartupRun unreadable(QStringLiteral("startup-brokenparams"));
    unreadable.files.lookupFails = true;
    unreadable.messages.enqueue(msg::No);
    EXPECT_EQ(unreadable.start(), Outcome::Ended);
    ASSERT_EQ(unreadable.messages.count(), 1);
    EXPECT_TRUE(unreadable.messages.last().text.startsWith(QStringLiteral("Erro ao fazer a leitura do arquivo XML. ")));
    EXPECT_TRUE(unreadable.messages.last().text.contains(QStringLiteral("Local Configurado: \"\"\r")));
    // A failing lookup leaves no folder to quote, so the folder line is empty; the version file is
    // never read, and No ends the program without the settings.
    EXPECT_EQ(unreadable.journal.calls.mid(3), (QStringList{"folder lookup", "end program"}));
}

TEST(Startup, NoStandardFilesFolderSkipsTheVersionFileAndGoesOn)
{
    StartupRun run(QStringLiteral("startup-nofolder"));
    // An empty folder leaves no version file to check; unlike a missing file this is no failure,
    // and the run reaches Ready with its fix-ups.
    run.files.setFolder(QString());
    EXPECT_EQ(run.start(), Outcome::Ready);
    EXPECT_EQ(run.messages.count(), 0);
    EXPECT_FALSE(run.journal.has(QStringLiteral("read version")));
    EXPECT_TRUE(run.journal.has(Fixup));
}

TEST(Startup, OutdatedTableDefinitionsStopTheFixUps)
{
    for (const int databaseScriptNumber : {9335, 9336}) {
        StartupRun run(QStringLiteral("startup-tabdef"));
        run.database.databaseScriptNumber = databaseScriptNumber;
        // 9336 is the accepted number, so 9335 closes the window and skips both fix-ups.
        const bool passes = databaseScriptNumber >= 9336;
        EXPECT_EQ(run.start(), passes ? Outcome::Ready : Outcome::WindowClosed);
        EXPECT_EQ(run.messages.count(), passes ? 0 : 1);
        EXPECT_EQ(run.journal.has(QStringLiteral("revenue levels")), passes);
        EXPECT_EQ(run.journal.has(Fixup), passes);
    }
}

TEST(Startup, CaptionCarriesTheYearProgramsDateAndTheVersion)
{
    StartupRun run(QStringLiteral("startup-caption"));
    // The caption's date comes from this file's modification time; its name carries the client's
    // year, 2015, and two bytes are enough for it to exist.
    const QString exe = run.folder.root + QStringLiteral("ARDENO2015.exe");
    QFile file(exe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ");
    file.close();
    // The time is set after the write and the close, so the write does not move it again.
    const QDateTime stamp(QDate(2015, 3, 6), QTime(14, 5, 9));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();

    run.start();
    // The stamp 6 March 2015 14:05:09 is shown as 06/03/2015 14:05:09.
    EXPECT_EQ(run.view.caption,
              QStringLiteral("KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia 06/03/2015 14:05:09 - Versão: 8.21.16.697"));

    // A client table without the year: no year, no file of the year's name.
    StartupRun empty(QStringLiteral("startup-emptyclient"));
    // An empty client record leaves the year empty, so no file name can be built and the date is
    // empty, hence the two spaces after "dia".
    empty.database.client = {};
    empty.start();
    EXPECT_EQ(empty.view.exercise, QStringLiteral("Ex: "));
    EXPECT_TRUE(empty.view.caption.startsWith(QStringLiteral("KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia  - Versão: ")));
}
