// Dates, amounts and whole numbers typed into register fields: a text that is
// no value of its column is refused as invalid, never stored as empty nor
// rounded, nor sent to the database.
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/RegisterController.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using reg::Editor;
using reg::FieldDescription;
using reg::ValueKind;

namespace {

// No window query is made by these registers.
class QueryStub final : public reg::QueryRunner {
public:
    // Every lookup the controller makes through these stubs finds no row.
    std::optional<QList<Value>> firstRow(const QString&, const QList<Value>&) override { return std::nullopt; }
};

// The caption goes into each refusal, as in "Data Inválida no Campo Data Inicio!".
const FieldDescription dateField{.field = "DATAINICIO", .caption = "Data Inicio", .editor = Editor::Date,
                                 .kind = ValueKind::Date};
// No editor is set, only the Amount kind; the decimals allowed come with each call, not from the
// field.
const FieldDescription amountField{.field = "TAXAJURO", .caption = "Juros Atual", .kind = ValueKind::Amount};
// No editor or kind is set, so a text that reads like an impossible date is still accepted here.
const FieldDescription textField{.field = "ATO", .caption = "Ato"};
const FieldDescription integerField{.field = "QTD", .caption = "Quantidade", .editor = Editor::Integer,
                                    .kind = ValueKind::Integer};

// typedValueProblem returns the warning to show, or nullopt when the text is accepted; an empty
// text is accepted for every kind.
TEST(TypedValues, EachFieldKindRefusesWhatIsNoValueOfItsColumn)
{
    const QString badDate = QStringLiteral("Data Inválida no Campo Data Inicio!");
    const QString badAmount = QStringLiteral("Valor Inválido no Campo Juros Atual!");
    // The \r puts the column's scale on a second line of the same warning.
    const QString tooPrecise = QStringLiteral("Valor Inválido no Campo Juros Atual!\rInforme no máximo 2 casas decimais.");
    struct Case {
        const FieldDescription* field;
        const char* typed;
        // The column's scale; nullopt means a column without one, so no decimal limit applies.
        std::optional<int> decimals;
        std::optional<QString> problem;
    };
    // With scale 2, "10,550" passes because its third decimal is zero, while "10,555" is refused.
    // "1.234,50" passes with the point grouping thousands, but "1.5" is refused. A 29th of
    // February passes only in a leap year, and a 20-digit amount is refused.
    const Case cases[] = {
        {&dateField, "10/03/2015", {}, {}},
        {&dateField, "29/02/2016", {}, {}},
        {&dateField, "  /  /    ", {}, {}},        // the empty mask: nothing typed
        {&dateField, "", {}, {}},
        {&dateField, "31/02/2015", {}, badDate},
        {&dateField, "29/02/2015", {}, badDate},
        {&dateField, "00/00/0000", {}, badDate},
        {&dateField, "32/13/2015", {}, badDate},
        {&dateField, "10/03/15  ", {}, badDate},    // a year cut short
        {&dateField, "1 /03/2015", {}, badDate},
        {&amountField, "10,55", 2, {}},
        {&amountField, "1.234,50", 2, {}},
        {&amountField, "10,550", 2, {}},            // a trailing zero loses nothing
        {&amountField, "-3", 2, {}},
        {&amountField, "", 2, {}},
        {&amountField, "10,555", 2, tooPrecise},
        {&amountField, "1234,567", 2, tooPrecise},
        {&amountField, "1,2,3", 2, badAmount},
        {&amountField, "12345678901234567890", 2, badAmount},
        {&amountField, "1.5", 2, badAmount},        // a point is no decimal separator
        {&amountField, "-", 2, badAmount},
        {&amountField, "10,555", {}, {}},           // a column without a scale keeps every decimal
        {&amountField, "10,5", 0, QStringLiteral("Valor Inválido no Campo Juros Atual!\rInforme no máximo 0 casas decimais.")},
        {&textField, "31/02/2015", 2, {}},
        {&integerField, "1,555", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.field->field.toStdString());
        // The optional messages compare equal only when both are empty or both hold the same text.
        EXPECT_EQ(reg::typedValueProblem(*c.field, QString::fromUtf8(c.typed), c.decimals), c.problem);
    }
}

// A whole number beyond what its integer column holds is refused as invalid,
// before the database is asked about it.
TEST(TypedValues, AWholeNumberBeyondItsColumnIsRefused)
{
    const QString badInteger = QStringLiteral("Valor Inválido no Campo Quantidade!");
    // An inclusive minimum and maximum; the cases expect Int32 to span -2147483648 to 2147483647,
    // so one past either end is refused.
    const std::pair<std::int64_t, std::int64_t> int32Range = data::integerRange(data::FieldKind::Int32);
    const struct {
        const char* typed;
        // nullopt stands for a column that is not an integer one: no range check is made.
        std::optional<std::pair<std::int64_t, std::int64_t>> range;
        std::optional<QString> problem;
    } cases[] = {
        {"2147483647", int32Range, {}},
        {"-2147483648", int32Range, {}},
        {"", int32Range, {}},
        {"2147483648", int32Range, badInteger},
        {"9999999999", int32Range, badInteger},
        {"99999999999999999999", int32Range, badInteger},
        {"40000", data::integerRange(data::FieldKind::Int16), badInteger},
        {"9999999999", std::nullopt, {}},   // no integer column: the database decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Decimals are 0 for a whole number; the range is the fourth argument.
        EXPECT_EQ(reg::typedValueProblem(integerField, QString::fromUtf8(c.typed), 0, c.range), c.problem);
    }
}

// "Confirmar" with a required date that is no date, and an amount beyond its
// column's decimals: each is refused in turn, focus on it, nothing applied.
TEST(TypedValues, ConfirmRefusesAnInvalidDateOrAmountAndAppliesNothing)
{
    // Each message the controller shows is recorded in `messages`, and count() and last() below
    // read that record.
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::ScopedService scope{messages};
    // The decimal column's scale of 2 is the limit named in the refusal at the second confirm.
    regtest::FakeChain chain({data::FieldDef::integer(QStringLiteral("CODIGO")), data::FieldDef::date(QStringLiteral("DATAINICIO")),
                              data::FieldDef::decimal(QStringLiteral("TAXAJURO"), 18, 2)});
    // DATAINICIO is required, so an empty date would be refused too; these steps give it bad text
    // instead.
    const reg::RegisterDescription description{
        .windowClass = "TFrmTeste", .chain = "CdsTeste", .table = "TESTE", .key = reg::KeyRule::None,
        .fields = {dateField, amountField},
        .required = {{"DATAINICIO", "Campo Data Inicio Obrigatório!!!"}},
    };
    regtest::FakeView view;
    // Converts text as the real window would: a throwaway QLineEdit carries the text through the
    // field's own control conversion and is deleted before the value is returned.
    view.parse = [](const QString& field, const QString& text) {
        const FieldDescription& f = field == QLatin1String("DATAINICIO") ? dateField : amountField;
        auto* edit = new QLineEdit;
        edit->setText(text);
        const Value v = reg::fieldControlValue(f, edit);
        delete edit;
        return v;
    };
    QueryStub queries;
    reg::RegisterController controller(description, *chain.data, queries, view);
    // shown() comes before include(); include puts the controller in Edit mode, which the later
    // checks expect to last.
    controller.shown();
    controller.include();

    // First confirm: only the date is wrong, so exactly one warning is shown and focus goes to the
    // date.
    view.texts = {{"DATAINICIO", "31/02/2015"}, {"TAXAJURO", "10,55"}};
    EXPECT_FALSE(controller.confirm());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Data Inválida no Campo Data Inicio!"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(view.focused, QStringLiteral("DATAINICIO"));

    // Second confirm: the date is valid now, but three decimals exceed the scale of 2. The row
    // stays in Edit mode and the chain logs no apply.
    view.texts = {{"DATAINICIO", "28/02/2015"}, {"TAXAJURO", "10,555"}};
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().text, QStringLiteral("Valor Inválido no Campo Juros Atual!\rInforme no máximo 2 casas decimais."));
    EXPECT_EQ(view.focused, QStringLiteral("TAXAJURO"));
    EXPECT_EQ(controller.mode(), reg::Mode::Edit);
    EXPECT_FALSE(chain.log.contains(QStringLiteral("apply 1")));

    // "10,550" loses nothing when held to two decimals, so confirm stores 1055 with scale 2, that
    // is 10.55.
    view.texts = {{"DATAINICIO", "28/02/2015"}, {"TAXAJURO", "10,550"}};
    EXPECT_TRUE(controller.confirm());
    EXPECT_EQ(chain.rs.value(QStringLiteral("TAXAJURO")).asDecimal(), Decimal(1055, 2));
    EXPECT_EQ(chain.rs.value(QStringLiteral("DATAINICIO")).asDate(), QDate(2015, 2, 28));
}

// The register windows over the demo municipality, opened as the menu opens them.
class TypedValueWindows : public regtest::DemoWindowTest {
protected:
    // Each test opens its own demo data with the "typed-" prefix.
    void SetUp() override { openDemo({.prefix = QStringLiteral("typed-"), .separateFolders = true}); }

    // findText gives -1 when no entry matches, so the ASSERT_GE reports a missing entry. Both
    // asserts return from this helper only, not from the test.
    static void pick(reg::RegisterForm& f, const char* field, const QString& text)
    {
        QComboBox* c = list(f, field);
        ASSERT_TRUE(c) << field;
        c->setCurrentIndex(c->findText(text));
        ASSERT_GE(c->currentIndex(), 0) << text.toStdString();
    }
    // Counts the rows in the database table, so the tests can show that no refused value was
    // written.
    std::int64_t count(const QString& table) { return scalar(QStringLiteral("select count(*) from ") + table).asInt(); }
};

// A bad date is refused twice: once on leaving the edit and again by Confirmar. The typed text
// stays in place each time.
TEST_F(TypedValueWindows, ADecreeDateThatIsNoDateIsRefusedOnLeavingAndOnConfirmar)
{
    auto form = open("TFrmDecretoLegislativo");
    const QString table = QStringLiteral("ZEVAZ_DECRETO_LEGISLATIVO");
    const std::int64_t before = count(table);
    click(*form, "BtnIncluir");
    type(*form, "ENTIDADE", QStringLiteral("1"));
    type(*form, "ANO", QStringLiteral("2013"));
    pick(*form, "COD_DECISAO", QStringLiteral("2 - Decisão favorável a decisão do TCE"));
    pick(*form, "COD_JULGAMENTO", QStringLiteral("2 - Contas Aprovadas"));
    const QString invalid = QStringLiteral("Data Inválida no Campo Data!");
    // The digits are typed without slashes, and the date mask adds them, which is why the check
    // below strips '/'.
    for (const char* typed : {"31022015", "29022015", "00000000", "32132015"}) {
        SCOPED_TRACE(typed);
        // Cleared before each step, so a count of 1 means that step showed exactly one message.
        messages.clear();
        type(*form, "DATA", QString::fromLatin1(typed));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, invalid);
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("DATA")));
        messages.clear();
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, invalid);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(count(table), before);
        // What was typed stays for the user to mend.
        EXPECT_EQ(edit(*form, "DATA")->text().remove(QLatin1Char('/')), QString::fromLatin1(typed));
    }
    messages.clear();
    // A real date passes on leaving with no message, and then the row is saved.
    type(*form, "DATA", QStringLiteral("28022015"));
    EXPECT_EQ(messages.count(), 0);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(count(table), before + 1);
    // The query writes the date literal with dots, day first.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_DECRETO_LEGISLATIVO where DATA = '28.02.2015' and ANO = '2013'")),
              Value(1));
}

// An amount with too many decimals is refused, not rounded, on leaving the edit and on Confirmar.
// The typed text is kept.
TEST_F(TypedValueWindows, ARateWithMoreDecimalsThanItsColumnIsRefusedNotRounded)
{
    auto form = open("TFrmPrevContribuicao");
    const QString table = QStringLiteral("ZEVAZ_PREVCONTRIBUICAO");
    const std::int64_t before = count(table);
    click(*form, "BtnIncluir");
    const QString tooPrecise = QStringLiteral("Valor Inválido no Campo Aliquota!\rInforme no máximo 2 casas decimais.");
    const QString invalid = QStringLiteral("Valor Inválido no Campo Aliquota!");
    // Too many decimals gets the two-line warning, and a text with two commas gets the plain one.
    const std::pair<const char*, QString> cases[] = {{"10,555", tooPrecise}, {"1234,567", tooPrecise}, {"1,2,3", invalid}};
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        messages.clear();
        type(*form, "ALIQUOTA", QString::fromLatin1(typed));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, message);
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("ALIQUOTA")));
        messages.clear();
        click(*form, "BtnConfirmar");
        // Confirmar may show more than one message, so only the first one shown is checked against
        // the refusal.
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.shown().first().text, message);
        EXPECT_EQ(edit(*form, "ALIQUOTA")->text(), QString::fromLatin1(typed));
        EXPECT_EQ(count(table), before);
    }
    // Closing drops the inclusion: the mode returns to Browse and the table count is unchanged.
    click(*form, "BtnFechar");
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(count(table), before);
}

} // namespace

// An entity code longer than its integer column holds is no entity's: leaving
// the edit opens the entity pick without asking the database, and
// "Confirmar" refuses the code; the row stays as it was.
TEST_F(TypedValueWindows, AnEntityCodeBeyondItsColumnOpensThePickAndIsRefusedByConfirmar)
{
    // The window opens on an existing row, whose entity is kept to compare after cancel.
    auto form = open("TFrmEstimativa");
    const Value before = form->data().recordSet().value(QStringLiteral("ENTIDADE"));
    click(*form, "BtnAlterar");
    const QString invalid = QStringLiteral("Valor Inválido no Campo Entidade!");
    messages.clear();
    QString pick;
    // When a modal opens, its object name is recorded and it is rejected, so the pick closes
    // without choosing an entity.
    testui::whenModalShown([&pick](QWidget* modal) {
        pick = modal->objectName();
        qobject_cast<QDialog*>(modal)->reject();
    });
    // 9999999999 is above the Int32 maximum of 2147483647, so it can match no entity.
    type(*form, "ENTIDADE", QStringLiteral("9999999999"));
    EXPECT_EQ(pick, QStringLiteral("FrmLocEmpresa"));
    // Leaving the edit opens the pick instead of showing a warning, and focus stays on the entity.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("ENTIDADE")));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, invalid);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    // Cancel restores the row's original ENTIDADE value.
    form->controller().cancel();
    EXPECT_EQ(form->data().recordSet().value(QStringLiteral("ENTIDADE")), before);
}
