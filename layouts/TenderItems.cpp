/*
 * Decides once per run how the tenders of the reference date number and value their items, then
 * builds the item query and the row steps that give each item its group. itemGrouping reads the
 * purchasing setting and the first tender of the date, and groupItems stores the answer in the run
 * state under GroupedItems. itemQuery reads that flag later to pick ITEM_AG with the summed
 * VATOMED1, or ITEM with quantity times unit value. The two item-group steps must run in order:
 * firstItemGroupLookup stores the tender's first item under FirstItemGroup, and itemGroupOfRow
 * reads it to choose between a group number and kind "2".
 */
#include "layouts/TenderItems.h"

#include "core/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/SourceRows.h"
#include "layouts/TenderNumber.h"
#include "platform/text/SqlLiteral.h"

#include <limits>

namespace gen::tender {

// The first match wins, so the order of the tests matters. With both groupingSetting and global
// true, the first test fails and the global tests decide; for example (true, true, false) gives
// plain " - Global (NÃO é por Lote)". With neither flag set, the result is " - Por Item".
ItemGrouping itemGrouping(bool groupingSetting, bool global, bool allItemsInGroups)
{
    if (groupingSetting && !global)
        return {true, QStringLiteral(" - Agrupamento por Itens (NÃO Global)")};
    if (global && !allItemsInGroups)
        return {false, QStringLiteral(" - Global (NÃO é por Lote)")};
    if (global && allItemsInGroups)
        return {true, QStringLiteral(" - Global (por Lote)")};
    return {false, QStringLiteral(" - Por Item")};
}

bool isGlobalCriterion(const QString& criterion)
{
    // Only exact matches after trimming count: " Menor Preco Global " is global, but "menor preco
    // global" or a criterion with extra words is not.
    const QString c = criterion.trimmed();
    return c == QLatin1String("Menor Preco Global") || c == QLatin1String("Maior Desconto Global")
        || c == QLatin1String("Menor Acrescimo Global");
}

ItemGrouping itemGrouping(db::Connection& connection, const QDate& referenceDate)
{
    const SourceRows setting = SourceRows::fetch(
        connection, QStringLiteral("SELECT COALESCE(AGRUPACAO, '1') AS AGRUPACAO FROM PARAMCOPRAS WHERE ID = 1"));
    // A missing settings row counts as not grouping. A null AGRUPACAO reads as '1' through
    // COALESCE, so grouping is on unless the column holds some other value.
    const bool groupingSetting = setting.count() > 0 && sourceText(setting.value(0, 0)).trimmed() == QLatin1String("1");

    // The first tender of the date stands for all of them.
    const SourceRows first = SourceRows::fetch(
        connection, QStringLiteral("SELECT FIRST 1 NUMLIC, DISCR7 FROM CADLIC WHERE DTENVIO_TCE = ? ORDER BY NUMLIC"),
        {Value(referenceDate)});
    // Column 1 is DISCR7, the judgement criterion. With no tender sent on the date, global is
    // false and allItemsInGroups stays false, so only the setting decides the result.
    const bool global = first.count() > 0 && isGlobalCriterion(sourceText(first.value(0, 1)));
    bool allItemsInGroups = false;
    if (global) {
        // Searches the first tender for any item without an item group; finding none means every
        // item lies in a group. Column 0 of `first` is its NUMLIC.
        const SourceRows outside = SourceRows::fetch(
            connection,
            QStringLiteral("SELECT FIRST 1 CADPROLIC.NUMLIC FROM CADPROLIC WHERE CADPROLIC.NUMLIC = ? "
                           "AND (CADPROLIC.LOTELIC IS NULL)"),
            {first.value(0, 0)});
        allItemsInGroups = outside.count() == 0;
    }
    return itemGrouping(groupingSetting, global, allItemsInGroups);
}

// Other code reads GroupedItems from the run state, so this must run before any layout builds the
// item query. The layouts in this program that use that query call it as their beforeBegin hook.
void groupItems(LayoutMachinery& m, RunState& state)
{
    const ItemGrouping grouping = itemGrouping(m.connection(), m.run().referenceDate);
    state[GroupedItems] = grouping.grouped;
    m.setGroupingCaption(grouping.caption);
}

// Builds a two-level query. The inner select joins each item with its tender, product, element,
// cost centre and unit, and filters by the date. The outer select groups by every key column, so
// repeated rows of one item collapse into one row with summed quantity and value. Cancelled rows
// keep the grouping without sums, so the grouping acts as DISTINCT.
QString itemQuery(const RunContext& run, bool grouped, ItemRows rows)
{
    const bool sums = rows != ItemRows::Cancelled;
    // The date is written as a quoted literal, but the tender of ItemsOfTender stays a '?' marker.
    // The caller therefore passes exactly one parameter for ItemsOfTender and none for the other
    // kinds.
    QString where = QStringLiteral("CADLIC.DTENVIO_TCE = ") + sql::quotedStr(run.referenceDateText);
    if (rows == ItemRows::ItemsOfTender)
        where += QStringLiteral(" AND CADLIC.NUMLIC = ?");
    if (rows == ItemRows::Cancelled)
        where += QStringLiteral(" AND CADLIC.COMP NOT IN (0, 1, 2, 3)");
    // The same key list serves as the select list and as the GROUP BY list, so a column added here
    // is grouped as well.
    const QString keys = QStringLiteral(
        "R.NUMLIC, R.PROCLIC, R.EMPRESA, R.PLIC_NUMERO, R.MLIC_CODIGO, R.PLIC_DATA, R.PLIC_SITUACAO, "
        "R.ANOLICITACAO, R.PLICLOTE_NUMEROLOTE, R.IPLIC_NUMEROITEM, R.DISC1, R.ELEMENTO, R.DESDOBRO, "
        "R.SUBDESDOBRO, R.UNIDADE, R.MICROEMPRESA, R.COMP");
    // Grouped tenders sum the stored total VATOMED1. Plain tenders sum quantity times a unit value
    // cast to five decimals; for example, rows (2, 1.5) and (3, 1.5) give 7.5. COALESCE turns a
    // sum over only null values into 0.
    const QString value = grouped ? QStringLiteral("COALESCE(SUM(R.VATOMED1), 0)")
                                  : QStringLiteral("COALESCE(SUM(R.QUAN1 * CAST(R.VAMED1 AS NUMERIC(15,5))), 0)");
    const QString totals = sums ? QStringLiteral(", SUM(R.QUAN1) AS IPLIC_QUANTIDADE, %1 AS IPLIC_VALESTIMADO").arg(value)
                                : QString();
    // The per-item values are computed in the inner query so that the outer
    // one groups plain columns.
    return QStringLiteral("SELECT ") + keys + totals
        + QStringLiteral(
              " FROM (SELECT CADLIC.NUMLIC, CADLIC.PROCLIC, %1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS MLIC_CODIGO, "
              "CADLIC.DATAE AS PLIC_DATA, %4 AS PLIC_SITUACAO, %5 AS ANOLICITACAO, "
              "CADPROLIC.LOTELIC AS PLICLOTE_NUMEROLOTE, CADPROLIC.%6 AS IPLIC_NUMEROITEM, CADEST.DISC1, "
              "X.ELEMENTO, X.DESDOBRO, COALESCE(CADPROLIC.SUBDESDOBRO, '00') AS SUBDESDOBRO, "
              "CASE WHEN COALESCE(CADPROLIC.SUBDESDOBRO, '00') = '00' THEN '99' ELSE U.ZEVAZ_COD END AS UNIDADE, "
              "CADPROLIC.MICROEMPRESA, CADLIC.COMP, CADPROLIC.QUAN1, CADPROLIC.VAMED1, CADPROLIC.VATOMED1 "
              "FROM CADPROLIC INNER JOIN CADLIC ON CADLIC.NUMLIC = CADPROLIC.NUMLIC "
              "INNER JOIN CADEST ON CADEST.CADPRO = CADPROLIC.CADPRO "
              "LEFT JOIN DESDIS X ON X.FICHA = CADPROLIC.FICHA "
              "LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = CADPROLIC.CODCCUSTO "
              "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = CADEST.UNID1 "
              "WHERE %7) R GROUP BY ")
              .arg(entitySql(QStringLiteral("D")), numberSql(QStringLiteral("CADLIC")),
                   modalitySql(QStringLiteral("CADLIC")),
                   latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("CADLIC.NUMLIC"),
                                        PublicationGroup::Opening),
                   yearSql(QStringLiteral("CADLIC")), grouped ? QStringLiteral("ITEM_AG") : QStringLiteral("ITEM"),
                   where)
        + keys + QStringLiteral(" ORDER BY R.PROCLIC, R.IPLIC_NUMEROITEM, R.PLICLOTE_NUMEROLOTE");
}

QString processYearSql(const QString& tender)
{
    // Reads characters 8 and 9 of PROCLIC as the two-digit year. For example, PROCLIC '000012/15'
    // yields '2015'.
    return QStringLiteral("'20' || SUBSTRING(%1.PROCLIC FROM 8 FOR 2)").arg(tender);
}

std::optional<QString> itemGroupNumber(const QString& itemGroupText)
{
    // The text is padded to twenty characters by strZero and parsed as a 64-bit integer. A failed
    // parse, or a value above the 32-bit maximum, yields no value. For example, "10" gives "10",
    // and "3000000000" gives nothing.
    const QString digits = strZero(20, itemGroupText);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return QString::number(value);
}

Step firstItemGroupLookup()
{
    // FIRST 1 with ORDER BY H.ITEM picks the tender's lowest item number. A null group reads as
    // '0', which itemGroupOfRow treats as "by item". The parameter comes from the row's NUMLIC, so
    // every layout that uses this lookup must select that column.
    return Step::lookup({.name = FirstItemGroup,
                         .sql = QStringLiteral("SELECT FIRST 1 COALESCE(H.LOTELIC, '0') AS PLIC_LOTEITEM FROM CADPROLIC H "
                                               "WHERE H.NUMLIC = ? ORDER BY H.ITEM"),
                         .params = [](const Row& r) { return QList<Value>{r.value(QStringLiteral("NUMLIC"))}; }});
}

Step itemGroupOfRow(std::function<QString(const Row&)> itemGroupText)
{
    return Step::routine([itemGroupText](Row& r) {
        // A tender without items has no item group either.
        const bool byItemGroup = r.derived(FirstItemGroup).asBool()
            && r.derivedText(FirstItemGroup + QStringLiteral(".PLIC_LOTEITEM")) != QLatin1String("0");
        // The number starts at "0", so a row whose group text fails to parse still writes 0 while
        // its error is logged. The step keeps the row either way.
        QString number = QStringLiteral("0");
        if (byItemGroup) {
            const QString text = itemGroupText(r);
            if (const auto n = itemGroupNumber(text))
                number = *n;
            else
                r.error(invalidItemGroupDescription(r.text(QStringLiteral("PLIC_NUMERO")), text),
                        InvalidItemGroupHowToFix);
        }
        r.set(ItemGroupNumber, Value(number));
        // The kind depends only on byItemGroup, not on whether the number parsed, so a row with a
        // failed group number still writes kind "1".
        r.set(ItemGroupKind, Value(byItemGroup ? QStringLiteral("1") : QStringLiteral("2")));
        return RowAction::Keep;
    });
}

QString invalidItemGroupDescription(const QString& shownNumber, const QString& itemGroupText)
{
    return QStringLiteral("Número do Lote da Licitação Nº.: \"%1\" inválido: \"%2\"").arg(shownNumber, itemGroupText);
}

const QString InvalidItemGroupHowToFix = QStringLiteral(
    "Informe no Lote um número de até 9 dígitos (Compras > 04-Licitações > 04.03-Itens do Lote > Coluna Lote)");

QString cancellationReason(const QString& completion)
{
    // Only COMP values 4 to 7 have a reason. Any other value, including the 0 to 3 of open
    // tenders, yields empty text.
    const QString c = completion.trimmed();
    if (c == QLatin1String("4"))
        return QStringLiteral("ANULADA");
    if (c == QLatin1String("5"))
        return QStringLiteral("DESERTA");
    if (c == QLatin1String("6"))
        return QStringLiteral("FRACASSADA");
    if (c == QLatin1String("7"))
        return QStringLiteral("REVOGADA");
    return {};
}

} // namespace gen::tender
