/*
 * Drives RegisterController directly, without widgets. A FakeChain supplies the record set and
 * logs start, apply, commit, rollback and reopen. A FakeView holds the control texts, focus, mode
 * and close caption, and FakeLawQueries answers the two SQL lookups the council register makes.
 * Most tests use the council description and follow each button's path: showing, including,
 * altering, removing, required-field checks, the law lookup, code numbering, failed saves and
 * cancel. The remaining tests switch to system boxes, check that a normalising step follows only
 * its passed check, and check what counts as blank in masked fields.
 */
#include "platform/messages/ScriptedMessageService.h"
#include "registers/councils/Councils.h"
#include "registers/engine/RegisterController.h"
#include "tests/registers/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace reg;
using data::FieldDef;
using regtest::FakeChain;
using regtest::FakeView;

namespace {

// Answers the law check and the greatest-code query; counts the calls.
class FakeLawQueries final : public QueryRunner {
public:
    // Setting this to false makes the law lookup return no row, as it would for an unknown law.
    bool lawFound = true;
    Value greatest;   // null: empty table
    // Every SQL text and its bound values are kept in call order, so tests can check what was
    // asked and with what values.
    QStringList asked;
    QList<QList<Value>> params;

    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& p) override
    {
        asked << sql;
        params << p;
        // Queries are told apart by their opening words only. A found law echoes the first bound
        // value back as its single column.
        if (sql.startsWith(QLatin1String("Select LEI_NUMERO")))
            return lawFound ? std::optional<QList<Value>>(QList<Value>{p.first()}) : std::nullopt;
        // The greatest-code query always returns one row; that row holds null when greatest is
        // null, as an aggregate over an empty table does.
        if (sql.startsWith(QLatin1String("Select Max(Codigo)")))
            return QList<Value>{greatest};
        // Any other query finds nothing.
        return std::nullopt;
    }
};

// The field order here is the column order that addCouncil's values follow.
QList<FieldDef> councilFields()
{
    return {FieldDef::integer(QStringLiteral("CODIGO")), FieldDef::integer(QStringLiteral("EMPRESA")),
            FieldDef::text(QStringLiteral("TIPO_CONSELHO"), 30), FieldDef::text(QStringLiteral("NATUREZA"), 20),
            FieldDef::date(QStringLiteral("DATAINICIO")), FieldDef::integer(QStringLiteral("LEI_NUMERO")),
            FieldDef::text(QStringLiteral("ANOLEI"), 4)};
}

// Turns control text into values. A date needs dd/MM/yyyy and becomes null otherwise. EMPRESA and
// LEI_NUMERO become 64-bit integers, or null when blank. Anything else stays text, null when
// blank. For example, "02/03/2015" gives 2 March 2015, and "  " gives null.
Value parseCouncil(const QString& field, const QString& text)
{
    if (field == QLatin1String("DATAINICIO")) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? Value(d) : Value();
    }
    if (field == QLatin1String("EMPRESA") || field == QLatin1String("LEI_NUMERO"))
        return text.trimmed().isEmpty() ? Value() : Value(std::int64_t(text.trimmed().toLongLong()));
    return text.trimmed().isEmpty() ? Value() : Value(text);
}

// A council form that passes every required check; tests blank one field at a time from it.
QHash<QString, QString> filledCouncil()
{
    return {{QStringLiteral("EMPRESA"), QStringLiteral("1")},
            {QStringLiteral("TIPO_CONSELHO"), QStringLiteral("5")},
            {QStringLiteral("NATUREZA"), QStringLiteral("01-Fiscal")},
            {QStringLiteral("DATAINICIO"), QStringLiteral("02/03/2015")},
            {QStringLiteral("LEI_NUMERO"), QStringLiteral("1203")},
            {QStringLiteral("ANOLEI"), QStringLiteral("2009")}};
}

// Members are built in declaration order, so the message scope, chain, queries and view all exist
// before the controller that takes references to them.
struct CouncilWindow : ::testing::Test {
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    FakeChain chain{councilFields(), QStringLiteral("CODIGO")};
    FakeLawQueries queries;
    FakeView view;
    RegisterController controller{councils::councilRegister, *chain.data, queries, view};

    // The view parses through parseCouncil, so saved values take their typed form.
    CouncilWindow() { view.parse = &parseCouncil; }

    void addCouncil(int code)
    {
        chain.rs.appendRecord({Value(code), Value(1), Value("1"), Value("01-Fiscal"), Value(QDate(2010, 1, 1)),
                               Value(10), Value("2010")});
        // Merging the change log makes the appended row count as already saved, so the controller
        // has nothing pending to send for it.
        chain.rs.mergeChangeLog();
    }
};

TEST_F(CouncilWindow, ShownInBrowseModeWithFreshRowsAndTheCloseCaption)
{
    controller.shown();
    EXPECT_EQ(controller.mode(), Mode::Browse);
    EXPECT_EQ(view.modes.last(), Mode::Browse);
    // Showing reopens the chain once and does nothing else to it.
    EXPECT_EQ(chain.log, QStringList{QStringLiteral("reopen")});
    // The & marks the accelerator letter. The caption reads Fecha&r in browse mode and Cancela&r
    // while editing.
    EXPECT_EQ(view.closeCaption, QStringLiteral("Fecha&r"));
    EXPECT_TRUE(view.closeEnabled);
}

TEST_F(CouncilWindow, ARowLeftUnsavedByAnEarlierWindowIsDiscardedOnShow)
{
    // An appended row that was never posted, left in the shared record set.
    chain.rs.append();
    controller.shown();
    EXPECT_EQ(chain.rs.state(), data::EditState::Browse);
    EXPECT_EQ(chain.rs.recordCount(), 0);
}

TEST_F(CouncilWindow, IncludeAppendsARowWithCodeZeroAndFocusesTheEntity)
{
    controller.include();
    EXPECT_EQ(controller.mode(), Mode::Edit);
    EXPECT_EQ(chain.rs.state(), data::EditState::Insert);
    // A new row starts with code 0; the real code is assigned only when the row is saved.
    EXPECT_EQ(chain.rs.value(QStringLiteral("CODIGO")), Value(0));
    EXPECT_EQ(view.focused, QStringLiteral("EMPRESA"));
    EXPECT_EQ(view.closeCaption, QStringLiteral("Cancela&r"));
    EXPECT_TRUE(view.closeEnabled);
}

TEST_F(CouncilWindow, AlterAndDeleteOnAnEmptyGridOnlyInform)
{
    // With no rows, alter and remove each show one information box and change neither the mode nor
    // the chain.
    controller.alter();
    controller.remove();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].kind, msg::Kind::SystemBox);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("Não existem registros para alterar!!!"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(messages.shown()[0].icon, msg::Icon::Information);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("Não existem registros para excluir!!!"));
    EXPECT_EQ(controller.mode(), Mode::Browse);
    EXPECT_TRUE(chain.log.isEmpty());
}

TEST_F(CouncilWindow, RequiredFieldsAreTestedInOrderWithTheirMessagesAndFocus)
{
    struct Case {
        const char* field;
        const char* blank;
        const char* message;
    };
    // A blank may be spaces or an empty date mask: "  /  /    " and "//" hold no digit and count
    // as empty.
    const Case cases[] = {
        {"EMPRESA", "  ", "Campo Entidade Obrigatório!!!"},
        {"TIPO_CONSELHO", "", "Campo Tipo de Conselho Obrigatório!!!"},
        {"NATUREZA", "", "Campo Natureza Obrigatório!!!"},
        {"DATAINICIO", "  /  /    ", "Campo Data Obrigatório!!!"},
        {"DATAINICIO", "//", "Campo Data Obrigatório!!!"},
        {"LEI_NUMERO", "", "Campo Lei Número Obrigatório!!!"},
        {"ANOLEI", " ", "Campo Ano Lei Obrigatório!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        messages.clear();
        // Each case starts from a fresh include and ends with cancel, so the next case starts in
        // browse mode with no row left.
        controller.include();
        view.texts = filledCouncil();
        view.texts[QString::fromLatin1(c.field)] = QString::fromLatin1(c.blank);
        EXPECT_FALSE(controller.confirm());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Aviso"));
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(view.focused, QString::fromLatin1(c.field));
        EXPECT_EQ(controller.mode(), Mode::Edit);
        controller.cancel();
    }
    // An empty field further down is reported only once the earlier ones are filled.
    controller.include();
    view.texts = filledCouncil();
    view.texts[QStringLiteral("NATUREZA")].clear();
    view.texts[QStringLiteral("ANOLEI")].clear();
    controller.confirm();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Natureza Obrigatório!!!"));
    // "apply 1" would mean one change was sent; a failed check sends nothing.
    EXPECT_FALSE(chain.log.contains(QStringLiteral("apply 1")));
}

TEST_F(CouncilWindow, AnUnknownLawStopsTheSaveWithTheErrorDialog)
{
    queries.lawFound = false;
    controller.include();
    view.texts = filledCouncil();
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"));
    EXPECT_EQ(view.focused, QStringLiteral("LEI_NUMERO"));
    EXPECT_EQ(controller.mode(), Mode::Edit);
    // The law is looked for by number (as typed and as the law register keeps
    // it, in five digits) and year, as bound values.
    ASSERT_EQ(queries.params.size(), 1);
    EXPECT_EQ(queries.params[0], (QList<Value>{Value("1203"), Value("01203"), Value(std::int64_t(2009))}));
}

TEST_F(CouncilWindow, ANewCouncilGetsTheGreatestCodePlusOne)
{
    // Null and 0 both yield 1, and 7 yields 8: the new code is the greatest code plus one, with
    // null taken as zero.
    for (const auto& [greatest, expected] : {std::pair{Value(), 1}, std::pair{Value(0), 1}, std::pair{Value(7), 8}}) {
        queries.greatest = greatest;
        chain.log.clear();
        messages.clear();
        controller.include();
        view.texts = filledCouncil();
        ASSERT_TRUE(controller.confirm());
        EXPECT_EQ(chain.rs.value(QStringLiteral("CODIGO")), Value(expected));
        // A save is one transaction: start, apply one change, commit.
        EXPECT_EQ(chain.log, (QStringList{QStringLiteral("start"), QStringLiteral("apply 1"), QStringLiteral("commit")}));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
        EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
        EXPECT_EQ(controller.mode(), Mode::Browse);
        EXPECT_EQ(view.closeCaption, QStringLiteral("Fecha&r"));
    }
    // Each loop pass adds a row, so three saves leave three rows; the current row's date is the
    // parsed 02/03/2015.
    EXPECT_EQ(chain.rs.recordCount(), 3);
    EXPECT_EQ(chain.rs.value(QStringLiteral("DATAINICIO")), Value(QDate(2015, 3, 2)));
}

TEST_F(CouncilWindow, ChangingACouncilKeepsItsCode)
{
    addCouncil(4);
    controller.alter();
    EXPECT_EQ(chain.rs.state(), data::EditState::Edit);
    view.texts = filledCouncil();
    view.texts[QStringLiteral("NATUREZA")] = QStringLiteral("02-Curador");
    ASSERT_TRUE(controller.confirm());
    EXPECT_EQ(chain.rs.value(QStringLiteral("CODIGO")), Value(4));
    EXPECT_EQ(chain.rs.value(QStringLiteral("NATUREZA")), Value("02-Curador"));
    // Altering keeps the existing code, so the greatest-code query is never asked.
    for (const QString& sql : queries.asked)
        EXPECT_FALSE(sql.startsWith(QLatin1String("Select Max")));
}

TEST_F(CouncilWindow, AFailedSaveStaysInEditModeAndCancelDiscardsTheRow)
{
    // While refuse is set, the chain's apply fails and the save is rolled back.
    chain.refuse = 1;
    controller.include();
    view.texts = filledCouncil();
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(chain.log, (QStringList{QStringLiteral("start"), QStringLiteral("apply 1"), QStringLiteral("rollback")}));
    EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(controller.mode(), Mode::Edit);
    EXPECT_EQ(view.closeCaption, QStringLiteral("Cancela&r"));

    // "Confirmar" again sends the row again.
    chain.log.clear();
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(chain.log, (QStringList{QStringLiteral("start"), QStringLiteral("apply 1"), QStringLiteral("rollback")}));

    // In edit mode, close acts as cancel: the unsaved row is dropped and the window stays open.
    controller.close();   // "Cancela&r"
    EXPECT_EQ(controller.mode(), Mode::Browse);
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(chain.rs.changeCount(), 0);
    EXPECT_EQ(chain.rs.recordCount(), 0);
    EXPECT_EQ(view.closeCaption, QStringLiteral("Fecha&r"));
}

TEST_F(CouncilWindow, CancelRollsBackAnOpenTransactionAndCloseInBrowseClosesTheWindow)
{
    addCouncil(1);
    controller.alter();
    // Stands for a transaction left open; cancelling must roll it back.
    chain.transaction = true;
    controller.close();
    EXPECT_EQ(chain.log, QStringList{QStringLiteral("rollback")});
    EXPECT_EQ(chain.rs.state(), data::EditState::Browse);
    EXPECT_FALSE(view.closed);
    // The second close, now in browse mode, closes the view.
    controller.close();
    EXPECT_TRUE(view.closed);
}

TEST_F(CouncilWindow, DeleteAsksAndReportsEachOutcome)
{
    addCouncil(1);
    addCouncil(2);

    // enqueue scripts the answer to the next question; No leaves both the rows and the chain
    // untouched.
    messages.enqueue(msg::No);
    EXPECT_FALSE(controller.remove());
    EXPECT_EQ(messages.last().text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().defaultResult, msg::No);
    EXPECT_EQ(chain.rs.recordCount(), 2);
    EXPECT_TRUE(chain.log.isEmpty());

    chain.refuse = 1;
    messages.enqueue(msg::Yes);
    EXPECT_FALSE(controller.remove());
    EXPECT_EQ(chain.log, (QStringList{QStringLiteral("start"), QStringLiteral("apply 1"), QStringLiteral("rollback")}));
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Excluir o Regitro!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    // The refused deletion is rolled back in the record set too, so no change stays pending.
    EXPECT_EQ(chain.rs.recordCount(), 2);   // the refused deletion is undone
    EXPECT_EQ(chain.rs.changeCount(), 0);

    chain.refuse = 0;
    chain.log.clear();
    messages.enqueue(msg::Yes);
    EXPECT_TRUE(controller.remove());
    EXPECT_EQ(chain.log, (QStringList{QStringLiteral("start"), QStringLiteral("apply 1"), QStringLiteral("commit")}));
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    EXPECT_EQ(chain.rs.recordCount(), 1);
    EXPECT_EQ(controller.mode(), Mode::Browse);
}

// The same controller speaking through system boxes.
RegisterDescription systemBoxesRegister()
{
    // Copies the council description, switches it to system boxes, drops the law check and keeps
    // only the entity requirement, so a filled form saves without any query.
    RegisterDescription s = councils::councilRegister;
    s.messageStyle = MessageStyle::SystemBoxes;
    s.law.reset();
    s.required = {{QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!")}};
    return s;
}

TEST(SystemBoxesWindow, SpeaksThroughSystemBoxesAndIsSilentOnSuccess)
{
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    const RegisterDescription description = systemBoxesRegister();
    FakeChain chain(councilFields(), QStringLiteral("CODIGO"));
    FakeLawQueries queries;
    FakeView view;
    view.parse = &parseCouncil;
    RegisterController controller(description, *chain.data, queries, view);

    controller.shown();
    // System-box captions carry no accelerator mark.
    EXPECT_EQ(view.closeCaption, QStringLiteral("Fechar"));
    controller.alter();
    controller.remove();
    ASSERT_EQ(messages.count(), 2);
    for (const auto& [i, text] : {std::pair{0, "Não há Registros para Alterar!"}, std::pair{1, "Não há Registros para Excluir!"}}) {
        EXPECT_EQ(messages.shown()[i].kind, msg::Kind::SystemBox);
        EXPECT_EQ(messages.shown()[i].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.shown()[i].icon, msg::Icon::Warning);
        EXPECT_EQ(messages.shown()[i].text, QString::fromUtf8(text));
    }

    controller.include();
    EXPECT_EQ(view.closeCaption, QStringLiteral("Cancelar"));
    // The texts are empty right after include, so the entity check fails first.
    controller.confirm();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Entidade Obrigatório!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);

    view.texts = filledCouncil();
    chain.refuse = 1;
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(controller.mode(), Mode::Edit);

    chain.refuse = 0;
    const int before = messages.count();
    EXPECT_TRUE(controller.confirm());
    EXPECT_EQ(messages.count(), before);   // no word on success
    EXPECT_EQ(controller.mode(), Mode::Browse);
    EXPECT_EQ(view.closeCaption, QStringLiteral("Fechar"));

    chain.refuse = 1;
    messages.enqueue(msg::Yes);
    EXPECT_FALSE(controller.remove());
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Excluir o Registro!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    chain.refuse = 0;
    messages.enqueue(msg::Yes);
    const int beforeDelete = messages.count();
    EXPECT_TRUE(controller.remove());
    EXPECT_EQ(messages.count(), beforeDelete + 1);   // only the question
}

// A check only reads; its normalising step runs once it has passed and
// before the next check, and what it leaves is what the row keeps.
TEST(RequiredFieldTest, ANormalisingStepFollowsItsPassedCheckOnly)
{
    // A required entry may carry a check that only reads the view, and a step that runs once the
    // check passes and may rewrite the control.
    const RegisterDescription padded{
        .windowClass = "TFrmTeste", .table = "TESTE", .key = KeyRule::None, .keyField = {},
        .fields = {{.field = "NUM", .caption = "Número"}, {.field = "NOME", .caption = "Nome"}},
        .required = {
            {"NUM", "Campo Número Inválido!",
             [](const RegisterView& v) {
                 bool ok = false;
                 v.controlText(QStringLiteral("NUM")).toInt(&ok);
                 return ok;
             },
             [](RegisterView& v) {
                 // Pads to three characters with zeros, so "7" becomes "007"; longer text is kept
                 // whole.
                 v.setControlText(QStringLiteral("NUM"), v.controlText(QStringLiteral("NUM")).rightJustified(3, QLatin1Char('0')));
             }},
            {"NOME", "Campo Nome Obrigatório!"},
        },
    };
    struct Case {
        const char* number;
        const char* name;
        const char* message;        // "" when saved
        const char* numberAfter;
    };
    // "x" fails the check and stays as typed. "7" passes and is padded even when the name check
    // fails next. With a name filled in, the row keeps "007".
    const Case cases[] = {
        {"x", "", "Campo Número Inválido!", "x"},
        {"7", "", "Campo Nome Obrigatório!", "007"},
        {"7", "Ana", "", "007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + std::string("/") + c.name);
        msg::ScriptedMessageService messages;
        msg::ScopedService scope{messages};
        FakeChain chain{{FieldDef::text(QStringLiteral("NUM"), 3), FieldDef::text(QStringLiteral("NOME"), 20)}};
        FakeLawQueries queries;
        FakeView view;
        RegisterController controller{padded, *chain.data, queries, view};
        controller.include();
        view.texts = {{QStringLiteral("NUM"), QString::fromUtf8(c.number)}, {QStringLiteral("NOME"), QString::fromUtf8(c.name)}};
        const bool saved = controller.confirm();
        // An empty message string marks the case that must save.
        EXPECT_EQ(saved, *c.message == 0);
        EXPECT_EQ(view.texts.value(QStringLiteral("NUM")), QString::fromUtf8(c.numberAfter));
        if (saved) {
            EXPECT_EQ(chain.rs.value(QStringLiteral("NUM")), Value(QStringLiteral("007")));
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        }
    }
}

TEST(RequiredFieldTest, MaskedFieldsAreEmptyWithoutDigits)
{
    const FieldDescription cpf{.field = "CPF", .editor = Editor::Masked, .mask = "000.000.000-00"};
    const FieldDescription date{.field = "D", .editor = Editor::Date, .kind = ValueKind::Date};
    const FieldDescription text{.field = "T"};
    // For a masked or date field, punctuation and spaces do not count: a text with no digit is
    // blank.
    EXPECT_TRUE(RegisterController::isBlank(QStringLiteral(".   .   -"), &cpf));
    EXPECT_TRUE(RegisterController::isBlank(QStringLiteral("..-"), &cpf));
    EXPECT_FALSE(RegisterController::isBlank(QStringLiteral("1  .   .   -"), &cpf));
    EXPECT_TRUE(RegisterController::isBlank(QStringLiteral("  /  /    "), &date));
    EXPECT_FALSE(RegisterController::isBlank(QStringLiteral("01/  /    "), &date));
    // For plain text only whitespace is blank, so "/" counts as filled.
    EXPECT_TRUE(RegisterController::isBlank(QStringLiteral("   "), &text));
    EXPECT_FALSE(RegisterController::isBlank(QStringLiteral("/"), &text));
}

} // namespace
