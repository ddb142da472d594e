/*
 * Checks how db::Error turns Firebird's status details into Portuguese explanations for users
 * while keeping Firebird's own lines as technical detail. Most cases build a StatusDetail with the
 * local status helper, construct db::Error from fixed Firebird lines, SQL code -902 and that
 * status, and compare explanation(), message(), lines() and the gds codes. inDatabase is checked
 * for naming a database once, and connectionFailureOf for classifying local and server failures.
 * Three tests use the real embedded engine on a read-only file, a file with overwritten pages and
 * files cut short.
 */
#include "platform/db/Connection.h"
#include "platform/db/ConnectionFailure.h"
#include "platform/db/EngineLockFolder.h"
#include "platform/db/Error.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Firebird's failures that users meet (a database file missing, a disk that
// fails, a server that refuses the connection, ...) reach them in Portuguese;
// Firebird's own lines stay below as technical detail, and the SQL errors
// keep their lines alone for the error handling to read.

namespace {

// Fills StatusDetail in member order: codes, arguments, system error, the windows flag, and a
// fifth member left empty. A system error of 0 and windows false are the defaults used by cases
// that carry no system error.
db::StatusDetail status(QList<long> codes, QStringList arguments = {}, long systemError = 0, bool windows = false)
{
    return {std::move(codes), std::move(arguments), systemError, windows, {}};
}

// Shared by the four cases whose data the engine could not read (encrypted page, unknown sort
// type, unknown text subtype, malformed string), which all get this one explanation when no
// database is named.
const char* const MayBeDamaged =
    "O Firebird não conseguiu ler o banco de dados: ele pode estar danificado ou ser de outra versão (do Firebird ou do "
    "sistema). Faça uma cópia do banco de dados e peça ao suporte técnico que o verifique.";

} // namespace

// Each case pairs a status with the exact explanation expected; an empty explanation marks the
// errors of the request, which must keep Firebird's lines alone.
TEST(DatabaseErrorText, CommonFailuresAreExplainedInPortuguese)
{
    // The same path with different system errors splits into different texts, as with 2 for "file
    // missing" and 13 for "no permission". The windows flag separates the Windows numbers, as with
    // 3 and 5. Linux servers send their error as text among the arguments instead.
    const struct {
        const char* what;
        db::StatusDetail status;
        const char* explanation;
    } cases[] = {
        {"file missing", status({335544344L, 335544734L}, {"open", "/dados/KORV2015.FDB"}, 2),
         "O arquivo do banco de dados \"/dados/KORV2015.FDB\" não foi encontrado. Verifique o caminho do banco de dados na "
         "configuração."},
        {"no permission", status({335544344L, 335544734L}, {"open", "/dados/KORV2015.FDB"}, 13),
         "Sem permissão para acessar o arquivo do banco de dados \"/dados/KORV2015.FDB\"."},
        {"file missing on a Windows server", status({335544344L, 335544734L}, {"open", "C:\\DADOS\\KORV2015.FDB"}, 3, true),
         "O arquivo do banco de dados \"C:\\DADOS\\KORV2015.FDB\" não foi encontrado. Verifique o caminho do banco de dados na "
         "configuração."},
        {"no permission on a Windows server", status({335544344L, 335544734L}, {"open", "C:\\DADOS\\KORV2015.FDB"}, 5, true),
         "Sem permissão para acessar o arquivo do banco de dados \"C:\\DADOS\\KORV2015.FDB\"."},
        // A server sends its system's error as text.
        {"file missing on a Linux server",
         status({335544344L, 335544734L}, {"open", "/dados/KORV2015.FDB", "No such file or directory", "08001"}),
         "O arquivo do banco de dados \"/dados/KORV2015.FDB\" não foi encontrado. Verifique o caminho do banco de dados na "
         "configuração."},
        {"no permission on a Linux server",
         status({335544344L, 335544734L}, {"open", "/dados/KORV2015.FDB", "Permission denied", "08001"}),
         "Sem permissão para acessar o arquivo do banco de dados \"/dados/KORV2015.FDB\"."},
        {"I/O error during read", status({335544344L, 335544736L}, {"read", "/dados/KORV2015.FDB"}, 5 /* EIO */),
         "Erro de leitura ou gravação do disco ao ler o arquivo do banco de dados \"/dados/KORV2015.FDB\". Verifique o disco, "
         "a rede e o espaço livre."},
        {"file shorter than its pages", status({335544344L, 335544382L}, {"read", "/dados/KORV2015.FDB",
                                                                          "File size is less than expected"}),
         "O arquivo do banco de dados \"/dados/KORV2015.FDB\" não é um banco de dados inteiro: é menor do que as suas "
         "próprias páginas dizem (está vazio ou foi cortado, como numa cópia interrompida ou feita num disco cheio). "
         "Copie de novo o banco de dados do original ou de uma cópia de segurança."},
        {"I/O error during write", status({335544344L}, {"write", "/dados/X.FDB"}, 28),
         "Erro de leitura ou gravação do disco ao gravar o arquivo do banco de dados \"/dados/X.FDB\". Verifique o disco, a "
         "rede e o espaço livre."},
        {"consistency check", status({335544333L, 335544382L}, {"decompression overran buffer (179)"}),
         "O Firebird encontrou uma inconsistência interna no banco de dados. Faça uma cópia do banco de dados e peça ao suporte "
         "técnico que o verifique."},
        {"damaged", status({335544335L}),
         "O banco de dados está danificado. Faça uma cópia do banco de dados e peça ao suporte técnico que o verifique."},
        {"not a database", status({335544323L}, {"/dados/NOTAS.TXT"}),
         "O arquivo \"/dados/NOTAS.TXT\" não é um banco de dados do Firebird."},
        {"lock conflict", status({335544345L, 335544510L}),
         "O registro está bloqueado por outro usuário. Tente novamente em alguns instantes."},
        {"deadlock", status({335544336L, 335544451L}),
         "Conflito com outro usuário: o mesmo registro foi alterado por outra conexão ao mesmo tempo (deadlock)."},
        {"connection refused", status({335544721L, 335544722L}, {"srv", "connect"}, 111),
         "Não foi possível conectar ao servidor do banco de dados: o servidor não respondeu ou recusou a conexão. Verifique "
         "se o servidor Firebird está ligado e acessível pela rede."},
        {"connection lost", status({335544721L, 335544727L}, {"srv", "send"}, 32),
         "A conexão com o servidor do banco de dados foi perdida: o servidor foi parado ou reiniciado, ou a rede "
         "deixou de alcançá-lo."},
        {"unavailable database", status({335544375L}),
         "O banco de dados não está disponível: o servidor Firebird não está em execução ou não pôde ser carregado."},
        {"shut down", status({335544528L}, {"/dados/KORV2015.FDB"}),
         "O banco de dados está desligado para manutenção."},
        {"login failed", status({335544472L}),
         "O usuário ou a senha do banco de dados não foram aceitos pelo servidor."},
        {"no privilege", status({335544352L}, {"SELECT", "TABLE", "CADCLI"}),
         "O usuário do banco de dados não tem permissão para esta operação."},
        // The embedded engine's hold on the file of a database another process has open.
        {"open in another process", status({335544344L, 335545107L}, {"lock", "/dados/KORV2015.FDB"}),
         "O banco de dados \"/dados/KORV2015.FDB\" está em uso por outro programa ou processo, que o abriu com "
         "exclusividade (banco de dados local, sem servidor Firebird). Feche o outro programa ou aguarde o fim do outro "
         "processo e volte a executar a rotina."},
        {"file lock refused", status({335544344L}, {"lock", "/dados/KORV2015.FDB"}, 11),
         "O banco de dados \"/dados/KORV2015.FDB\" está em uso por outro programa ou processo, que o abriu com "
         "exclusividade (banco de dados local, sem servidor Firebird). Feche o outro programa ou aguarde o fim do outro "
         "processo e volte a executar a rotina."},
        {"file lock failing otherwise", status({335544344L}, {"lock", "/dados/X.FDB"}, 5),
         "Erro de leitura ou gravação do disco ao bloquear o arquivo do banco de dados \"/dados/X.FDB\". Verifique o "
         "disco, a rede e o espaço livre."},
        // The engine's other failures: what the database holds cannot be read here.
        {"encrypted page", status({335545039L}), MayBeDamaged},
        {"unknown sort data type", status({335544869L}, {"<dtype_unknown>"}), MayBeDamaged},
        {"unknown text subtype", status({335544568L}, {"202"}), MayBeDamaged},
        {"malformed string", status({335544849L}), MayBeDamaged},
        // The errors of the request keep Firebird's lines alone: the error handling reads them.
        {"table unknown", status({335544569L, 335544436L, 335544580L}, {"ZEVAZ_X"}), ""},
        {"unique key", status({335544665L}, {"PK_T", "T"}), ""},
        {"trigger exception", status({335544517L, 335544848L}, {"E_TESTE", "ajuste recusado"}), ""},
        {"conversion", status({335544334L}, {"abc"}), ""},
        {"numeric overflow", status({335544321L, 335544779L}), ""},
        {"DSQL code alone", status({336003085L}), ""},
        {"no status", status({}), ""},
    };
    // Every case is checked against the same lines and SQL code, so any difference in the
    // explanation comes from the status alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two lines, so the join with '\n' in the message check is exercised and not trivially
        // equal to one line.
        const QStringList lines{QStringLiteral("first line of Firebird"), QStringLiteral("second line")};
        // -902 is passed for every case, the request errors included; those still get an empty
        // explanation, so the SQL code alone does not pick a text.
        const db::Error e(lines, -902, c.status);
        EXPECT_EQ(e.explanation(), QString::fromUtf8(c.explanation));
        EXPECT_EQ(e.lines(), lines);
        // gdsCode is the first code of the status; QList::value(0) gives 0 for the "no status"
        // case, whose code list is empty.
        EXPECT_EQ(e.gdsCode(), c.status.codes.value(0));
        // With no explanation, the message is just the lines. Otherwise it is the explanation, a
        // blank line, the technical-detail heading with the first code, then the lines. For
        // "damaged" that is the explanation, then "\n\nDetalhe técnico (Firebird, código
        // 335544335):\n", then "first line of Firebird\nsecond line".
        if (e.explanation().isEmpty())
            EXPECT_EQ(e.message(), lines.join('\n'));
        else
            EXPECT_EQ(e.message(), e.explanation() + QStringLiteral("\n\nDetalhe técnico (Firebird, código %1):\n").arg(e.gdsCode())
                                       + lines.join('\n'));
    }
}

// The embedded engine refused its own lock folder (the server package's,
// which this user may not use): the folder is named with what to do, not
// taken for the database file or for an unnamed refusal of the system.
TEST(DatabaseErrorText, TheEngineLockFolderThatCannotBeUsedIsNamed)
{
    // cleanPath drops any trailing separator, so the cases can append "/" or "/fb_init" themselves
    // and check that the folder is recognised with a slash and through a file inside it.
    const QString folder = QDir::cleanPath(db::engineLockFolder());
    // Expected text for every refusal that touches the engine's lock folder; it names the folder
    // and asks for access to it, never blaming the database file.
    const QString refused =
        "O banco de dados local (sem servidor Firebird) precisa da pasta \"" + folder + "\", onde o Firebird guarda os "
        "arquivos de bloqueio dos bancos de dados abertos, e o sistema não permite a este usuário usá-la. Dê a este "
        "usuário acesso a essa pasta e aos arquivos dela (por exemplo, incluindo-o no grupo firebird) e volte a "
        "executar a rotina.";
    // The first three cases reach the folder through different codes and system errors and still
    // get the same text. A refusal of another folder gets the generic system refusal, and a full
    // disk inside the lock folder stays a disk error naming the file.
    const struct {
        const char* what;
        db::StatusDetail status;
        QString explanation;
    } cases[] = {
        {"the folder", status({335544373L, 335544382L}, {"access", folder + "/"}, 13), refused},
        {"a file in it", status({335544344L, 335544734L}, {"open", folder + "/fb_init"}, 13), refused},
        {"a file in it on a read-only disk", status({335544344L, 335544734L}, {"open", folder + "/fb_init"}, 30), refused},
        {"another refusal of the system", status({335544373L, 335544382L}, {"access", "/outra/pasta/"}, 13),
         "O sistema operacional recusou uma operação do banco de dados."},
        {"a full disk there", status({335544344L}, {"write", folder + "/fb_lock_1"}, 28),
         "Erro de leitura ou gravação do disco ao gravar o arquivo do banco de dados \"" + folder
             + "/fb_lock_1\". Verifique o disco, a rede e o espaço livre."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the explanation is compared, so one Firebird line is enough.
        EXPECT_EQ(db::Error({QStringLiteral("line")}, -902, c.status).explanation().toStdString(),
                  c.explanation.toStdString());
    }
}

// A database file this user may only read is named as such by the engine's
// refusal, not blamed on the database's user.
TEST(DatabaseErrorText, ADatabaseFileThatCannotBeWrittenIsNamed)
{
    // A new database is made read-only for owner, group and others, so the engine can read it but
    // not write it.
    const QString path = testsupport::freshDatabase(QStringLiteral("read-only-database"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString explanation;
    {
        // The guard is scoped so that enforcement ends before the permissions are restored and the
        // result is compared.
        const testsupport::EnforcedPermissions permissions;
        // Where the guard cannot make permissions apply, write access is given back before
        // skipping so the file is not left read-only.
        if (!permissions.active()) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        // Either call may raise the refusal, so both sit in the try. If neither throws,
        // explanation stays empty and the comparison below fails.
        db::Connection connection;
        try {
            connection.open(testsupport::paramsFor(path));
            connection.execute(QStringLiteral("CREATE TABLE ZEVAZ_GRAVACAO (N INTEGER)"));
        } catch (const db::Error& e) {
            explanation = e.explanation();
        }
    }
    // Write permission is restored before the check, so it comes back whatever the result is.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(explanation.toStdString(),
              ("Não foi possível abrir para gravação o arquivo do banco de dados \"" + path
               + "\": o sistema não permite a este usuário gravar nele. Dê a este usuário permissão de gravação no "
                 "arquivo e volte a executar a rotina.")
                  .toStdString());
}

// A database that cannot be read (damaged, inconsistent, of another version)
// is named by the calls made on it; the explanations that name a file of
// their own, and the errors of the request, stay as they are.
TEST(DatabaseErrorText, ADatabaseThatCannotBeReadIsNamed)
{
    // The path that inDatabase puts into each explanation that does not already name a file.
    const QString database = QStringLiteral("/dados/ARQ2015/KORV2015.FDB");
    // Explanations that name no file gain this database. "file missing" keeps the file its
    // arguments name, and the request error stays empty.
    const struct {
        const char* what;
        db::StatusDetail status;
        const char* explanation;   // with the database named
    } cases[] = {
        {"damaged", status({335544335L}),
         "O banco de dados \"/dados/ARQ2015/KORV2015.FDB\" está danificado. Faça uma cópia do banco de dados e peça ao "
         "suporte técnico que o verifique."},
        {"consistency check", status({335544333L, 335544382L}, {"decompression overran buffer (179)"}),
         "O Firebird encontrou uma inconsistência interna no banco de dados \"/dados/ARQ2015/KORV2015.FDB\". Faça uma "
         "cópia do banco de dados e peça ao suporte técnico que o verifique."},
        {"encrypted page", status({335545039L}),
         "O Firebird não conseguiu ler o banco de dados \"/dados/ARQ2015/KORV2015.FDB\": ele pode estar danificado ou ser "
         "de outra versão (do Firebird ou do sistema). Faça uma cópia do banco de dados e peça ao suporte técnico que o "
         "verifique."},
        {"another version", status({335544379L}),
         "O banco de dados \"/dados/ARQ2015/KORV2015.FDB\" foi criado por uma versão do Firebird que esta instalação não "
         "abre."},
        {"file missing", status({335544344L, 335544734L}, {"open", "/outro/KORV2015.FDB"}, 2),
         "O arquivo do banco de dados \"/outro/KORV2015.FDB\" não foi encontrado. Verifique o caminho do banco de dados na "
         "configuração."},
        {"table unknown", status({335544569L, 335544436L, 335544580L}, {"ZEVAZ_X"}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines{QStringLiteral("first line of Firebird")};
        // inDatabase returns an Error whose explanation names the database. The checks below show
        // that lines, SQL code and every gds code are carried over unchanged.
        const db::Error named = db::Error(lines, -902, c.status).inDatabase(database);
        EXPECT_EQ(named.explanation(), QString::fromUtf8(c.explanation));
        EXPECT_EQ(named.lines(), lines);
        EXPECT_EQ(named.sqlCode(), -902);
        // gdsCodes is the whole code list, unlike gdsCode, which is only its first element.
        EXPECT_EQ(named.gdsCodes(), c.status.codes);
        // The message still has the explanation first and the Firebird lines last, as in the first
        // test.
        EXPECT_TRUE(named.message().startsWith(named.explanation()));
        EXPECT_TRUE(named.message().endsWith(lines.join('\n')));
        // Named once: a call further out does not name another database.
        EXPECT_EQ(named.inDatabase(QStringLiteral("/outra/X.FDB")).message(), named.message());
    }
}

// The same from the engine: a database whose pages were overwritten is named
// when a query meets them.
TEST(DatabaseErrorText, ADamagedDatabaseFileIsNamed)
{
    // A fresh folder, so the damaged file never collides with another run's file.
    const QString path = testsupport::tempDir(QStringLiteral("damaged-database")) + QStringLiteral("/KORV2015.FDB");
    const db::ConnectionParams params = testsupport::paramsFor(path);
    db::Connection::createDatabase(path, params);
    // Written into every row so the raw pages that hold the table's records can be found by a
    // plain byte search.
    const QByteArray mark("ZEVAZ-PAGINA-DANIFICADA");
    {
        db::Connection connection;
        connection.open(params);
        connection.execute(QStringLiteral("CREATE TABLE DANO (N INTEGER, TEXTO VARCHAR(200))"));
        connection.startTransaction();
        // Forty rows, each with the mark followed by the number repeated twenty times. For
        // example, n = 7 gives the mark plus twenty sevens, and n = 12 gives the mark plus "1212…"
        // of 40 characters.
        for (int n = 0; n < 40; ++n)
            connection.execute(QStringLiteral("INSERT INTO DANO VALUES (?, ?)"),
                               {Value(n), Value(QString::fromLatin1(mark) + QString::number(n).repeated(20))});
        connection.commit();
        // Closed before the raw edit so the engine has released the file and the committed rows
        // are on disk.
        connection.close();
    }
    // Every data page of the table keeps its header and loses its records.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages are walked in 8192-byte windows, so a page counts as the table's only when the mark
    // lies inside one such window.
    const qint64 pageSize = 8192;
    int damaged = 0;
    // Each window holding the mark keeps its first 64 bytes and has the rest overwritten with
    // 0xA5. For the window at 16384, bytes 16448 to 24575 are replaced.
    for (qint64 at = 0; at < file.size(); at += pageSize) {
        file.seek(at);
        const QByteArray page = file.read(pageSize);
        if (!page.contains(mark))
            continue;
        file.seek(at + 64);
        file.write(QByteArray(pageSize - 64, '\xA5'));
        ++damaged;
    }
    file.close();
    // If no page held the mark, nothing was damaged and the rest would prove nothing.
    ASSERT_GT(damaged, 0);

    // The UPDATE has to read every record of the table, so it meets the overwritten pages; getting
    // past it without an exception is itself a failure.
    db::Connection connection;
    try {
        connection.open(params);
        connection.execute(QStringLiteral("UPDATE DANO SET N = N + 1"));
        ADD_FAILURE() << "the damaged pages were read";
    } catch (const db::Error& e) {
        // The engine's own error, after passing through the connection, must name this file in
        // quotes and point to technical support.
        EXPECT_TRUE(e.explanation().contains(QStringLiteral("\"%1\"").arg(path))) << e.what();
        EXPECT_TRUE(e.explanation().contains(QStringLiteral("suporte técnico"))) << e.what();
    }
}

// The same from the embedded engine: an empty database file and one cut
// short, at a page's end or within a page, are no disk's fault.
TEST(DatabaseErrorText, ADatabaseFileCutShortIsNotBlamedOnTheDisk)
{
    // One whole database is created once and then cut into shorter copies.
    const QString folder = testsupport::tempDir(QStringLiteral("cut-database"));
    const QString whole = folder + QStringLiteral("/INTEIRO.FDB");
    db::Connection::createDatabase(whole, testsupport::paramsFor(whole));
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // Three cuts: an empty file, exactly one page of 8192 bytes, and 8192 * 3 + 100 = 24676 bytes,
    // which ends 100 bytes into the fourth page.
    for (const qsizetype size : {qsizetype(0), qsizetype(8192), qsizetype(8192 * 3 + 100)}) {
        SCOPED_TRACE(size);
        // Each cut must be shorter than the whole file, or the copy would not be cut at all.
        ASSERT_LT(size, bytes.size());
        const QString path = folder + QStringLiteral("/CORTADO%1.FDB").arg(size);
        QFile cut(path);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // Exactly the first size bytes are written, so the cut ends where intended.
        ASSERT_EQ(cut.write(bytes.left(size)), size);
        cut.close();
        // The connection lives inside the try, so it is destroyed before the catch examines the
        // error.
        try {
            db::Connection connection;
            connection.open(testsupport::paramsFor(path));
            ADD_FAILURE() << "the cut file was opened";
        } catch (const db::Error& e) {
            // Each cut must get the "not a whole database" text for its own path, never a disk
            // error.
            EXPECT_TRUE(e.explanation().startsWith(
                QStringLiteral("O arquivo do banco de dados \"%1\" não é um banco de dados inteiro").arg(path)))
                << e.what();
        }
    }
}

// Memory the engine could not have is said as such, never as a damaged
// database, an inconsistency or a refusal of the system: said so by its
// code, by the system's request that found no memory, or by the consistency
// check of a thread of the engine that could not start.
TEST(DatabaseErrorText, MemoryTheEngineCouldNotHaveIsSaidAsSuch)
{
    // The one text every memory case must produce.
    const char* const NoMemory = "Não há memória suficiente para o Firebird concluir a operação no banco de dados. "
                                 "Feche outros programas e volte a executar a rotina.";
    // Memory is found by its own codes, by a memory code behind another, by a consistency-check
    // text naming a thread that could not start, or by a named system call with a system error.
    // The last two cases keep their usual texts.
    const struct {
        const char* what;
        db::StatusDetail status;
        const char* explanation;
    } cases[] = {
        {"no memory", status({335544430L}), NoMemory},
        {"no memory for a sort", status({335544676L}), NoMemory},
        {"no memory for the page cache", status({335544691L}), NoMemory},
        {"no memory behind a request error", status({335544569L, 335544430L}), NoMemory},
        {"no memory with a consistency check", status({335544333L, 335544430L}, {"unexpected exception"}), NoMemory},
        {"cache writer thread", status({335544333L}, {"cannot start cache writer thread"}), NoMemory},
        {"garbage collector thread", status({335544333L}, {"cannot start garbage collector thread"}), NoMemory},
        {"the system's memory refused", status({335544373L}, {"mmap"}, 12), NoMemory},
        {"a thread the system could not start", status({335544373L}, {"pthread_create"}, 11), NoMemory},
        {"the system's memory refused on a Windows server", status({335544373L}, {"VirtualAlloc"}, 8, true), NoMemory},
        {"another request the system refused", status({335544373L}, {"fcntl"}, 11),
         "O sistema operacional recusou uma operação do banco de dados."},
        {"another consistency check", status({335544333L}, {"cannot find record back version"}),
         "O Firebird encontrou uma inconsistência interna no banco de dados. Faça uma cópia do banco de dados e peça ao "
         "suporte técnico que o verifique."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case carries a Firebird line about memory, including the two that must not be
        // called a memory failure, so the choice rests on the status and not on the line.
        const db::Error e({"unable to allocate memory from operating system"}, -902, c.status);
        EXPECT_EQ(e.explanation(), QString::fromUtf8(c.explanation));
    }
}

// A database file of this machine that the client answers for as for a
// server (its embedded engine could not be loaded, as when memory runs out,
// and it tried the server of this machine instead) is said as the engine
// inside the program that did not start, never as a server that is off; a
// database on a server keeps the server's message.
TEST(DatabaseErrorText, AnEmbeddedEngineThatCouldNotStartIsNotSaidAsAServerThatIsOff)
{
    // Expected for a local file when the embedded engine did not start; it names the database
    // given to inDatabase.
    const QString EngineNotStarted = QStringLiteral(
        "Não foi possível iniciar o mecanismo de banco de dados do programa (o Firebird embutido, que abre o banco de "
        "dados local \"/dados/KORV2015.FDB\" sem servidor). A causa provável é falta de memória: feche outros "
        "programas e volte a executar a rotina. Se o erro continuar com memória livre, verifique a instalação do "
        "Firebird: a biblioteca do mecanismo (Engine12, na pasta plugins) e a linha Providers do firebird.conf, que "
        "deve incluir Engine12.");
    const QString ServerOff = QStringLiteral(
        "Não foi possível conectar ao servidor do banco de dados: o servidor não respondeu ou recusou a conexão. "
        "Verifique se o servidor Firebird está ligado e acessível pela rede.");
    // Shared by the local and server cases, so the outcome depends only on the database string
    // given to inDatabase.
    const db::StatusDetail loopbackRefused = status({335544721L, 335544722L}, {"localhost"});
    // Each case gives the status, the database path, the expected text and the failure class that
    // connectionFailureOf must return.
    const struct {
        const char* what;
        db::StatusDetail status;
        const char* database;
        QString explanation;
        db::ConnectionFailure failure;
    } cases[] = {
        {"local file, the server of this machine tried", loopbackRefused, "/dados/KORV2015.FDB", EngineNotStarted,
         db::ConnectionFailure::Other},
        {"local file, the loopback refused", status({335544721L, 335544722L}, {"localhost", "connect"}, 111),
         "/dados/KORV2015.FDB", EngineNotStarted, db::ConnectionFailure::Other},
        {"local file, no provider left", status({335544375L}), "/dados/KORV2015.FDB", EngineNotStarted,
         db::ConnectionFailure::Other},
        {"database on a server", loopbackRefused, "servidor:/dados/KORV2015.FDB", ServerOff,
         db::ConnectionFailure::ServerUnreachable},
        {"database on a server, by URL", loopbackRefused, "inet://servidor//dados/KORV2015.FDB", ServerOff,
         db::ConnectionFailure::ServerUnreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The database is named through inDatabase, and that naming both picks the text and drives
        // the classification checked next.
        const db::Error e =
            db::Error({"Unable to complete network request to host \"localhost\"."}, -902, c.status).inDatabase(c.database);
        EXPECT_EQ(e.explanation(), c.explanation);
        EXPECT_EQ(db::connectionFailureOf(e), c.failure);
    }
}
