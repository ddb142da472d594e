/*
 * Checks how register windows reach the main data module. A checking environment stands in for the
 * database. Each window's description must name a writable chain of the data module whose target
 * table matches, and the window then gets a fake chain built from its field list. The first two
 * tests pass every menu window through that environment, once with a year data folder and once
 * without. The fixture tests open real forms over a fresh database through ConnectionEnvironment
 * and check row order, saving, and how refused posts and changes are reported.
 */
#include "core/MainDataModule.h"
#include "core/DatasetChainTable.h"
#include "platform/data/DataError.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/PacketFileData.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/menu/ManualEntries.h"
#include "shell/ProgramComposition.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

using reg::RegisterForm;

namespace {

// --- every register window reads and saves through a chain of the data module --

// An environment that checks the chain each register window asks for and hands
// it a chain without a database.
class ChainCheckingEnvironment final : public reg::Environment {
public:
    // Window classes that asked for data, in the order they asked; it stays empty when windows
    // refuse to open.
    QStringList checked;

    reg::RegisterData& dataFor(const reg::RegisterDescription& spec) override
    {
        // When the chain name is unknown, the checks record a failure but still hand back a fake
        // chain, so the window can finish building and the remaining windows are still checked.
        const maindata::ChainSpec* chain = maindata::findChain(spec.chain);
        EXPECT_TRUE(chain) << spec.windowClass.toStdString() << " names no chain of the data module: "
                           << spec.chain.toStdString();
        if (chain) {
            // The chain's target is compared with the description's table upper-cased, so the
            // description may spell the table in any case.
            EXPECT_EQ(chain->targetTable(), spec.table.toUpper())
                << spec.windowClass.toStdString() << " over " << spec.chain.toStdString();
            // A chain flagged QueryOnly or ReadOnly could not save the window's edits.
            EXPECT_FALSE(chain->has(maindata::QueryOnly) || chain->has(maindata::ReadOnly)) << spec.chain.toStdString();
        }
        checked << spec.windowClass;
        QList<data::FieldDef> fields;
        // Fake fields follow the description's value kinds: integers and dates keep their kind,
        // and every other kind becomes text of 200 characters.
        for (const reg::FieldDescription& f : spec.fields)
            fields << (f.kind == reg::ValueKind::Integer ? data::FieldDef::integer(f.field)
                       : f.kind == reg::ValueKind::Date  ? data::FieldDef::date(f.field)
                                                         : data::FieldDef::text(f.field, 200));
        // The caller gets a reference into this fake chain, so the environment owns each chain
        // until the environment itself is destroyed.
        chains.push_back(std::make_unique<regtest::FakeChain>(fields));
        return *chains.back()->data;
    }
    reg::QueryRunner& queries() override { return reg::noQueries(); }
    void loadRows(data::RecordSet&, const QString&, const QList<Value>&) override {}
    QString standardFilesFolder() override { return {}; }
    QString dataFolder() override { return folder; }

    QString folder;   // the year data folder ("": unknown)

private:
    std::vector<std::unique_ptr<regtest::FakeChain>> chains;
};

TEST(RegisterChains, EveryRegisterWindowOfTheMenuWritesItsTableThroughAChainOfTheDataModule)
{
    ChainCheckingEnvironment environment;
    // A fresh temporary folder with a trailing separator, so every window finds a year data
    // folder.
    environment.folder = testsupport::tempDir(QStringLiteral("register-chains")) + QLatin1Char('/');
    for (const RegisterWindow& window : registerWindows()) {
        // The dialog is destroyed at the end of each pass; only its construction, which asks for
        // the data, is under test.
        std::unique_ptr<QDialog> dialog(window.create(nullptr, environment));
        EXPECT_TRUE(dialog) << window.windowClass;
    }
    // Besides every window opening, the three council windows must have reached dataFor.
    EXPECT_TRUE(environment.checked.contains(QStringLiteral("TFrmConselho")));
    EXPECT_TRUE(environment.checked.contains(QStringLiteral("TFrmConselhomembro")));
    EXPECT_TRUE(environment.checked.contains(QStringLiteral("TFrmConselhoReuniao")));
}

// Without a year data folder no register window opens: each says so, asks no
// chain and writes nothing (the plan execution once wrote its file into the
// current folder).
TEST(RegisterChains, NoRegisterWindowOpensWithoutADataFolderAndNoneWritesIntoTheCurrentFolder)
{
    const QString current = testsupport::tempDir(QStringLiteral("register-chains-current"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current));
    // Back's destructor restores the previous current folder even when an ASSERT below returns
    // early.
    struct Back {
        QString folder;
        ~Back() { QDir::setCurrent(folder); }
    } back{previous};

    // Both an empty string and one holding only spaces count as an unknown folder.
    for (const QString& unknown : {QString(), QStringLiteral("  ")}) {
        msg::ScriptedMessageService messages;
        msg::ScopedService scope{messages};
        ChainCheckingEnvironment environment;
        environment.folder = unknown;
        for (const RegisterWindow& window : registerWindows()) {
            // Each refusing window must add exactly one message, so the count is taken before each
            // create.
            const int before = messages.count();
            EXPECT_EQ(window.create(nullptr, environment), nullptr) << window.windowClass;
            ASSERT_EQ(messages.count(), before + 1) << window.windowClass;
            EXPECT_EQ(messages.last().text, QStringLiteral("Pasta de dados não definida. Verifique as configurações."));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        }
        // No window may reach dataFor without a folder.
        EXPECT_TRUE(environment.checked.isEmpty());
    }
    // Hidden entries are listed too, so no file of any kind may appear in the temporary current
    // folder.
    EXPECT_TRUE(QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// --- a register window over the data module --------------------------------------

// The debt balances (their chain orders them by reference date and sends
// refused posts, edits and deletions to showDatabaseError) and the monthly ledger
// (refused posts and changes shown with its own message), as register windows.
const reg::RegisterDescription debtBalances{
    .windowClass = "TFrmDividaSaldo", .heading = "Saldos da Dívida", .chain = "CdsSaldoDivida",
    .table = "ZEVAZ_DIVIDASALDO",
    .fields = {
        {.field = "CODDIVIDA", .caption = "Dívida", .editor = reg::Editor::Integer, .kind = reg::ValueKind::Integer},
        {.field = "DATAREF", .caption = "Data", .editor = reg::Editor::Date, .kind = reg::ValueKind::Date},
        {.field = "QTDPARCELA", .caption = "Parcelas", .editor = reg::Editor::Integer, .kind = reg::ValueKind::Integer},
    },
};

// Declares no key rule and no key field; its MES field is text of at most two characters, which
// the change test fills with "02".
const reg::RegisterDescription monthlyLedger{
    .windowClass = "TFrmBalancete", .heading = "Balancete", .chain = "cdsbalancete", .table = "CONPLA_TCE_MES",
    .key = reg::KeyRule::None, .keyField = {},
    .fields = {
        {.field = "UG", .caption = "UG", .editor = reg::Editor::Integer, .kind = reg::ValueKind::Integer},
        {.field = "MES", .caption = "Mês", .maxLength = 2},
        {.field = "BALCO", .caption = "Conta", .maxLength = 20},
    },
};

class RegisterOverDataModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own fresh database named after the test, cut to 40 characters.
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dataModule.connection.open(testsupport::paramsFor(testsupport::freshDatabase(name.left(40))));
        environment = std::make_unique<reg::ConnectionEnvironment>(dataModule, [] { return QString(); });
    }

    std::unique_ptr<RegisterForm> open(const reg::RegisterDescription& description)
    {
        // The form is shown before it is returned, so the grid already holds rows when a test
        // reads it.
        auto form = std::make_unique<RegisterForm>(description, *environment);
        form->show();
        return form;
    }

    void run(const QString& sql) { dataModule.connection.execute(sql); }

    // The texts of a grid column, top to bottom.
    static QStringList column(RegisterForm& form, int col)
    {
        QStringList texts;
        const QAbstractItemModel* model = form.grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, col).data().toString();
        return texts;
    }

    // Members are destroyed in reverse order: the environment goes before the data module it
    // wraps, and the scope before the message service it installs.
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    std::unique_ptr<reg::ConnectionEnvironment> environment;
};

TEST_F(RegisterOverDataModule, GridShowsTheRowsInTheOrderOfTheChainsCommand)
{
    // Rows are inserted out of date order, so the grid's order can only come from the chain's own
    // command.
    run(QStringLiteral("INSERT INTO ZEVAZ_DIVIDASALDO (CODDIVIDA, DATAREF, QTDPARCELA) VALUES (1, '01.03.2015', 3)"));
    run(QStringLiteral("INSERT INTO ZEVAZ_DIVIDASALDO (CODDIVIDA, DATAREF, QTDPARCELA) VALUES (1, '01.01.2015', 1)"));
    run(QStringLiteral("INSERT INTO ZEVAZ_DIVIDASALDO (CODDIVIDA, DATAREF, QTDPARCELA) VALUES (1, '01.02.2015', 2)"));

    auto form = open(debtBalances);
    // Column 2 shows QTDPARCELA, whose values 1, 2 and 3 follow the reference dates January,
    // February and March.
    EXPECT_EQ(column(*form, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // The window edits the data module's own client dataset.
    EXPECT_EQ(&form->data().recordSet(), &dataModule.chain(QStringLiteral("CdsSaldoDivida")).records());
}

TEST_F(RegisterOverDataModule, SavingANewRowUsesTheChainsSaveAndKeepsTheErrorCount)
{
    auto form = open(debtBalances);
    form->button(QStringLiteral("BtnIncluir"))->click();
    qobject_cast<QLineEdit*>(form->control(QStringLiteral("CODDIVIDA")))->setText(QStringLiteral("4"));
    qobject_cast<QLineEdit*>(form->control(QStringLiteral("DATAREF")))->setText(QStringLiteral("31/12/2015"));
    // The count is set to -1 first, so reading 0 afterwards proves the save reset it.
    dataModule.refusedChanges = -1;
    form->button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(dataModule.refusedChanges, 0);
    // The chain's save must leave no transaction open.
    EXPECT_FALSE(dataModule.connection.inTransaction());
    db::Query q(dataModule.connection);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM ZEVAZ_DIVIDASALDO WHERE CODDIVIDA = 4"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(1));
}

TEST_F(RegisterOverDataModule, RefusedPostOfTheDebtBalancesIsShownByTheErrorClassifier)
{
    auto form = open(debtBalances);
    // A check of the data module refuses the row as the record set refuses
    // a column without a value.
    dataModule.chain(QStringLiteral("CdsSaldoDivida")).records().setBeforePost([](data::RecordSet&) {
        throw data::DataError(QStringLiteral("Column DATAREF must have a value"));
    });
    form->button(QStringLiteral("BtnIncluir"))->click();
    qobject_cast<QLineEdit*>(form->control(QStringLiteral("CODDIVIDA")))->setText(QStringLiteral("4"));

    // confirm reports the error through the message service and then lets it propagate; the row
    // stays in Edit mode.
    EXPECT_THROW(form->controller().confirm(), data::DataError);   // then on to the application's handler
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Campo de Preenchimento Obrigatório!!!")))
        << messages.last().text.toStdString();
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

TEST_F(RegisterOverDataModule, RefusedChangeOfTheLedgerIsShownWithItsOwnMessageBeforeTheWindowsOwn)
{
    run(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('111', 'Caixa')"));
    run(QStringLiteral("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, '01', '111')"));
    auto form = open(monthlyLedger);
    ASSERT_EQ(form->grid()->model()->rowCount(), 1);

    form->button(QStringLiteral("BtnAlterar"))->click();
    // With the row deleted behind the open form, the update finds nothing to change.
    run(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));   // someone else removes the row meanwhile
    qobject_cast<QLineEdit*>(form->control(QStringLiteral("MES")))->setText(QStringLiteral("02"));
    form->button(QStringLiteral("BtnConfirmar"))->click();

    // Two messages: the chain's own error comes first, then the window's save failure.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().first().text,
              QStringLiteral("Atenção: O seguinte erro ocorreu: \r\rRegistro não encontrado ou alterado por outro usuário."
                             "\r\rOperação Cancelada !!!"));
    EXPECT_EQ(messages.shown().first().icon, msg::Icon::Error);
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(dataModule.refusedChanges, 1);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
}

} // namespace
