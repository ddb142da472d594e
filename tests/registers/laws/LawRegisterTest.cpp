/*
 * Tests the law register's checks through a RegisterController wired to a fake data chain, a fake
 * view that supplies typed texts, and FakeLaws, which answers the duplicate and amended-law
 * lookups from an in-memory list. The confirm cases run in order against two stored laws, reset
 * before each case, and check the message, its caption, the focused field and the mode. Separate
 * tests cover how numbers are stored, checkAmendedLaw's outcomes, the nature list items, and an
 * import whose refused save is fully rolled back.
 */
#include "platform/data/RecordSet.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/FieldControls.h"
#include "registers/laws/LawRegister.h"
#include "tests/registers/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace reg;
using data::FieldDef;
using regtest::FakeChain;
using regtest::FakeView;

namespace {

// The law register as the checks see it: laws by number (as stored) and year.
class FakeLaws final : public QueryRunner {
public:
    // A stored law: its number as stored text, padded or not, and a year that is empty for laws
    // registered without one.
    struct Law {
        QString number;
        std::optional<std::int64_t> year;
    };
    QList<Law> laws;
    // Every SQL text passed in is recorded, so tests can count how many lookups a confirm made.
    QStringList asked;

    // Answers only statements starting with "select lei_numero from zevaz_lei"; anything else gets
    // no row. A law matches when its number equals either of the first two text parameters and its
    // year equals p[2]. When the statement ends with "lei_ano is null", the law must instead have
    // no year. So a stored "01180"/2012 matches whenever one of the two number parameters is
    // "01180" and p[2] is 2012.
    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& p) override
    {
        asked << sql;
        if (!sql.startsWith(QLatin1String("select lei_numero from zevaz_lei")))
            return std::nullopt;
        const bool withoutYear = sql.endsWith(QLatin1String("lei_ano is null"));
        for (const Law& law : laws) {
            const bool number = law.number == p[0].asText() || law.number == p[1].asText();
            const bool year = withoutYear ? !law.year : (law.year && *law.year == p[2].asInt());
            if (number && year)
                return QList<Value>{Value(law.number)};
        }
        return std::nullopt;
    }
};

// Field order matters: addLaw writes positions 0, 1 and 2 as EMPRESA, LEI_NUMERO and LEI_ANO.
QList<FieldDef> lawFields()
{
    return {FieldDef::integer(QStringLiteral("EMPRESA")), FieldDef::text(QStringLiteral("LEI_NUMERO"), 20),
            FieldDef::integer(QStringLiteral("LEI_ANO")), FieldDef::text(QStringLiteral("ESFERA"), 15),
            FieldDef::text(QStringLiteral("NATUREZA"), 30), FieldDef::date(QStringLiteral("DATAAPROVACAO")),
            FieldDef::text(QStringLiteral("LEI_ALTERA"), 1), FieldDef::integer(QStringLiteral("LEI_NUMEROALT")),
            FieldDef::integer(QStringLiteral("LEI_ANOALT")), FieldDef::text(QStringLiteral("LEI_TIPOALTERA"), 10),
            FieldDef::date(QStringLiteral("LEI_DATAPUBLICACAO")), FieldDef::text(QStringLiteral("LEI_VEICCOMUNICACAO"), 255),
            FieldDef::date(QStringLiteral("DATACADASTRO")), FieldDef::text(QStringLiteral("LIMLIC_COD"), 5)};
}

// Turns a view text into a value. An unknown field or blank text gives null. Dates parse as
// dd/MM/yyyy, so an empty mask such as "  /  /    " is invalid and also gives null. Other kinds
// convert through fieldValueOf for the register's field.
Value parseLaw(const QString& field, const QString& text)
{
    const FieldDescription* f = laws::lawRegister.field(field);
    if (!f || text.trimmed().isEmpty())
        return {};
    if (f->kind == ValueKind::Date) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? Value(d) : Value();
    }
    return fieldValueOf(*f, Value(text));
}

// A municipal law of entity 1 with every field the checks ask for.
QHash<QString, QString> filledLaw()
{
    // The publication date is left as an empty mask, so it reaches the checks as null.
    return {{QStringLiteral("EMPRESA"), QStringLiteral("1")},
            {QStringLiteral("LEI_NUMERO"), QStringLiteral("1180")},
            {QStringLiteral("LEI_ANO"), QStringLiteral("2012")},
            {QStringLiteral("ESFERA"), QStringLiteral("3-Municipal")},
            {QStringLiteral("NATUREZA"), QStringLiteral("01-LEI ORDINÁRIA")},
            {QStringLiteral("DATAAPROVACAO"), QStringLiteral("14/09/2012")},
            {QStringLiteral("LEI_ALTERA"), QStringLiteral("N")},
            {QStringLiteral("LEI_VEICCOMUNICACAO"), QStringLiteral("Diário Oficial do Município")},
            {QStringLiteral("LEI_DATAPUBLICACAO"), QStringLiteral("  /  /    ")}};
}

// The controller is declared last so that chain, queries and view already exist when it is built
// from them.
struct LawWindow : ::testing::Test {
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    FakeChain chain{lawFields()};
    FakeLaws queries;
    FakeView view;
    RegisterController controller{laws::lawRegister, *chain.data, queries, view};

    LawWindow()
    {
        // The parser and the checks are installed before any test calls include, alter or confirm.
        view.parse = &parseLaw;
        laws::addLawChecks(controller, queries);
    }

    // Appends an already-stored law. mergeChangeLog makes the row count as saved rather than
    // pending, and the mirror in queries.laws lets the duplicate lookup find it. A null year
    // becomes an empty optional.
    void addLaw(int entity, const char* number, const Value& year)
    {
        QList<Value> row(chain.rs.fieldCount());
        row[0] = Value(entity);
        row[1] = Value(QString::fromLatin1(number));
        row[2] = year;
        chain.rs.appendRecord(row);
        chain.rs.mergeChangeLog();
        queries.laws.append({QString::fromLatin1(number), year.isNull() ? std::nullopt : std::optional(year.asInt())});
    }
};

// "Confirmar": each case changes the filled law and says what happens.
TEST_F(LawWindow, ConfirmChecksInOrder)
{
    struct Case {
        const char* name;
        bool alter;    // "Alterar" on the law 1180/2012 of entity 2 instead of "Incluir"
        QHash<QString, QString> changes;
        const char* message;   // nullptr: saved
        const char* focus;
    };
    // With no changes, the filled law 1180/2012 of entity 1 collides with the stored "01180"/2012
    // of entity 2, so the duplicate check ignores the entity. With year 2013 it saves. A blank
    // year with number 77 collides with the stored yearless "77", while 1180 with a blank year
    // finds no yearless law and saves. The federal case saves without a publication place.
    const QList<Case> cases = {
        {"nothing typed", false, {{"EMPRESA", ""}, {"LEI_NUMERO", ""}, {"ESFERA", ""}}, "Campo Entidade Obrigatório!!!", "EMPRESA"},
        {"no number", false, {{"LEI_NUMERO", " "}}, "Campo Lei Obrigatório!!!", "LEI_NUMERO"},
        {"no sphere", false, {{"ESFERA", ""}, {"LEI_VEICCOMUNICACAO", ""}}, "Campo Esfera Obrigatório!!!", "ESFERA"},
        {"municipal without publication place", false, {{"LEI_VEICCOMUNICACAO", "  "}, {"NATUREZA", ""}},
         "Local de Publicação Obrigatório!!!", "LEI_VEICCOMUNICACAO"},
        {"federal without publication place", false,
         {{"ESFERA", "1-Federal"}, {"LEI_VEICCOMUNICACAO", ""}, {"LEI_NUMERO", "8666"}, {"LEI_ANO", "1993"}}, nullptr, ""},
        {"no nature", false, {{"NATUREZA", ""}}, "Campo Natureza Obrigatório!!!", "NATUREZA"},
        {"empty approval date", false, {{"DATAAPROVACAO", "  /  /    "}}, "Campo Data de Aprovação Obrigatório!!!",
         "DATAAPROVACAO"},
        {"no Altera Lei", false, {{"LEI_ALTERA", ""}}, "Campo Altera Lei Obrigatório!!!", "LEI_ALTERA"},
        {"Altera Lei N needs no amended law", false, {{"LEI_NUMERO", "1510"}}, nullptr, ""},
        {"Altera Lei S without amended law", false, {{"LEI_ALTERA", "S"}, {"LEI_TIPOALTERA", "2-Alterada"}},
         "Campo Lei Alterada Obrigatório!!!", "LEI_NUMEROALT"},
        {"Altera Lei S without kind", false, {{"LEI_ALTERA", "S"}, {"LEI_NUMEROALT", "1150"}},
         "Campo Tipo de Alteração Obrigatório!!!", "LEI_TIPOALTERA"},
        {"Altera Lei S complete", false,
         {{"LEI_NUMERO", "1511"}, {"LEI_ALTERA", "S"}, {"LEI_NUMEROALT", "1150"}, {"LEI_TIPOALTERA", "1-Revogada"}},
         nullptr, ""},
        {"a law of another entity with the number and year", false, {}, "Lei já Cadastrada!!!", "LEI_NUMERO"},
        {"the number in another year", false, {{"LEI_ANO", "2013"}}, nullptr, ""},
        {"no year, a law without year has the number", false, {{"LEI_NUMERO", "77"}, {"LEI_ANO", ""}},
         "Lei já Cadastrada!!!", "LEI_NUMERO"},
        {"no year, only laws with a year have the number", false, {{"LEI_ANO", ""}}, nullptr, ""},
        {"an alteration tests no duplicate", true, {}, nullptr, ""},
    };
    // Every case starts from the same two stored laws, no messages and no recorded queries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chain.rs.clear();
        queries.laws.clear();
        addLaw(2, "01180", Value(2012));
        addLaw(1, "77", Value());
        messages.clear();
        queries.asked.clear();
        if (c.alter) {
            // Alter works on the first row, the entity 2 law, which is what the alteration case
            // exercises.
            chain.rs.first();
            controller.alter();
        } else {
            controller.include();
        }
        // Texts are set after include or alter, so they are what confirm reads, whatever those
        // calls left in the view.
        view.texts = filledLaw();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            view.texts[it.key()] = it.value();
        const bool saved = controller.confirm();
        // A rejected case shows exactly one warning captioned "Aviso", moves focus to the named
        // field, and stays in Edit mode; cancelling returns to browsing for the next case.
        if (c.message) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().caption, QStringLiteral("Aviso"));
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(view.focused, QString::fromLatin1(c.focus));
            EXPECT_EQ(controller.mode(), Mode::Edit);
            controller.cancel();
        } else {
            EXPECT_TRUE(saved);
            EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
            EXPECT_EQ(queries.asked.size(), c.alter ? 0 : 1) << "the duplicate test runs for a new law only";
        }
    }
}

// "1180" is stored zero-padded as "01180", the year text becomes the integer 2012, list fields
// keep their item text, and the amended number is stored as an integer.
TEST_F(LawWindow, ANewLawKeepsItsNumberInFiveDigitsAndTheListsTheirItemText)
{
    controller.include();
    view.texts = filledLaw();
    view.texts[QStringLiteral("LEI_ALTERA")] = QStringLiteral("S");
    view.texts[QStringLiteral("LEI_NUMEROALT")] = QStringLiteral("1150");
    view.texts[QStringLiteral("LEI_ANOALT")] = QStringLiteral("2011");
    view.texts[QStringLiteral("LEI_TIPOALTERA")] = QStringLiteral("2-Alterada");
    ASSERT_TRUE(controller.confirm());
    EXPECT_EQ(chain.rs.value(QStringLiteral("LEI_NUMERO")), Value("01180"));
    EXPECT_EQ(chain.rs.value(QStringLiteral("LEI_ANO")), Value(2012));
    EXPECT_EQ(chain.rs.value(QStringLiteral("ESFERA")), Value("3-Municipal"));
    EXPECT_EQ(chain.rs.value(QStringLiteral("LEI_NUMEROALT")), Value(1150));
    EXPECT_EQ(chain.rs.value(QStringLiteral("LEI_TIPOALTERA")), Value("2-Alterada"));
    // The duplicate test looked for both forms of the number.
    ASSERT_EQ(queries.asked.size(), 1);
}

// A blank number gives NotAsked whatever the year, and a number with a blank year gives
// YearMissing. "1150"/2011 is Found against the stored "01150", so the lookup matches the padded
// form, while "1150"/2012 is NotFound because the year differs.
TEST(LawRegister, AmendedLawCheck)
{
    FakeLaws queries;
    // One number is stored padded and one unpadded, so both stored forms are exercised.
    queries.laws = {{QStringLiteral("01150"), 2011}, {QStringLiteral("1287"), 2010}};
    struct Case {
        const char* number;
        const char* year;
        laws::AmendedLaw expected;
    };
    for (const Case& c : {Case{"", "2011", laws::AmendedLaw::NotAsked}, Case{" ", "", laws::AmendedLaw::NotAsked},
                          Case{"1150", " ", laws::AmendedLaw::YearMissing}, Case{"1150", "2011", laws::AmendedLaw::Found},
                          Case{"1287", "2010", laws::AmendedLaw::Found}, Case{"1150", "2012", laws::AmendedLaw::NotFound},
                          Case{"99", "2011", laws::AmendedLaw::NotFound}}) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.year);
        EXPECT_EQ(laws::checkAmendedLaw(queries, QString::fromLatin1(c.number), QString::fromLatin1(c.year)), c.expected);
    }
}

// Codes are padded to two digits ("9" becomes "09") and the items come sorted by code. Each item
// reads "code-description" cut to 30 characters, so the statute's item ends at "PÚB".
TEST(LawRegister, NatureItemsAreTwoDigitCodesWithTheDescriptionCutAndSorted)
{
    data::RecordSet file({FieldDef::text(QStringLiteral("NLEI_CODIGO"), 2), FieldDef::text(QStringLiteral("NLEI_DESCRICAO"), 100)});
    file.appendRecord({Value("10"), Value("LEI ORGÂNICA")});
    file.appendRecord({Value("9"), Value("ADIANTAMENTO")});
    file.appendRecord({Value("11"), Value("ESTATUTO DOS SERVIDORES PÚBLICOS MUNICIPAIS")});
    file.appendRecord({Value("1"), Value("LEI ORDINÁRIA")});
    QStringList texts;
    for (const ListItem& item : laws::natureItems(file))
        texts << item.storedValue();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("01-LEI ORDINÁRIA"), QStringLiteral("09-ADIANTAMENTO"),
                                  QStringLiteral("10-LEI ORGÂNICA"), QStringLiteral("11-ESTATUTO DOS SERVIDORES PÚB")}));
    EXPECT_EQ(texts.last().size(), 30);
}

// A refused import takes its appended laws back: nothing stays in the list or
// the change log for a later save to send.
TEST_F(LawWindow, AFailedImportLeavesNoAppendedLaw)
{
    // One law is already stored. With refuse set to 1, the chain refuses the import's save, and
    // importLaws reports Failed with the rows back to that single law, no pending changes and no
    // open transaction.
    addLaw(1, "01420", Value(2013));
    chain.refuse = 1;
    // Three imported rows: 1420/2013, which is already stored as "01420", and 850/2011 twice.
    const auto load = [](data::RecordSet& rows, const QString&) {
        rows.setFields({FieldDef::integer(QStringLiteral("EMPRESA")), FieldDef::integer(QStringLiteral("LEI_NUMERO")),
                        FieldDef::date(QStringLiteral("DATAAPROVACAO")), FieldDef::integer(QStringLiteral("LEI_ANO"))});
        rows.appendRecord({Value(1), Value(1420), Value(QDate(2013, 11, 28)), Value(2013)});
        rows.appendRecord({Value(1), Value(850), Value(QDate(2011, 3, 14)), Value(2011)});
        rows.appendRecord({Value(1), Value(850), Value(QDate(2011, 3, 14)), Value(2011)});
    };
    EXPECT_EQ(laws::importLaws(*chain.data, load), laws::ImportResult::Failed);
    EXPECT_EQ(messages.last().text, laws::importFailed);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(chain.rs.recordCount(), 1);
    EXPECT_EQ(chain.rs.changeCount(), 0);
    EXPECT_FALSE(chain.transaction);

    chain.refuse = 0;
    // With refuse cleared the import succeeds. 1420 is skipped as already stored, and 850 is added
    // once, padded to "00850", with nature "5-Outros".
    EXPECT_EQ(laws::importLaws(*chain.data, load), laws::ImportResult::Imported);
    EXPECT_EQ(messages.last().text, laws::importDone);
    ASSERT_EQ(chain.rs.recordCount(), 2);   // the repeat within the import is skipped
    EXPECT_EQ(chain.rs.value(1, QStringLiteral("LEI_NUMERO")), Value("00850"));
    EXPECT_EQ(chain.rs.value(1, QStringLiteral("NATUREZA")), Value("5-Outros"));
}

} // namespace
