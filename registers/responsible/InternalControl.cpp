/*
 * Describes three internal-control registers as tables the register engine reads: one row per
 * entity and month/year saying whether the control system is instituted, norms per administrative
 * system, and monthly percentage of the control plan per system. Fields name their lookups by
 * string, so each `.lookup` must equal the `name` of a lookup in the same register's `lookups`;
 * the law pick and the system lookup are built once here for that. The central-organ rule and the
 * law check are plain functions over a view and a query runner, kept apart from the descriptions
 * that use the fields they read.
 */
#include "registers/responsible/InternalControl.h"

#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterView.h"


namespace reg::responsible {

namespace {

// Both names are used twice: as the lookup's name and as the field's `.lookup`, so renaming one
// side alone unlinks the field from its pick.
const QString lawPickName = QStringLiteral("LEI_SCI");
const QString systemLookupName = QStringLiteral("SISTEMA_ADMINISTRATIVO");

// Shown as the month field's hint; "\r" separates its two forms.
const QString loadHint = QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)\rMês/Ano: MÊS/ANO (Mensal)");

// The law of a system row comes from the law register's search window only;
// leaving the number looks nothing up.
LookupDescription lawPick()
{
    // The pick reads LEI_NUMERO into LEI and DATAAPROVACAO into DTLEI, so one pick fills both the
    // number and the date.
    LookupDescription l = searchWindowLookup(lawPickName, QStringLiteral("Pesquisar Leis"),
                                             QStringLiteral("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA, lei_ano, LEI_NUMERO"),
                                             {{QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI")},
                                              {QStringLiteral("DATAAPROVACAO"), QStringLiteral("DTLEI")}});
    // Always answers an empty description, never nullopt, so no typed number is refused on
    // leaving; whether the law exists is tested only by controlSystemLawCheck.
    l.describe = [](const LookupContext&, const QString&) -> std::optional<QString> { return QString(); };
    return l;
}

// The field is a parameter so one system list can fill any field; the norms and plan registers
// both pass "SADM".
LookupDescription systemLookup(const QString& field)
{
    return stdFileLookup(systemLookupName, QStringLiteral("SISTEMA_ADMINISTRATIVO.XML"), QStringLiteral("SADMIN_CODIGO"),
                         QStringLiteral("SADMIN_DESCRICAO"), QStringLiteral("T.I. SISTEMA ADMINISTRATIVO"), field);
}

// Integer code of at most two digits, looked up through the shared system lookup by its name.
FieldDescription systemField()
{
    return {.field = "SADM", .caption = "Sist.Administ.", .editor = Editor::PickCode, .kind = ValueKind::Integer,
            .maxLength = 2, .lookup = systemLookupName};
}

// The "00" mask admits two digits only; the hint is where the initial-load month is told apart
// from a normal month.
FieldDescription monthField()
{
    return {.field = "MES", .caption = "Mês", .editor = Editor::Masked, .maxLength = 2, .mask = "00", .hint = loadHint};
}

FieldDescription yearField()
{
    return {.field = "ANO", .caption = "Ano", .editor = Editor::Masked, .maxLength = 4, .mask = "0000"};
}

} // namespace

// Exact, case-sensitive match after trimming: " NÃO " disables and clears, while "não" or an empty
// choice leaves the organ enabled; the two flags are always opposite.
CentralOrganRule centralOrganRule(const QString& instituted)
{
    if (instituted.trimmed() == QStringLiteral("NÃO"))
        return {.enabled = false, .cleared = true};
    return {.enabled = true, .cleared = false};
}

std::optional<CheckFailure> controlSystemLawCheck(const RegisterView& view, QueryRunner& queries)
{
    // Only "SIM" after trimming asks for a law; "NÃO", empty or any other text passes before LEI
    // is read.
    if (view.controlText(QStringLiteral("IMPLANTADO")).trimmed() != QLatin1String("SIM"))
        return std::nullopt;
    const QString number = view.controlText(QStringLiteral("LEI")).trimmed();
    if (number.isEmpty())
        return CheckFailure{QStringLiteral("Campo Lei Obrigatório!!!"), QStringLiteral("LEI")};
    // Read as a value, not as text, so a date control holding no date fails here even if it shows
    // mask literals.
    const Value date = view.controlValue(QStringLiteral("DTLEI"));
    if (date.isNull())
        return CheckFailure{QStringLiteral("Campo Data da Lei Obrigatório!!!"), QStringLiteral("DTLEI")};
    // The law register keeps numbers typed in its window zero-filled to five
    // digits ("01180"); a law registered elsewhere may hold the plain number.
    bool numeric = false;
    // Worked example: "1180" and "01180" both give n = 1180 and padded "01180"; "123456" stays
    // "123456" since rightJustified never truncates; "12/2020" is not numeric, so padded equals
    // the number.
    const std::int64_t n = number.toLongLong(&numeric);
    const QString padded = numeric ? QString::number(n).rightJustified(5, QLatin1Char('0')) : number;
    // Either spelling of the number matches, but the approval date must equal DTLEI; any returned
    // row is enough.
    if (!queries.firstRow(QStringLiteral("Select LEI_NUMERO from ZEVAZ_LEI where (LEI_Numero = ? or LEI_Numero = ?) "
                                         "and DATAAPROVACAO = ?"),
                          {Value(number), Value(padded), date}))
        return CheckFailure{QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"),
                            QStringLiteral("LEI"), true};
    return std::nullopt;
}

// LEI and DTLEI are left out of `required` because they only matter with "SIM" and are tested by
// controlSystemLawCheck; ORGAO is not required either.
const RegisterDescription controlSystemRegister{
    .windowClass = "TFrmSci", .heading = "Controle Interno SCI",
    .chain = "CdsSci", .table = "ZEVAZ_SCI", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        entityField(),
        monthField(),
        yearField(),
        {.field = "LEI", .caption = "Lei", .editor = Editor::PickCode, .maxLength = 10, .lookup = lawPickName},
        dateField("DTLEI", "Data Lei"),
        {.field = "IMPLANTADO", .caption = "Implantado", .editor = Editor::List, .maxLength = 3, .items = yesNoItems()},
        {.field = "ORGAO", .caption = "Orgão Central", .editor = Editor::Radio, .maxLength = 1,
         .items = {{QStringLiteral("1 - Poder Executivo"), QStringLiteral("1")},
                   {QStringLiteral("2 - Poder Legislativo (sem subordinação às normas)"), QStringLiteral("2")},
                   {QStringLiteral("3 - Poder Legislativo (com subordinação às normas)"), QStringLiteral("3")}}},
    },
    .grid = {{"CODIGO", "Código"}, {"IMPLANTADO", "Implant."}, {"MES", "Mês"}, {"ANO", "Ano"}, {"ORGAO", "Orgão"},
             {"LEI", "Lei"}, {"DTLEI", "Dt.Lei"}, {"EMPRESA", "Entidade"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"MES", "Campo Mês Obrigatório!!!"},
        {"ANO", "Campo Ano Obrigatório!!!"},
        {"IMPLANTADO", "Campo Implantado Obrigatório!!!"},
    },
    .lookups = {lawPick()},
    .refreshOnLeavingEdit = true,
};

// DATA_CADASTRO has its own predicate so it counts as filled only when the control holds a date
// value; the other required entries carry no predicate.
const RegisterDescription controlNormRegister{
    .windowClass = "TFrmCiNormas", .heading = "Cadatro de Controle Interno Normas",
    .chain = "CdsCiNormas", .table = "ZEVAZ_CINORMAS", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        entityField(),
        dateField("DATA_CADASTRO", "Data Referência",
                  {.hint = QStringLiteral("Se Informar a Data em 01/01 o registro\rserá enviado na Carga Inicial")}),
        systemField(),
        {.field = "ASSUNTO", .caption = "Assunto/Norma", .maxLength = 255},
    },
    .grid = {{"CODIGO", "Código"}, {"SADM", "Sist.Adm."}, {"ASSUNTO", "Assunto"}, {"DATA_CADASTRO", "Dt.Cadastro"},
             {"EMPRESA", "Entidade"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"DATA_CADASTRO", "Campo Data de Cadastro Obrigatório!!!",
         [](const RegisterView& v) { return !v.controlValue(QStringLiteral("DATA_CADASTRO")).isNull(); }},
        {"SADM", "Campo Sistema Administrativo Obrigatório!!!"},
        {"ASSUNTO", "Campo Assunto/Norma Obrigatório!!!"},
    },
    .lookups = {systemLookup(QStringLiteral("SADM"))},
    .refreshOnLeavingEdit = true,
};

// PERC is tested by value like the norms' date, so an amount control with no number counts as
// empty.
const RegisterDescription controlPlanRegister{
    .windowClass = "TFrmCiPlano", .heading = "Controle Interno Plano",
    .chain = "CdsCiPlano", .table = "ZEVAZ_CIPLANO", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        entityField(),
        systemField(),
        monthField(),
        yearField(),
        amountField("PERC", "Perc. Conclusão", {.maxLength = 18}),
    },
    .grid = {{"CODIGO", "Código"}, {"SADM", "Sist.Adm."}, {"MES", "Mês"}, {"ANO", "Ano"}, {"PERC", "Perc."},
             {"EMPRESA", "Entidade"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"SADM", "Campo Sistema Administrativo Obrigatório!!!"},
        {"MES", "Campo Mês Obrigatório!!!"},
        {"ANO", "Campo Ano Obrigatório!!!"},
        {"PERC", "Campo Percentual Conclusão Obrigatório!!!",
         [](const RegisterView& v) { return !v.controlValue(QStringLiteral("PERC")).isNull(); }},
    },
    .lookups = {systemLookup(QStringLiteral("SADM"))},
    .refreshOnLeavingEdit = true,
};

} // namespace reg::responsible
