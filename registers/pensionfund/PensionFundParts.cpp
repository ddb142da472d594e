/*
 * Builds the field descriptions, searches, required-check lists and attachment requirements that
 * the pension-fund registers have in common, and reads a standard file with a warning when it
 * fails. The field builders take a navigates flag that they pass on unchanged. The period field
 * takes its items from periodItems and its hint from periodHint, which list the codes in the same
 * order. Each search pairs a search window with a describe function that gives "" for an accepted
 * code and nullopt for an unknown one.
 */
#include "registers/pensionfund/PensionFundParts.h"

#include "core/TextRoutines.h"
#include "platform/data/DataError.h"
#include "platform/data/RecordSet.h"
#include "platform/messages/MessageService.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/StandardFiles.h"
#include "registers/pensionfund/Investments.h"

#include <QFileInfo>

namespace reg::pensionfund {

namespace {

// One line per code, separated by "\r": "00 - Orçamento", "99 - Carga Inicial", then "01 -
// Janeiro" to "12 - Dezembro".
QString periodHint()
{
    static const char* const months[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    QString hint = QStringLiteral("00 - Orçamento\r99 - Carga Inicial");
    for (int month = 1; month <= 12; ++month)
        hint += QStringLiteral("\r%1 - %2").arg(month, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(months[month - 1]));
    return hint;
}

} // namespace

FieldDescription keyField(bool navigates)
{
    return {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer,
            .navigates = navigates};
}

FieldDescription entityField(const QString& lookup, bool navigates)
{
    return {.field = "ENTIDADE", .caption = "Entidade", .editor = Editor::Entity, .kind = ValueKind::Integer,
            .lookup = lookup, .navigates = navigates};
}

// The field has no integer kind, so the two-character code is kept as text; 13 of its 14 items are
// shown at once.
FieldDescription hintedPeriodField(bool navigates)
{
    return {.field = "MES", .caption = "Mês", .editor = Editor::List, .maxLength = 2, .items = periodItems(),
            .navigates = navigates, .hint = periodHint(), .visibleItems = 13};
}

LookupDescription entitySearch(const QString& name)
{
    LookupDescription l = searchWindowLookup(name, QStringLiteral("Pesquisar Entidades"),
                                             QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"),
                                             {{QStringLiteral("empresa"), QStringLiteral("ENTIDADE")}});
    // A blank code, or a code for which entityExists holds, is accepted with an empty text; any
    // other code gives nullopt.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code) || entityExists(c.queries, code))
            return QString();
        return std::nullopt;
    };
    return l;
}

LookupDescription firmSearch(const QString& name, const QString& field, const QString& nameColumn)
{
    // With a nameColumn such as "RAZAO", the name column is selected as "d.nome as RAZAO"; without
    // one, it is plain d.nome.
    LookupDescription l = searchWindowLookup(name, QStringLiteral("Pesquisar Fornecedor "),
                                             QStringLiteral("select d.codif as codigo, d.nome%1, d.insmf as CNPJ, d.ender as endereco, d.cep, "
                                                            "d.cepci as cidade, d.uf  from desfor d where codtip = '01' ORDER BY 1")
                                                 .arg(nameColumn.isEmpty() ? QString() : QStringLiteral(" as ") + nameColumn),
                                             {{QStringLiteral("CODIGO"), field}});
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        // Unlike creditorName, there is no shortcut for a blank code: the code is trimmed and goes
        // straight to wholeNumberOf, and the lookup is limited to type '01'.
        const auto n = wholeNumberOf(code.trimmed());
        if (!n)
            return std::nullopt;   // no creditor has a code that is not a number
        const auto row = c.queries.firstRow(QStringLiteral("select nome from desfor where codif = ? and codtip = '01'"),
                                            {Value(*n)});
        if (!row)
            return std::nullopt;
        return row->value(0).asText();
    };
    return l;
}

QList<RequiredCheck> entityMonthYearRequired()
{
    // The entity check comes before the month and year checks, so it is reported first.
    return QList<RequiredCheck>{{"ENTIDADE", "Campo Entidade Obrigatório!"}} + monthYearRequired();
}

QList<RequiredCheck> monthYearRequired()
{
    return {{"MES", "Campo Mês Obrigatório!"}, {"ANO", "Campo Ano Obrigatório!"}};
}

QList<RequiredCheck> documentRequired()
{
    return {{"NUMDOC", "Campo Nº do Documumento Obrigatório!"}, {"NOMEARQ", "Campo Nome do Documento Obrigatório!"}};
}

AttachRequirement documentNumberFirst()
{
    return {"NUMDOC", "Necessário informar o Numero do Documento primeiramente."};
}

AttachRequirement documentDateNext(const QString& field)
{
    return {field, QStringLiteral("Necessário informar a Data do Documento primeiramente."), true};
}

// On success, the result points at the object that files.file returned.
const data::RecordSet* standardFileRows(StandardFiles& files, const QString& name)
{
    try {
        return &files.file(name);
    } catch (const data::DataError&) {
        // Whether the file exists decides between the unreadable and the missing message; only a
        // DataError is caught here.
        const bool exists = QFileInfo::exists(files.pathOf(name));
        msg::box(exists ? StandardFiles::unreadableMessage(name) : StandardFiles::missingMessage(name),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        return nullptr;
    }
}

} // namespace reg::pensionfund
