/*
 * Describes four pension-fund registers (annual investment policy, investment evaluation,
 * management responsible and reserves) as constant RegisterDescription values, each keyed by its
 * window class. Every description lists its table, fields, grid columns, required checks, lookups
 * and the attachment rule that composes the document file name from a prefix, a year, a month and
 * NUMDOC. The management register adds a person lookup over ZEVAZ_RESP and certificate checks that
 * apply only while POSSUICERT is "S", together with a step that empties those fields otherwise.
 * referencePeriodItems and normalisedReserveNumber are free helpers for the period list and the
 * reserve or minutes number.
 */
#include "registers/pensionfund/Governance.h"

#include "core/TextRoutines.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterView.h"
#include "registers/pensionfund/Investments.h"
#include "registers/pensionfund/PensionFundParts.h"

namespace reg::pensionfund {

namespace {

// These names link each field's lookup to the matching entry in the register's list of lookups.
const QString entityLookup = QStringLiteral("RPPS_ENTIDADE");
const QString personLookup = QStringLiteral("RPPS_RESPONSAVEL");
const QString certifierLookup = QStringLiteral("RPPS_CERTIFICADORA");
const QString certificateField = QStringLiteral("POSSUICERT");

// The responsible person of the responsible-person register, sought by its
// trimmed registration whatever was typed (a blank one opens the search).
LookupDescription personSearch()
{
    // The search window lists PESS_MATRICULA and NOME ordered by registration, and copies the
    // chosen PESS_MATRICULA into the field.
    LookupDescription l = searchWindowLookup(personLookup, QStringLiteral("Pesquisar Responsável "),
                                             QStringLiteral("SELECT PESS_MATRICULA ,NOME FROM ZEVAZ_RESP ORDER BY PESS_MATRICULA"),
                                             {{QStringLiteral("PESS_MATRICULA"), QStringLiteral("PESS_MATRICULA")}});
    // The typed code is trimmed before the query, so " 123 " finds registration "123". No row
    // gives nullopt, meaning the code describes no one.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        const auto row = c.queries.firstRow(QStringLiteral("select NOME from ZEVAZ_RESP where PESS_MATRICULA = ?"),
                                            {Value(code.trimmed())});
        // No row means the person was not found, so no name is returned.
        if (!row)
            return std::nullopt;
        return row->value(0).asText();
    };
    return l;
}

bool certificateHeld(const RegisterView& view)
{
    // Only an exact "S" after trimming counts; "N", an empty value and a lower-case "s" all mean
    // no certificate.
    return view.controlValue(certificateField).asText().trimmed() == QLatin1String("S");
}

bool hasDigit(const QString& text)
{
    // True as soon as any character is a digit; an empty text gives false.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The certificate's validity, document number and file name: required while
// the person holds a certificate; emptied when not.
bool validityGiven(const RegisterView& view)
{
    // A date text without a single digit, such as separators only, counts as not given, but only
    // while a certificate is held.
    return !certificateHeld(view) || hasDigit(view.controlText(QStringLiteral("DATAVALCERT")));
}

bool documentNumberGiven(const RegisterView& view)
{
    // Blank text fails only while a certificate is held; without a certificate the number is never
    // required.
    return !certificateHeld(view) || !isEmptyOrBlank(view.controlText(QStringLiteral("NUMDOC")));
}

bool fileNameGiven(const RegisterView& view)
{
    // Blank text fails only while a certificate is held; without a certificate the file name is
    // never required.
    return !certificateHeld(view) || !isEmptyOrBlank(view.controlText(QStringLiteral("NOMEARQ")));
}

// Without a certificate its validity, document and file are kept empty.
void emptyCertificateFieldsWhenNotHeld(RegisterView& view)
{
    // While a certificate is held the entered values are kept as typed.
    if (certificateHeld(view))
        return;
    // All three fields are cleared together, so a saved row without a certificate carries none of
    // them.
    for (const char* field : {"DATAVALCERT", "NUMDOC", "NOMEARQ"})
        view.setControlText(QString::fromLatin1(field), QString());
}

} // namespace

// "1" gives four trimester items; any other value, including an empty one, gives the two semester
// items.
QList<ListItem> referencePeriodItems(const QString& periodType)
{
    if (periodType == QLatin1String("1"))
        return {{"1 - Trimestre", "1"}, {"2 - Trimestre", "2"}, {"3 - Trimestre", "3"}, {"4 - Trimestre", "4"}};
    return {{"1 - Semestre", "1"}, {"2 - Semestre", "2"}};
}

// Pads to 11 digits, a slash and 4 digits, which is the shape of the reserve register's NUMATA
// mask.
QString normalisedReserveNumber(const QString& text)
{
    // A text without digits, such as an untouched mask, is returned unchanged rather than padded
    // to zeros.
    if (!hasDigit(text))
        return text;
    // Splits at the first slash; with no slash the whole text is the number and the year is empty.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    QString number = slash < 0 ? text : text.left(slash);
    QString year = slash < 0 ? QString() : text.mid(slash + 1);
    number.remove(QLatin1Char(' '));
    year.remove(QLatin1Char(' '));
    // rightJustified pads without truncating. For example, "123 /2023" becomes "00000000123/2023",
    // and "45" becomes "00000000045/0000".
    return number.rightJustified(11, QLatin1Char('0')) + QLatin1Char('/') + year.rightJustified(4, QLatin1Char('0'));
}

// The attachment takes year and month from DATADOC as start and length pairs, so with a date typed
// as dd/mm/yyyy, 7 and 4 give the year and 4 and 2 give the month. The requirements ask for the
// document number first and then DATADOC.
const RegisterDescription policyRegister{
    .windowClass = "TFrmRPPSPol", .heading = "Digitação do RPPS Política Anual de Investimento",
    .chain = "CDSRPPSPol", .table = "ZEVAZ_RPPS_POL", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        entityField(entityLookup),
        {.field = "ANO", .caption = "Ano", .maxLength = 4},
        hintedPeriodField(),
        {.field = "TIPODOC", .caption = "Tipo Doc", .editor = Editor::List,
         .items = {{"1 - Política Anual", "1"}, {"2 - Revisão da Política Anual", "2"}}, .unbound = true},
        dateField("DATADOC", "Data Documento"),
        {.field = "NUMDOC", .caption = "Nro.Doc.", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 22},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"TIPODOC", "Tipo Doc"},
             {"NOMEARQ", "Nome do Arquivo"}},
    .required = entityMonthYearRequired(),
    .lookups = {entitySearch(entityLookup)},
    .reopenAfterSave = true,
    .attachment = AttachmentRule{
        .field = "NOMEARQ", .prefix = "PAINV_", .year = {"DATADOC", 7, 4}, .month = {"DATADOC", 4, 2},
        .underscore = true, .numberField = "NUMDOC",
        .requirements = {documentNumberFirst(), documentDateNext("DATADOC")},
        .inBrowseMode = true},
};

// Unlike the policy register, the file name takes its year from ANO and its month from MES, and
// ANO must be filled before the attachment can be built. referencePeriodItems gives the trimester
// or semester entries that PERREF's list may hold.
const RegisterDescription evaluationRegister{
    .windowClass = "TFrmRPPSAval", .heading = "Digitação do RPPS Avaliação Trimestral e Semestral dos Investimentos",
    .chain = "CDSRPPSAval", .table = "ZEVAZ_RPPS_AVAL", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        entityField(entityLookup),
        {.field = "ANO", .caption = "Ano", .maxLength = 4},
        hintedPeriodField(),
        {.field = "TIPOPER", .caption = "Tipo de Período", .editor = Editor::List,
         .items = {{"1 - Trimestral", "1"}, {"2 - Semestral", "2"}}, .unbound = true},
        // Rebuilt for the period type; two empty items until a type is chosen.
        {.field = "PERREF", .caption = "Período de Referência", .editor = Editor::List, .items = {{}, {}},
         .unbound = true},
        {.field = "NUMDOC", .caption = "Nro.Doc.", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 22},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"TIPOPER", "Tipo Per"},
             {"PERREF", "Ref."}, {"NOMEARQ", "Nome do Arquivo"}},
    .required = entityMonthYearRequired(),
    .lookups = {entitySearch(entityLookup)},
    .reopenAfterSave = true,
    .attachment = AttachmentRule{
        .field = "NOMEARQ", .prefix = "RAINV_", .year = {"ANO", 1, 4}, .month = {"MES", 1, 2},
        .underscore = true, .numberField = "NUMDOC",
        .requirements = {documentNumberFirst(), {"ANO", "Necessário informar o Ano primeiramente.", true}},
        .inBrowseMode = true},
};

// The entity comes first on "Incluir" and "Alterar"; every control moves on
// with Enter alone.
const RegisterDescription managerRegister{
    .windowClass = "TFrmRPPSResp", .heading = "Responsável pela Gestão dos Recursos do RPPS",
    .chain = "CDSRPPSResp", .table = "ZEVAZ_RPPS_RESP", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        entityField(entityLookup, false),
        {.field = "PESS_MATRICULA", .caption = "Responsável", .editor = Editor::RegisterCode, .maxLength = 20,
         .lookup = personLookup, .navigates = false},
        {.field = "ANO", .caption = "Ano", .maxLength = 4, .navigates = false},
        hintedPeriodField(false),
        {.field = "POSSUICERT", .caption = "Possui Certificado", .editor = Editor::Radio, .maxLength = 1,
         .items = {{"Sim", "S"}, {"Não", "N"}}, .navigates = false},
        // The certificate panel.
        {.field = "CODIF", .caption = "Instituição Certificadora", .editor = Editor::RegisterCode,
         .kind = ValueKind::Integer, .lookup = certifierLookup, .navigates = false},
        dateField("DATAVALCERT", "Validade do Certificado", {.navigates = false}),
        {.field = "NUMDOC", .caption = "Nro Doc", .maxLength = 10, .navigates = false},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 24, .navigates = false},
    },
    .grid = {{"CODIGO", "Código"}, {"PESS_MATRICULA", "Responsável"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"},
             {"ANO", "Ano"}, {"POSSUICERT", "Certificado"}, {"DATAVALCERT", "Validade"}, {"NUMDOC", "Nº Doc"},
             {"NOMEARQ", "Nome Arquivo"}, {"CODIF", "Inst. Certificadora"}},
    .required = {
        {"ENTIDADE", "Campo Entidade Obrigatório!"},
        {"MES", "Campo Mês Obrigatório!"},
        {"POSSUICERT", "Possui Certificado Obrigatório!"},
        {"DATAVALCERT", "Validade do Certificado Obrigatório!", &validityGiven},
        {"NUMDOC", "Nº do Documento Obrigatório!", &documentNumberGiven},
        {"NOMEARQ", "Nome do Documento Obrigatório!", &fileNameGiven, &emptyCertificateFieldsWhenNotHeld},
        {"ANO", "Ano Obrigatório!"},
    },
    .lookups = {entitySearch(entityLookup), personSearch(), firmSearch(certifierLookup, "CODIF")},
    .reopenAfterSave = true,
    .attachment = AttachmentRule{
        .field = "NOMEARQ", .prefix = "RESPINV_", .year = {"ANO"}, .month = {"MES"},
        .underscore = true, .numberField = "NUMDOC",
        .requirements = {documentNumberFirst(), documentDateNext("DATAVALCERT")}},
};

// The entity and the period move on with Enter alone.
const RegisterDescription reserveRegister{
    .windowClass = "TFrmRPPSReserva", .heading = "Reservas constituídas para custear o RPPS",
    .chain = "cdsrppsReserva", .table = "ZEVAZ_RPPS_RESERVA", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        entityField(entityLookup, false),
        {.field = "ANO", .caption = "Ano", .maxLength = 4},
        hintedPeriodField(false),
        {.field = "ANORESERVA", .caption = "Ano da Reserva", .maxLength = 4},
        {.field = "NUMATA", .caption = "Número da Reserva/Ata", .editor = Editor::Masked, .maxLength = 16,
         .mask = "99999999999/9999;_"},
        amountField("VALORRESERVA", "Valor da Reserva"),
        {.field = "NUMDOC", .caption = "Nº Documento", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 21},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"},
             {"NUMATA", "Nº da Reserva"}, {"ANORESERVA", "Ano Reserva"}, {"VALORRESERVA", "Valor"},
             {"NUMDOC", "Nº Doc"}, {"NOMEARQ", "Nome Documento"}},
    .required = entityMonthYearRequired()
                + QList<RequiredCheck>{
                    {"NUMATA", "Campo Nº da Reserva Obrigatório!"},
                    {"ANORESERVA", "Campo Ano da Reserva Obrigatório!"},
                    {"VALORRESERVA", "Campo Valor da Reserva Obrigatório!"},
                }
                + documentRequired(),
    .lookups = {entitySearch(entityLookup)},
    .reopenAfterSave = true,
    .attachment = AttachmentRule{
        .field = "NOMEARQ", .prefix = "RESC_", .year = {"ANORESERVA"}, .month = {"MES"},
        .underscore = true, .numberField = "NUMDOC",
        .requirements = {documentNumberFirst()}},
};

} // namespace reg::pensionfund
