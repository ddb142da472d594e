#include "platform/data/Packet.h"
#include "platform/data/QueryLoader.h"
#include "platform/db/Connection.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/engine/Environment.h"
#include "registers/ppa/PpaExecution.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/InSight.h"
#include "tests/support/TestDatabase.h"
#include "fixtures/generator/PlanBudgetLawData.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using reg::ppa::ExecutionFile;
using reg::ppa::ExecutionWindow;

// Entity 1, the first period of the year, as the user chooses them.
void chooseEntityOneFirstPeriod(ExecutionWindow& window)
{
    window.entityEdit()->setText(QStringLiteral("1"));
    window.periodCombo()->setCurrentIndex(0);
    window.periodChosen();
}

// The register environment over a test database and a data folder.
class DatabaseEnvironment final : public reg::Environment {
public:
    DatabaseEnvironment(db::Connection& connection, QString folder)
        : m_connection(connection), m_queries(connection), m_folder(std::move(folder))
    {
    }
    reg::RegisterData& dataFor(const reg::RegisterDescription&) override { throw std::logic_error("no chains"); }
    reg::QueryRunner& queries() override { return m_queries; }
    void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params) override
    {
        data::openQuery(rows, m_connection, sql, params);
    }
    QString standardFilesFolder() override { return {}; }
    QString dataFolder() override { return m_folder; }

private:
    db::Connection& m_connection;
    reg::ConnectionQueryRunner m_queries;
    QString m_folder;
};

// Fiscal year 2016. Law 1 (plan 2014-2017, dated 2013) and law 2 (plan from
// 2016, dated 10 May 2016, after the April limit). Entity 1: item 04.122.0010.2001
// with an 'NV' entry (third plan year: 300.25 / 3) and an 'IN' entry that adds
// nothing; item 10.301.0010.2002 with 'IN' entries only; item 12.361.0010.2003
// under law 2; an item of a programme outside the plan. Entity 2: one item.
class PpaExecutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        connection.open(testsupport::paramsFor(testsupport::freshDatabase(QStringLiteral("ppa") + name.left(30))));
        folder = testsupport::tempDir(QStringLiteral("ppa-") + name.left(30)) + QLatin1Char('/');
        connection.execute(QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES ('2016')"));
        connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
        connection.execute(QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, TIPO_LANC, ANOINI, ANOFIM) "
                                          "VALUES (1, '100', '28.11.2013', 'NV', '2014', '2017')"));
        connection.execute(QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, TIPO_LANC, ANOINI, ANOFIM) "
                                          "VALUES (2, '200', '10.05.2016', 'NV', '2016', '2019')"));
        connection.execute(QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA) VALUES (10, '0010', 1, 'S')"));
        connection.execute(QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA) VALUES (11, '0011', 1, 'N')"));
        const auto action = [this](int code, int programme, int law, int entity, const char* function,
                                   const char* subfunction, const char* item, const char* kind, const char* ano3,
                                   const char* meta3) {
            connection.execute(
                QStringLiteral("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, FUNCAO, SUBFUNCAO, PROJATIV, "
                               "TIPO_LANC, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 100, 200, %1, 400, 1, 2, %2, 4)")
                    .arg(QLatin1String(ano3), QLatin1String(meta3)),
                {code, programme, law, entity, function, subfunction, item, kind});
        };
        action(1, 10, 1, 1, "04", "122", "2001", "NV", "300.25", "3");
        action(2, 10, 1, 1, "04", "122", "2001", "IN", "999", "9");
        action(3, 10, 1, 1, "10", "301", "2002", "IN", "500", "5");
        action(4, 10, 2, 1, "12", "361", "2003", "NV", "700", "7");
        action(5, 11, 1, 1, "15", "451", "2004", "NV", "800", "8");
        action(6, 10, 1, 2, "04", "122", "2001", "NV", "50", "1");
    }

    QString path() const { return folder + reg::ppa::executionFileName; }
    std::string fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // The file's rows as "entity item competence value target financial physical".
    QStringList fileRows() const
    {
        data::RecordSet rs;
        data::Packet::load(path(), rs);
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.value(r, c).asText();
            rows << cells.join(QLatin1Char(' '));
        }
        return rows;
    }

    db::Connection connection;
    QString folder;
};

TEST_F(PpaExecutionTest, FirstChoiceComputesThePlanYearAndLeavesOutLaterLaws)
{
    DatabaseEnvironment environment(connection, folder);
    ExecutionFile file(environment, path());
    file.choose(QStringLiteral("1"), QStringLiteral("04"), false);

    // Plan from 2014, fiscal year 2016: the third plan year; 'IN' entries add
    // nothing; law 2 (10 May) is after 30 April; programme 0011 is outside the plan.
    EXPECT_EQ(fileRows(), (QStringList{
                              "1 04 122 0010 2001 2016 04 300.25 3 0 0",
                              "1 10 301 0010 2002 2016 04 0 0 0 0",
                          }));
    EXPECT_EQ(file.rows().recordCount(), 2);

    // August takes law 2 (its plan starts in 2016: the first plan year).
    file.choose(QStringLiteral("1"), QStringLiteral("08"), false);
    EXPECT_EQ(file.rows().recordCount(), 3);
    EXPECT_EQ(fileRows().size(), 5);
    EXPECT_TRUE(fileRows().contains("1 12 361 0010 2003 2016 08 100 1 0 0"));
}

TEST_F(PpaExecutionTest, TheFileIsWrittenWithItsFieldsAndChangeLog)
{
    DatabaseEnvironment environment(connection, folder);
    ExecutionFile file(environment, path());
    file.choose(QStringLiteral("2"), QStringLiteral("04"), false);
    const QByteArray fields =
        "<FIELDS><FIELD attrname=\"Empresa\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"FN_Codigo\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"2\"/>"
        "<FIELD attrname=\"SFN_Codigo\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"3\"/>"
        "<FIELD attrname=\"PRG_Codigo\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"4\"/>"
        "<FIELD attrname=\"PRAT_Numero\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5\"/>"
        "<FIELD attrname=\"PPA_Exercicio\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"4\"/>"
        "<FIELD attrname=\"PPA_Competencia\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"2\"/>"
        "<FIELD attrname=\"PPA_VALOR\" fieldtype=\"r8\"/><FIELD attrname=\"PPA_META\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"PPAEX_PercMetaFinanceira\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"PPAEX_PercMetaFisica\" fieldtype=\"r8\"/></FIELDS>";
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\">"
                            "<METADATA>" + fields;
    EXPECT_EQ(fileBytes(),
              (head + "<PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
                     "<ROW RowState=\"4\" Empresa=\"2\" FN_Codigo=\"04\" SFN_Codigo=\"122\" PRG_Codigo=\"0010\" "
                     "PRAT_Numero=\"2001\" PPA_Exercicio=\"2016\" PPA_Competencia=\"04\" PPA_VALOR=\"50\" "
                     "PPA_META=\"1\" PPAEX_PercMetaFinanceira=\"0\" PPAEX_PercMetaFisica=\"0\"/></ROWDATA></DATAPACKET>").toStdString());

    file.rows().first();
    file.rows().edit();
    file.rows().setValue(QStringLiteral("PPAEX_PercMetaFinanceira"), Value(75.5));
    file.rows().post();
    file.save();
    EXPECT_EQ(fileBytes(),
              // The row is still an appended one (the change log was never
              // merged): the edit stays in it.
              (head + "<PARAMS CHANGE_LOG=\"1 0 4\"/></METADATA><ROWDATA>"
                     "<ROW RowState=\"4\" Empresa=\"2\" FN_Codigo=\"04\" SFN_Codigo=\"122\" PRG_Codigo=\"0010\" "
                     "PRAT_Numero=\"2001\" PPA_Exercicio=\"2016\" PPA_Competencia=\"04\" PPA_VALOR=\"50\" "
                     "PPA_META=\"1\" PPAEX_PercMetaFinanceira=\"75.5\" PPAEX_PercMetaFisica=\"0\"/>"
                     "</ROWDATA></DATAPACKET>")
                  .toStdString());
}

TEST_F(PpaExecutionTest, ASecondChoiceShowsTheSavedRowsAndRebuildingComputesOnePair)
{
    DatabaseEnvironment environment(connection, folder);
    {
        ExecutionFile file(environment, path());
        file.choose(QStringLiteral("1"), QStringLiteral("04"), false);
        file.choose(QStringLiteral("2"), QStringLiteral("04"), false);
        file.choose(QStringLiteral("1"), QStringLiteral("04"), false);
        file.rows().first();
        file.rows().edit();
        file.rows().setValue(QStringLiteral("PPAEX_PercMetaFisica"), Value(40.0));
        file.rows().post();
        file.save();
    }
    ASSERT_EQ(fileRows().size(), 3);

    // Reopened: the saved row keeps its percentage; nothing is computed again.
    ExecutionFile reopened(environment, path());
    reopened.choose(QStringLiteral("1"), QStringLiteral("04"), false);
    ASSERT_EQ(reopened.rows().recordCount(), 2);
    reopened.rows().first();
    EXPECT_EQ(reopened.rows().value(QStringLiteral("PPAEX_PercMetaFisica")).asText(), "40");
    EXPECT_EQ(fileRows().size(), 3);

    // Deleting a filtered row keeps the other entity's.
    EXPECT_TRUE(reopened.removeCurrent());
    EXPECT_EQ(fileRows().size(), 2);
    EXPECT_TRUE(fileRows().contains("2 04 122 0010 2001 2016 04 50 1 0 0"));

    // Rebuilding removes every entity's rows and computes the chosen pair only.
    reopened.choose(QStringLiteral("2"), QStringLiteral("04"), true);
    EXPECT_EQ(fileRows(), QStringList{"2 04 122 0010 2001 2016 04 50 1 0 0"});
}

TEST_F(PpaExecutionTest, TheWindowChoosesEditsAndConfirmsAnAprilRow)
{
    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(window.rebuildBox()->isEnabled());

    // No entity yet.
    window.periodCombo()->setCurrentIndex(0);
    window.periodChosen();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Escolha a Entidade!");

    // "Alterar" and "Excluir" with no row shown.
    window.editRow();
    EXPECT_EQ(messages.last().text, QStringLiteral("Não existem registros para alterar!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    window.deleteRow();
    EXPECT_EQ(messages.count(), 2);

    window.entityEdit()->setText(QStringLiteral("1"));
    window.periodChosen();
    ASSERT_EQ(window.file().rows().recordCount(), 2);
    window.editRow();
    EXPECT_EQ(window.closeButton()->text(), QStringLiteral("Cancela&r"));
    EXPECT_FALSE(window.rebuildBox()->isEnabled());
    window.financialEdit()->setText(QStringLiteral("75,5"));
    window.physicalEdit()->setText(QStringLiteral("60"));
    window.confirm();
    EXPECT_EQ(messages.last().text, QStringLiteral("Gravação efetuada com Sucesso!"));
    EXPECT_EQ(window.closeButton()->text(), QStringLiteral("Fecha&r"));
    EXPECT_FALSE(window.confirmButton()->isEnabled());
    EXPECT_TRUE(window.rebuildBox()->isEnabled());

    // A cancelled edit leaves the row as saved.
    window.editRow();
    window.financialEdit()->setText(QStringLiteral("99"));
    window.closeOrCancel();
    EXPECT_EQ(window.financialEdit()->text(), QStringLiteral("75,50"));

    // The rows survive reopening.
    ExecutionWindow again(environment);
    chooseEntityOneFirstPeriod(again);
    EXPECT_EQ(again.financialEdit()->text(), QStringLiteral("75,50"));
    EXPECT_EQ(again.physicalEdit()->text(), QStringLiteral("60,00"));
}

// The percentages and amounts carry at most the two decimals of the court
// file: more are refused as in every register, and so is a figure the file's
// float could not give back; nothing is saved then. A saved value reads back,
// in the file, the edits and the grid, as typed.
TEST_F(PpaExecutionTest, AmountsAreKeptAsTypedWithTheCourtFilesTwoDecimals)
{
    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    chooseEntityOneFirstPeriod(window);
    const std::string saved = fileBytes();

    const struct {
        QLineEdit* (ExecutionWindow::*edit)() const;
        const char* typed;
        QString message;
    } refused[] = {
        {&ExecutionWindow::financialEdit, "10,555",
         QStringLiteral("Valor Inválido no Campo Perc. Meta Financeira!\rInforme no máximo 2 casas decimais.")},
        {&ExecutionWindow::physicalEdit, "0,001",
         QStringLiteral("Valor Inválido no Campo Perc. Meta Fisica!\rInforme no máximo 2 casas decimais.")},
        {&ExecutionWindow::financialEdit, "1,2,3", QStringLiteral("Valor Inválido no Campo Perc. Meta Financeira!")},
        {&ExecutionWindow::planValueEdit, "1234567890123456,78", QStringLiteral("Valor Inválido no Campo Valor do PPA!")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        window.editRow();
        (window.*c.edit)()->setText(QString::fromUtf8(c.typed));
        messages.clear();
        window.confirm();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_TRUE(window.confirmButton()->isEnabled());   // still editing, the text as typed
        EXPECT_EQ((window.*c.edit)()->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(fileBytes(), saved);
        window.closeOrCancel();
    }

    window.editRow();
    window.financialEdit()->setText(QStringLiteral("10,55"));
    window.physicalEdit()->setText(QStringLiteral("1.234,5"));
    window.confirm();
    EXPECT_EQ(messages.last().text, QStringLiteral("Gravação efetuada com Sucesso!"));
    EXPECT_NE(fileBytes().find("PPAEX_PercMetaFinanceira=\"10.55\" PPAEX_PercMetaFisica=\"1234.5\""), std::string::npos)
        << fileBytes();

    ExecutionWindow again(environment);
    chooseEntityOneFirstPeriod(again);
    EXPECT_EQ(again.financialEdit()->text(), QStringLiteral("10,55"));
    EXPECT_EQ(again.physicalEdit()->text(), QStringLiteral("1.234,50"));
    const QAbstractItemModel* grid = again.grid()->model();
    EXPECT_EQ(grid->data(grid->index(0, 4)).toString(), QStringLiteral("300,25"));
    EXPECT_EQ(grid->data(grid->index(0, 6)).toString(), QStringLiteral("10,55"));
    EXPECT_EQ(grid->data(grid->index(0, 7)).toString(), QStringLiteral("1.234,50"));
}

// A percentage stored as the float that 33 - 7.24 gives (25.759999999999998)
// is 25.76: the edit and the grid show it so, and it stays in the file as
// stored while the user does not change it. One that an earlier form of the
// program stored with more decimals (10.555) is shown as stored, never
// rounded behind the user's back. "Confirmar" refuses only what the user
// changed.
TEST_F(PpaExecutionTest, StoredFloatsShowTheirNumberAndStayAsStoredUntilChanged)
{
    DatabaseEnvironment environment(connection, folder);
    {
        ExecutionFile file(environment, path());
        file.choose(QStringLiteral("1"), QStringLiteral("04"), false);
        const double noisy = 33 - 7.24;
        for (const double financial : {noisy, 10.555}) {
            file.rows().edit();
            file.rows().setValue(QStringLiteral("PPAEX_PercMetaFinanceira"), Value(financial));
            file.rows().post();
            file.rows().next();
        }
        file.save();
    }
    const QByteArray noisyRow = "PPAEX_PercMetaFinanceira=\"25.759999999999998\" PPAEX_PercMetaFisica=";
    const QByteArray olderRow = "PPAEX_PercMetaFinanceira=\"10.555\" PPAEX_PercMetaFisica=";
    ASSERT_NE(fileBytes().find((noisyRow + "\"0\"").toStdString()), std::string::npos) << fileBytes();
    ASSERT_NE(fileBytes().find((olderRow + "\"0\"").toStdString()), std::string::npos) << fileBytes();

    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    chooseEntityOneFirstPeriod(window);
    const QAbstractItemModel* grid = window.grid()->model();
    EXPECT_EQ(window.financialEdit()->text(), QStringLiteral("25,76"));
    EXPECT_EQ(grid->data(grid->index(0, 6)).toString(), QStringLiteral("25,76"));
    EXPECT_EQ(grid->data(grid->index(1, 6)).toString(), QStringLiteral("10,555"));

    // Only "Perc. Meta Fisica" changed, on either row: saved, the financial
    // percentage as it was stored.
    const struct {
        int row;
        const char* physical;
        QByteArray saved;
    } changes[] = {
        {0, "40", noisyRow + "\"40\""},
        {1, "50", olderRow + "\"50\""},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.row);
        window.grid()->setCurrentIndex(grid->index(c.row, 0));
        window.editRow();
        window.physicalEdit()->setText(QString::fromLatin1(c.physical));
        messages.clear();
        window.confirm();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Gravação efetuada com Sucesso!"));
        EXPECT_NE(fileBytes().find(c.saved.toStdString()), std::string::npos) << fileBytes();
    }
    EXPECT_EQ(grid->data(grid->index(0, 6)).toString(), QStringLiteral("25,76"));
    EXPECT_EQ(grid->data(grid->index(1, 6)).toString(), QStringLiteral("10,555"));

    // Typed by the user, 10,555 is refused and nothing is saved.
    const std::string saved = fileBytes();
    window.grid()->setCurrentIndex(grid->index(0, 0));
    window.editRow();
    window.financialEdit()->setText(QStringLiteral("10,555"));
    messages.clear();
    window.confirm();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Valor Inválido no Campo Perc. Meta Financeira!\rInforme no máximo 2 casas decimais."));
    EXPECT_TRUE(window.confirmButton()->isEnabled());
    EXPECT_EQ(fileBytes(), saved);
}

// "Excluir" asks its own question; No keeps the row, Yes takes it out of the
// file at once and says nothing more. A row saved earlier stays saved when a
// later edit is cancelled.
TEST_F(PpaExecutionTest, TheWindowDeletesARowOnlyWhenTheUserConfirms)
{
    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    chooseEntityOneFirstPeriod(window);
    ASSERT_EQ(fileRows().size(), 2);

    window.editRow();
    window.financialEdit()->setText(QStringLiteral("10"));
    window.confirm();
    window.editRow();
    window.closeOrCancel();
    messages.clear();

    messages.enqueue(msg::No);
    window.deleteRow();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Confirma Excluir registro indicado ?"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(fileRows().size(), 2);

    messages.enqueue(msg::Yes);
    window.deleteRow();
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(fileRows(), QStringList{"1 10 301 0010 2002 2016 04 0 0 0 0"});
    EXPECT_EQ(window.file().rows().recordCount(), 1);
    EXPECT_EQ(window.closeButton()->text(), QStringLiteral("Fecha&r"));
}

// On the demo municipality every period shows its saved rows with the plan's
// value and target, without a word.
TEST(PpaExecutionDemo, EveryPeriodShowsTheSavedRowsWithThePlansValueAndTarget)
{
    const QString database = testsupport::demoDatabase(QStringLiteral("ppa-demo"));
    const QString folder = testsupport::tempDir(QStringLiteral("ppa-demo")) + QLatin1Char('/');
    fixture::writeDemoPlanExecution(database, folder);
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    window.entityEdit()->setText(QStringLiteral("1"));
    for (int period = 0; period < 3; ++period) {
        SCOPED_TRACE(period);
        window.periodCombo()->setCurrentIndex(period);
        window.periodChosen();
        if (messages.count() > 0)
            ADD_FAILURE() << messages.last().text.toStdString();
        ASSERT_GT(window.file().rows().recordCount(), 0);
        // The plan's value and target of every row, shown for the current one.
        data::RecordSet& rows = window.file().rows();
        bool valued = false;
        for (int r = 0; r < rows.recordCount(); ++r) {
            EXPECT_FALSE(rows.value(r, "PPA_VALOR").isNull());
            EXPECT_FALSE(rows.value(r, "PPA_META").isNull());
            valued = valued || rows.value(r, "PPA_VALOR").asDecimal().toDouble() > 0;
        }
        EXPECT_TRUE(valued);
        EXPECT_FALSE(window.planValueEdit()->text().isEmpty());
        EXPECT_FALSE(window.planTargetEdit()->text().isEmpty());
        EXPECT_FALSE(window.financialEdit()->text().isEmpty());
        // Every figure with the two decimals of the court file.
        static const QRegularExpression shown(QStringLiteral("^-?[0-9.]+,[0-9]{2}$"));
        const QAbstractItemModel* grid = window.grid()->model();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 4; c < 8; ++c)
                EXPECT_TRUE(shown.match(grid->data(grid->index(r, c)).toString()).hasMatch())
                    << grid->data(grid->index(r, c)).toString().toStdString();
    }

    // The demo tool keeps the figures as the register does: the float
    // nearest to each, whose shortest text has at most two decimals (not the
    // 25.759999999999998 of 33 - 7.24).
    QFile file(folder + reg::ppa::executionFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromUtf8(file.readAll());
    static const QRegularExpression figure(QStringLiteral("(PPA_VALOR|PPA_META|PPAEX_PercMeta\\w+)=\"([^\"]*)\""));
    static const QRegularExpression twoDecimals(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2})?$"));
    int figures = 0;
    for (const QRegularExpressionMatch& m : figure.globalMatch(bytes)) {
        ++figures;
        bool read = false;
        const double number = m.captured(2).toDouble(&read);
        EXPECT_TRUE(read && twoDecimals.match(QString::number(number, 'f', QLocale::FloatingPointShortest)).hasMatch())
            << m.captured(0).toStdString();
    }
    EXPECT_GT(figures, 0);
}

// On a laptop's screen (1366x768 less the task bar) the April rows the
// demo's plan gives the city hall, more than eight, show at least eight rows
// whole below the row's edits, the window inside the screen with its buttons
// and edits in sight.
TEST(PpaExecutionDemo, TheGridShowsEightRowsAndTheButtonsOnALaptop)
{
    const QString database = testsupport::demoDatabase(QStringLiteral("ppa-laptop"));
    const QString folder = testsupport::tempDir(QStringLiteral("ppa-laptop")) + QLatin1Char('/');
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    const testui::FittedScreen screen;
    ExecutionWindow window(environment);
    window.show();
    window.entityEdit()->setText(QStringLiteral("1"));
    window.periodCombo()->setCurrentIndex(0);
    window.periodChosen();
    QApplication::processEvents();
    ASSERT_GT(window.grid()->model()->rowCount(), 8);
    EXPECT_GE(testui::rowsInSight(window.grid(), &window), 8);
    EXPECT_TRUE(testui::laptopArea.contains(window.frameGeometry()));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) && w->isVisibleTo(&window)) {
            EXPECT_TRUE(testui::wholeInSight(w, &window)) << w->metaObject()->className();
        }
    }
}

// A file written by an earlier form of the register (without the plan's value
// and target) is neither shown nor changed: the user is told in Portuguese
// what is missing and how to rebuild it, and rebuilding works.
TEST_F(PpaExecutionTest, AFileOfAnEarlierFormIsExplainedAndLeftAsItIs)
{
    data::RecordSet old({data::FieldDef::integer("Empresa"), data::FieldDef::text("PPA_Competencia", 2),
                         data::FieldDef::text("FN_Codigo", 2), data::FieldDef::text("SFN_Codigo", 3),
                         data::FieldDef::text("PRG_Codigo", 4), data::FieldDef::text("PRAT_Numero", 5),
                         data::FieldDef::text("PPA_Exercicio", 4), data::FieldDef::float8("PPAEX_PercMetaFinanceira"),
                         data::FieldDef::float8("PPAEX_PercMetaFisica")});
    old.appendRecord({1, "04", "04", "122", "0010", "2001", "2016", 30.5, 20.0});
    data::Packet::save(old, path(), data::Packet::Encoding::Ansi);
    const std::string before = fileBytes();

    DatabaseEnvironment environment(connection, folder);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    ExecutionWindow window(environment);
    chooseEntityOneFirstPeriod(window);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("O arquivo PPAExecucao.XML foi gravado por uma versão anterior do programa e não tem os "
                             "campos PPA_VALOR, PPA_META.\rOs lançamentos não podem ser mostrados nem alterados.\r\r"
                             "Para refazer o arquivo, marque \"Refazer os Calculos do Periodo Selecionado\" e escolha "
                             "o período novamente (os percentuais já lançados nele serão eliminados)."));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_TRUE(window.planValueEdit()->text().isEmpty());
    window.editRow();
    EXPECT_EQ(messages.last().text, QStringLiteral("Não existem registros para alterar!!!"));

    // Rebuilding gives the file its fields and the period its rows.
    messages.clear();
    messages.enqueue(msg::Yes);
    window.rebuildBox()->setChecked(true);
    window.periodChosen();
    EXPECT_TRUE(reg::ppa::missingExecutionFields(path()).isEmpty());
    EXPECT_EQ(window.file().rows().recordCount(), 2);
    EXPECT_EQ(window.planValueEdit()->text(), QStringLiteral("300,25"));
}

// The key check: the validator's own message, then the answer line.
TEST(NfeKeyWindow, ChecksTheKeyAndClearsTheAnswerWhenItChanges)
{
    const QString valid = QStringLiteral("51150311222333000181550010000001231123456785");
    struct Case {
        QString key;
        QString message;   // the validator's; "" when accepted
        QString answer;
    };
    const QString invalid = QStringLiteral("Chave Inválida!");
    const Case cases[] = {
        {valid, "", QStringLiteral("Chave Validada com Sucesso!")},
        {"", "Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '0'", invalid},
        {valid.left(43), "Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '43'", invalid},
        {valid.left(29) + "A" + valid.mid(30), QStringLiteral("O Digito Verificador da Chave NF-e é inválido."), invalid},
        {valid.left(43) + "4", QStringLiteral("O Digito Verificador da Chave NF-e é inválido."), invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        msg::ScriptedMessageService messages;
        msg::ScopedService scope(messages);
        reg::ppa::NfeKeyWindow window(nullptr, QDate(2015, 7, 1));
        EXPECT_EQ(window.answer()->text(), "...");
        window.keyEdit()->setText(c.key);
        window.checkButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().caption, "Erro");
        }
        EXPECT_EQ(window.answer()->text(), c.answer);
        EXPECT_EQ(window.answer()->styleSheet(), c.message.isEmpty() ? "color: blue" : "color: red");
        window.keyEdit()->setText(c.key.isEmpty() ? QStringLiteral("1") : c.key.chopped(1));
        EXPECT_EQ(window.answer()->text(), "");
    }
}

} // namespace
