/*
 * Checks how ApplicationErrorHandler turns errors into message boxes, using a scripted message
 * service and a fake main connection. Each error given to handle yields a box whose caption and
 * text depend on its family. A lost connection triggers one reconnection and no nested one, and a
 * deadlock rolls back before the end-program callback. Tests that go through the free functions
 * swap the global applicationErrorHandler pointer and restore it before asserting.
 */
#include "shell/Application.h"
#include "core/AppError.h"
#include "core/ErrorHandler.h"
#include "platform/data/DataError.h"
#include "platform/db/Error.h"
#include "platform/text/ConvertError.h"
#include "platform/messages/ScriptedMessageService.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// duringReconnect runs inside reconnect before the failure is thrown, so a test can hand the
// handler a second error mid-reconnection; failReconnect throws the network text, which then shows
// as a box of its own.
struct FakeConnection : errors::MainConnection {
    int reconnects = 0;
    int rollbacks = 0;
    bool failReconnect = false;
    std::function<void()> duringReconnect;
    void reconnect() override
    {
        ++reconnects;
        if (duringReconnect)
            duringReconnect();
        if (failReconnect)
            throw std::runtime_error("Unable to complete network request to host \"srv\".");
    }
    void rollbackOpenTransaction() override { ++rollbacks; }
};

// A type the handler does not know; only the translator added in TranslatorsTellTheKindOfAnError
// maps it to DataAccess.
struct DataAccessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::exception_ptr error(const char* text)
{
    return std::make_exception_ptr(std::runtime_error(text));
}

class ErrorHandlerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so boxes exists before scoped refers to it, and the
    // messages shown during a test are read from boxes.
    msg::ScriptedMessageService boxes;
    msg::ScopedService scoped{boxes};
    FakeConnection connection;
    ApplicationErrorHandler handler;
    int ended = 0;

    // The end-program callback only counts, so a test can see whether the program would have ended
    // without anything ending.
    void SetUp() override
    {
        handler.setMainConnection(&connection);
        handler.setEndProgram([this] { ++ended; });
    }
};

} // namespace

TEST_F(ErrorHandlerTest, LostConnectionShowsTheMessageAndReconnectsOnce)
{
    // The network-failure wording marks a lost connection: the box joins the "FALHA DE CONEXÃO"
    // prefix straight onto the original text, and reconnect runs once.
    handler.handle(error("Unable to complete network request to host \"srv\"."));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(connection.reconnects, 1);
}

TEST_F(ErrorHandlerTest, FailedReconnectionShowsOneMessageAndDoesNotRecurse)
{
    connection.failReconnect = true;
    // An error handed to the handler while it reconnects does not start another reconnection.
    connection.duringReconnect = [this] { handler.handle(error("Unable to complete network request")); };
    handler.handle(error("Unable to complete network request to host \"srv\"."));
    // The nested error is shown but does not call reconnect, so the count stays at 1 even though
    // reconnect threw.
    EXPECT_EQ(connection.reconnects, 1);
    ASSERT_EQ(boxes.count(), 3);   // the first error, the one raised meanwhile, the failed reconnection
    EXPECT_EQ(boxes.shown().at(2).text,
              QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\"."));
    // The handler is ready for the next lost connection.
    connection.duringReconnect = nullptr;
    connection.failReconnect = false;
    // Lowercase text still counts as a lost connection, and the count reaching 2 shows the guard
    // against nesting was cleared after the failed attempt.
    handler.handle(error("unable to complete network request"));
    EXPECT_EQ(connection.reconnects, 2);
}

TEST_F(ErrorHandlerTest, TranslatorsTellTheKindOfAnError)
{
    // A translator rethrows the exception_ptr to learn its type and returns nullopt for types it
    // does not handle, leaving them to the handler's own handling.
    handler.addTranslator([](const std::exception_ptr& p) -> std::optional<errors::CaughtError> {
        try {
            std::rethrow_exception(p);
        } catch (const DataAccessError& e) {
            return errors::CaughtError{errors::ErrorKind::DataAccess, QString::fromUtf8(e.what())};
        } catch (...) {
            // Not this translator's family.
            return std::nullopt;
        }
    });
    // From "CdsConselho: Field 'NOME' not found" the field and table are taken into the
    // structure-error text.
    handler.handle(std::make_exception_ptr(DataAccessError("CdsConselho: Field 'NOME' not found")));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("O Campo \"NOME\" não foi encontrado na tabela CdsConselho!! ")));

    handler.handle(error("Something odd"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("O seguinte erro ocorreu...\rErro:Something odd"));
    // An exception not derived from std::exception still gives a box, with nothing after "Erro:";
    // none of these errors counts as a lost connection.
    handler.handle(std::make_exception_ptr(42));
    EXPECT_EQ(boxes.last().text, QStringLiteral("O seguinte erro ocorreu...\rErro:"));
    EXPECT_EQ(connection.reconnects, 0);
}

TEST_F(ErrorHandlerTest, TheProgramsOwnErrorsAreToldApartByTheirFamily)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        QString caption;
        QString text;
    };
    // The program's own exception types are handled without a translator: DataError and db::Error
    // get the structure caption, ConvertError and AppError "Atenção"; the missing table comes from
    // the last message part of the db::Error.
    const Case cases[] = {
        {"record set", std::make_exception_ptr(data::DataError(QStringLiteral("CdsLei: Field 'ANO' not found"))),
         QStringLiteral("ERRO DE ESTRUTURA"),
         QStringLiteral("O Campo \"ANO\" não foi encontrado na tabela CdsLei!! ")},
        {"conversion", std::make_exception_ptr(ConvertError(QStringLiteral("'ab' is not a valid integer value"))),
         QStringLiteral("Atenção"),
         QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! "
                        "O seguinte Erro Ocorreu:'ab' is not a valid integer value")},
        {"database", std::make_exception_ptr(db::Error({QStringLiteral("Dynamic SQL Error"), QStringLiteral("Table unknown"),
                                                        QStringLiteral("ZEVAZ_T")}, -204, 0)),
         QStringLiteral("ERRO DE ESTRUTURA"), QStringLiteral("A Tabela \"ZEVAZ_T\" não foi encontrada")},
        {"program", std::make_exception_ptr(AppError(QStringLiteral("Não é possível criar o diretório: X"))),
         QStringLiteral("Atenção"), QStringLiteral("O seguinte erro ocorreu...\rErro:Não é possível criar o diretório: X")},
    };
    for (const Case& c : cases) {
        handler.handle(c.error);
        ASSERT_GT(boxes.count(), 0) << c.name;
        EXPECT_EQ(boxes.last().caption, c.caption) << c.name;
        // Only the start is checked, since the full texts may go on past these parts.
        EXPECT_TRUE(boxes.last().text.startsWith(c.text)) << c.name << ": " << boxes.last().text.toStdString();
    }
    // Exactly one box per case, four in all.
    EXPECT_EQ(boxes.count(), 4);
}

TEST_F(ErrorHandlerTest, DeadlockRollsBackBeforeTheProgramEnds)
{
    // One shared list records what the connection, the message service and the end callback do, so
    // the test can check their order.
    std::vector<std::string> order;
    struct Recording : errors::MainConnection {
        std::vector<std::string>& order;
        explicit Recording(std::vector<std::string>& o) : order(o) {}
        void reconnect() override {}
        void rollbackOpenTransaction() override { order.push_back("rollback"); }
    } recording(order);
    struct RecordingBoxes : msg::MessageService {
        std::vector<std::string>& order;
        explicit RecordingBoxes(std::vector<std::string>& o) : order(o) {}
        int show(const msg::Request&) override { order.push_back("box"); return msg::Ok; }
    } recordingBoxes(order);
    // recordingBoxes stands in for boxes while scopedBoxes lives, so these boxes appear in order,
    // not in boxes.
    msg::ScopedService scopedBoxes(recordingBoxes);
    handler.setMainConnection(&recording);
    handler.setEndProgram([&order] { order.push_back("end"); });

    // A deadlock with an update conflict returns true: the open transaction is rolled back before
    // the box is shown, and the program ends after it.
    EXPECT_TRUE(handler.showDatabaseError(QStringLiteral("deadlock\nupdate conflicts with concurrent update")));
    EXPECT_EQ(order, (std::vector<std::string>{"rollback", "box", "end"}));

    order.clear();
    // A foreign key violation only shows its box, with no rollback and no end.
    handler.showDatabaseError(QStringLiteral("violation of FOREIGN KEY constraint \"FK_A\""));
    EXPECT_EQ(order, (std::vector<std::string>{"box"}));
}

TEST_F(ErrorHandlerTest, ShowDatabaseErrorUsesTheInstalledHandlersProbe)
{
    // The previous handler is restored before the ASSERT, because a failing ASSERT returns at once
    // and would leave the global pointing at the fixture's handler.
    QPointer<ApplicationErrorHandler> previous = applicationErrorHandler;
    applicationErrorHandler = &handler;
    handler.setLockProbe([] { return errors::LockState{QStringLiteral("S"), QStringLiteral("ANA"), QStringLiteral("backup")}; });
    // The locked-database text returns true and gives an "Erro" caption with the error icon,
    // filled in from the probe's user and message.
    EXPECT_TRUE(showDatabaseError(QStringLiteral("Operação não permitida, banco de dados bloqueado!")));
    applicationErrorHandler = previous;
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.last().icon, msg::Icon::Error);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Usuário responsável pelo bloqueio: ANA\rMensagem do usuário: backup")));
}

TEST_F(ErrorHandlerTest, ExceptionsOfEventHandlersReachTheHandlerAndStopThere)
{
    QPointer<ApplicationErrorHandler> previous = applicationErrorHandler;
    applicationErrorHandler = &handler;
    // guarded catches what the callable throws, passes it to the installed handler and returns
    // false; the line after "Table unknown" names the missing table.
    const bool delivered = Application::guarded([]() -> bool { throw std::runtime_error("Table unknown\nZEVAZ_Q"); });
    applicationErrorHandler = previous;
    EXPECT_FALSE(delivered);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("A Tabela \"ZEVAZ_Q\" não foi encontrada")));
}

TEST_F(ErrorHandlerTest, BeforeInstallationTheDefaultHandlerShowsTheText)
{
    QPointer<ApplicationErrorHandler> previous = applicationErrorHandler;
    applicationErrorHandler = nullptr;
    // With no handler installed, handleUncaught shows the bare text with the error icon, with no
    // prefix added.
    errors::handleUncaught(error("startup failed"));
    applicationErrorHandler = previous;
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("startup failed"));
    EXPECT_EQ(boxes.last().icon, msg::Icon::Error);
}

TEST_F(ErrorHandlerTest, InstallErrorHandlerInstallsOnce)
{
    // A second call returns the same object, and the application instance is its Qt parent, which
    // owns and deletes it.
    ApplicationErrorHandler* first = installErrorHandler();
    EXPECT_EQ(first, applicationErrorHandler.data());
    EXPECT_EQ(installErrorHandler(), first);
    EXPECT_EQ(first->parent(), QCoreApplication::instance());
}
