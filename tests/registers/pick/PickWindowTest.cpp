/*
 * Tests the pick windows made by searchPick, entityPick, standardFilePick, contractPick and
 * revenuePick, with no database behind them. A fake environment records each statement and its
 * parameter list and answers with three fixed entity rows, or with the rows of a test's own fill
 * callback. The tests check which statements a window runs, its titles and headings, how typing
 * filters the grid, what chosen returns, and how confirm, Esc and close end runPick. runPick is
 * driven by zero-delay timers queued before it is called, and column sizing is checked under a
 * fixed screen area.
 */
#include "platform/data/Packet.h"
#include "registers/engine/Environment.h"
#include "registers/pick/PickWindow.h"
#include "platform/ui/ScreenFit.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using data::FieldDef;
using namespace reg::pick;

namespace {

// Rows of the statements the pick windows run, without a database.
class RowsEnvironment final : public reg::Environment {
public:
    // Every SQL text passed to loadRows, in call order; the tests count these and compare them.
    QStringList statements;
    // The parameter list of each call, at the same index as its statement in statements.
    QList<QList<Value>> params;
    // When set, this fills the rows in place of the three default entity rows.
    std::function<void(data::RecordSet&)> fill;

    // Pick windows should never need register data or a query runner, so reaching either throws
    // and fails the test.
    reg::RegisterData& dataFor(const reg::RegisterDescription&) override { throw std::logic_error("no chains"); }
    reg::QueryRunner& queries() override { throw std::logic_error("no queries"); }
    QString standardFilesFolder() override { return {}; }
    void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& p) override
    {
        statements << sql;
        params << p;
        if (fill) {
            fill(rows);
            return;
        }
        // The default rows are chosen for exact matching: EMPRESA 1, 2 and 12 and TIPO 12, 112 and
        // 3, so a filter of 12 must keep only one row.
        rows.setFields({FieldDef::integer(QStringLiteral("EMPRESA")), FieldDef::text(QStringLiteral("NOME"), 80),
                        FieldDef::integer(QStringLiteral("TIPO"))});
        rows.appendRecord({Value(1), Value("Prefeitura Municipal"), Value(12)});
        rows.appendRecord({Value(2), Value("Câmara Municipal"), Value(112)});
        rows.appendRecord({Value(12), Value("Fundo Municipal de Saúde"), Value(3)});
        rows.mergeChangeLog();
    }
};

int visibleRows(PickWindow& w)
{
    // Counts the rows of the grid's model, which is what the view shows after filtering.
    return w.grid()->model()->rowCount();
}

TEST(SearchPickWindow, TypingFiltersTheClickedColumn)
{
    RowsEnvironment env;
    PickWindow w(searchPick(QStringLiteral("Pesquisar Entidades"), QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA")),
                 env);
    // The search's SQL runs once, as given, while the window is built.
    EXPECT_EQ(env.statements, QStringList{QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA")});
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(), QStringLiteral("Pesquisar Entidades"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZUV - UZ"));
    // The first column is the current one until the user clicks another.
    EXPECT_EQ(w.filterColumn(), QStringLiteral("EMPRESA"));

    // An integer column matches exactly: 12 lists 12, not 112 nor 1.
    QTest::keyClicks(w.filterEdit(), QStringLiteral("12"));
    EXPECT_EQ(visibleRows(w), 1);
    // chosen accepts the column name in any case: "empresa" reads EMPRESA.
    EXPECT_EQ(w.chosen(QStringLiteral("empresa")), Value(12));

    w.filterEdit()->clear();
    // Clearing the edit shows all three rows again.
    EXPECT_EQ(visibleRows(w), 3);

    // A text column contains the typed text in any case; the edit shows capitals.
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 1));
    // Making a cell of column 1 current switches the filter to NOME and says so in the label.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LabCampo"))->text(), QStringLiteral("Pesquisando por NOME"));
    QTest::keyClicks(w.filterEdit(), QStringLiteral("mun"));
    EXPECT_EQ(w.filterEdit()->text(), QStringLiteral("MUN"));
    // "MUN" is in all three names ("Municipal"), matched without regard to case.
    EXPECT_EQ(visibleRows(w), 3);
    QTest::keyClicks(w.filterEdit(), QStringLiteral("icipal d"));
    // The edit now reads "MUNICIPAL D", which only "Fundo Municipal de Saúde" contains.
    EXPECT_EQ(visibleRows(w), 1);
    EXPECT_EQ(w.chosen(QStringLiteral("NOME")), Value("Fundo Municipal de Saúde"));

    // A number column given letters lists nothing, and nothing breaks.
    w.filterEdit()->clear();
    // Column 2 is the integer column TIPO.
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 2));
    QTest::keyClicks(w.filterEdit(), QStringLiteral("AB"));
    EXPECT_EQ(visibleRows(w), 0);
    // With no row listed, chosen gives a null value.
    EXPECT_TRUE(w.chosen(QStringLiteral("EMPRESA")).isNull());
}

TEST(TableBoundPickWindow, ShowsItsColumnsAndConfirmsOrCancels)
{
    RowsEnvironment env;
    // The entity pick has a fixed title and headings, and no filter edit.
    PickWindow w(entityPick(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA")), env);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(), QStringLiteral("Pesquisa Entidades"));
    EXPECT_EQ(w.filterEdit(), nullptr);
    QAbstractItemModel* model = w.grid()->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Entidade"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));

    // Row 1 is the entity with EMPRESA 2.
    w.grid()->setCurrentIndex(model->index(1, 0));
    // The timer fires once runPick's event loop runs; confirming makes runPick return true.
    QTimer::singleShot(0, &w, [&w] { w.findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click(); });
    EXPECT_TRUE(runPick(w));
    EXPECT_EQ(w.chosen(QStringLiteral("empresa")), Value(2));

    // Esc ends this window with Cancel, so runPick returns false.
    QTimer::singleShot(0, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    EXPECT_FALSE(runPick(w));
}

TEST(StandardFilePickWindow, ListsTheFileAndIgnoresEsc)
{
    // The file is written to a temporary folder so the window loads real packet data from disk.
    const QString folder = testsupport::tempDir(QStringLiteral("pick-standard-file")) + QLatin1Char('/');
    data::RecordSet file({FieldDef::text(QStringLiteral("TCMUNIC_CODIGO"), 2),
                          FieldDef::text(QStringLiteral("TCMUNIC_DESCRICAO"), 100)});
    file.appendRecord({Value("1"), Value("Conselho Municipal de Saúde")});
    file.appendRecord({Value("2"), Value("Conselho do FUNDEB")});
    data::Packet::save(file, folder + QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML"));

    RowsEnvironment env;
    PickWindow w(standardFilePick(QStringLiteral("T.I. TIPO CONSELHO MUNICIPAL"),
                                folder + QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML")),
                 env);
    // The rows come from the file alone, so no statement runs.
    EXPECT_TRUE(env.statements.isEmpty());
    // This window's title label is named LTitulo, not LabTitulo as in the other windows.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LTitulo"))->text(), QStringLiteral("T.I. TIPO CONSELHO MUNICIPAL"));
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(w.grid()->model()->columnCount(), 2);

    // Esc does not end this window; "Fechar" does, with Cancel.
    QTimer::singleShot(0, &w, [&w] {
        QTest::keyClick(&w, Qt::Key_Escape);
        // The window is still showing after Esc; confirming row 1 ends it.
        EXPECT_TRUE(w.isVisible());
        w.grid()->setCurrentIndex(w.grid()->model()->index(1, 0));
        w.findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    EXPECT_TRUE(runPick(w));
    // The code is read back as the text "2", as stored in the file.
    EXPECT_EQ(w.chosen(QStringLiteral("TCMUNIC_CODIGO")), Value("2"));

    // A column the caller would read from the row picked and that the file
    // lacks is said with the file (its name in any case); the database's rows
    // are never blamed on a file.
    EXPECT_EQ(w.missingColumnMessage({QStringLiteral("tcmunic_codigo"), QStringLiteral("TCMUNIC_DESCRICAO")}), QString());
    // TCMUNIC_NATUREZA is not a column of the file, so the message names both the file and that
    // column.
    const QString missing = w.missingColumnMessage({QStringLiteral("TCMUNIC_CODIGO"), QStringLiteral("TCMUNIC_NATUREZA")});
    EXPECT_TRUE(missing.startsWith(QStringLiteral(
        "O arquivo padrão \"TIPO_CONSELHO_MUNICIPAL.XML\" não tem a coluna \"TCMUNIC_NATUREZA\"")))
        << missing.toStdString();
    PickWindow database(searchPick(QStringLiteral("Pesquisa"), QStringLiteral("SELECT * FROM X")), env);
    EXPECT_EQ(database.missingColumnMessage({QStringLiteral("NAO_HA")}), QString());
}

TEST(ContractPickWindow, ListsContractsInDescendingOrderAndFiltersCodeOrObject)
{
    RowsEnvironment env;
    env.fill = [](data::RecordSet& rows) {
        rows.setFields({FieldDef::text(QStringLiteral("CODIGO"), 10), FieldDef::text(QStringLiteral("OBJETO"), 100)});
        rows.appendRecord({Value("0012/2015"), Value("AQUISICAO DE MEDICAMENTOS")});
        rows.appendRecord({Value("0007/2015"), Value("reforma da escola")});
        rows.appendRecord({Value("0003/2015"), Value("LOCACAO DE VEICULOS")});
        rows.mergeChangeLog();
    };
    // Kind 1 with no contract lists the contracts themselves, newest code first.
    PickWindow w(contractPick(QStringLiteral("Pesquisa Contratos"), 1, {}), env);
    EXPECT_EQ(env.statements, QStringList{QStringLiteral("SELECT * FROM CONTRATOS ORDER BY CODIGO DESC")});
    // "0012" is in the code of the first contract only.
    QTest::keyClicks(w.filterEdit(), QStringLiteral("0012"));
    EXPECT_EQ(visibleRows(w), 1);
    w.filterEdit()->clear();
    // Capitals are forced and the comparison keeps the case.
    QTest::keyClicks(w.filterEdit(), QStringLiteral("reforma"));
    EXPECT_EQ(w.filterEdit()->text(), QStringLiteral("REFORMA"));
    // "reforma da escola" is stored in lower case, so the forced "REFORMA" matches nothing.
    EXPECT_EQ(visibleRows(w), 0);
    w.filterEdit()->clear();
    QTest::keyClicks(w.filterEdit(), QStringLiteral("de"));
    // "DE" is in "AQUISICAO DE MEDICAMENTOS" and "LOCACAO DE VEICULOS", not in the lower-case
    // object.
    EXPECT_EQ(visibleRows(w), 2);

    // Kind 2 with a contract code lists that contract's amendments, ordered by term; the same fill
    // serves both windows.
    PickWindow amendments(contractPick(QStringLiteral("Pesquisa Aditivos do Contrato: 0012/2015"), 2,
                                          QStringLiteral("0012/2015")),
                          env);
    EXPECT_EQ(env.statements.last(),
              QStringLiteral("SELECT * FROM CONTRATOSADITAMENTO WHERE CONTRATO = '0012/2015' ORDER BY termo"));
}

TEST(RevenuePickWindow, EveryChangeFetchesTheRevenueSubsetWithTheTextBound)
{
    RowsEnvironment env;
    env.fill = [](data::RecordSet& rows) {
        rows.setFields({FieldDef::text(QStringLiteral("CODRE"), 16), FieldDef::text(QStringLiteral("NOMRE"), 60)});
        rows.appendRecord({Value("1112.02.00.00.00"), Value("IPTU")});
        rows.mergeChangeLog();
    };
    PickWindow w(revenuePick(QStringLiteral("SELECT * FROM RECTAB WHERE CODRE LIKE '1931%'")), env);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TCE -MT"));
    QTest::keyClicks(w.filterEdit(), QStringLiteral("ip"));
    // One statement while the window is built, then one for each typed character: "i", then "ip".
    ASSERT_EQ(env.statements.size(), 3);
    EXPECT_TRUE(env.statements[2].contains(QStringLiteral("AND (A.CODRE LIKE ? OR A.NOMRE LIKE ?)")));
    // The text is bound as a parameter, as typed and wrapped in % for both LIKEs, not written into
    // the SQL.
    EXPECT_EQ(env.params[2], (QList<Value>{Value("%ip%"), Value("%ip%")}));
    w.filterEdit()->clear();
    // Clearing the edit fetches the subset with no text condition and no parameters.
    EXPECT_EQ(env.statements.last(), revenueSubsetSql({}));
    EXPECT_TRUE(env.params.last().isEmpty());
    // The fake ignores the SQL and always returns its one row, so one row is listed.
    EXPECT_EQ(visibleRows(w), 1);
}

TEST(StandardFilePickWindow, AMissingFileRaisesTheLoadingError)
{
    RowsEnvironment env;
    // The file is read while the window is built, so a missing file makes the constructor throw.
    EXPECT_ANY_THROW(PickWindow(standardFilePick(QStringLiteral("T.I. X"), QStringLiteral("/nonexistent/X.XML")), env));
}

} // namespace

// The law search lists the law register's columns: each column is as wide
// as its heading and its longest value (DATAAPROVACAO, the law's text), and
// the window is wide enough to show them, within a laptop's screen.
TEST(SearchPickWindow, ColumnsAreAsWideAsTheirHeadingsAndValues)
{
    RowsEnvironment env;
    // Two laws, one with a long EMENTA, so the column widths depend on the values as well as the
    // headings.
    env.fill = [](data::RecordSet& rows) {
        rows.setFields({FieldDef::integer(QStringLiteral("EMPRESA")), FieldDef::text(QStringLiteral("LEI_NUMERO"), 10),
                        FieldDef::integer(QStringLiteral("LEI_ANO")), FieldDef::date(QStringLiteral("DATAAPROVACAO")),
                        FieldDef::text(QStringLiteral("EMENTA"), 200)});
        rows.appendRecord({Value(1), Value("00012"), Value(2015), Value(QDate(2015, 3, 12)),
                           Value("Dispõe sobre o plano plurianual do município para o quadriênio 2014-2017")});
        rows.appendRecord({Value(2), Value("123"), Value(2015), Value(QDate(2015, 11, 30)), Value("Orçamento")});
        rows.mergeChangeLog();
    };
    // A fixed 1366 by 728 screen area makes the width limit the same on any machine. It is removed
    // once the window is built, because sizing happens in the constructor and later tests should
    // see the real screen.
    ui::setAvailableAreaOverride(QRect(0, 0, 1366, 728));
    PickWindow w(searchPick(QStringLiteral("Pesquisar Leis"),
                            QStringLiteral("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA,lei_ano, LEI_NUMERO")),
                 env);
    ui::setAvailableAreaOverride({});
    QTableView* grid = w.grid();
    QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics values = grid->fontMetrics();
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        SCOPED_TRACE(grid->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        // The section is at least as wide as its heading needs.
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            EXPECT_GT(header->sectionSize(c),
                      values.horizontalAdvance(grid->model()->index(r, c).data().toString()));
        total += header->sectionSize(c);
    }
    EXPECT_GT(header->sectionSize(3), 100);   // "DATAAPROVACAO" no longer cut at 100 pixels
    // The window is at least as wide as all its columns together, yet no wider than the screen
    // area it was given.
    EXPECT_GE(w.width(), total);
    EXPECT_LE(w.width(), 1366);
}
