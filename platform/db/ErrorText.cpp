#include "platform/db/ErrorText.h"

#include "platform/db/ConnectionFailure.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/EngineLockFolder.h"
#include "platform/db/Error.h"

#include <QDir>

#include <initializer_list>

namespace db {
namespace {

// Firebird's error codes (iberror.h), spelled out so that this file reads
// without the client library's headers.
enum Code : long {
    BadDbFormat = 335544323L,
    BugCheck = 335544333L,
    DbCorrupt = 335544335L,
    Deadlock = 335544336L,
    IoError = 335544344L,
    LockConflict = 335544345L,
    NoPrivilege = 335544352L,
    SystemRequest = 335544373L,
    Random = 335544382L,
    Unavailable = 335544375L,
    WrongOds = 335544379L,
    BadPage = 335544405L,
    ConnectReject = 335544421L,
    UpdateConflict = 335544451L,
    Login = 335544472L,
    LockTimeout = 335544510L,
    Shutdown = 335544528L,
    ConnectionLost = 335544648L,
    NetworkError = 335544721L,
    NetConnectError = 335544722L,
    NetReadError = 335544726L,
    NetWriteError = 335544727L,
    IoOpenError = 335544734L,
    IoAccessError = 335544739L,
    LostDbConnection = 335544741L,
    ReadOnlyDatabase = 335544765L,
    AttachmentShutdown = 335544856L,
    LoginError = 335545106L,
    AlreadyOpened = 335545107L,
    VirtualMemoryExhausted = 335544430L,
    SortMemoryError = 335544676L,
    CacheTooSmall = 335544691L,
    // The errors of the request itself, which the error handling reads from
    // Firebird's lines: SQL, constraints, trigger exceptions, conversions and
    // arithmetic, cancels, the use of transactions and cursors.
    ArithmeticException = 335544321L,
    BadRequestHandle = 335544327L,
    BadTransactionHandle = 335544332L,
    ConvertError = 335544334L,
    IntegrityFailure = 335544342L,
    NotValid = 335544347L,
    NoCurrentRecord = 335544348L,
    NoDuplicate = 335544349L,
    NoMetadataUpdate = 335544351L,
    ReadOnlyField = 335544359L,
    ReadOnlyTransaction = 335544361L,
    RequestSync = 335544364L,
    RequestWrongDatabase = 335544365L,
    StreamEof = 335544374L,
    FeatureNotSupported = 335544378L,
    ImplementationLimit = 335544381L,
    SqlError = 335544436L,
    ForeignKey = 335544466L,
    TransactionInvalid = 335544469L,
    UserException = 335544517L,
    CheckConstraint = 335544558L,
    DsqlError = 335544569L,
    ExpressionEvaluation = 335544606L,
    SingletonSelect = 335544652L,
    UniqueKey = 335544665L,
    FloatOverflow = 335544775L,
    DivideByZero = 335544778L,
    IntegerOverflow = 335544779L,
    Cancelled = 335544794L,
    UserException2 = 335544848L,
    StringTruncation = 335544914L,
    NumericOutOfRange = 335544916L,
};

// What went wrong with the statement or the values it was given, not with
// the database: these keep Firebird's lines alone.
constexpr Code RequestErrors[] = {
    ArithmeticException, BadRequestHandle, BadTransactionHandle, ConvertError, IntegrityFailure, NotValid,
    NoCurrentRecord, NoDuplicate, NoMetadataUpdate, ReadOnlyField, ReadOnlyTransaction, RequestSync,
    RequestWrongDatabase, StreamEof, FeatureNotSupported, ImplementationLimit, SqlError, ForeignKey,
    TransactionInvalid, UserException, CheckConstraint, DsqlError, ExpressionEvaluation, SingletonSelect, UniqueKey,
    FloatOverflow, DivideByZero, IntegerOverflow, Cancelled, UserException2, StringTruncation, NumericOutOfRange,
};

// Errors of the engine's other parts (SQL, metadata, tools) carry codes
// of facilities above the engine's own.
constexpr long FirstCodeAfterEngine = 335544320L + 0x10000L;

// A server sends its system's error as the text that system gives it, not
// as its number: the texts of a Linux server and of an English or Portuguese
// Windows server.
bool serverSays(const StatusDetail& s, std::initializer_list<const char*> texts)
{
    if (s.systemError)
        return false;
    for (const QString& argument : s.arguments)
        for (const char* text : texts)
            if (argument.trimmed().compare(QString::fromUtf8(text), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Operating system errors that mean "no such file" or "no permission": an
// errno of the server's or embedded engine's machine, or a Windows code.
bool fileMissing(const StatusDetail& s)
{
    if (serverSays(s, {"No such file or directory", "Not a directory", "The system cannot find the file specified.",
                       "The system cannot find the path specified.", "O sistema não pode encontrar o arquivo especificado.",
                       "O sistema não pode encontrar o caminho especificado."}))
        return true;
    if (s.windowsError) return s.systemError == 2 /* ERROR_FILE_NOT_FOUND */ || s.systemError == 3 /* ERROR_PATH_NOT_FOUND */;
    return s.systemError == 2 /* ENOENT */ || s.systemError == 20 /* ENOTDIR */;
}
// The embedded engine opens a database file for one process only: another
// process that has it open holds the file's lock, which the I/O error of the
// "lock" operation names.
bool lockedByAnotherProcess(const StatusDetail& s, const QString& operation)
{
    if (operation != u"lock")
        return false;
    if (s.windowsError) return s.systemError == 33 /* ERROR_LOCK_VIOLATION */ || s.systemError == 32 /* ERROR_SHARING_VIOLATION */;
    return s.systemError == 11 /* EWOULDBLOCK, EAGAIN */;
}
bool isRequestError(const StatusDetail& s)
{
    for (const long code : s.codes) {
        if (code >= FirstCodeAfterEngine)
            return true;
        for (const Code request : RequestErrors)
            if (code == request)
                return true;
    }
    return false;
}
bool accessDenied(const StatusDetail& s)
{
    if (serverSays(s, {"Permission denied", "Operation not permitted", "Read-only file system", "Access is denied.",
                       "Acesso negado."}))
        return true;
    if (s.windowsError) return s.systemError == 5 /* ERROR_ACCESS_DENIED */ || s.systemError == 32 /* ERROR_SHARING_VIOLATION */;
    return s.systemError == 13 /* EACCES */ || s.systemError == 1 /* EPERM */ || s.systemError == 30 /* EROFS */;
}

// A database file that this user may not write: the engine refuses the
// read-write attachment ("no permission for read-write access to database
// <file>"), which is no privilege of the database's user.
bool readWriteAccessRefused(const StatusDetail& s)
{
    return s.codes.contains(NoPrivilege) && s.arguments.value(0) == u"read-write"
        && s.arguments.value(1) == u"database";
}

// The lock folder of the embedded engine (or a file in it), when a failure
// names it; empty when none does.
QString lockFolderNamed(const StatusDetail& s)
{
    const QString folder = QDir::cleanPath(engineLockFolder());
    if (folder.isEmpty())
        return {};
    for (const QString& argument : s.arguments) {
        const QString path = QDir::cleanPath(argument);
        if (path == folder || path.startsWith(folder + QLatin1Char('/')))
            return folder;
    }
    return {};
}

// A database file shorter than its own header says it is: the engine reads
// past its end. An empty file, or a copy cut short.
bool shorterThanItsPages(const StatusDetail& s)
{
    return s.codes.contains(Random)
        && s.arguments.contains(QStringLiteral("File size is less than expected"), Qt::CaseInsensitive);
}

// How the explanation of a database file that is not there ends.
const QString MissingFileEnding =
    QStringLiteral(" não foi encontrado. Verifique o caminho do banco de dados na configuração.");

const QString LostConnection = QStringLiteral("A conexão com o servidor do banco de dados foi perdida: o servidor "
                                              "foi parado ou reiniciado, ou a rede deixou de alcançá-lo.");

bool connectionRefused(const QList<long>& codes)
{
    return codes.contains(NetworkError) || codes.contains(NetConnectError) || codes.contains(ConnectReject);
}

// A database file of this machine, no server asked for, and yet the client
// answers as for a server that refused it or was not there: the embedded
// engine could not be loaded (as when memory runs out), and the client tried
// the server of this machine in its place, or had no other way to the file.
bool embeddedEngineNotStarted(const StatusDetail& s)
{
    return !s.database.isEmpty() && !namesServer(s.database)
        && (connectionRefused(s.codes) || s.codes.contains(Unavailable));
}

QString operationText(const QString& operation)
{
    if (operation == u"read") return QStringLiteral("ler");
    if (operation == u"write") return QStringLiteral("gravar");
    if (operation == u"open") return QStringLiteral("abrir");
    if (operation == u"close") return QStringLiteral("fechar");
    if (operation == u"create") return QStringLiteral("criar");
    if (operation == u"flush") return QStringLiteral("descarregar");
    if (operation == u"lock") return QStringLiteral("bloquear");
    return QStringLiteral("acessar");
}

} // namespace

bool engineOutOfMemory(const StatusDetail& s)
{
    if (s.codes.contains(VirtualMemoryExhausted) || s.codes.contains(SortMemoryError) || s.codes.contains(CacheTooSmall))
        return true;
    if (s.codes.contains(SystemRequest)) {
        if (s.windowsError)
            return s.systemError == 8 /* ERROR_NOT_ENOUGH_MEMORY */ || s.systemError == 14 /* ERROR_OUTOFMEMORY */;
        return s.systemError == 12 /* ENOMEM */
            || (s.systemError == 11 /* EAGAIN */ && s.arguments.value(0) == u"pthread_create");
    }
    if (!s.codes.contains(BugCheck))
        return false;
    for (const QString& argument : s.arguments)
        if (argument.startsWith(u"cannot start ") && argument.endsWith(u" thread"))
            return true;
    return false;
}

QString outOfMemoryExplanation()
{
    return QStringLiteral("Não há memória suficiente para o Firebird concluir a operação no banco de dados. Feche "
                          "outros programas e volte a executar a rotina.");
}

QString statusExplanation(const StatusDetail& status)
{
    const auto has = [&](long code) { return status.codes.contains(code); };
    // An I/O error names the operation and the file as its first two
    // arguments; a file that is no database, the file as its first.
    const QString first = status.arguments.value(0);
    const QString operation = first;
    const QString file = status.arguments.value(1);
    const QString fileText = file.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(file);
    const QString databaseText =
        status.database.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(status.database);

    // Memory the engine could not have: whatever else the status says then
    // (an inconsistency, a damaged page) comes of that, not of the database.
    if (engineOutOfMemory(status))
        return outOfMemoryExplanation();

    if (has(AlreadyOpened) || (has(IoError) && lockedByAnotherProcess(status, operation)))
        return QStringLiteral("O banco de dados%1 está em uso por outro programa ou processo, que o abriu com "
                              "exclusividade (banco de dados local, sem servidor Firebird). Feche o outro programa "
                              "ou aguarde o fim do outro processo e volte a executar a rotina.")
            .arg(has(IoError) ? fileText : QString());
    // The embedded engine's own files, not the database's.
    if ((has(IoError) || has(SystemRequest)) && accessDenied(status))
        if (const QString folder = lockFolderNamed(status); !folder.isEmpty())
            return lockFolderRefusal(folder);
    if (has(IoError)) {
        if ((has(IoOpenError) || has(IoAccessError) || operation == u"open") && fileMissing(status))
            return QStringLiteral("O arquivo do banco de dados%1").arg(fileText) + MissingFileEnding;
        if (accessDenied(status))
            return QStringLiteral("Sem permissão para acessar o arquivo do banco de dados%1.").arg(fileText);
        if (shorterThanItsPages(status))
            return QStringLiteral("O arquivo do banco de dados%1 não é um banco de dados inteiro: é menor do que as "
                                  "suas próprias páginas dizem (está vazio ou foi cortado, como numa cópia "
                                  "interrompida ou feita num disco cheio). Copie de novo o banco de dados do original "
                                  "ou de uma cópia de segurança.")
                .arg(fileText);
        return QStringLiteral("Erro de leitura ou gravação do disco ao %1 o arquivo do banco de dados%2. "
                              "Verifique o disco, a rede e o espaço livre.")
            .arg(operationText(operation), fileText);
    }
    if (has(BugCheck))
        return QStringLiteral("O Firebird encontrou uma inconsistência interna no banco de dados%1. "
                              "Faça uma cópia do banco de dados e peça ao suporte técnico que o verifique.")
            .arg(databaseText);
    if (has(DbCorrupt) || has(BadPage))
        return QStringLiteral("O banco de dados%1 está danificado. Faça uma cópia do banco de dados e peça ao suporte técnico que o verifique.")
            .arg(databaseText);
    if (has(BadDbFormat))
        return QStringLiteral("O arquivo%1 não é um banco de dados do Firebird.")
            .arg(first.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(first));
    if (has(WrongOds))
        return QStringLiteral("O banco de dados%1 foi criado por uma versão do Firebird que esta instalação não abre.")
            .arg(databaseText);
    if (has(Deadlock) || has(UpdateConflict))
        return QStringLiteral("Conflito com outro usuário: o mesmo registro foi alterado por outra conexão ao mesmo tempo (deadlock).");
    if (has(LockConflict) || has(LockTimeout))
        return QStringLiteral("O registro está bloqueado por outro usuário. Tente novamente em alguns instantes.");
    if (has(Login) || has(LoginError))
        return QStringLiteral("O usuário ou a senha do banco de dados não foram aceitos pelo servidor.");
    if (has(ConnectionLost) || has(LostDbConnection) || has(NetReadError) || has(NetWriteError) || has(AttachmentShutdown))
        return LostConnection;
    // What the client says of a server then tells nothing of why the engine
    // did not start: memory is its likely cause, the installation the other.
    if (embeddedEngineNotStarted(status))
        return QStringLiteral("Não foi possível iniciar o mecanismo de banco de dados do programa (o Firebird embutido, "
                              "que abre o banco de dados local%1 sem servidor). A causa provável é falta de memória: "
                              "feche outros programas e volte a executar a rotina. Se o erro continuar com memória "
                              "livre, verifique a instalação do Firebird: a biblioteca do mecanismo (Engine12, na pasta "
                              "plugins) e a linha Providers do firebird.conf, que deve incluir Engine12.")
            .arg(databaseText);
    if (connectionRefused(status.codes))
        return QStringLiteral("Não foi possível conectar ao servidor do banco de dados: o servidor não respondeu ou recusou a conexão. "
                              "Verifique se o servidor Firebird está ligado e acessível pela rede.");
    if (has(Shutdown))
        return QStringLiteral("O banco de dados está desligado para manutenção.");
    if (has(Unavailable))
        return QStringLiteral("O banco de dados não está disponível: o servidor Firebird não está em execução ou não pôde ser carregado.");
    if (has(ReadOnlyDatabase))
        return QStringLiteral("O banco de dados está aberto somente para leitura.");
    if (readWriteAccessRefused(status)) {
        const QString refused = status.arguments.value(2).isEmpty() ? status.database : status.arguments.value(2);
        return QStringLiteral("Não foi possível abrir para gravação o arquivo do banco de dados%1: o sistema não permite "
                              "a este usuário gravar nele. Dê a este usuário permissão de gravação no arquivo e volte "
                              "a executar a rotina.")
            .arg(refused.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(refused));
    }
    if (has(NoPrivilege))
        return QStringLiteral("O usuário do banco de dados não tem permissão para esta operação.");
    if (has(SystemRequest))
        return QStringLiteral("O sistema operacional recusou uma operação do banco de dados.");
    if (status.codes.isEmpty() || isRequestError(status))
        return {};
    return QStringLiteral("O Firebird não conseguiu ler o banco de dados%1: ele pode estar danificado ou ser de outra "
                          "versão (do Firebird ou do sistema). Faça uma cópia do banco de dados e peça ao suporte "
                          "técnico que o verifique.")
        .arg(databaseText);
}

ConnectionFailure connectionFailureOf(const Error& error)
{
    const StatusDetail& status = error.status();
    const QList<long>& codes = status.codes;
    const QString explanation = error.explanation();
    if (explanation == LostConnection)
        return ConnectionFailure::ConnectionLost;
    if (connectionRefused(codes) && !embeddedEngineNotStarted(status))
        return ConnectionFailure::ServerUnreachable;
    if (codes.contains(IoError) && explanation.endsWith(MissingFileEnding))
        return ConnectionFailure::DatabaseFileMissing;
    if (codes.contains(Login) || codes.contains(LoginError))
        return ConnectionFailure::LoginRefused;
    if (codes.contains(IoError) && accessDenied(status) && lockFolderNamed(status).isEmpty())
        return ConnectionFailure::FileAccessRefused;
    if (readWriteAccessRefused(status))
        return ConnectionFailure::FileWriteRefused;
    return ConnectionFailure::Other;
}

bool reportsLostConnection(const QString& message)
{
    return message.startsWith(LostConnection);
}

QString withAdvice(const QString& message, const QString& advice)
{
    const qsizetype detail = message.indexOf(QLatin1String("\n\n"));
    if (detail < 0)
        return message + QLatin1Char('\r') + advice;
    return message.left(detail) + QLatin1Char('\r') + advice + message.mid(detail);
}

} // namespace db
