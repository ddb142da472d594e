/*
 * Describes the three investment registers of the pension fund as constant tables: the
 * investments, their documents with an attached file, and their movements. The tables are built
 * from the shared field, lookup and required-check builders and from the helpers here: the
 * searches for an investment, a creditor and an investment type, the operation and period lists,
 * the document-type list and the investment-number rule. A field finds its search by name: its
 * .lookup must match the name of a lookup in the same table's .lookups. NUM_INVEST is checked by
 * the table when saving, with normalisedInvestmentNumber both testing the number and rewriting it.
 */
#include "registers/pensionfund/Investments.h"

#include "core/TextRoutines.h"
#include "platform/data/RecordSet.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterView.h"
#include "registers/engine/StandardFiles.h"
#include "registers/pensionfund/PensionFundParts.h"

namespace reg::pensionfund {

namespace {

// Each name links a field's .lookup to the lookup built under the same name in the register's
// .lookups.
const QString entityLookup = QStringLiteral("RPPS_ENTIDADE");
const QString investmentLookup = QStringLiteral("RPPS_INVESTIMENTO");
const QString typeLookup = QStringLiteral("TIPO_INVESTIMENTO");
const QString fundLookup = QStringLiteral("FORNECEDOR_FUNDO");
const QString institutionLookup = QStringLiteral("FORNECEDOR_FINAN");
const QString documentTypesFile = QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML");
// Five places, "/" and four places make the ten characters that normalisedInvestmentNumber demands
// and that the masked edits' maxLength of 10 allows.
const QString numberMask = QStringLiteral("#####/####;_");
const FieldOptions investmentAmount{.displayFormat = amountPicture};

// Searches ZEVAZ_INVEST by Num_Invest and copies the chosen row's Codigo into CODIGOINVEST.
LookupDescription investmentSearch()
{
    LookupDescription l = searchWindowLookup(investmentLookup, QStringLiteral("Pesquisar Investimentos"),
                                             QStringLiteral("SELECT Codigo, Num_Invest FROM ZEVAZ_INVEST ORDER BY Num_Invest"),
                                             {{QStringLiteral("Codigo"), QStringLiteral("CODIGOINVEST")}});
    // A blank code and a whole number matching an existing codigo both give an empty text, so only
    // the code's existence is confirmed; any other code gives nullopt.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code))
            return QString();
        const auto n = wholeNumberOf(code);
        if (n && c.queries.firstRow(QStringLiteral("select codigo from ZEVAZ_INVEST where codigo = ?"), {Value(*n)}))
            return QString();
        return std::nullopt;
    };
    return l;
}

// The search lists only creditors of type '01', while the description goes through creditorName,
// which looks the code up without a type filter.
LookupDescription creditorSearch(const QString& name, const QString& field)
{
    LookupDescription l = searchWindowLookup(name, QStringLiteral("Pesquisar Fornecedor "),
                                             QStringLiteral("SELECT * FROM DESFOR WHERE CODTIP = '01' ORDER BY CODIF"),
                                             {{QStringLiteral("CODIF"), field}});
    l.describe = [](const LookupContext& c, const QString& code) { return creditorName(c.queries, code); };
    return l;
}

// After a type is picked, the focus moves on to CODIF_FUNDO, the field that follows TIPO in the
// investment register.
LookupDescription investmentTypeLookup()
{
    LookupDescription l = stdFileLookup(typeLookup, QStringLiteral("TIPO_INVESTIMENTO.XML"), QStringLiteral("TINV_CODIGO"),
                                        QStringLiteral("TINV_DESCRICAO"), QStringLiteral("T.I. TIPO DE INVESTIMENTO"),
                                        QStringLiteral("TIPO"));
    l.focusAfterPick = QStringLiteral("CODIF_FUNDO");
    return l;
}

// The integer link to an investment shared by the document and movement registers, picked through
// the investment search.
FieldDescription investmentField()
{
    return {.field = "CODIGOINVEST", .caption = "Número do Investimento", .editor = Editor::PickCode,
            .kind = ValueKind::Integer, .lookup = investmentLookup};
}

// The shown text carries the code in front; the stored value is the bare code "1" to "4".
QList<ListItem> operationItems()
{
    return {{"1 - Saldo", "1"}, {"2 - Aplicação", "2"}, {"3 - Resgate", "3"}, {"4 - Valorização/Desvalorização", "4"}};
}

// The test of the NUM_INVEST validity check: it passes only when the text can be normalised.
bool validInvestmentNumber(const RegisterView& view)
{
    return normalisedInvestmentNumber(view.controlText(QStringLiteral("NUM_INVEST"))).has_value();
}

// A valid number is kept in its normal form.
void normaliseInvestmentNumber(RegisterView& view)
{
    // An invalid number is left as typed, so the edit is only rewritten when the test above would
    // pass.
    if (const std::optional<QString> number = normalisedInvestmentNumber(view.controlText(QStringLiteral("NUM_INVEST"))))
        view.setControlText(QStringLiteral("NUM_INVEST"), *number);
}

} // namespace

// Fourteen items in this order: "00", "99", then the twelve months.
QList<ListItem> periodItems()
{
    QList<ListItem> items{{"00", {}}, {"99", {}}};
    // Each month is zero-filled to two digits, so 7 becomes "07".
    for (int month = 1; month <= 12; ++month)
        items.append({QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), {}});
    return items;
}

// Example: "12345/2024" passes; "123/2024" is refused on length alone, having eight characters.
std::optional<QString> normalisedInvestmentNumber(const QString& text)
{
    QString compact = text;
    // Only spaces are removed, and only for the length test; the parts below are cut from the text
    // as typed.
    compact.remove(QLatin1Char(' '));
    if (compact.size() != 10)
        return std::nullopt;
    // A text of ten characters without "/" has a blank year part and is refused; anything after a
    // second "/" is dropped.
    const QStringList parts = text.split(QLatin1Char('/'));
    const QString number = parts.value(0);
    const QString year = parts.value(1);
    if (isEmptyOrBlank(number) || isEmptyOrBlank(year))
        return std::nullopt;
    const QString digits = strZero(5, number);
    // The test comes after the zero-fill, so a number part typed as "0" or "00000" is refused
    // alike.
    if (digits == QLatin1String("00000"))
        return std::nullopt;
    return digits + QLatin1Char('/') + strZero(4, year);
}

// Blank code gives an empty name; a code that is not a whole number, or matches no DESFOR row,
// gives nullopt.
std::optional<QString> creditorName(QueryRunner& queries, const QString& code)
{
    if (isEmptyOrBlank(code))
        return QString();
    const auto n = wholeNumberOf(code);
    if (!n)
        return std::nullopt;   // no creditor has a code that is not a number
    const auto row = queries.firstRow(QStringLiteral("select INSMF, NOME FROM DESFOR where Codif = ?"), {Value(*n)});
    if (!row)
        return std::nullopt;
    // The name is the second selected column, NOME.
    return row->value(1).asText();
}

// When the standard file cannot be had, the failure has already been reported and the list comes
// back empty.
QList<ListItem> documentTypeItems(StandardFiles& files)
{
    QList<ListItem> items;
    const data::RecordSet* rows = standardFileRows(files, documentTypesFile);
    if (!rows)
        return items;
    for (int row = 0; row < rows->recordCount(); ++row) {
        // The shown code is the TDD_CODIGO text put through strZero(3); the stored value drops
        // leading zeros, so "007" is stored as "7", and a code that is not a number is stored as
        // "0".
        const QString code = strZero(3, rows->value(row, QStringLiteral("TDD_CODIGO")).asText());
        const QString text = code + QStringLiteral(" - ") + rows->value(row, QStringLiteral("TDD_DESCRICAO")).asText();
        // What is written: the integer value of the item's first three characters.
        items.append({text, QString::number(code.toInt())});
    }
    return items;
}

// Keys come from the database and the window reopens after a save. NUM_INVEST has two checks in
// this order: filled, then valid, the second with the normalising action.
const RegisterDescription investmentRegister{
    .windowClass = "TFrmRPPSInvest", .heading = "Digitação do RPPS Investimento",
    .chain = "CDSInvest", .table = "ZEVAZ_INVEST", .messageStyle = MessageStyle::SystemBoxes, .key = KeyRule::Database,
    .fields = {
        keyField(),
        entityField(entityLookup),
        hintedPeriodField(),
        {.field = "NUM_INVEST", .caption = "Numero Invest.", .editor = Editor::Masked, .maxLength = 10, .mask = numberMask},
        {.field = "TIPO", .caption = "Tipo Invest.", .editor = Editor::StdCode, .kind = ValueKind::Integer,
         .lookup = typeLookup},
        {.field = "CODIF_FUNDO", .caption = "Fundo Invest.", .editor = Editor::RegisterCode, .kind = ValueKind::Integer,
         .lookup = fundLookup},
        {.field = "CODIF_FINAN", .caption = "Instituição Financ.", .editor = Editor::RegisterCode,
         .kind = ValueKind::Integer, .lookup = institutionLookup},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"NUM_INVEST", "Nº Investimento"},
             {"TIPO", "Tipo Invest."}, {"CODIF_FUNDO", "Fundo Instit."}, {"CODIF_FINAN", "Instit. Financ."}},
    .required = {
        {"ENTIDADE", "Campo Entidade Obrigatório!"},
        {"MES", "Campo Mês Obrigatório!"},
        {"NUM_INVEST", "Campo Numero do Investimento Obrigatório!"},
        {"NUM_INVEST", "Campo Numero do Investimento Inválido!", &validInvestmentNumber, &normaliseInvestmentNumber},
        {"TIPO", "Campo Tipo de Investimento Obrigatório!"},
        {"CODIF_FUNDO", "Campo CNPJ Fundo Obrigatório!"},
        {"CODIF_FINAN", "Campo CNPJ Instit. Financeira Obrigatório!"},
    },
    .lookups = {entitySearch(entityLookup), investmentTypeLookup(), creditorSearch(fundLookup, "CODIF_FUNDO"),
                creditorSearch(institutionLookup, "CODIF_FINAN")},
    .reopenAfterSave = true,
};

// TIPODOC is an unbound list filled from the document-type file. The attached file's name goes
// into NOMEARQ with the prefix INVDOC_, its year and month cut from DATADOC. Attaching is also
// allowed in browse mode, and it asks first for NUMDOC, then for DATADOC. Only the investment and
// the date are required when saving.
const RegisterDescription investmentDocumentRegister{
    .windowClass = "TFrmRPPSInvestDoc", .heading = "Digitação do RPPS Investimento Documento",
    .chain = "CDSInvestDoc", .table = "ZEVAZ_INVEST_DOC", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        investmentField(),
        {.field = "TIPODOC", .caption = "Tipo Documento", .editor = Editor::List, .kind = ValueKind::Integer,
         .unbound = true, .loadItems = &documentTypeItems},
        dateField("DATADOC", "Data Documento"),
        {.field = "NUMDOC", .caption = "Nro Doc", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 23},
    },
    .grid = {{"CODIGO", "Código"}, {"CODIGOINVEST", "Invest."}, {"TIPODOC", "Tipo Doc"}, {"DATADOC", "Data Doc"},
             {"NOMEARQ", "Nome Arq"}},
    .required = {
        {"CODIGOINVEST", "Campo Investimento Obrigatório!"},
        {"DATADOC", "Campo Data Obrigatório!"},
    },
    .lookups = {investmentSearch()},
    .reopenAfterSave = true,
    .attachment = AttachmentRule{
        .field = "NOMEARQ", .prefix = "INVDOC_", .year = {"DATADOC", 7, 4}, .month = {"DATADOC", 4, 2},
        .underscore = true, .numberField = "NUMDOC",
        .requirements = {documentNumberFirst(), documentDateNext("DATADOC")},
        .inBrowseMode = true},
};

// TIPOOPERACAO is an unbound list of the four operations. NUMAUTORIZACAO uses the same
// ten-character mask as the investment number. The four amounts share one display format. Only the
// investment and the date are required when saving.
const RegisterDescription investmentMovementRegister{
    .windowClass = "TFrmRPPSInvestMov", .heading = "Digitação do RPPS Investimento Movimento",
    .chain = "CDSInvestMov", .table = "ZEVAZ_INVEST_MOV", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(),
        investmentField(),
        {.field = "TIPOOPERACAO", .caption = "Tipo de Operação", .editor = Editor::List, .kind = ValueKind::Integer,
         .items = operationItems(), .unbound = true},
        dateField("DATAMOV", "Data Documento"),
        {.field = "NUMAUTORIZACAO", .caption = "Número da Autorização", .editor = Editor::Masked, .maxLength = 10,
         .mask = numberMask},
        amountField("QTDEQUOTA", "Qtd Quotas", investmentAmount),
        amountField("VALORQUOTA", "Vlr Quota", investmentAmount),
        amountField("VALORTOTAL", "Vlr Total Quota", investmentAmount),
        amountField("VALORPATRIM", "Vlr Patrimônio", investmentAmount),
    },
    .grid = {{"CODIGO", "Código"}, {"CODIGOINVEST", "Invest."}, {"TIPOOPERACAO", "Tipo Ope"}, {"DATAMOV", "Data Doc"},
             {"QTDEQUOTA", "Qtd.Quota"}, {"VALORQUOTA", "Vlr.Quota"}},
    .required = {
        {"CODIGOINVEST", "Campo Investimento Obrigatório!"},
        {"DATAMOV", "Campo Data Obrigatório!"},
    },
    .lookups = {investmentSearch()},
    .reopenAfterSave = true,
};

} // namespace reg::pensionfund
