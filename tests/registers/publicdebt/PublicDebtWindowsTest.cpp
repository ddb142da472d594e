/*
 * Tests the public debt register at three levels: the pure rules that pick which fields apply to a
 * kind of debt or to a contract-or-title choice, the ordered debt checks run against a FakeView,
 * and the amount reading of a field control. The balance controller is then driven over an
 * in-memory record set whose chain steps only log, to show that a refused save is dropped before
 * the rows are read again. The PublicDebtWindows fixture opens the real debt and balance windows
 * on a demo database and types into them through retype. It clicks their buttons, checks the
 * fixture's scripted messages and controller mode, and reads the database back through scalar.
 * PickWatcher rejects any pick window that a typed code opens, so the tests never block on a modal
 * dialog.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/RecordSetRegisterData.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pick/PickWindow.h"
#include "registers/publicdebt/PublicDebt.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using reg::RegisterForm;
using namespace reg::publicdebt;

namespace {

// --- The field rules by kind of debt -------------------------------------------

TEST(PublicDebtKinds, TheTypedCodeDecidesWhichFieldsApply)
{
    // Each row gives a kind as typed and the field groups its rule must switch on: law,
    // court-order sequence, other-kind text, document number, creditor and bank.
    struct Case {
        const char* typed;
        bool law, sequence, otherKind, document, creditor, bank;
    };
    // One-digit and blank-padded codes must match their two-digit form, e.g. "1" and " 1" behave
    // as "01". Codes not listed here ("03", "X", the empty one) fall to a default that switches on
    // the law only.
    const Case cases[] = {
        //  typed   law    seq    other  doc    cred   bank
        {"01", true, false, false, true, false, true},
        {"1", true, false, false, true, false, true},     // one digit counts as "01"
        {" 1", true, false, false, true, false, true},
        {"02", true, false, false, false, true, false},
        {"2", true, false, false, false, true, false},
        {"06", true, false, false, true, false, false},
        {"07", true, false, false, true, false, false},
        {"10", true, false, false, true, false, false},
        {"12", true, false, false, true, false, false},
        {"08", true, false, false, true, false, true},
        {"9", true, false, false, true, false, true},
        {"11", false, true, false, true, true, false},
        {"16", true, false, false, false, true, false},
        {"17", true, false, false, false, true, false},
        {"99", true, false, true, false, false, false},
        {"03", true, false, false, false, false, false},  // any other code
        {"X", true, false, false, false, false, false},
        {"", true, false, false, false, false, false},    // none
    };
    // SCOPED_TRACE labels any failing flag with the typed code, so one loop covers every row of
    // the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // kindRule is given the text exactly as typed; blanks and padding are left for it to
        // handle.
        const KindRule& rule = kindRule(QString::fromLatin1(c.typed));
        EXPECT_EQ(rule.law, c.law);
        EXPECT_EQ(rule.sequence, c.sequence);
        EXPECT_EQ(rule.otherKind, c.otherKind);
        EXPECT_EQ(rule.document, c.document);
        EXPECT_EQ(rule.creditor, c.creditor);
        EXPECT_EQ(rule.bank, c.bank);
    }
    // Blanks go at both ends. twoDigitKind pads on the left to two digits and keeps only the last
    // two of a longer code: "1" gives "01", "123" gives "23", and empty gives "00".
    EXPECT_EQ(kindWithoutBlanks(QStringLiteral(" 1 ")), QStringLiteral("1"));
    EXPECT_EQ(twoDigitKind(QStringLiteral("1")), QStringLiteral("01"));
    EXPECT_EQ(twoDigitKind(QStringLiteral("123")), QStringLiteral("23"));
    EXPECT_EQ(twoDigitKind(QString()), QStringLiteral("00"));

    // Switched off, every group but the sequence is emptied.
    for (const SwitchedField& f : switchedFields(kindRule(QStringLiteral("11"))))
        EXPECT_EQ(f.clearedWhenOff, f.field != QLatin1String("SEQPRECATORIO")) << qPrintable(f.field);
}

// "1" switches on the contract, "2" the initial number of a title, and "0" or empty neither of
// them.
TEST(PublicDebtKinds, ContractOrTitle)
{
    EXPECT_TRUE(contractTitleRule(QStringLiteral("1")).contract);
    EXPECT_FALSE(contractTitleRule(QStringLiteral("1")).initialNumber);
    EXPECT_FALSE(contractTitleRule(QStringLiteral("2")).contract);
    EXPECT_TRUE(contractTitleRule(QStringLiteral("2")).initialNumber);
    EXPECT_FALSE(contractTitleRule(QStringLiteral("0")).contract);
    EXPECT_FALSE(contractTitleRule(QStringLiteral("0")).initialNumber);
    EXPECT_FALSE(contractTitleRule(QString()).contract);
}

// --- The checks of a debt, in their order -----------------------------------------

// A complete debt of kind "01" as the controls show it; dates, numbers and
// amounts have a value only when their text is one.
regtest::FakeView completeDebt()
{
    // Every field is filled as for a kind "01" debt that passes debtCheck; each case below changes
    // only the texts it names.
    regtest::FakeView view;
    view.texts = {
        {"EMPRESA", "1"}, {"TIPO", "01"}, {"LEI", "1480"}, {"DTLEI", "20/11/2014"}, {"OUTRO_TIPO", ""},
        {"NUMDOCUMENTO", "DOC-1"}, {"TIPOMOEDA", "1"}, {"VALORAUTORIZADO", "1000,00"}, {"VALORCONTRATADO", "900,00"},
        {"QTDPARCELA", "12"}, {"VALORPARCELA", "75,00"}, {"DTPRIMEIRAPARCELA", "10/01/2015"}, {"CODIF", "3"},
        {"BANCO", "001"}, {"CONTRATOTITULO", "1"}, {"CONTRATO", "0012/15"}, {"NUMINICIAL", ""},
        {"DATAINSC", "05/01/2015"}, {"SEQPRECATORIO", ""},
    };
    // Works like the real controls: DT* fields and DATAINSC parse as dd/MM/yyyy and are null when
    // invalid, so both "31/02/2014" and the bare mask "  /  /    " are null. Other fields are null
    // when blank and hold their text otherwise.
    view.parse = [](const QString& field, const QString& text) -> Value {
        if (field.startsWith(QLatin1String("DT")) || field == QLatin1String("DATAINSC")) {
            const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
            return d.isValid() ? Value(d) : Value();
        }
        return text.trimmed().isEmpty() ? Value() : Value(text);
    };
    return view;
}

TEST(PublicDebtChecks, RunInOrderWithTheirTextsAndFields)
{
    // The changes are applied over completeDebt(). A null message means the debt must pass, and
    // field is the control the failure must name.
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> changes;   // texts changed from the complete debt
        const char* message;                      // nullptr: the debt passes
        const char* field;
    };
    const QString Q = QStringLiteral("\"");
    // Most failing cases blank both the field under test and the field checked after it, so the
    // expected message proves the order of the checks. For example, "law before its date" empties
    // LEI and DTLEI and must report LEI.
    const QList<Case> cases = {
        {"complete", {}, nullptr, ""},
        {"entity blank, kind blank too", {{"EMPRESA", "  "}, {"TIPO", ""}}, "Campo Entidade Obrigatório!!!", "EMPRESA"},
        {"kind blanks", {{"TIPO", "  "}}, "Campo Tipo da Dívida Obrigatório!!!", "TIPO"},
        {"law before its date", {{"LEI", ""}, {"DTLEI", "  /  /    "}}, "Campo \"Lei\" Obrigatório!!!", "LEI"},
        {"law date", {{"DTLEI", "  /  /    "}}, "Campo \"Data da Lei\" Obrigatório!!!", "DTLEI"},
        {"an impossible law date", {{"DTLEI", "31/02/2014"}}, "Campo \"Data da Lei\" Obrigatório!!!", "DTLEI"},
        {"kind 11 needs no law", {{"TIPO", "11"}, {"LEI", ""}, {"DTLEI", ""}, {"VALORAUTORIZADO", ""}, {"SEQPRECATORIO", "4"}},
         nullptr, ""},
        {"kind 99 other description", {{"TIPO", "99"}, {"NUMDOCUMENTO", ""}}, "Campo \"Outro Tipo da Dívida\" Obrigatório!!!",
         "OUTRO_TIPO"},
        {"document before currency", {{"NUMDOCUMENTO", ""}, {"TIPOMOEDA", ""}}, "Campo \"Num.Documento\" Obrigatório!!!",
         "NUMDOCUMENTO"},
        {"kind 1 is 01 for the document", {{"TIPO", "1"}, {"NUMDOCUMENTO", " "}}, "Campo \"Num.Documento\" Obrigatório!!!",
         "NUMDOCUMENTO"},
        {"kind 02 needs no document", {{"TIPO", "02"}, {"NUMDOCUMENTO", ""}, {"BANCO", ""}}, nullptr, ""},
        {"currency", {{"TIPOMOEDA", ""}, {"VALORAUTORIZADO", ""}}, "Campo \"Tipo Moeda\" Obrigatório!!!", "TIPOMOEDA"},
        {"authorised amount", {{"VALORAUTORIZADO", ""}, {"VALORCONTRATADO", ""}},
         "Campo \"Valor Autorizado Lei\" Obrigatório!!!", "VALORAUTORIZADO"},
        {"kind 11 sequence", {{"TIPO", "11"}, {"VALORAUTORIZADO", ""}, {"VALORCONTRATADO", ""}},
         "Campo \"Sequência de Inscrição do Precatório\" Obrigatório!!!", "SEQPRECATORIO"},
        {"contracted amount", {{"VALORCONTRATADO", ""}, {"QTDPARCELA", ""}}, "Campo \"Valor Contratado\" Obrigatório!!!",
         "VALORCONTRATADO"},
        {"instalments", {{"QTDPARCELA", ""}, {"VALORPARCELA", ""}}, "Campo \"Qtd.Parcela\" Obrigatório!!!", "QTDPARCELA"},
        {"instalment amount", {{"VALORPARCELA", ""}}, "Campo \"Valor Parcela\" Obrigatório!!!", "VALORPARCELA"},
        {"first instalment", {{"DTPRIMEIRAPARCELA", "  /  /    "}, {"BANCO", ""}},
         "Campo \"Data da 1ª Parcela\" Obrigatório!!!", "DTPRIMEIRAPARCELA"},
        {"kind 16 creditor", {{"TIPO", "16"}, {"CODIF", ""}}, "Campo \"Credor\" Obrigatório!!!", "CODIF"},
        {"kind 01 needs no creditor", {{"CODIF", ""}}, nullptr, ""},
        {"kind 08 bank", {{"TIPO", "08"}, {"BANCO", ""}, {"CONTRATOTITULO", ""}}, "Campo \"Banco\" Obrigatório!!!", "BANCO"},
        {"no contract or title", {{"CONTRATOTITULO", ""}, {"DATAINSC", ""}},
         "Campo \"Tipo Contrato/Titulo\" Obrigatório!!!", "CONTRATOTITULO"},
        {"contract showing only its slash", {{"CONTRATO", "/"}}, "Campo \"Contrato\" Obrigatório!!!", "CONTRATO"},
        {"title without initial number", {{"CONTRATOTITULO", "2"}, {"CONTRATO", ""}}, "Campo \"Num.Inicial\" Obrigatório!!!",
         "NUMINICIAL"},
        {"title with initial number", {{"CONTRATOTITULO", "2"}, {"CONTRATO", ""}, {"NUMINICIAL", "1001"}}, nullptr, ""},
        {"neither", {{"CONTRATOTITULO", "0"}, {"CONTRATO", ""}}, nullptr, ""},
        {"inscription date", {{"DATAINSC", "  /  /    "}}, "Campo \"Data da Inscrição\" Obrigatório!!!", "DATAINSC"},
    };
    // Each case starts from a fresh complete debt, so changes never carry over from one case to
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regtest::FakeView view = completeDebt();
        for (const auto& [field, text] : c.changes)
            view.texts[field] = text;
        // debtCheck gives an optional failure holding a message and a field, and it is empty when
        // every check passes.
        const auto failure = debtCheck(view);
        if (!c.message) {
            // gtest evaluates the streamed text only when the expectation fails, so failure is
            // dereferenced only when it holds a value.
            EXPECT_FALSE(failure) << qPrintable(failure->message);
            continue;
        }
        ASSERT_TRUE(failure);
        // The expected texts carry "ª", "ê" and "ç", so they are read as UTF-8 and not Latin-1.
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->field, QString::fromLatin1(c.field));
    }
}

// --- Amounts as typed ---------------------------------------------------------------

TEST(PublicDebtAmounts, AreReadWithTheRegionalSeparators)
{
    // An Amount field, for which createFieldControl builds a QLineEdit (asserted just below).
    const reg::FieldDescription field{.field = "VALOR", .kind = reg::ValueKind::Amount};
    std::unique_ptr<QWidget> control(reg::createFieldControl(field, nullptr));
    auto* edit = qobject_cast<QLineEdit*>(control.get());
    ASSERT_TRUE(edit);
    // Comma is the decimal mark and dot the thousands mark, and blanks around the text are
    // ignored. "1.23" (a dot that is not a thousands group) and "1,2,3" are no amount and read
    // back as null, like the empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"1234,56", "1234.56"}, {"1.234.567,8", "1234567.8"}, {"1.234", "1234"}, {"-10", "-10"}, {" 7,05 ", "7.05"},
        {"", nullptr}, {"1.23", nullptr}, {"1,2,3", nullptr},   // no amount: refused as empty
    };
    // A non-null expectation is compared with a Decimal parsed from the dot-separated form.
    for (const auto& [typed, amount] : cases) {
        SCOPED_TRACE(typed);
        edit->setText(QString::fromLatin1(typed));
        const Value v = reg::fieldControlValue(field, edit);
        if (!amount)
            EXPECT_TRUE(v.isNull());
        else
            EXPECT_EQ(v, Value(*Decimal::parse(QString::fromLatin1(amount))));
    }
    // Writing formats with thousands dots and two decimals, so 1234567.5 shows as "1.234.567,50".
    // Reading that text back gives the same amount at two decimals.
    reg::setFieldControlValue(field, edit, Value(*Decimal::parse(QStringLiteral("1234567.5"))));
    EXPECT_EQ(edit->text(), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(reg::fieldControlValue(field, edit), Value(*Decimal::parse(QStringLiteral("1234567.50"))));
}

// --- Leaving edit mode reads the rows again -------------------------------------

class NoRows final : public reg::QueryRunner {
public:
    // Every lookup finds no row, so balanceCheck never sees an existing balance for the typed debt
    // and date.
    std::optional<QList<Value>> firstRow(const QString&, const QList<Value>&) override { return std::nullopt; }
};

TEST(PublicDebtBalanceController, ARefusedSaveIsDroppedBeforeTheRowsAreReadAgain)
{
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    // An in-memory balance table with debt code, reference date, amount and instalment count.
    data::RecordSet rs({data::FieldDef::integer(QStringLiteral("CODDIVIDA")), data::FieldDef::date(QStringLiteral("DATAREF")),
                        data::FieldDef::decimal(QStringLiteral("VALOR"), 18, 2), data::FieldDef::integer(QStringLiteral("QTDPARCELA"))});
    // log records the reopen and save steps in call order. transaction is what the chain steps
    // report, start, commit and roll back.
    QStringList log;
    bool transaction = false;
    reg::ChainSteps steps{
        .reopen = [&log](data::RecordSet& r) { log << QStringLiteral("reopen with %1 changes").arg(r.changeCount()); },
        .save = [&log](data::RecordSet& r) {
            log << QStringLiteral("refused %1").arg(r.changeCount());
            return r.changeCount();
        },
        .inTransaction = [&transaction] { return transaction; },
        .startTransaction = [&transaction] { transaction = true; },
        .commit = [&transaction] { transaction = false; },
        .rollback = [&log, &transaction] { transaction = false; log << QStringLiteral("rollback"); },
    };
    // The register data works over rs and calls the steps above for reopening, saving and
    // transactions.
    reg::RecordSetRegisterData data(rs, std::move(steps));
    NoRows queries;
    regtest::FakeView view;
    // Parses the fake view's texts by field: dd/MM/yyyy for DATAREF, a Decimal for VALOR, and a
    // 64-bit integer otherwise.
    view.parse = [](const QString& field, const QString& text) -> Value {
        if (field == QLatin1String("DATAREF"))
            return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (field == QLatin1String("VALOR"))
            return *Decimal::parse(text);
        return Value(std::int64_t(text.toLongLong()));
    };
    // The controller is built over the balance register's description, the data, the empty lookups
    // and the fake view.
    reg::RegisterController controller(balanceRegister, data, queries, view);
    BalanceEditing editing;
    // The balance check reads the shared editing state, and "I" below marks an inclusion.
    controller.addCheck([&](const reg::RegisterView& v) { return balanceCheck(v, queries, editing); });

    // shown() reads the rows once, with no changes yet: the first log entry.
    controller.shown();
    controller.include();
    editing.operation = QStringLiteral("I");
    view.texts = {{"CODDIVIDA", "1"}, {"DATAREF", "31/12/2014"}, {"VALOR", "10"}, {"QTDPARCELA", "3"}};
    // The save step sees the one included row and refuses it: the second log entry.
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    // Cancelling must drop the refused row before the rows are read again, which is why the third
    // entry reads 0 changes and not 1.
    controller.close();   // "Cancela&r"
    EXPECT_EQ(log, (QStringList{"reopen with 0 changes", "refused 1", "reopen with 0 changes"}));
    // With the inclusion dropped, the in-memory table is left empty.
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(controller.mode(), reg::Mode::Browse);
}

// --- The windows on the demo municipality ---------------------------------------

// Closes the first pick window shown (cancelled), remembering its heading;
// stopped when the test ends.
class PickWatcher {
public:
    // Polls every 5 ms while the watcher lives. A pick opened inside type() runs its own modal
    // loop, and the timer still fires there.
    PickWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Only a visible PickWindow that is the active modal widget is handled; other dialogs
            // and the time with no modal widget are skipped.
            auto* pick = qobject_cast<reg::pick::PickWindow*>(QApplication::activeModalWidget());
            if (!pick || !pick->isVisible())
                return;
            // The heading is recorded before reject() closes the pick, so the field keeps the code
            // as it was typed.
            headings << pick->config().heading;
            pick->reject();
        });
        m_timer.start();
    }
    // Headings of the picks closed so far, in the order they were shown.
    QStringList headings;

private:
    QTimer m_timer;
};

class PublicDebtWindows : public regtest::DemoWindowTest {
protected:
    // Opens the demo database for this test with the "debt_" prefix.
    void SetUp() override { openDemo({.prefix = QStringLiteral("debt_")}); }

    // Goes through retype from the register test support.
    static void type(RegisterForm& f, const char* field, const QString& text) { retype(f, field, text); }
    static void choose(RegisterForm& f, int item)
    {
        // Clicks the radio button with the given id in the CONTRATOTITULO group. In these tests 0
        // is the contract (stored as "1"), 1 is the title with an initial number, and 2 is
        // neither.
        reg::radioButtons(f.control(QStringLiteral("CONTRATOTITULO")))->button(item)->click();
    }
    // A field counts as on when its control is enabled.
    static bool on(RegisterForm& f, const char* field) { return f.control(QString::fromLatin1(field))->isEnabled(); }
    // The control's text as shown, with any mask characters.
    static QString text(RegisterForm& f, const char* field) { return f.controlText(QString::fromLatin1(field)); }
    // Same as the user's click on "Confirmar".
    static void confirm(RegisterForm& f) { f.button(QStringLiteral("BtnConfirmar"))->click(); }

    // The fields every kind asks for.
    void typeCommonFields(RegisterForm& f, const char* kind)
    {
        // The kind is typed first, so its field rules are in place before the rest is typed.
        type(f, "TIPO", QString::fromLatin1(kind));
        type(f, "EMPRESA", QStringLiteral("1"));
        type(f, "TIPOMOEDA", QStringLiteral("1"));
        type(f, "VALORCONTRATADO", QStringLiteral("1.200.000,50"));
        type(f, "QTDPARCELA", QStringLiteral("24"));
        type(f, "VALORPARCELA", QStringLiteral("50000,02"));
        // Dates are typed as bare digits, ddMMyyyy, into the masked date edits.
        type(f, "DTPRIMEIRAPARCELA", QStringLiteral("10022015"));
        type(f, "DATAINSC", QStringLiteral("10012015"));
    }
};

TEST_F(PublicDebtWindows, KindElevenSwitchesTheFieldsAndAChangeOfKindClearsThem)
{
    auto form = open("TFrmDividaPublica");
    // In browse mode the contract-or-title group is off; "Incluir" switches it on.
    EXPECT_FALSE(on(*form, "CONTRATOTITULO"));
    form->button(QStringLiteral("BtnIncluir"))->click();
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(on(*form, "CONTRATOTITULO"));
    EXPECT_FALSE(on(*form, "CONTRATO"));
    EXPECT_FALSE(form->pickButton(QStringLiteral("CONTRATO"))->isEnabled());
    // Before any kind is typed the bank is still on, since the kind's rules only apply once TIPO
    // is left.
    EXPECT_TRUE(on(*form, "BANCO"));   // the kind's rules wait for the kind

    type(*form, "TIPO", QStringLiteral("01"));
    type(*form, "NUMDOCUMENTO", QStringLiteral("DOC-77"));
    type(*form, "BANCO", QStringLiteral("104"));
    type(*form, "LEI", QStringLiteral("1480"));
    type(*form, "DTLEI", QStringLiteral("20112014"));
    type(*form, "VALORAUTORIZADO", QStringLiteral("900,00"));
    // Leaving TIPO with "01" applied its rule, which has no creditor, so CODIF and its pick button
    // are off.
    EXPECT_FALSE(on(*form, "CODIF"));   // leaving the kind switched it off
    EXPECT_FALSE(form->pickButton(QStringLiteral("CODIF"))->isEnabled());

    // 01 to 02: the bank and the document number go, the creditor comes.
    type(*form, "TIPO", QStringLiteral("02"));
    // The change to "02" empties the groups that kind switches off. The law, still on, keeps
    // "1480".
    EXPECT_TRUE(text(*form, "BANCO").isEmpty());
    EXPECT_TRUE(text(*form, "NUMDOCUMENTO").isEmpty());
    EXPECT_FALSE(on(*form, "BANCO"));
    EXPECT_FALSE(form->pickButton(QStringLiteral("BANCO"))->isEnabled());
    EXPECT_TRUE(on(*form, "CODIF"));
    EXPECT_TRUE(form->pickButton(QStringLiteral("CODIF"))->isEnabled());
    EXPECT_EQ(text(*form, "LEI"), QStringLiteral("1480"));

    // 11: the law goes, the sequence of the court-ordered payment comes.
    type(*form, "SEQPRECATORIO", QStringLiteral("7"));
    // The sequence was typed while kind "02" was in force, and it is still there when kind 11
    // switches it on.
    type(*form, "TIPO", QStringLiteral("11"));
    // Kind 11 has no law: the law, its date and the authorised amount are switched off and
    // emptied.
    for (const char* field : {"LEI", "DTLEI", "VALORAUTORIZADO"}) {
        EXPECT_FALSE(on(*form, field)) << field;
        EXPECT_TRUE(form->controlValue(QString::fromLatin1(field)).isNull()) << field;
    }
    EXPECT_TRUE(on(*form, "SEQPRECATORIO"));
    EXPECT_TRUE(on(*form, "NUMDOCUMENTO"));
    EXPECT_TRUE(on(*form, "CODIF"));
    EXPECT_FALSE(on(*form, "OUTRO_TIPO"));

    // Back to none: the sequence is switched off but keeps its number.
    type(*form, "TIPO", QString());
    // SEQPRECATORIO is the one switched field not cleared when off (see switchedFields above), so
    // it keeps "7".
    EXPECT_FALSE(on(*form, "SEQPRECATORIO"));
    EXPECT_EQ(text(*form, "SEQPRECATORIO"), QStringLiteral("7"));
    EXPECT_TRUE(on(*form, "LEI"));
    // Switching kinds back and forth shows no message at all.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PublicDebtWindows, DebtsOfKindsOneElevenAndNinetyNineAreSavedWithTheirBalances)
{
    // The grid must start with every debt in the demo table.
    const std::int64_t debtsBefore = scalar(QStringLiteral("select count(*) from ZEVAZ_DIVIDAPUBLICA")).asInt();
    auto form = open("TFrmDividaPublica");
    EXPECT_EQ(form->grid()->model()->rowCount(), debtsBefore);

    // 01: a contract of the demo.
    form->button(QStringLiteral("BtnIncluir"))->click();
    typeCommonFields(*form, "01");
    type(*form, "LEI", QStringLiteral("1480"));
    type(*form, "DTLEI", QStringLiteral("20112014"));
    type(*form, "VALORAUTORIZADO", QStringLiteral("1500000"));
    type(*form, "NUMDOCUMENTO", QStringLiteral("OC-01/2015"));
    type(*form, "BANCO", QStringLiteral("001"));
    choose(*form, 0);
    EXPECT_TRUE(on(*form, "CONTRATO"));
    EXPECT_FALSE(on(*form, "NUMINICIAL"));
    // A contract code of the demo with a slash, of the kind the contract edit shows.
    const QString contract = scalar(QStringLiteral("select first 1 CODIGO from CONTRATOS where CODIGO like '%/%' order by CODIGO")).asText();
    ASSERT_FALSE(contract.isEmpty());
    type(*form, "CONTRATO", contract);
    confirm(*form);
    ASSERT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    // After the save the window is back in browse mode, and the group is switched off again.
    EXPECT_FALSE(on(*form, "CONTRATOTITULO"));

    // 11: a court-ordered payment with a creditor, neither contract nor title.
    form->button(QStringLiteral("BtnIncluir"))->click();
    typeCommonFields(*form, "11");
    type(*form, "NUMDOCUMENTO", QStringLiteral("PREC-9"));
    type(*form, "SEQPRECATORIO", QStringLiteral("3"));
    type(*form, "CODIF", QStringLiteral("2"));
    // A kind 11 debt with neither a contract nor a title.
    choose(*form, 2);
    confirm(*form);
    ASSERT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));

    // 99: another kind, on securities.
    form->button(QStringLiteral("BtnIncluir"))->click();
    typeCommonFields(*form, "99");
    type(*form, "LEI", QStringLiteral("1480"));
    type(*form, "DTLEI", QStringLiteral("20112014"));
    type(*form, "VALORAUTORIZADO", QStringLiteral("1300000,00"));
    confirm(*form);
    // Each confirm stops at the first failing check. The other-kind text is asked for first, then
    // the initial number once the title is chosen.
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo \"Outro Tipo da Dívida\" Obrigatório!!!"));
    type(*form, "OUTRO_TIPO", QStringLiteral("Confissão de dívida com a concessionária"));
    choose(*form, 1);
    confirm(*form);
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo \"Num.Inicial\" Obrigatório!!!"));
    type(*form, "NUMINICIAL", QStringLiteral("5001"));
    confirm(*form);
    ASSERT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // None of the three saves leaves a transaction open.
    EXPECT_FALSE(connection.inTransaction());

    // The rows read back, with the codes the database gave them.
    EXPECT_EQ(form->grid()->model()->rowCount(), debtsBefore + 3);
    // The highest code of a kind is taken as the row just saved, since each kind got one new debt.
    const auto code = [this](const char* kind) {
        return scalar(QStringLiteral("select max(CODIGO) from ZEVAZ_DIVIDAPUBLICA where TIPO = ?"), {Value(kind)}).asInt();
    };
    const std::int64_t first = code("01"), eleven = code("11"), other = code("99");
    // The stored row must match what was typed: the contract code, "1.200.000,50" as 1200000.50,
    // and "1" for button 0.
    EXPECT_EQ(scalar(QStringLiteral("select CONTRATO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(first)}),
              Value(contract));
    EXPECT_EQ(scalar(QStringLiteral("select VALORCONTRATADO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(first)}),
              Value(*Decimal::parse(QStringLiteral("1200000.50"))));
    EXPECT_EQ(scalar(QStringLiteral("select CONTRATOTITULO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(first)}),
              Value("1"));
    // Kind 11 is saved without a law but with its sequence; the 99 debt keeps its initial number
    // and no contract.
    EXPECT_TRUE(scalar(QStringLiteral("select LEI from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(eleven)}).isNull());
    EXPECT_EQ(scalar(QStringLiteral("select SEQPRECATORIO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(eleven)}),
              Value(3));
    EXPECT_EQ(scalar(QStringLiteral("select NUMINICIAL from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(other)}),
              Value(5001));
    EXPECT_TRUE(scalar(QStringLiteral("select CONTRATO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"), {Value(other)}).isNull());
    // The debt window is closed before the balance window opens.
    form.reset();

    // Their balances.
    auto balances = open("TFrmDividaSaldo");
    // One balance per saved debt, all on 31/12/2015 with 1000,10.
    for (const std::int64_t debt : {first, eleven, other}) {
        balances->button(QStringLiteral("BtnIncluir"))->click();
        type(*balances, "CODDIVIDA", QString::number(debt));
        type(*balances, "DATAREF", QStringLiteral("31122015"));
        type(*balances, "VALOR", QStringLiteral("1000,10"));
        type(*balances, "QTDPARCELA", QStringLiteral("12"));
        confirm(*balances);
        ASSERT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    }
    // The date literal in the SQL is the database's dd.MM.yyyy form of 31/12/2015.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_DIVIDASALDO where DATAREF = '31.12.2015' and VALOR = 1000.10 "
                                    "and CODDIVIDA in (?, ?, ?)"),
                     {Value(first), Value(eleven), Value(other)}),
              Value(3));
}

TEST_F(PublicDebtWindows, TheContractEditShowingOnlyItsSlashIsNoContract)
{
    // Created before the window opens, so any pick that typing opens is closed and recorded.
    PickWatcher picks;
    auto form = open("TFrmDividaPublica");
    form->button(QStringLiteral("BtnIncluir"))->click();
    typeCommonFields(*form, "02");
    type(*form, "LEI", QStringLiteral("1480"));
    type(*form, "DTLEI", QStringLiteral("20112014"));
    type(*form, "VALORAUTORIZADO", QStringLiteral("1500000"));
    type(*form, "CODIF", QStringLiteral("2"));
    choose(*form, 0);
    // Even emptied, the masked contract edit shows "/". The check must treat that as no contract.
    type(*form, "CONTRATO", QString());
    EXPECT_EQ(text(*form, "CONTRATO"), QStringLiteral("/"));
    // Leaving the empty bank opens nothing either (it is off for kind 02 anyway).
    QApplication::processEvents();
    // Neither the empty contract nor the empty bank opened a pick.
    EXPECT_TRUE(picks.headings.isEmpty());
    confirm(*form);
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo \"Contrato\" Obrigatório!!!"));
    // A refused confirm leaves the window in edit mode with the texts as typed.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);

    // A code no contract has opens the contract pick (cancelled: kept as typed).
    type(*form, "CONTRATO", QStringLiteral("999999"));
    // A code that matches no contract opens "Pesquisa Contratos", which the watcher rejects.
    EXPECT_EQ(picks.headings, QStringList{QStringLiteral("Pesquisa Contratos")});

    // Choosing the title clears the contract.
    choose(*form, 1);
    // Choosing the title empties the contract and switches it off in favour of the initial number.
    EXPECT_TRUE(form->controlValue(QStringLiteral("CONTRATO")).isNull());
    EXPECT_FALSE(on(*form, "CONTRATO"));
    EXPECT_TRUE(on(*form, "NUMINICIAL"));
}

TEST_F(PublicDebtWindows, ABankCodeTheFileLacksOpensTheBankPick)
{
    PickWatcher picks;
    auto form = open("TFrmDividaPublica");
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "TIPO", QStringLiteral("01"));
    // An empty bank opens no pick, even for kind "01" where the bank is on.
    type(*form, "BANCO", QString());
    QApplication::processEvents();
    EXPECT_TRUE(picks.headings.isEmpty());
    type(*form, "BANCO", QStringLiteral("999"));
    // An unknown bank code opens the bank pick, whose heading is "T.I. BANCO", and the rejected
    // pick leaves "999" in the edit.
    EXPECT_EQ(picks.headings, QStringList{QStringLiteral("T.I. BANCO")});
    EXPECT_EQ(text(*form, "BANCO"), QStringLiteral("999"));   // kept as typed
}

TEST_F(PublicDebtWindows, ABalanceOfADebtAndDateIsRefusedTwice)
{
    auto form = open("TFrmDividaSaldo");
    const int rows = form->grid()->model()->rowCount();
    // At least two balances are needed, so the test can include a duplicate and still have rows to
    // compare.
    ASSERT_GT(rows, 1);
    // The first row (ordered by date) and its debt.
    const QString debt = text(*form, "CODDIVIDA");
    const QString date = text(*form, "DATAREF");

    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "CODDIVIDA", debt);
    type(*form, "DATAREF", date);
    type(*form, "VALOR", QStringLiteral("10,00"));
    type(*form, "QTDPARCELA", QStringLiteral("2"));
    confirm(*form);
    // A new balance with an existing debt and date is refused with a message that names the date
    // as shown.
    EXPECT_EQ(messages.last().text, QStringLiteral("Dívida já Cadatrada na data de ") + date + QStringLiteral("!!!"));
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    form->button(QStringLiteral("BtnFechar"))->click();
    // "Fechar" cancels the refused inclusion, and the grid keeps its row count.
    EXPECT_EQ(form->grid()->model()->rowCount(), rows);

    // Altered without changing the debt or the date: saved.
    form->button(QStringLiteral("BtnAlterar"))->click();
    // Changing only the amount keeps the key, so the duplicate check must not count the row
    // against itself.
    type(*form, "VALOR", QStringLiteral("123,45"));
    confirm(*form);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // The change is read back by the unchanged debt and date.
    EXPECT_EQ(scalar(QStringLiteral("select VALOR from ZEVAZ_DIVIDASALDO where CODDIVIDA = ? and DATAREF = ?"),
                     {Value(std::int64_t(debt.toLongLong())), Value(QDate::fromString(date, QStringLiteral("dd/MM/yyyy")))}),
              Value(*Decimal::parse(QStringLiteral("123.45"))));

    // Altered onto the date of another balance of the same debt: refused.
    const Value otherDate = scalar(
        QStringLiteral("select first 1 DATAREF from ZEVAZ_DIVIDASALDO where CODDIVIDA = ? and DATAREF <> ?"),
        {Value(std::int64_t(debt.toLongLong())), Value(QDate::fromString(date, QStringLiteral("dd/MM/yyyy")))});
    // The demo must have a second balance for the same debt for the next refusal to happen.
    ASSERT_FALSE(otherDate.isNull());
    const QString other = otherDate.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    form->button(QStringLiteral("BtnAlterar"))->click();
    type(*form, "DATAREF", other);
    confirm(*form);
    // Moving onto another balance's date is refused, and the window stays in edit mode with that
    // date typed.
    EXPECT_EQ(messages.last().text, QStringLiteral("Dívida já Cadatrada na data de ") + other + QStringLiteral("!!!"));
    // Onto a free date: saved, the key changed.
    type(*form, "DATAREF", QStringLiteral("15/07/2013"));
    // A date no balance of this debt uses lets the row be saved under its new key.
    confirm(*form);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_DIVIDASALDO where CODDIVIDA = ? and DATAREF = '15.07.2013'"),
                     {Value(std::int64_t(debt.toLongLong()))}),
              Value(1));
    // The row was changed and not added, so the total row count is as before.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_DIVIDASALDO")), Value(rows));
}

TEST_F(PublicDebtWindows, CancellingARefusedSaveDropsItBeforeTheRowsAreReadAgain)
{
    // A database exception and a BEFORE INSERT trigger that refuses any balance above 1000000.
    connection.execute(QStringLiteral("CREATE EXCEPTION E_SALDO_RECUSADO 'Saldo recusado'"));
    connection.execute(QStringLiteral("CREATE TRIGGER SALDO_RECUSADO FOR ZEVAZ_DIVIDASALDO BEFORE INSERT AS "
                                      "BEGIN IF (NEW.VALOR > 1000000) THEN EXCEPTION E_SALDO_RECUSADO; END"));
    auto form = open("TFrmDividaSaldo");
    const int rows = form->grid()->model()->rowCount();
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "CODDIVIDA", QStringLiteral("1"));
    type(*form, "DATAREF", QStringLiteral("01/08/2013"));
    // 2000000 is above the trigger's limit, so the insert fails inside the database.
    type(*form, "VALOR", QStringLiteral("2000000,00"));
    type(*form, "QTDPARCELA", QStringLiteral("2"));
    messages.clear();
    confirm(*form);
    // The database's reason comes first, through the shared handler of
    // database errors, then the window's own word.
    ASSERT_EQ(messages.count(), 2);
    // The first message shown comes from the database and carries the exception's text.
    EXPECT_TRUE(messages.shown().first().text.contains(QStringLiteral("Saldo recusado")))
        << messages.shown().first().text.toStdString();
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    // After the refusal the inclusion stays open for the user to change or cancel.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);

    form->button(QStringLiteral("BtnFechar"))->click();
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(form->grid()->model()->rowCount(), rows);
    // Cancelling leaves no pending change and no open transaction.
    EXPECT_EQ(form->data().changeCount(), 0);
    EXPECT_FALSE(connection.inTransaction());

    // Nothing of the refused row is sent with the next save.
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "CODDIVIDA", QStringLiteral("1"));
    type(*form, "DATAREF", QStringLiteral("01/09/2013"));
    type(*form, "VALOR", QStringLiteral("20,00"));
    type(*form, "QTDPARCELA", QStringLiteral("2"));
    // A second inclusion under the limit saves. If the refused row were still pending, this save
    // would send it again and hit the trigger.
    confirm(*form);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // Only the second row was added.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_DIVIDASALDO")), Value(rows + 1));
}

} // namespace

namespace {

// The debt window with a court-ordered payment (kind "11") being included,
// saved as a picture by take-pictures.
TEST_F(PublicDebtWindows, DISABLED_PictureOfACourtOrderedPayment)
{
    // The DISABLED_ prefix makes gtest skip this test unless disabled tests are asked for.
    const QString pictures = testsupport::picturesFolder();
    auto form = open("TFrmDividaPublica");
    form->button(QStringLiteral("BtnIncluir"))->click();
    typeCommonFields(*form, "11");
    type(*form, "NUMDOCUMENTO", QStringLiteral("PREC-9"));
    type(*form, "SEQPRECATORIO", QStringLiteral("3"));
    type(*form, "CODIF", QStringLiteral("2"));
    choose(*form, 2);
    QApplication::processEvents();
    // Saved as a PNG named after the form and the kind into the pictures folder.
    EXPECT_TRUE(form->grab().save(QDir(pictures).filePath(QStringLiteral("TFrmDividaPublica-11.png"))));
}

} // namespace
