/*
 * Tests for the responsible-person and internal-control register windows: CPF/CNPJ masking and
 * validation, the ordered checks on a person, the uniqueness of the registration number, deletion
 * blocked by periods of activity, the central-organ rule, the law lookup, and the first refusal of
 * each window's confirm. FakeRegisters answers each query by looking for a table name in its SQL
 * and checking its own lists. FakeView supplies the typed field texts. ScriptedMessageService
 * records every message the code shows, so tests can assert on captions, icons and texts.
 */
#include "core/DocumentMasks.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RecordSetRegisterData.h"
#include "registers/engine/RegisterController.h"
#include "registers/responsible/InternalControl.h"
#include "registers/responsible/ResponsiblePersons.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace reg::responsible;

namespace {

// The database as these windows query it: the registration numbers of the
// persons, the periods of activity by person, and the laws by number and
// approval date.
class FakeRegisters final : public reg::QueryRunner {
public:
    // Registration numbers that count as existing people; the person check refuses "100" or "200"
    // as a new number, while "300" is free.
    QStringList persons{QStringLiteral("100"), QStringLiteral("200")};
    // Numbers that still have periods of activity, which block deleting the person; clearing it
    // lets a delete go ahead.
    QStringList personsWithPeriods{QStringLiteral("100")};
    // Known laws as number plus approval date; a lookup needs both to match.
    QList<QPair<QString, QDate>> laws{{QStringLiteral("01180"), QDate(2014, 11, 20)}};
    // Every SQL text passed to firstRow, in call order.
    QStringList asked;

    // Returns the one-column row {1} when the lookup finds something and nullopt otherwise, so
    // callers only learn whether a row exists. ZEVAZ_RESPATIV must be tested before ZEVAZ_RESP,
    // because the shorter name is a substring of the longer one and would catch period queries
    // too.
    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& params) override
    {
        asked << sql;
        const QList<Value> found{Value(1)};
        if (sql.contains(QLatin1String("ZEVAZ_RESPATIV")))
            return personsWithPeriods.contains(params.value(0).asText()) ? std::optional(found) : std::nullopt;
        if (sql.contains(QLatin1String("ZEVAZ_RESP")))
            return persons.contains(params.value(0).asText()) ? std::optional(found) : std::nullopt;
        // A law matches when either of the first two parameters equals its number and the third
        // equals its date, so the law test's "1180" finds "01180" only through one of those two
        // parameters; the loop indexes params directly and needs all three.
        if (sql.contains(QLatin1String("ZEVAZ_LEI")))
            for (const auto& [number, date] : laws)
                if ((params[0].asText() == number || params[1].asText() == number) && params[2].asDate() == date)
                    return found;
        return std::nullopt;
    }
};

// Converts a field's text to a Value as the law test's view reads it: fields starting with DT are
// parsed as dd/MM/yyyy, and a blank mask such as "  /  /    " gives a null Value; other fields are
// null when blank and otherwise keep the text untrimmed.
Value parsed(const QString& field, const QString& text)
{
    if (field.startsWith(QLatin1String("DT"))) {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? Value(d) : Value();
    }
    return text.trimmed().isEmpty() ? Value() : Value(text);
}

// --- CPF and CNPJ --------------------------------------------------------------

TEST(ResponsiblePersonDocument, IsReMaskedAndValidatedByItsLength)
{
    struct Case {
        const char* typed;
        const char* shown;      // after leaving the edit
        const char* refusal;    // nullptr: valid
    };
    // The digit count picks the mask: 11 digits give the CPF form 529.982.247-25, 14 give the CNPJ
    // form, 12 give the CEI form 12.345.67890-12, and 7 are left as typed; any length other than
    // 11 or 14 draws the combined CPF/CNPJ refusal.
    const Case cases[] = {
        {"52998224725", "529.982.247-25", nullptr},                              // 11 digits: a CPF
        {"529.982.247-25", "529.982.247-25", nullptr},
        {"11111111111", "111.111.111-11", "CPF do Responsavel Inválido"},         // one repeated digit
        {"52998224724", "529.982.247-24", "CPF do Responsavel Inválido"},         // wrong check digit
        {"11222333000181", "11.222.333/0001-81", nullptr},                        // 14 digits: a CNPJ
        {"11222333000182", "11.222.333/0001-82", "CNPJ do Responsavel Inválido"},
        {"00000000000000", "00.000.000/0000-00", "CNPJ do Responsavel Inválido"},
        {"123456789012", "12.345.67890-12", "CPF/CNPJ do Responsavel Inválido"},  // 12 digits: the CEI form
        {"1234567", "1234567", "CPF/CNPJ do Responsavel Inválido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = maskCnpjCpfCei(QString::fromLatin1(c.typed));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        // Validation receives the masked text, as the window holds it after leaving the edit, not
        // the raw digits.
        const auto refusal = documentRefusal(shown);
        if (c.refusal)
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal));
        else
            EXPECT_FALSE(refusal) << qPrintable(*refusal);
    }
}

// --- The checks of a person -------------------------------------------------------

regtest::FakeView completePerson()
{
    // Every field of this person passes: she is married with a spouse and a spouse's CPF, TIPO is
    // set, and "300" is not in FakeRegisters.persons.
    regtest::FakeView view;
    view.texts = {
        {"PESS_MATRICULA", "300"}, {"NOME", "Maria"}, {"CPF", "529.982.247-25"}, {"RG", "123456789/SSP-MT"},
        {"CRC", ""}, {"CASADO", "SIM"}, {"CONJUGUE", "José"}, {"CPFCONJUGUE", "111.444.777-35"}, {"NOMEPAI", ""},
        {"NOMEMAE", "Ana"}, {"ENDERECO", "Rua A"}, {"COMPLEMENTO", ""}, {"BAIRRO", "Centro"}, {"CEP", "78000-000"},
        {"FONE", "(65)3333-4444"}, {"CELULAR", "(65)9999-8888"}, {"EMAIL", "maria@exemplo.br"}, {"TIPO", "1 - SERVIDOR"},
    };
    return view;
}

TEST(ResponsiblePersonChecks, RunInOrderWithTheirTextsAndFields)
{
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> changes;
        const char* message;   // nullptr: passes
        const char* field;
    };
    // Where a case breaks two fields, the earlier check's message is expected, which pins the
    // order: registration before CPF, CPF before TIPO, TIPO before the duplicate-number query
    // ("kind" also sets the taken "100"), name before RG, mother before address. CASADO "NÃO"
    // skips both spouse checks, and father, complement and CRC are never required.
    const QList<Case> cases = {
        {"complete", {}, nullptr, ""},
        {"registration blank, CPF empty too", {{"PESS_MATRICULA", "  "}, {"CPF", ""}},
         "Campo \"Matricula\" Obrigatório!!!", "PESS_MATRICULA"},
        {"CPF without digits", {{"CPF", "..-"}, {"TIPO", ""}}, "Campo \"CPF\" Obrigatório!!!", "CPF"},
        {"CPF of the wrong length", {{"CPF", "12.345.67890-12"}, {"TIPO", ""}}, "CPF/CNPJ do Responsavel Inválido", "CPF"},
        {"kind", {{"TIPO", ""}, {"PESS_MATRICULA", "100"}}, "Campo \"TIPO\" é Obrigatório!!!", "TIPO"},
        {"registration of another person", {{"PESS_MATRICULA", "100"}, {"NOME", ""}}, "Matrícula já Cadastrada!!!",
         "PESS_MATRICULA"},
        {"name", {{"NOME", " "}, {"RG", "/-"}}, "Campo \"Nome\" Obrigatório!!!", "NOME"},
        {"RG holding only its literals", {{"RG", "         /   -  "}}, "Campo \"RG\" Obrigatório!!!", "RG"},
        {"spouse when married", {{"CONJUGUE", " "}}, "Campo \"Nome do Conjugue\" Obrigatório!!!", "CONJUGUE"},
        {"spouse's CPF of points and dash", {{"CPFCONJUGUE", "   .   .   -  "}}, "Campo \"CPF do Conjugue\" Obrigatório!!!",
         "CPFCONJUGUE"},
        {"no spouse when not married", {{"CASADO", "NÃO"}, {"CONJUGUE", ""}, {"CPFCONJUGUE", "..-"}}, nullptr, ""},
        {"mother", {{"NOMEMAE", ""}, {"ENDERECO", ""}}, "Campo \"Nãe\" Obrigatório!!!", "NOMEMAE"},
        {"address", {{"ENDERECO", " "}}, "Campo \"Endereço\" Obrigatório!!!", "ENDERECO"},
        {"district", {{"BAIRRO", ""}}, "Campo \"Bairro\" Obrigatório!!!", "BAIRRO"},
        {"postcode of its dash", {{"CEP", "-"}}, "Campo \"CEP\" Obrigatório!!!", "CEP"},
        {"telephone of its literals", {{"FONE", "()-"}}, "Campo \"TELEFONE\" é Obrigatório!!!", "FONE"},
        {"mobile of its literals", {{"CELULAR", "(  )    -    "}}, "Campo \"CELULAR\" é Obrigatório!!!", "CELULAR"},
        {"e-mail of blanks", {{"EMAIL", "   "}}, "Campo \"E-MAIL\" é Obrigatório!!!", "EMAIL"},
        {"father, complement and CRC never", {{"NOMEPAI", ""}, {"COMPLEMENTO", ""}, {"CRC", ""}}, nullptr, ""},
    };
    FakeRegisters queries;
    // "I" means including, with no earlier number, so the registration number is always looked up.
    const PersonEditing including{QStringLiteral("I"), {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regtest::FakeView view = completePerson();
        for (const auto& [field, text] : c.changes)
            view.texts[field] = text;
        // personCheck yields only the first failure, carrying the message and the field to focus.
        const auto failure = personCheck(view, queries, including);
        if (!c.message) {
            EXPECT_FALSE(failure) << qPrintable(failure->message);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->field, QString::fromLatin1(c.field));
    }
}

TEST(ResponsiblePersonChecks, TheRegistrationNumberIsTestedWhenNewOrChanged)
{
    struct Case {
        const char* operation;
        const char* before;   // the number when "Alterar" was pressed
        const char* typed;
        bool refused;
    };
    // An include always looks the number up; an alteration ("A") looks it up only when the typed
    // number differs from the one held when editing began, so keeping "100" passes although "100"
    // exists.
    const Case cases[] = {
        {"I", "", "100", true},      // including an existing number
        {"I", "", "300", false},
        {"A", "100", "100", false},  // altered, number unchanged: not tested
        {"A", "100", "200", true},   // changed to another person's
        {"A", "100", "300", false},  // changed to a free one
    };
    FakeRegisters queries;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.before + " -> " + c.typed);
        regtest::FakeView view = completePerson();
        view.texts[QStringLiteral("PESS_MATRICULA")] = QString::fromLatin1(c.typed);
        const auto failure
            = personCheck(view, queries, {QString::fromLatin1(c.operation), QString::fromLatin1(c.before)});
        EXPECT_EQ(failure.has_value(), c.refused);
        if (failure) {
            EXPECT_EQ(failure->message, QStringLiteral("Matrícula já Cadastrada!!!"));
        }
    }
}

TEST(ResponsiblePersonChecks, OnlyTheMaskLiteralsCountAsEmpty)
{
    // Text made only of spaces and the mask characters . - / ( ) counts as empty; a single digit
    // or letter, as in "/SSP-MT" or "(6)-", makes it filled.
    for (const char* empty : {"", " ", "..-", "   .   .   -  ", "/-", "()-", "(  )    -    "})
        EXPECT_TRUE(holdsOnlyMaskLiterals(QString::fromLatin1(empty))) << empty;
    for (const char* value : {"1", "/SSP-MT", "(6)-", "0"})
        EXPECT_FALSE(holdsOnlyMaskLiterals(QString::fromLatin1(value))) << value;
}

// --- Deleting a person with periods of activity -------------------------------------

TEST(ResponsiblePersonController, APersonWithPeriodsIsKeptUntilThePeriodsAreGone)
{
    // ConfirmingUser answers yes to questions, so once the dependency is gone the delete
    // confirmation is accepted.
    msg::ScriptedMessageService messages(msg::ScriptedMessageService::Policy::ConfirmingUser);
    msg::ScopedService scope(messages);
    regtest::FakeChain chain({data::FieldDef::text(QStringLiteral("PESS_MATRICULA"), 10),
                              data::FieldDef::text(QStringLiteral("NOME"), 60)});
    // One saved record for person "100"; merging the change log makes it the committed starting
    // state before the controller works on it.
    chain.rs.append();
    chain.rs.setValue(QStringLiteral("PESS_MATRICULA"), Value(QStringLiteral("100")));
    chain.rs.setValue(QStringLiteral("NOME"), Value(QStringLiteral("Maria")));
    chain.rs.post();
    chain.rs.mergeChangeLog();
    FakeRegisters queries;
    regtest::FakeView view;
    reg::RegisterController controller(personRegister, *chain.data, queries, view);
    // The hook asks about periods for the current record's number, and a false result cancels the
    // removal.
    controller.setBeforeRemove(
        [&] { return personMayBeDeleted(queries, chain.data->value(QStringLiteral("PESS_MATRICULA")).asText()); });

    EXPECT_FALSE(controller.remove());
    // Exactly one message: the dependency warning is shown instead of the delete question, so the
    // hook runs before the user is asked.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Dependência"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(messages.last().text, QStringLiteral("Existem registros para excluir no Menu Periodo Atividade.\r"
                                                   "Antes de Excluir remova os registros ligados a este lançamento.\r\r"
                                                   "Processo Cancelado!!!"));
    EXPECT_EQ(chain.rs.recordCount(), 1);
    // The record stays, and the chain's log has no "apply 1" entry.
    EXPECT_FALSE(chain.log.contains(QStringLiteral("apply 1")));

    // With no periods left for "100", the same remove now reaches the confirmation and deletes the
    // record.
    queries.personsWithPeriods.clear();
    messages.clear();
    EXPECT_TRUE(controller.remove());
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(chain.rs.recordCount(), 0);
}

// --- The internal-control system: instituted and the law --------------------------------

TEST(ControlSystem, InstitutedDecidesTheCentralOrgan)
{
    // Only "NÃO", after trimming, disables the central organ and clears it; an empty choice counts
    // as instituted.
    const std::pair<const char*, bool> cases[] = {{"NÃO", false}, {" NÃO ", false}, {"SIM", true}, {"", true}};
    for (const auto& [chosen, enabled] : cases) {
        const CentralOrganRule rule = centralOrganRule(QString::fromUtf8(chosen));
        EXPECT_EQ(rule.enabled, enabled) << chosen;
        EXPECT_EQ(rule.cleared, !enabled) << chosen;
    }
}

TEST(ControlSystem, TheLawIsCheckedByNumberAndApprovalDateWhenInstituted)
{
    struct Case {
        const char* name;
        const char* instituted;
        const char* law;
        const char* date;
        const char* message;   // nullptr: passes
        const char* field;
        bool againstRegisters;
    };
    // When not instituted, neither the law nor its date is checked, even an unknown law.
    // againstRegisters is true only when both fields are filled and the lookup fails; empty fields
    // report false.
    const Case cases[] = {
        {"not instituted: no law needed", "NÃO", "", "", nullptr, "", false},
        {"not instituted keeps an unknown law", "NÃO", "999", "01/01/2000", nullptr, "", false},
        {"law number", "SIM", " ", "20/11/2014", "Campo Lei Obrigatório!!!", "LEI", false},
        {"law date", "SIM", "01180", "  /  /    ", "Campo Data da Lei Obrigatório!!!", "DTLEI", false},
        {"the law exists", "SIM", "01180", "20/11/2014", nullptr, "", false},
        {"the law typed without its zeros", "SIM", "1180", "20/11/2014", nullptr, "", false},
        {"the law's number with another approval date", "SIM", "01180", "21/11/2014",
         "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!", "LEI", true},
        {"no such law", "SIM", "2000", "20/11/2014", "Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!",
         "LEI", true},
    };
    FakeRegisters queries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        regtest::FakeView view;
        // DTLEI must be parsed as a date so that "  /  /    " reads as missing rather than as
        // text.
        view.parse = &parsed;
        view.texts = {{"IMPLANTADO", QString::fromUtf8(c.instituted)}, {"LEI", QString::fromLatin1(c.law)},
                      {"DTLEI", QString::fromLatin1(c.date)}};
        const auto failure = controlSystemLawCheck(view, queries);
        if (!c.message) {
            EXPECT_FALSE(failure) << qPrintable(failure->message);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->field, QString::fromLatin1(c.field));
        EXPECT_EQ(failure->againstRegisters, c.againstRegisters);
    }
}

// The first failing check of each window's "Confirmar", through the engine.
TEST(ResponsibleRegisters, EachWindowRefusesItsFirstMissingField)
{
    struct Case {
        const reg::RegisterDescription* description;
        QHash<QString, QString> texts;
        const char* message;
        const char* field;
    };
    // Each case fills fields only up to the one expected to fail. A month of "99" is not refused
    // before the Implantado check, so these first checks test presence, not range.
    const QList<Case> cases = {
        {&controlSystemRegister, {{"EMPRESA", "1"}, {"MES", ""}}, "Campo Mês Obrigatório!!!", "MES"},
        {&controlSystemRegister, {{"EMPRESA", "1"}, {"MES", "99"}, {"ANO", "2015"}}, "Campo Implantado Obrigatório!!!",
         "IMPLANTADO"},
        {&controlNormRegister, {{"EMPRESA", "1"}, {"DATA_CADASTRO", "  /  /    "}}, "Campo Data de Cadastro Obrigatório!!!",
         "DATA_CADASTRO"},
        {&controlPlanRegister, {{"EMPRESA", "1"}, {"SADM", "2"}, {"MES", "99"}, {"ANO", "2015"}, {"PERC", ""}},
         "Campo Percentual Conclusão Obrigatório!!!", "PERC"},
        {&remunerationRegister,
         {{"EMPRESA", "1"}, {"TIPO", "1"}, {"MES", "01"}, {"ANO", "2015"}, {"LEI", ""}, {"DTLEI", "01/01/2015"},
          {"DTVIG", "01/01/2015"}, {"VALOR", "10"}},
         "Campo Lei Obrigatório!!!", "LEI"},
        {&activityRegister, {{"PESS_MATRICULA", "100"}, {"TIPO_RESP", "1"}, {"DATA_REF", "  /  /    "}},
         "Campo \"Data Inicio/Fim\" Obrigatório!!!", "DATA_REF"},
        {&debtBalanceRegister, {{"CODATIV", ""}}, "Campo \"Resp.Ativ.\" Obrigatório!!!", "CODATIV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description->windowClass.toStdString() + " " + c.message);
        msg::ScriptedMessageService messages;
        msg::ScopedService scope(messages);
        // The stored data has just a CODIGO column; these cases fail in the view checks before any
        // stored value matters.
        regtest::FakeChain chain({data::FieldDef::integer(QStringLiteral("CODIGO"))});
        FakeRegisters queries;
        regtest::FakeView view;
        // Unlike parsed, this also treats fields starting with DATA (DATA_CADASTRO, DATA_REF) as
        // dates.
        view.parse = [](const QString& field, const QString& text) -> Value {
            if (field.startsWith(QLatin1String("DT")) || field.startsWith(QLatin1String("DATA"))) {
                const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
                return d.isValid() ? Value(d) : Value();
            }
            return text.trimmed().isEmpty() ? Value() : Value(text);
        };
        reg::RegisterController controller(*c.description, *chain.data, queries, view);
        // Texts are assigned after include(), so the values confirm reads are the case's own.
        controller.include();
        view.texts = c.texts;
        // A refused confirm shows one message, focuses the failing field and leaves the controller
        // in Edit mode, so the user can correct the field and confirm again.
        EXPECT_FALSE(controller.confirm());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(view.focused, QString::fromLatin1(c.field));
        EXPECT_EQ(controller.mode(), reg::Mode::Edit);
    }
}

} // namespace
