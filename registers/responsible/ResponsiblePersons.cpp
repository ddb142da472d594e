/*
 * Describes the registers of responsible persons, their remuneration, their activity periods and
 * debt balances tied to an activity, plus the checks a person needs before saving and before
 * deletion. Persons are keyed by the typed registration (PESS_MATRICULA) rather than a database
 * code, so personCheck queries ZEVAZ_RESP for duplicates and personMayBeDeleted refuses while
 * ZEVAZ_RESPATIV still references the registration. Activity rows pick a person from ZEVAZ_RESP
 * and an organ from TABORGAO; debt-balance rows pick an activity row by its integer code. Lookups
 * are linked to fields by the name constants below, and the small view helpers turn field names
 * into the text or value tests used by the checks and `required` predicates.
 */
#include "registers/responsible/ResponsiblePersons.h"

#include "core/DocumentChecks.h"
#include "core/TextRoutines.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterView.h"

namespace reg::responsible {

namespace {

// Each name must equal the `.lookup` of the field it serves; the two kind names read the same list
// but target different fields with different titles.
const QString personLookupName = QStringLiteral("RESPONSAVEL");
const QString organLookupName = QStringLiteral("ORGAO");
const QString activityLookupName = QStringLiteral("RESPATIV");
const QString remunerationKindLookupName = QStringLiteral("TIPO_RESPONSAVEL");
const QString activityKindLookupName = QStringLiteral("TIPO_RESP");

const QString loadHint = QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)\rMês/Ano: MÊS/ANO (Mensal)");

// Trims before converting: "12 " gives 12; "12a" and "" give nullopt.
std::optional<std::int64_t> integerOf(const QString& text)
{
    bool ok = false;
    const std::int64_t n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

// A lookup over a register: found when `sql` returns a row for the typed text.
LookupDescription tableLookup(const QString& name, const QString& window, const QString& pickSql,
                              const QString& column, const QString& field, const QString& sql, bool integerCode)
{
    // After a pick, the one `column` of the chosen row is copied into `field`.
    LookupDescription l;
    l.name = name;
    l.pickWindow = window;
    l.pickSql = pickSql;
    l.reads = {{column, field}};
    // Blank text is accepted with an empty description and no query; a non-blank code is found
    // only when `sql` returns a row, and the description stays empty either way.
    l.describe = [sql, integerCode](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code))
            return QString();
        Value key(code);
        // Integer registers bind the code as a number ("007" binds 7); text that does not parse is
        // refused without querying.
        if (integerCode) {
            const auto n = integerOf(code);
            if (!n)
                return std::nullopt;
            key = Value(*n);
        }
        return c.queries.firstRow(sql, {key}) ? std::optional<QString>(QString()) : std::nullopt;
    };
    return l;
}

// Both kind fields read the same XML list of responsible kinds; only the name, window title and
// target field differ.
LookupDescription kindLookup(const QString& name, const QString& title, const QString& field)
{
    return stdFileLookup(name, QStringLiteral("TIPO_RESPONSAVEL.XML"), QStringLiteral("TRESP_CODIGO"),
                         QStringLiteral("TRESP_DESCRICAO"), title, field);
}

// Shared by the remuneration and debt-balance VALOR fields, both capped at 24 characters.
const FieldOptions personAmount{.maxLength = 24};

// Dates and amounts count as empty when the control holds no value of their kind.
bool hasValue(const RegisterView& view, const char* field)
{
    return !view.controlValue(QString::fromLatin1(field)).isNull();
}

// Always yields a failure, so callers return it directly; the message is decoded as UTF-8 because
// it holds accented letters, the field name as Latin-1.
std::optional<CheckFailure> fails(const char* message, const char* field)
{
    return CheckFailure{QString::fromUtf8(message), QString::fromLatin1(field)};
}

bool blank(const RegisterView& view, const char* field)
{
    return isEmptyOrBlank(view.controlText(QString::fromLatin1(field)));
}

// For masked fields, whose untouched text still holds the mask's punctuation and blanks, so a
// plain blank test would see it as filled.
bool maskOnly(const RegisterView& view, const char* field)
{
    return holdsOnlyMaskLiterals(view.controlText(QString::fromLatin1(field)));
}

// Used for the CPF, a plain text field: text with no digit at all counts as not typed.
bool hasDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

// Empty text also returns true; any letter or digit, of any script, makes it false, so "(  )    -"
// is true and "(1 )    -" is false.
bool holdsOnlyMaskLiterals(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return false;
    return true;
}

// Chooses by length alone, counted on the untrimmed text: 14 fits a formatted CPF
// "000.000.000-00", 18 a formatted CNPJ "00.000.000/0000-00"; any other length, such as eleven
// bare digits or a trailing blank, is refused with the combined message.
std::optional<QString> documentRefusal(const QString& text)
{
    if (text.size() == 14)
        return isValidCpf(text) ? std::nullopt : std::optional<QString>(QStringLiteral("CPF do Responsavel Inválido"));
    if (text.size() == 18)
        return isValidCnpj(text) ? std::nullopt : std::optional<QString>(QStringLiteral("CNPJ do Responsavel Inválido"));
    return QStringLiteral("CPF/CNPJ do Responsavel Inválido");
}

// The checks run in a fixed order and the first failure is returned, so the cursor goes to the
// earliest missing or wrong field; a registration is checked for duplicates only after its CPF and
// type have passed.
std::optional<CheckFailure> personCheck(const RegisterView& view, QueryRunner& queries, const PersonEditing& editing)
{
    // Not trimmed: the duplicate query and the comparison with the edited row use the text exactly
    // as read.
    const QString registration = view.controlText(QStringLiteral("PESS_MATRICULA"));
    if (isEmptyOrBlank(registration))
        return fails("Campo \"Matricula\" Obrigatório!!!", "PESS_MATRICULA");
    const QString document = view.controlText(QStringLiteral("CPF"));
    if (!hasDigit(document))
        return fails("Campo \"CPF\" Obrigatório!!!", "CPF");
    if (const auto refusal = documentRefusal(document))
        return CheckFailure{*refusal, QStringLiteral("CPF")};
    if (blank(view, "TIPO"))
        return fails("Campo \"TIPO\" é Obrigatório!!!", "TIPO");
    // The duplicate query is skipped only while altering with the registration unchanged;
    // including, any other operation text, or altering "123" into "124" queries, and fails when
    // "124" already exists.
    const bool numberToTest = editing.operation != QLatin1String("A") || registration != editing.registration;
    if (numberToTest
        && queries.firstRow(QStringLiteral("SELECT PESS_MATRICULA FROM ZEVAZ_RESP WHERE PESS_MATRICULA = ?"),
                            {Value(registration)}))
        return fails("Matrícula já Cadastrada!!!", "PESS_MATRICULA");
    if (blank(view, "NOME"))
        return fails("Campo \"Nome\" Obrigatório!!!", "NOME");
    // RG and the other masked fields are tested with maskOnly; only presence is checked, not their
    // format.
    if (maskOnly(view, "RG"))
        return fails("Campo \"RG\" Obrigatório!!!", "RG");
    // Spouse name and CPF are required only with "SIM" after trimming; the spouse CPF is not
    // validated like the person's.
    if (view.controlText(QStringLiteral("CASADO")).trimmed() == QLatin1String("SIM")) {
        if (blank(view, "CONJUGUE"))
            return fails("Campo \"Nome do Conjugue\" Obrigatório!!!", "CONJUGUE");
        if (maskOnly(view, "CPFCONJUGUE"))
            return fails("Campo \"CPF do Conjugue\" Obrigatório!!!", "CPFCONJUGUE");
    }
    if (blank(view, "NOMEMAE"))
        return fails("Campo \"Nãe\" Obrigatório!!!", "NOMEMAE");
    if (blank(view, "ENDERECO"))
        return fails("Campo \"Endereço\" Obrigatório!!!", "ENDERECO");
    if (blank(view, "BAIRRO"))
        return fails("Campo \"Bairro\" Obrigatório!!!", "BAIRRO");
    if (maskOnly(view, "CEP"))
        return fails("Campo \"CEP\" Obrigatório!!!", "CEP");
    if (maskOnly(view, "FONE"))
        return fails("Campo \"TELEFONE\" é Obrigatório!!!", "FONE");
    if (maskOnly(view, "CELULAR"))
        return fails("Campo \"CELULAR\" é Obrigatório!!!", "CELULAR");
    // The address is checked for presence only.
    if (blank(view, "EMAIL"))
        return fails("Campo \"E-MAIL\" é Obrigatório!!!", "EMAIL");
    return std::nullopt;
}

// Returns true when no activity row references the registration; otherwise shows a warning box and
// returns false, so it has to run before the row is deleted.
bool personMayBeDeleted(QueryRunner& queries, const QString& registration)
{
    if (!queries.firstRow(QStringLiteral("SELECT CODIGO FROM ZEVAZ_RESPATIV where pess_matricula = ?"), {Value(registration)}))
        return true;
    msg::box(QStringLiteral("Existem registros para excluir no Menu Periodo Atividade.\r"
                            "Antes de Excluir remova os registros ligados a este lançamento.\r\r"
                            "Processo Cancelado!!!"),
             QStringLiteral("Dependência"), msg::Icon::Warning);
    return false;
}

// KeyRule::None with PESS_MATRICULA as key field: the typed registration is the key, which is why
// personCheck tests it for duplicates; there is no `required` list, personCheck covers those
// fields.
const RegisterDescription personRegister{
    .windowClass = "TFrmCadResp", .heading = "Cadastro de Responsáveis",
    .chain = "CdsCadResp", .table = "ZEVAZ_RESP", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::None,
    .keyField = "PESS_MATRICULA",
    .fields = {
        textField("PESS_MATRICULA", "Matricula", 10),
        textField("NOME", "Nome", 60),
        textField("CPF", "CPF", 20),
        {.field = "RG", .caption = "RG", .editor = Editor::Masked, .maxLength = 20, .mask = ">000000000/NNN-NN",
         .hint = "RG no formato (999999999/AAA-AA)\rou seja, nº do RG + barra + órgão emissor + traço + UF"},
        textField("CRC", "CRC", 16),
        {.field = "CASADO", .caption = "Casado", .editor = Editor::List, .maxLength = 3, .items = yesNoItems()},
        textField("CONJUGUE", "Conjuge", 60),
        maskedField("CPFCONJUGUE", "CPF Conjuge", 14, "000.000.000-00"),
        textField("NOMEPAI", "Pai", 60),
        textField("NOMEMAE", "Mãe", 60),
        textField("ENDERECO", "Endereço", 50),
        textField("COMPLEMENTO", "Complemento", 20),
        textField("BAIRRO", "Bairro", 30),
        maskedField("CEP", "CEP", 9, "00000-000"),
        maskedField("FONE", "Telefone", 20, "(00)0000-0000"),
        maskedField("CELULAR", "Celular", 20, "(00)0000-0000"),
        textField("EMAIL", "Email", 70),
        {.field = "TIPO", .caption = "Tipo", .editor = Editor::List, .maxLength = 16,
         .items = {{QStringLiteral("1 - SERVIDOR"), {}}, {QStringLiteral("2 - NÃO SERVIDOR"), {}}}},
    },
    .grid = {{"PESS_MATRICULA"}, {"NOME"}, {"RG"}, {"CRC"}, {"CASADO"}, {"CONJUGUE"}, {"CPFCONJUGUE"}, {"NOMEPAI"},
             {"NOMEMAE"}, {"ENDERECO"}, {"COMPLEMENTO"}, {"BAIRRO"}, {"CEP"}, {"FONE"}, {"CELULAR"}, {"EMAIL"}},
    .refreshOnLeavingEdit = true,
};

// LEI here is plain text with no lookup, unlike the control-system register; dates and VALOR count
// as filled only when their control holds a value.
const RegisterDescription remunerationRegister{
    .windowClass = "TFrmRemResp", .heading = "Remuneração Responsável",
    .chain = "CdsRem", .table = "ZEVAZ_REMRESP", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        entityField(),
        {.field = "TIPO", .caption = "Tipo Resp.", .editor = Editor::PickCode, .maxLength = 2,
         .lookup = remunerationKindLookupName},
        {.field = "MES", .caption = "Mês", .editor = Editor::Masked, .maxLength = 2, .mask = "00", .hint = loadHint},
        maskedField("ANO", "Ano", 4, "0000"),
        textField("LEI", "Lei", 10),
        dateField("DTLEI", "Data Lei"),
        dateField("DTVIG", "Vig.Subsidio"),
        amountField("VALOR", "Valor", personAmount),
    },
    .grid = {{"CODIGO"}, {"MES"}, {"ANO"}, {"LEI"}, {"DTLEI"}, {"EMPRESA"}, {"TIPO"}, {"DTVIG"}, {"VALOR"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"TIPO", "Campo Tipo do Responsável Obrigatório!!!"},
        {"MES", "Campo Mês Obrigatório!!!"},
        {"ANO", "Campo Ano Obrigatório!!!"},
        {"LEI", "Campo Lei Obrigatório!!!"},
        {"DTLEI", "Campo Data da Lei Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "DTLEI"); }},
        {"DTVIG", "Campo Data da Vigência Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "DTVIG"); }},
        {"VALOR", "Campo Valor Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "VALOR"); }},
    },
    .lookups = {kindLookup(remunerationKindLookupName, QStringLiteral("T.I. TIPO RESPONSÁVEL"), QStringLiteral("TIPO"))},
    .refreshOnLeavingEdit = true,
};

// The person lookup compares the registration as text (integerCode false), and so does the organ
// lookup; TIPO_ATIV and ORDENADOR are not required.
const RegisterDescription activityRegister{
    .windowClass = "TFrmRespAtiv", .heading = "Responsável Período Atividade",
    .chain = "CdsRespAtiv", .table = "ZEVAZ_RESPATIV", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        {.field = "PESS_MATRICULA", .caption = "Responsável", .editor = Editor::PickCode, .maxLength = 10,
         .lookup = personLookupName},
        {.field = "TIPO_RESP", .caption = "Tipo Resp.", .editor = Editor::PickCode, .maxLength = 2,
         .lookup = activityKindLookupName},
        {.field = "TIPO_ATIV", .caption = "Tipo de Atividade", .editor = Editor::Radio, .maxLength = 1,
         .items = {{QStringLiteral("1-Inicio Atividade"), QStringLiteral("1")},
                   {QStringLiteral("2-Fim Atividade"), QStringLiteral("2")}}},
        dateField("DATA_REF", "Data Inicio/Fim"),
        {.field = "ORG_CODIGO", .caption = "Orgão", .editor = Editor::PickCode, .maxLength = 2, .lookup = organLookupName},
        {.field = "ORDENADOR", .caption = "Ordenador", .editor = Editor::List, .maxLength = 3, .items = yesNoItems()},
    },
    .grid = {{"CODIGO"}, {"PESS_MATRICULA"}, {"TIPO_RESP"}, {"TIPO_ATIV"}, {"DATA_REF"}, {"ORG_CODIGO"}, {"ORDENADOR"}},
    .required = {
        {"PESS_MATRICULA", "Campo \"Responsável\" Obrigatório!!!"},
        {"TIPO_RESP", "Campo \"Tipo Responsável\" Obrigatório!!!"},
        {"DATA_REF", "Campo \"Data Inicio/Fim\" Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "DATA_REF"); }},
        {"ORG_CODIGO", "Campo \"Orgão\" Obrigatório!!!"},
    },
    .lookups = {tableLookup(personLookupName, QStringLiteral("TFrmLocResp"),
                            QStringLiteral("SELECT * FROM ZEVAZ_RESP ORDER BY NOME"), QStringLiteral("PESS_MATRICULA"),
                            QStringLiteral("PESS_MATRICULA"),
                            QStringLiteral("select PESS_MATRICULA from ZEVAZ_RESP where PESS_MATRICULA = ?"), false),
                kindLookup(activityKindLookupName, QStringLiteral("T.I. TIPO DE RESPONSÁVEL"), QStringLiteral("TIPO_RESP")),
                tableLookup(organLookupName, QStringLiteral("TFrmLocOrgao"),
                            QStringLiteral("SELECT DISTINCT ORGAO,NOME FROM TABORGAO ORDER BY ORGAO"),
                            QStringLiteral("ORGAO"), QStringLiteral("ORG_CODIGO"),
                            QStringLiteral("select distinct ORGAO,nome from TABORGAO where ORGAO = ?"), false)},
    .refreshOnLeavingEdit = true,
};

// CODATIV is looked up with integerCode true, so "12" is bound as the number 12 and non-numeric
// text is refused without a query; unlike the other registers here, no grid is listed.
const RegisterDescription debtBalanceRegister{
    .windowClass = "TFrmRespDiv", .heading = "Responsável Saldo Dívida",
    .chain = "CdsRespDiv", .table = "ZEVAZ_RESPDIV", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        {.field = "CODATIV", .caption = "Resp.Ativ.", .editor = Editor::PickCode, .kind = ValueKind::Integer,
         .lookup = activityLookupName},
        dateField("DATASALDO", "Data Saldo"),
        textField("ORIGEM_DIVIDA", "Descrição da Origem da Dívida", 256),
        amountField("VALOR", "Valor", personAmount),
    },
    .required = {
        {"CODATIV", "Campo \"Resp.Ativ.\" Obrigatório!!!"},
        {"DATASALDO", "Campo \"Data Saldo\" Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "DATASALDO"); }},
        {"ORIGEM_DIVIDA", "Campo \"Origem da Dívida\" Obrigatório!!!"},
        {"VALOR", "Campo \"Valor\" Obrigatório!!!", [](const RegisterView& v) { return hasValue(v, "VALOR"); }},
    },
    .lookups = {tableLookup(activityLookupName, QStringLiteral("TFrmLocAtiv"),
                            QStringLiteral("SELECT * FROM ZEVAZ_RESPATIV ORDER BY CODIGO"), QStringLiteral("codigo"),
                            QStringLiteral("CODATIV"), QStringLiteral("select CODIGO FROM ZEVAZ_RESPATIV WHERE CODIGO = ?"),
                            true)},
    .refreshOnLeavingEdit = true,
};

} // namespace reg::responsible
