/*
 * Tests the active-debt window's controller logic without a database or widgets. Window wires
 * three RegisterControllers, for inscriptions, write-offs and enforcements, over FakeChain record
 * sets and FakeView editors into a MultiPartController. The write-off and enforcement parts are
 * linked to the inscription through CODINSC. FakeQueries answers the law lookup, FakeParts records
 * what the controller asks of the window, and parse turns editor text into typed values. Tests set
 * a part's view texts, then call include, save, cancel, alter or remove with a part index (0
 * inscriptions, 1 write-offs, 2 enforcements). They check messages, focus, the chains' logs and
 * which parts are usable.
 */
#include "platform/messages/MessageService.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/activedebt/ActiveDebt.h"
#include "registers/engine/MultiPartController.h"
#include "tests/registers/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace reg;
using reg::activedebt::DebtKind;
using data::FieldDef;
using regtest::FakeChain;
using regtest::FakeView;

namespace {

// The law register holds law 10 of 2023 only.
class FakeQueries final : public QueryRunner {
public:
    int lawChecks = 0;
    // Only statements starting with "Select LEI_NUMERO" are answered, and they are counted in
    // lawChecks. A row, holding the first parameter, comes back when parameter 0 or 1 equals "10"
    // and parameter 2 is the integer 2023; so law 10 of 2022 finds nothing.
    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& p) override
    {
        if (!sql.startsWith(QLatin1String("Select LEI_NUMERO")))
            return std::nullopt;
        ++lawChecks;
        if ((p.value(0) == Value("10") || p.value(1) == Value("10")) && p.value(2) == Value(std::int64_t(2023)))
            return QList<Value>{p.first()};
        return std::nullopt;
    }
};

class FakeParts final : public PartsView {
public:
    // Indexed by part number 0 to 2, all usable until the controller says otherwise.
    QList<bool> usable{true, true, true};
    QString closeCaption;
    bool closed = false;
    QHash<int, Value> detailKeys;

    void setPartUsable(int part, bool on) override { usable[part] = on; }
    // Records, by part index, the master key each detail part was told to show rows for.
    void showDetailRows(int part, const QString&, const Value& key) override { detailKeys[part] = key; }
    // Only the caption is kept; the flag is ignored.
    void setCloseButton(const QString& caption, bool) override { closeCaption = caption; }
    void closeWindow() override { closed = true; }
};

QList<FieldDef> inscriptionFields()
{
    // Field order matters: addInscription appends values by position in this order.
    return {FieldDef::integer("CODIGO"), FieldDef::integer("EMPRESA"), FieldDef::date("DATAINSCRICAO"),
            FieldDef::text("ANOREF", 4), FieldDef::text("CODRE", 16), FieldDef::text("TIPO", 1),
            FieldDef::text("VALOR", 20), FieldDef::text("PROCESSOTCE", 14), FieldDef::integer("CODIF"),
            FieldDef::text("DESCRICAO", 100)};
}

QList<FieldDef> writeOffFields()
{
    // Same for write-offs: rows appended in tests follow this order, with CODINSC last.
    return {FieldDef::integer("CODIGO"), FieldDef::text("MODALIDADE", 2), FieldDef::date("DTBAIXA"),
            FieldDef::text("VLRPRINCIPAL", 20), FieldDef::text("VLRENCARGOS", 20), FieldDef::text("MOTIVO", 120),
            FieldDef::integer("LEI_NUMERO"), FieldDef::text("ANOLEI", 4), FieldDef::integer("CODINSC")};
}

QList<FieldDef> enforcementFields()
{
    return {FieldDef::integer("CODIGO"), FieldDef::integer("CODINSC"), FieldDef::integer("CODIF"),
            FieldDef::text("NUMPROTOC", 16), FieldDef::date("DATAEXEC"), FieldDef::text("SITUACAO", 1),
            FieldDef::text("VALOREXEC", 20)};
}

Value parse(const QString& field, const QString& text)
{
    // Blank text becomes a null value. Fields starting with DATA, and DTBAIXA, are read as
    // dd/MM/yyyy, and an invalid date is null too, e.g. "10/04/2023" becomes 10 April 2023.
    // EMPRESA, LEI_NUMERO and CODIF become 64-bit integers, with non-digits giving 0. Everything
    // else, ANOLEI included, stays text as typed.
    if (text.trimmed().isEmpty())
        return Value();
    if (field.startsWith(QLatin1String("DATA")) || field == QLatin1String("DTBAIXA")) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? Value(d) : Value();
    }
    if (field == QLatin1String("EMPRESA") || field == QLatin1String("LEI_NUMERO") || field == QLatin1String("CODIF"))
        return Value(std::int64_t(text.trimmed().toLongLong()));
    return Value(text);
}

// A window of either kind over three chains without a database.
struct Window {
    // Members are built in declaration order: the message service before the scope that installs
    // it, and the chains before the controllers that use them. Destruction runs in reverse, so the
    // window goes before its controllers and data.
    DebtKind kind;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    FakeChain inscriptions{inscriptionFields(), QStringLiteral("CODIGO")};
    FakeChain writeOffs{writeOffFields(), QStringLiteral("CODIGO")};
    FakeChain enforcements{enforcementFields(), QStringLiteral("CODIGO")};
    FakeQueries queries;
    FakeView inscriptionView, writeOffView, enforcementView;
    FakeParts parts;
    std::shared_ptr<activedebt::ActiveDebtRegisters> registers;
    std::unique_ptr<RegisterController> inscription, writeOff, enforcement;
    std::unique_ptr<MultiPartController> window;

    explicit Window(DebtKind k) : kind(k)
    {
        // The registers read the current inscription through this callable. It captures this, so a
        // Window must stay where it was built.
        registers = activedebt::activeDebtRegisters(kind, [this] { return inscriptions.data.get(); });
        for (FakeView* v : {&inscriptionView, &writeOffView, &enforcementView})
            v->parse = &parse;
        inscription = std::make_unique<RegisterController>(registers->inscriptions, *inscriptions.data, queries, inscriptionView);
        writeOff = std::make_unique<RegisterController>(registers->writeOffs, *writeOffs.data, queries, writeOffView);
        enforcement = std::make_unique<RegisterController>(registers->enforcements, *enforcements.data, queries, enforcementView);
        // Adds the law checks to the write-off controller; they consult FakeQueries.
        activedebt::addWriteOffChecks(*writeOff, queries);
        // Part 0 has no link field and fills defaults by kind on a new row; parts 1 and 2 are
        // linked through CODINSC. shown() runs once, after all parts exist.
        window = std::make_unique<MultiPartController>(
            QList<RegisterPart>{{inscription.get(), inscriptions.data.get(), {},
                                 [k](RegisterData& d) { activedebt::inscriptionDefaults(k, d); }},
                                {writeOff.get(), writeOffs.data.get(), QStringLiteral("CODINSC")},
                                {enforcement.get(), enforcements.data.get(), QStringLiteral("CODINSC")}},
            parts);
        window->shown();
    }

    void addInscription(int code, bool complete = true)
    {
        // With complete false, DATAINSCRICAO stays null, which the non-tax detail checks reject.
        // masterMoved then refilters the details on the new current inscription.
        inscriptions.rs.appendRecord({Value(code), Value(1), complete ? Value(QDate(2023, 3, 1)) : Value(), Value("2022"),
                                      Value("1931.11.00.00."), Value("1"), Value("100,00"), Value(), Value(3), Value()});
        inscriptions.rs.mergeChangeLog();
        window->masterMoved();
    }

    void fillWriteOff(const QString& modality, const QString& law, const QString& year, const QString& reason)
    {
        writeOffView.texts = {{"MODALIDADE", modality}, {"VLRPRINCIPAL", "10,00"}, {"VLRENCARGOS", "0,00"},
                              {"DTBAIXA", "10/04/2023"}, {"LEI_NUMERO", law}, {"ANOLEI", year}, {"MOTIVO", reason}};
    }

    void fillEnforcement() 
    {
        enforcementView.texts = {{"CODIF", "3"}, {"NUMPROTOC", "EXF-1"}, {"SITUACAO", "1"}, {"DATAEXEC", "02/05/2023"},
                                 {"VALOREXEC", "50,00"}};
    }

    // Empty when no message was shown.
    QString lastMessage() const { return messages.count() ? messages.shown().last().text : QString(); }
    // QStringList::filter matches substrings, so any entry such as "apply 1" counts as an apply.
    bool applied(const FakeChain& chain) const { return chain.log.filter(QStringLiteral("apply")).size() > 0; }
};

// Texts are compared exactly, spelling included.
const QString inscriptionMissing = QStringLiteral("Dados da Inscrição da Divida são Obrigatórios!!!");
const QString savedText = QStringLiteral("Registro Gravado com Sucesso!!!");

} // namespace

TEST(ActiveDebtWindow, WriteOffLawAndReasonFollowTheModality)
{
    struct Case {
        const char* modality;
        const char* law;
        const char* year;
        const char* reason;
        const char* answer;   // nullptr: saved
    };
    // Modality 7 forbids law and year and needs a reason. Modality 4 forbids all three. Modalities
    // 1, 2 and 3 need a law and year that exist in the register, plus a reason. "01" is not taken
    // for 1: blank it saves, and with a law it gets the "different from 1, 2 and 3" message.
    const Case cases[] = {
        {"7", "", "", "Prescrição", nullptr},
        {"7", "10", "", "Prescrição", "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!"},
        {"7", "", "2023", "Prescrição", "Campo Ano Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!"},
        {"7", "", "", "", "Campo Motivo Obrigatório!!!"},
        {"4", "", "", "Pagamento", "Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, 2, 3 e 7!!!"},
        {"4", "", "", "", nullptr},
        {"01", "", "", "", nullptr},
        {"01", "10", "2023", "Remissão", "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!"},
        {"1", "", "2023", "Remissão", "Campo Lei Obrigatório!!!"},
        {"3", "10", "", "Remissão", "Campo Ano Lei Obrigatório!!!"},
        {"2", "10", "2022", "Remissão", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"},
        {"2", "10", "2023", "", "Campo Motivo Obrigatório!!!"},
        {"2", "10", "2023", "Remissão", nullptr},
    };
    for (const DebtKind kind : {DebtKind::Tax, DebtKind::NonTax}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.modality) + " law " + c.law + "/" + c.year + " reason '" + c.reason + "'");
            // Each case gets a fresh Window for each kind, with inscription 5 as master, so a
            // saved write-off carries CODINSC 5. A refused one applies nothing and leaves part 1
            // in editing.
            Window w(kind);
            w.addInscription(5);
            w.window->include(1);
            w.fillWriteOff(QString::fromUtf8(c.modality), QString::fromUtf8(c.law), QString::fromUtf8(c.year),
                           QString::fromUtf8(c.reason));
            const bool saved = w.window->save(1);
            if (!c.answer) {
                EXPECT_TRUE(saved);
                EXPECT_EQ(w.lastMessage(), savedText);
                EXPECT_EQ(w.writeOffs.rs.value("CODINSC"), Value(5));
                EXPECT_FALSE(w.window->editing());
            } else {
                EXPECT_FALSE(saved);
                EXPECT_EQ(w.lastMessage(), QString::fromUtf8(c.answer));
                EXPECT_FALSE(w.applied(w.writeOffs));
                EXPECT_EQ(w.window->editing(), 1);
            }
        }
    }
}

TEST(ActiveDebtWindow, TheUnregisteredLawIsAnErrorAndFocusesTheLaw)
{
    Window w(DebtKind::Tax);
    w.addInscription(5);
    w.window->include(1);
    // Law 10 of 2021 is not in FakeQueries, so the error icon is used and focus goes to the law
    // number.
    w.fillWriteOff("2", "10", "2021", "Remissão");
    EXPECT_FALSE(w.window->save(1));
    EXPECT_EQ(w.messages.shown().last().icon, msg::Icon::Error);
    EXPECT_EQ(w.writeOffView.focused, QStringLiteral("LEI_NUMERO"));
}

TEST(ActiveDebtWindow, WithoutAnInscriptionNoWriteOffNorEnforcementIsSaved)
{
    for (const DebtKind kind : {DebtKind::Tax, DebtKind::NonTax}) {
        Window w(kind);
        // No inscription exists, yet include still starts editing; the save is what refuses.
        // cancel ends that edit before part 2 is tried.
        w.window->include(1);
        EXPECT_EQ(w.window->editing(), 1);
        w.fillWriteOff("7", "", "", "Prescrição");
        EXPECT_FALSE(w.window->save(1));
        EXPECT_EQ(w.lastMessage(), inscriptionMissing);
        EXPECT_FALSE(w.applied(w.writeOffs));
        w.window->cancel();

        w.window->include(2);
        w.fillEnforcement();
        EXPECT_FALSE(w.window->save(2));
        EXPECT_EQ(w.lastMessage(), inscriptionMissing);
        EXPECT_FALSE(w.applied(w.enforcements));
    }
}

TEST(ActiveDebtWindow, NonTaxDetailsNeedTheInscriptionsDateYearAndRevenue)
{
    Window w(DebtKind::NonTax);
    // Inscription 8 has no registration date. The write-off is refused over the inscription's
    // date, and no write-off field takes focus.
    w.addInscription(8, false);
    w.window->include(1);
    w.fillWriteOff("7", "", "", "Prescrição");
    EXPECT_FALSE(w.window->save(1));
    EXPECT_EQ(w.lastMessage(), QStringLiteral("Campo Data de Inscrição Obrigatório!!!"));
    EXPECT_TRUE(w.writeOffView.focused.isEmpty());
}

TEST(ActiveDebtWindow, EnforcementChecksOfEachWindow)
{
    struct Case {
        DebtKind kind;
        const char* cleared;   // the field left blank
        const char* answer;    // nullptr: saved
    };
    // Each case blanks one field. Tax enforcements may leave NUMPROTOC blank, and non-tax ones may
    // leave SITUACAO blank; a refused field receives focus.
    const Case cases[] = {
        {DebtKind::Tax, "CODIF", "Campo Contribuinte Obrigatório!!!"},
        {DebtKind::Tax, "VALOREXEC", "Campo Valor da Execução Obrigatório!!!"},
        {DebtKind::Tax, "SITUACAO", "Campo Situação da Execução Obrigatório!!!"},
        {DebtKind::Tax, "DATAEXEC", "Campo Data da Execução Obrigatório!!!"},
        {DebtKind::Tax, "NUMPROTOC", nullptr},
        {DebtKind::NonTax, "NUMPROTOC", "Campo Numero do Protocolo Obrigatório!!!"},
        {DebtKind::NonTax, "VALOREXEC", "Campo Vlr.Execução Obrigatório!!!"},
        {DebtKind::NonTax, "DATAEXEC", "Campo Data da Execução Obrigatório!!!"},
        {DebtKind::NonTax, "SITUACAO", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        Window w(c.kind);
        w.addInscription(5);
        w.window->include(2);
        w.fillEnforcement();
        // An empty text makes parse return null for that field.
        w.enforcementView.texts[QString::fromLatin1(c.cleared)] = QString();
        const bool saved = w.window->save(2);
        if (c.answer) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(w.lastMessage(), QString::fromUtf8(c.answer));
            EXPECT_EQ(w.enforcementView.focused, QString::fromLatin1(c.cleared));
        } else {
            EXPECT_TRUE(saved);
            EXPECT_EQ(w.enforcements.rs.value("CODINSC"), Value(5));
        }
    }
}

TEST(ActiveDebtWindow, OnePartAtATimeIsEdited)
{
    Window w(DebtKind::Tax);
    w.addInscription(5);
    w.window->include(1);
    // While part 1 edits, only it is usable, and include(0) and alter(2) are ignored.
    EXPECT_EQ(w.parts.usable, (QList<bool>{false, true, false}));
    EXPECT_EQ(w.parts.closeCaption, QStringLiteral("Cancela&r"));
    // The other parts' buttons do nothing meanwhile.
    w.window->include(0);
    w.window->alter(2);
    EXPECT_EQ(w.inscription->mode(), Mode::Browse);
    EXPECT_EQ(w.enforcement->mode(), Mode::Browse);
    EXPECT_EQ(w.window->editing(), 1);

    // The first close cancels: every chain reopens, all parts become usable and the caption
    // returns; only a second close shuts the window.
    w.window->close();   // "Cancela&r"
    EXPECT_FALSE(w.window->editing());
    EXPECT_EQ(w.parts.usable, (QList<bool>{true, true, true}));
    EXPECT_EQ(w.parts.closeCaption, QStringLiteral("Fecha&r"));
    for (const FakeChain* chain : {&w.inscriptions, &w.writeOffs, &w.enforcements})
        EXPECT_EQ(chain->log.last(), QStringLiteral("reopen"));
    EXPECT_FALSE(w.parts.closed);
    w.window->close();
    EXPECT_TRUE(w.parts.closed);
}

TEST(ActiveDebtWindow, ASaveReadsAllThreeListsAgain)
{
    Window w(DebtKind::NonTax);
    w.addInscription(5);
    // Logs are cleared after setup, so only the save's entries remain.
    for (FakeChain* chain : {&w.inscriptions, &w.writeOffs, &w.enforcements})
        chain->log.clear();
    w.window->include(2);
    w.fillEnforcement();
    ASSERT_TRUE(w.window->save(2));
    // The enforcement chain shows start, apply 1 and commit in that order. Then all three chains
    // reopen, while the other two apply nothing.
    EXPECT_EQ(w.enforcements.log.mid(0, 3), (QStringList{"start", "apply 1", "commit"}));
    for (const FakeChain* chain : {&w.inscriptions, &w.writeOffs, &w.enforcements})
        EXPECT_TRUE(chain->log.contains(QStringLiteral("reopen")));
    EXPECT_FALSE(w.applied(w.inscriptions));
    EXPECT_FALSE(w.applied(w.writeOffs));
}

TEST(ActiveDebtWindow, TheCancelAfterARefusedSaveDropsTheRefusedChange)
{
    Window w(DebtKind::Tax);
    w.addInscription(5);
    // With refuse set on the write-off chain the save fails with the error text, and the change
    // stays pending while part 1 keeps editing.
    w.writeOffs.refuse = 1;
    w.window->include(1);
    w.fillWriteOff("4", "", "", "");
    EXPECT_FALSE(w.window->save(1));
    EXPECT_EQ(w.lastMessage(), QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(w.window->editing(), 1);
    EXPECT_EQ(w.writeOffs.rs.changeCount(), 1);

    w.writeOffs.log.clear();
    // cancel drops the pending change and only reopens the chain, so the later enforcement save
    // sends nothing for write-offs.
    w.window->cancel();
    EXPECT_EQ(w.writeOffs.rs.changeCount(), 0);
    EXPECT_EQ(w.writeOffs.rs.recordCount(), 0);
    EXPECT_EQ(w.writeOffs.log, QStringList{QStringLiteral("reopen")});

    // A later save of another part sends nothing of it.
    w.writeOffs.refuse = 0;
    w.window->include(2);
    w.fillEnforcement();
    EXPECT_TRUE(w.window->save(2));
    EXPECT_FALSE(w.applied(w.writeOffs));
}

TEST(ActiveDebtWindow, NewRowsDefaultsAndTheMasterLink)
{
    Window tax(DebtKind::Tax);
    tax.addInscription(5);
    tax.addInscription(9);
    // Record numbers are 1-based, so record 2 is inscription 9, and masterMoved hands 9 to both
    // detail parts.
    tax.inscriptions.rs.setRecNo(2);
    tax.window->masterMoved();
    EXPECT_EQ(tax.parts.detailKeys.value(1), Value(9));
    EXPECT_EQ(tax.parts.detailKeys.value(2), Value(9));
    // A new tax inscription defaults TIPO to "1" and focuses EMPRESA; the non-tax one leaves TIPO
    // null, and its enforcement include focuses NUMPROTOC.
    tax.window->include(0);
    EXPECT_EQ(tax.inscriptions.rs.value("TIPO"), Value("1"));
    EXPECT_EQ(tax.inscriptionView.focused, QStringLiteral("EMPRESA"));
    tax.window->cancel();

    Window nonTax(DebtKind::NonTax);
    nonTax.window->include(0);
    EXPECT_TRUE(nonTax.inscriptions.rs.value("TIPO").isNull());
    nonTax.window->cancel();
    nonTax.window->include(2);
    EXPECT_EQ(nonTax.enforcementView.focused, QStringLiteral("NUMPROTOC"));
}

TEST(ActiveDebtWindow, DeletingAnInscriptionLeavesItsDetails)
{
    Window w(DebtKind::Tax);
    w.addInscription(5);
    w.writeOffs.rs.appendRecord({Value(1), Value("4"), Value(QDate(2023, 4, 1)), Value("1,00"), Value(), Value(), Value(),
                                 Value(), Value(5)});
    w.writeOffs.rs.mergeChangeLog();
    // The queued Yes answers the delete confirmation. The inscription goes, while the write-off
    // linked to 5 stays and nothing is applied to it.
    w.messages.enqueue(msg::Yes);
    EXPECT_TRUE(w.window->remove(0));
    EXPECT_EQ(w.messages.shown().first().text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(w.lastMessage(), QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(w.writeOffs.rs.recordCount(), 1);
    EXPECT_FALSE(w.applied(w.writeOffs));
    EXPECT_FALSE(w.window->editing());
}

TEST(ActiveDebtWindow, EachPartSpeaksItsOwnTexts)
{
    // With empty parts, each part and kind has its own "nothing to" text: tax alter says "Baixas",
    // tax remove says "Baixa", and the non-tax write-off remove uses a generic text.
    Window tax(DebtKind::Tax);
    tax.window->alter(1);
    EXPECT_EQ(tax.lastMessage(), QStringLiteral("Não existem registros de Baixas para alterar!!!"));
    tax.window->remove(2);
    EXPECT_EQ(tax.lastMessage(), QStringLiteral("Não existem registros de Execução para excluir!!!"));
    tax.window->remove(1);
    EXPECT_EQ(tax.lastMessage(), QStringLiteral("Não existem registros de Baixa para excluir!!!"));

    Window nonTax(DebtKind::NonTax);
    nonTax.window->remove(1);
    EXPECT_EQ(nonTax.lastMessage(), QStringLiteral("Não existem registros para excluir!!!"));
}
