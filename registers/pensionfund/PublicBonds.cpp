/*
 * Describes four register windows over the pension fund's public bond tables as constant
 * RegisterDescription values that the register engine builds its forms from. The four tables hold
 * the bonds, their custodians, their documents and their movements. The three child registers
 * point at a bond through CODIGOTITULO, which is picked with one shared search lookup that also
 * turns a typed code into the bond's number and type name. The bond type and document type
 * drop-downs are filled at run time from standard XML files. refreshBondTypeNames rewrites the
 * type name stored on the bonds wherever the file's description differs from it.
 */
#include "registers/pensionfund/PublicBonds.h"

#include "core/TextRoutines.h"
#include "platform/data/RecordSet.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterForm.h"
#include "registers/engine/RegisterView.h"
#include "registers/engine/StandardFiles.h"
#include "registers/pensionfund/Investments.h"
#include "registers/pensionfund/PensionFundParts.h"

#include <QHash>

namespace reg::pensionfund {

namespace {

// Lookup names link a field's .lookup to the LookupDescription with the same name in the
// register's .lookups, as bondField and bondSearch do through bondLookup.
const QString entityLookup = QStringLiteral("TITULO_ENTIDADE");
const QString brokerLookup = QStringLiteral("TITULO_CORRETORA");
const QString custodianLookup = QStringLiteral("TITULO_CUSTODIANTE");
const QString bondLookup = QStringLiteral("TITULO_PUBLICO");
// Standard files, read by name through standardFileRows.
const QString bondTypesFile = QStringLiteral("TIPO_TITULO_PUBLICO.XML");
const QString documentTypesFile = QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML");
// Five digits, "/", four digits; the literal is kept with the digits.
const QString bondNumberMask = QStringLiteral("00000/0000;_");

// The bond of a custodian, document or movement: its number and type name.
LookupDescription bondSearch()
{
    // A search window over every bond; the Codigo column of the chosen row is mapped to
    // CODIGOTITULO.
    LookupDescription l = searchWindowLookup(bondLookup, QStringLiteral("Pesquisar Título Público "),
                                             QStringLiteral("SELECT codigo as \"Codigo\", numtitulo as \"Nº Título\", tipotitulo as \"Tipo Título\", "
                                                            "TIPOTITULONOME as \"Título Público\" FROM ZEVAZ_rpps_titulo "),
                                             {{QStringLiteral("Codigo"), QStringLiteral("CODIGOTITULO")}});
    // Gives the text shown beside a typed code. A blank code gives an empty text. A code that is
    // not a whole number, or that names no bond, gives nullopt. Otherwise the result is the bond's
    // NUMTITULO, " - " and its TIPOTITULONOME.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code))
            return QString();
        // The code is trimmed before it is parsed, so " 12 " reads as 12.
        const auto n = wholeNumberOf(code.trimmed());
        if (!n)
            return std::nullopt;
        // The number is bound as a parameter rather than written into the SQL text.
        const auto row = c.queries.firstRow(
            QStringLiteral("select numtitulo, tipotitulonome from zevaz_rpps_titulo where codigo = ?"), {Value(*n)});
        if (!row)
            return std::nullopt;
        return row->value(0).asText() + QStringLiteral(" - ") + row->value(1).asText();
    };
    return l;
}

FieldDescription bondPeriodField()
{
    // The month is picked from periodItems, with 14 rows visible at once.
    return {.field = "MES", .caption = "Mês", .editor = Editor::List, .maxLength = 2, .items = periodItems(),
            .navigates = false, .visibleItems = 14};
}

// The year edit passes Enter, Down and Up on unless false is given; all four registers here use
// the default.
FieldDescription yearField(bool navigates = true)
{
    return {.field = "ANO", .caption = "Ano", .maxLength = 4, .navigates = navigates};
}

// Dates with their calendar; amounts with their picture, most keeping
// Enter, Down and Up to themselves.
const FieldOptions bondDate{.calendar = true};
const FieldOptions bondDateKeepingKeys{.navigates = false, .calendar = true};
const FieldOptions bondAmount{.displayFormat = amountPicture};
const FieldOptions bondAmountKeepingKeys{.navigates = false, .displayFormat = amountPicture};

// A whole-number spin edit capped at 100 that keeps its keys, used for QTDCOMPRA and QTD.
FieldDescription quantityField(const char* field)
{
    return {.field = field, .caption = "Quantidade ", .editor = Editor::Spin, .kind = ValueKind::Integer,
            .navigates = false, .maximum = 100};
}

// The bond code, typed or searched through bondSearch, used by the custodian, document and
// movement registers.
FieldDescription bondField()
{
    return {.field = "CODIGOTITULO", .caption = "Título Público", .editor = Editor::RegisterCode,
            .kind = ValueKind::Integer, .lookup = bondLookup};
}

// Operation forms whose stored value is the leading digit; shared by TIPOOPE of bonds and FORMAREA
// of movements.
QList<ListItem> operationFormItems()
{
    return {{"1 – Pregão em plataforma eletrônica de negociação – SELIC", "1"},
            {"2 – Pregão em plataforma eletrônica de negociação – CETIP", "2"},
            {"3 – Pregão em plataforma eletrônica de negociação – SISBEX", "3"},
            {"4 – Ofertas públicas do Tesouro Nacional", "4"},
            {"5 – Balcão – negociação direta com DTVM", "5"}};
}

// Movement kinds, stored as "1" to "4".
QList<ListItem> movementTypeItems()
{
    return {{"1 – Saldo", "1"}, {"2 – Venda", "2"}, {"3 – Resgate", "3"}, {"4 – Valorização/Desvalorização", "4"}};
}

// The PDF of a custodian or a document, named by its prefix, year, month and
// document number.
AttachmentRule bondAttachment(const char* prefix)
{
    // NOMEARQ is built from the prefix, ANO, MES and NUMDOC with underscore set to false, and the
    // document number is required first. The two callers differ only in the prefix.
    return {.field = "NOMEARQ", .prefix = prefix, .year = {"ANO"}, .month = {"MES"}, .underscore = false,
            .numberField = "NUMDOC",
            .requirements = {documentNumberFirst()}};
}

// The last check of the bond window: the purchase form must be chosen.
bool purchaseFormChosen(const RegisterView& view)
{
    // Reads the control's shown text rather than the record's value, so the check passes only
    // while the list shows a choice.
    return !view.controlText(QStringLiteral("TIPOOPE")).isEmpty();
}

} // namespace

// Copies the text the TIPOTITULO list shows, which is the description from bondTypeItems, into
// TIPOTITULONOME. The bond row then stores its type name beside the type code, and
// refreshBondTypeNames later compares against that stored name.
void nameBondType(const RegisterView& view, RegisterData& data)
{
    data.setValue(QStringLiteral("TIPOTITULONOME"), Value(view.controlText(QStringLiteral("TIPOTITULO"))));
}

QString paddedBondNumber(const QString& text)
{
    // Only text with at least one digit is reshaped; "/" or empty text comes back as it is.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return text;
    // Only the first slash splits the text, so any later slash stays in the year part. Without a
    // slash, the whole text is the number and the year is empty.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    QString number = slash < 0 ? text : text.left(slash);
    QString year = slash < 0 ? QString() : text.mid(slash + 1);
    // Blanks are dropped before padding, so " 12/ 23" pads "12" and "23".
    number.remove(QLatin1Char(' '));
    year.remove(QLatin1Char(' '));
    // rightJustified never cuts, so a longer part stays whole. "12/23" gives "00012/0023", "123"
    // gives "00123/0000" and "123456/1" gives "123456/0001".
    return number.rightJustified(5, QLatin1Char('0')) + QLatin1Char('/') + year.rightJustified(4, QLatin1Char('0'));
}

QList<ListItem> bondTypeItems(StandardFiles& files)
{
    QList<ListItem> items;
    // A missing file yields an empty list. Codes are trimmed, while descriptions are kept as read.
    if (const data::RecordSet* rows = standardFileRows(files, bondTypesFile))
        for (int row = 0; row < rows->recordCount(); ++row)
            items.append({rows->value(row, QStringLiteral("TTPUB_DESCRICAO")).asText(),
                          rows->value(row, QStringLiteral("TTPUB_CODIGO")).asText().trimmed()});
    return items;
}

QList<ListItem> bondDocumentTypeItems(StandardFiles& files)
{
    QList<ListItem> items;
    const data::RecordSet* rows = standardFileRows(files, documentTypesFile);
    if (!rows)
        return items;
    // Only these three codes belong to bonds. A code listed twice in the file gives two items.
    static const QStringList bondTypes = {QStringLiteral("120"), QStringLiteral("121"), QStringLiteral("122")};
    for (int row = 0; row < rows->recordCount(); ++row) {
        const QString code = rows->value(row, QStringLiteral("TDD_CODIGO")).asText().trimmed();
        // The stored value is the trimmed code, so a code padded with blanks in the file still
        // matches the list above.
        if (bondTypes.contains(code))
            items.append({rows->value(row, QStringLiteral("TDD_DESCRICAO")).asText().trimmed().left(60), code});
    }
    return items;
}

int refreshBondTypeNames(Environment& environment, const data::RecordSet& types)
{
    // Every bond's type and stored name are read in one pass. With no bonds, nothing is compared
    // or written and 0 is returned.
    data::RecordSet bonds;
    environment.loadRows(bonds, QStringLiteral("select tipotitulo, TIPOTITULONOME from zevaz_rpps_titulo"));
    if (bonds.recordCount() == 0)
        return 0;
    // The first bond read of each type, and the name it had.
    QHash<std::int64_t, Value> firstName;
    // Null types are skipped. For a type carried by several bonds, only the first row read counts,
    // so the result follows the row order of the select.
    for (int row = 0; row < bonds.recordCount(); ++row) {
        const Value type = bonds.value(row, QStringLiteral("tipotitulo"));
        if (!type.isNull() && !firstName.contains(type.asInt()))
            firstName.insert(type.asInt(), bonds.value(row, QStringLiteral("TIPOTITULONOME")));
    }
    // The file's last word on each type found among the bonds.
    QList<std::int64_t> order;
    QHash<std::int64_t, QString> newName;
    // File codes that do not parse, or that no bond carries, are ignored. When a code appears more
    // than once, its last description wins, while order keeps the position of its first
    // appearance.
    for (int row = 0; row < types.recordCount(); ++row) {
        const auto code = wholeNumberOf(types.value(row, QStringLiteral("TTPUB_CODIGO")).asText().trimmed());
        if (!code || !firstName.contains(*code))
            continue;
        if (!newName.contains(*code))
            order.append(*code);
        newName.insert(*code, types.value(row, QStringLiteral("TTPUB_DESCRICAO")).asText());
    }
    int changed = 0;
    // Suppose bonds of type 3 are read as "A", "A", "B" and the file maps 3 to "C". firstName is
    // "A", so both "A" bonds become "C" and the "B" bond keeps its name.
    for (const std::int64_t code : order) {
        const Value old = firstName.value(code);
        // A type whose first name already equals the file's description is skipped. A null first
        // name is always rewritten.
        if (!old.isNull() && old.asText() == newName.value(code))
            continue;
        try {
            // IS NOT DISTINCT FROM also matches a null old name, which "=" would not. Only rows
            // that still hold the first name are changed.
            environment.queries().firstRow(
                QStringLiteral("update zevaz_rpps_titulo set TIPOTITULONOME = ? "
                               "where tipotitulo = ? and TIPOTITULONOME is not distinct from ?"),
                {Value(newName.value(code)), Value(std::int64_t(code)), old});
            // The count goes up once per type updated, not once per row, and it also goes up when
            // the statement matched no row.
            ++changed;
        } catch (const std::exception&) {
            // A refused change leaves the stored name: the next showing tries again.
        }
    }
    return changed;
}

// The bond register's key comes from the database. The required list adds each bond field to
// entityMonthYearRequired's checks, and TIPOOPE's check also runs purchaseFormChosen. PRECOCOMPRA
// is the one amount that passes Enter, Down and Up on. The window reopens after both save and
// delete.
const RegisterDescription bondRegister{
    .windowClass = "TFrmRPPSTitulo", .heading = "Títulos Públicos",
    .chain = "cdsRPPSTitulo", .table = "ZEVAZ_RPPS_TITULO", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(false),
        entityField(entityLookup, false),
        bondPeriodField(),
        yearField(),
        {.field = "NUMTITULO", .caption = "Nº Título", .editor = Editor::Masked, .maxLength = 10,
         .mask = bondNumberMask},
        {.field = "TIPOTITULO", .caption = "Tipo do Título Público", .editor = Editor::List, .kind = ValueKind::Integer,
         .navigates = false, .loadItems = &bondTypeItems},
        dateField("DATAEMISSAO", "Data Emissão", bondDateKeepingKeys),
        dateField("DATAVCTO", "Data Vencimento", bondDateKeepingKeys),
        dateField("DATANEG", "Data Negociação", bondDateKeepingKeys),
        {.field = "CODIF", .caption = "Corretora", .editor = Editor::RegisterCode, .kind = ValueKind::Integer,
         .lookup = brokerLookup},
        quantityField("QTDCOMPRA"),
        amountField("PRECOCOMPRA", "Valor da Compra", bondAmount),
        amountField("PRECOREFERENCIA", "Referência do Mercado", bondAmountKeepingKeys),
        amountField("PRECOATUAL", "Valor Unitário Atual", bondAmountKeepingKeys),
        amountField("TAXAJURO", "Juros Atual", bondAmountKeepingKeys),
        amountField("TAXAJUROOPE", "Juros Operação", bondAmountKeepingKeys),
        {.field = "TIPOOPE", .caption = "Forma de Realização da Operação de Compra", .editor = Editor::List,
         .kind = ValueKind::Integer, .items = operationFormItems(), .navigates = false},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"},
             {"NUMTITULO", "Nº Titulo"}, {"TIPOTITULO", "Tipo"}, {"DATAEMISSAO", "Emissão"},
             {"DATAVCTO", "Vencimento"}, {"DATANEG", "Negociação"}, {"QTDCOMPRA", "Qte"}, {"PRECOCOMPRA", "Compra"},
             {"PRECOREFERENCIA", "Referência"}, {"PRECOATUAL", "Atual"}, {"TAXAJURO", "Juros"},
             {"TAXAJUROOPE", "Juros Operac."}, {"TIPOOPE", "Operação"}, {"CODIF", "Corretora"}},
    .required = entityMonthYearRequired() + QList<RequiredCheck>{
        {"NUMTITULO", "Campo Nº do Título Obrigatório!"},
        {"TIPOTITULO", "Campo Tipo do Título do Público Obrigatório!"},
        {"DATAEMISSAO", "Campo Data de Emissão Obrigatório!"},
        {"DATAVCTO", "Campo Data de Vencimento Obrigatório!"},
        {"DATANEG", "Campo Data de Negciação Obrigatório!"},
        {"CODIF", "Campo Corretora Obrigatório!"},
        {"QTDCOMPRA", "Campo Quantidade de Compra Obrigatório!"},
        {"PRECOCOMPRA", "Campo Valor da Compra Obrigatório!"},
        {"PRECOREFERENCIA", "Campo Valor de Referência Obrigatório!"},
        {"PRECOATUAL", "Campo Valor Unitário Atual Obrigatório!"},
        {"TAXAJURO", "Campo Juros Atual Obrigatório!"},
        {"TAXAJUROOPE", "Campo Juros da Operação Obrigatório!"},
        {"TIPOOPE", "Campo Tipo da Operação Obrigatório!", &purchaseFormChosen},
    },
    .lookups = {entitySearch(entityLookup), firmSearch(brokerLookup, "CODIF")},
    .reopenAfterSave = true,
    .reopenAfterDelete = true,
};

// The custodian of a bond for a month and year, with a start date, a document number and an
// attached file named with the prefix TPUBSCUST_. Its institution search is a firm search on CODIF
// under its own lookup name. NOMEARQ takes 26 characters here against 25 in the document register.
const RegisterDescription bondCustodianRegister{
    .windowClass = "TFrmRPPSTitulo_Custodiante", .heading = "Títulos Públicos Custodiante",
    .chain = "CdsRPPSTitulo_Custodiante", .table = "ZEVAZ_RPPS_TITULO_CUSTO",
    .messageStyle = MessageStyle::SystemBoxes, .key = KeyRule::Database,
    .fields = {
        keyField(false),
        bondPeriodField(),
        yearField(),
        bondField(),
        {.field = "CODIF", .caption = "Instituição Custodiante dos Títulos", .editor = Editor::RegisterCode,
         .kind = ValueKind::Integer, .lookup = custodianLookup},
        dateField("DATAINICIO", "Data Início", bondDate),
        {.field = "NUMDOC", .caption = "Nº Documento", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 26},
    },
    .grid = {{"CODIGO", "Código"}, {"CODIGOTITULO", "Tit. Pub."}, {"MES", "Mês"}, {"ANO", "Ano"},
             {"DATAINICIO", "Dt. Início"}, {"CODIF", "Custodiante"}, {"NUMDOC", "Nº Doc"},
             {"NOMEARQ", "Nome Documento"}},
    .required = monthYearRequired() + documentRequired() + QList<RequiredCheck>{
        {"CODIGOTITULO", "Campo Título Publico Obrigatório!"},
        {"DATAINICIO", "Campo Data Início Obrigatório!"},
        {"CODIF", "Campo Instituição Custodiante Obrigatório!"},
    },
    .lookups = {bondSearch(), firmSearch(custodianLookup, "CODIF", QStringLiteral("Instituicao_Custodiante"))},
    .reopenAfterSave = true,
    .attachment = bondAttachment("TPUBSCUST_"),
};

// The documents of a bond, typed through bondDocumentTypeItems and attached with the prefix
// TPUBSDOC_. It has the same bond search and period fields as the custodian register.
const RegisterDescription bondDocumentRegister{
    .windowClass = "TFrmRPPSTitulo_Doc", .heading = "Títulos Públicos Documentos",
    .chain = "cdsRPPSTitulo_Doc", .table = "ZEVAZ_RPPS_TITULO_DOC", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(false),
        bondPeriodField(),
        yearField(),
        bondField(),
        {.field = "TIPODOC", .caption = "Tipo do Documento do Título Público", .editor = Editor::List,
         .kind = ValueKind::Integer, .navigates = false, .loadItems = &bondDocumentTypeItems},
        dateField("DATADOC", "Data Documento", bondDate),
        {.field = "NUMDOC", .caption = "Nº Documento", .maxLength = 10},
        {.field = "NOMEARQ", .caption = "Nome do Documento", .maxLength = 25},
    },
    .grid = {{"CODIGO", "Código"}, {"CODIGOTITULO", "Cod Tit."}, {"DATADOC", "Data Doc."}, {"TIPODOC", "Tipo Doc."},
             {"MES", "Mês"}, {"ANO", "Ano"}, {"NUMDOC", "Nº Doc"}, {"NOMEARQ", "Nome Documento"}},
    .required = monthYearRequired() + documentRequired() + QList<RequiredCheck>{
        {"CODIGOTITULO", "Campo Título Publico Obrigatório!"},
        {"DATADOC", "Campo Data Início Obrigatório!"},
        {"TIPODOC", "Campo Tipo do Documento Obrigatório!"},
    },
    .lookups = {bondSearch()},
    .reopenAfterSave = true,
    .attachment = bondAttachment("TPUBSDOC_"),
};

// The movements of a bond by kind, with NUMAUT in the same five-and-four mask as the bond number.
// Unlike the other three registers, it has no attachment and sets alterFocusesFirst to false.
// VALORTOTAL is the one amount here that passes Enter, Down and Up on.
const RegisterDescription bondMovementRegister{
    .windowClass = "TFrmRPPSTitulo_Mov", .heading = "Títulos Públicos Movimentação",
    .chain = "cdsRPPSTitulo_Mov", .table = "ZEVAZ_RPPS_TITULO_MOV", .messageStyle = MessageStyle::SystemBoxes,
    .key = KeyRule::Database,
    .fields = {
        keyField(false),
        bondPeriodField(),
        yearField(),
        bondField(),
        {.field = "TIPOOPE", .caption = "Tipo Operação", .editor = Editor::List, .kind = ValueKind::Integer,
         .items = movementTypeItems(), .navigates = false},
        dateField("DATAOPE", "Data Operação", bondDate),
        {.field = "NUMAUT", .caption = "Nº Autorização Aplic/Resgate", .editor = Editor::Masked, .maxLength = 10,
         .mask = bondNumberMask},
        {.field = "NUMNOTA", .caption = "Nota de Negociação", .maxLength = 20, .navigates = false},
        {.field = "FORMAREA", .caption = "Forma de Realização da Operação", .editor = Editor::List,
         .kind = ValueKind::Integer, .items = operationFormItems(), .navigates = false},
        quantityField("QTD"),
        amountField("PRECOUNIT", "Valor Unitário Atual", bondAmountKeepingKeys),
        amountField("VALORTOTAL", "Valor da Compra", bondAmount),
        amountField("PRECOREFERENCIA", "Referência do Mercado", bondAmountKeepingKeys),
        amountField("TAXAJURO", "Juros Operação", bondAmountKeepingKeys),
    },
    .grid = {{"CODIGO", "Código"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"CODIGOTITULO", "Cod Tit."},
             {"DATAOPE", "Data Oper."}, {"NUMAUT", "Nº Aut./Resg."}, {"TIPOOPE", "Operação"},
             {"NUMNOTA", "Nota Negoc."}, {"FORMAREA", "Realização"}, {"QTD", "Qte"}, {"PRECOUNIT", "R$ Unit."},
             {"VALORTOTAL", "R$ Total"}, {"PRECOREFERENCIA", "R$ Referência"}, {"TAXAJURO", "Juros Operação"}},
    .required = monthYearRequired() + QList<RequiredCheck>{
        {"CODIGOTITULO", "Campo Título Publico Obrigatório!"},
        {"NUMNOTA", "Campo Nota de Negociação Obrigatório!"},
        {"FORMAREA", "Campo Forma de Realização Obrigatório!"},
        {"DATAOPE", "Campo Data Início Obrigatório!"},
        {"TIPOOPE", "Campo Tipo Operação Obrigatório!"},
        {"QTD", "Campo Quantidade Obrigatório!"},
        {"PRECOUNIT", "Campo Valor Unitário Obrigatório!"},
        {"VALORTOTAL", "Campo Valor Total da Compra Obrigatório!"},
        {"PRECOREFERENCIA", "Campo Valor de Referência Obrigatório!"},
        {"TAXAJURO", "Campo Juros da Operação Obrigatório!"},
    },
    .lookups = {bondSearch()},
    .reopenAfterSave = true,
    .alterFocusesFirst = false,
};

} // namespace reg::pensionfund
