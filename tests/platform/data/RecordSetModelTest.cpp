#include "platform/data/RecordSetModel.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using namespace data;

TEST(RecordSetModel, ShowsAndEditsTheRecordSet)
{
    FieldDef hidden = FieldDef::integer("SECRET");
    hidden.hidden = true;
    FieldDef titled = FieldDef::text("NOME", 20);
    titled.label = "Nome do Credor";
    RecordSet rs({FieldDef::integer("CODIGO"), titled, FieldDef::decimal("VALOR", 15, 2), FieldDef::date("DT"), hidden});
    rs.appendRecord({1, "Ana", Decimal(123450, 2), QDate(2015, 3, 5), 9});
    rs.appendRecord({2, "Beto", Value(), Value(), 9});
    RecordSetModel model(&rs);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome do Credor");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1234,50");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "05/03/2015");
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), "");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toLongLong(), 1);

    EXPECT_TRUE(model.setData(model.index(1, 2), "10,5"));
    EXPECT_EQ(rs.value(1, "VALOR").asDecimal().toString(), "10.50");
    EXPECT_TRUE(model.setData(model.index(1, 3), "31/12/2020"));
    EXPECT_EQ(rs.value(1, "DT"), Value(QDate(2020, 12, 31)));
    EXPECT_FALSE(model.setData(model.index(1, 0), "abc"));   // refused by the column
    EXPECT_EQ(rs.state(), EditState::Browse);
    EXPECT_EQ(rs.value(1, "CODIGO"), Value(2));

    model.setColumns({"NOME", "CODIGO"});
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.fieldOfColumn(1), 0);

    rs.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

// A value typed into a cell that the column cannot keep as typed (a text
// longer than the column, more decimals than it has, a date that is no
// calendar date, a word in a number) is refused: the model answers false and
// says why, naming the column by the grid's heading, and shows no box itself;
// the cell keeps its value, never a cut or rounded one.
TEST(RecordSetModel, ACellValueTheColumnCannotKeepAsTypedIsRefusedNamingItsHeading)
{
    RecordSet rs({FieldDef::integer("CODIF"), FieldDef::text("NOME", 5), FieldDef::decimal("VALOR", 15, 2),
                  FieldDef::date("DT_LEI")});
    rs.appendRecord({1, "Ana", Decimal(1050, 2), QDate(2015, 3, 5)});
    RecordSetModel model(&rs);
    const QStringList headings = {"Código", "Nome", "Valor", "Data da Lei"};
    for (int c = 0; c < headings.size(); ++c)
        model.setColumnTitle(c, headings[c]);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    QSignalSpy refused(&model, &RecordSetModel::valueRefused);
    struct Case {
        int column;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {1, "Anabela", "Texto Inválido no Campo Nome!\rInforme no máximo 5 caracteres."},
        {1, "Zé 中", "Texto Inválido no Campo Nome!\rO caractere \"中\" (U+4E2D) não existe em Windows-1252 (ANSI), a "
                    "codificação em que o campo é gravado."},
        {1, "Zé 😀", "Texto Inválido no Campo Nome!\rO caractere \"😀\" (U+1F600) não existe em Windows-1252 (ANSI), "
                    "a codificação em que o campo é gravado."},
        {2, "10,555", "Valor Inválido no Campo Valor!\rInforme no máximo 2 casas decimais."},
        {3, "31/02/2025", "Data Inválida no Campo Data da Lei!"},
        {3, "20/03/201", "Data Inválida no Campo Data da Lei!"},   // a year not typed whole
        {3, "1/3/2015", "Data Inválida no Campo Data da Lei!"},    // as the date edits refuse it
        {0, "abc", "Valor Inválido no Campo Código!"},
    };
    const QList<Value> before = rs.rowValues(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        refused.clear();
        EXPECT_FALSE(model.setData(model.index(0, c.column), QString::fromUtf8(c.typed)));
        ASSERT_EQ(refused.count(), 1);
        EXPECT_EQ(refused.first().at(0).toModelIndex(), model.index(0, c.column));
        EXPECT_EQ(refused.first().at(1).toString(), QString::fromUtf8(c.message));
        EXPECT_EQ(rs.state(), EditState::Browse);
        EXPECT_EQ(rs.rowValues(0), before);
    }
    EXPECT_EQ(messages.count(), 0);   // the window says it, not the model

    // What the column keeps as typed passes without a word; a date cell
    // left with only the mask's slashes is emptied.
    refused.clear();
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Zé €")));   // the euro sign is in the code page
    EXPECT_EQ(rs.value(0, "NOME"), Value(QStringLiteral("Zé €")));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Bruna")));
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("10,550")));
    EXPECT_TRUE(model.setData(model.index(0, 3), QStringLiteral("28/02/2025")));
    EXPECT_EQ(rs.value(0, "DT_LEI"), Value(QDate(2025, 2, 28)));
    EXPECT_TRUE(model.setData(model.index(0, 3), QStringLiteral("//")));
    EXPECT_EQ(refused.count(), 0);
    EXPECT_EQ(rs.value(0, "NOME"), Value("Bruna"));
    EXPECT_EQ(rs.value(0, "VALOR"), Value(Decimal(1055, 2)));
    EXPECT_TRUE(rs.value(0, "DT_LEI").isNull());
    // An empty date cell is still edited as a date.
    EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole).typeId(), QMetaType::QDate);
}

// A column that must have a value (its field defined as required, or the
// grid's column marked so) refuses an emptied cell, naming its heading; the
// other columns may be emptied.
TEST(RecordSetModel, ARequiredColumnRefusesAnEmptiedCell)
{
    FieldDef code = FieldDef::integer("CODIF");
    code.required = true;
    RecordSet rs({code, FieldDef::text("SIGLA", 5), FieldDef::text("NOME", 20)});
    rs.appendRecord({1, "AB", "Ana"});
    RecordSetModel model(&rs);
    const QStringList headings = {"Código", "Sigla", "Nome"};
    for (int c = 0; c < headings.size(); ++c)
        model.setColumnTitle(c, headings[c]);
    model.setColumnRequired(1);
    QSignalSpy refused(&model, &RecordSetModel::valueRefused);
    const QList<Value> before = rs.rowValues(0);
    for (const int column : {0, 1}) {
        for (const QVariant& emptied : {QVariant(QString()), QVariant()}) {
            SCOPED_TRACE(column);
            refused.clear();
            EXPECT_FALSE(model.setData(model.index(0, column), emptied));
            ASSERT_EQ(refused.count(), 1);
            EXPECT_EQ(refused.first().at(1).toString(),
                      QStringLiteral("O campo \"%1\" não pode ficar vazio.").arg(headings[column]));
            EXPECT_EQ(rs.rowValues(0), before);
        }
    }
    refused.clear();
    EXPECT_TRUE(model.setData(model.index(0, 2), QString()));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral(" ")));
    EXPECT_EQ(refused.count(), 0);
}

TEST(RecordSetModel, FollowsAppendsDeletesFiltersAndOrder)
{
    RecordSet rs({FieldDef::integer("N"), FieldDef::text("T", 5)});
    RecordSetModel model(&rs);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 5; ++i) rs.appendRecord({i, i % 2 ? "odd" : "even"});
    EXPECT_EQ(model.rowCount(), 5);
    rs.setIndexFieldNames("T;N");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "even");
    rs.first();
    rs.edit();
    rs.setValue("T", "zzz");
    rs.post();   // moves to the end of the order
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), "zzz");
    rs.setFilter("T = 'odd'");
    rs.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    rs.first();
    rs.remove();
    EXPECT_EQ(model.rowCount(), 1);
    rs.appendRecord({7, "odd"});
    EXPECT_EQ(model.rowCount(), 2);
    rs.setFields({FieldDef::text("OTHER", 3)});
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(RecordSetModel, LargeRecordSetsNeedNoWorkPerRow)
{
    RecordSet rs({FieldDef::integer("N"), FieldDef::text("T", 20), FieldDef::decimal("V", 15, 2)});
    for (int i = 0; i < 100000; ++i) rs.appendRecord({i, QStringLiteral("linha %1").arg(i), Decimal(i, 2)});
    QElapsedTimer timer;
    timer.start();
    QTableView view;
    RecordSetModel model(&rs);
    view.setModel(&model);
    view.resize(800, 600);
    view.show();
    view.scrollToBottom();
    QCoreApplication::processEvents();
    view.scrollToTop();
    QCoreApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 5000);   // work per row would take minutes; room for a busy machine
    EXPECT_EQ(model.data(model.index(99999, 1)).toString(), "linha 99999");
}
