#pragma once

// The items of the tenders of the immediate load: how the tenders of the
// reference date number and value their items (by item or by item group),
// the item group of a tender's item, and the item query the opening, item
// and bid files share.

#include "generator/LayoutDescription.h"

#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace gen::tender {

// How the tenders of a date number and value their items: by the grouped
// item number ITEM_AG with the summed total VATOMED1 (`grouped`), or by the
// plain item number ITEM with quantity times unit value; `caption` is the
// text the SQL memo header shows.
struct ItemGrouping {
    bool grouped = false;
    QString caption;
    bool operator==(const ItemGrouping&) const = default;
};

// The rule, first match: the purchasing module groups items and the tender
// is not global -> grouped; global with an item outside item groups -> plain;
// global with all items in item groups -> grouped; otherwise plain.
ItemGrouping itemGrouping(bool groupingSetting, bool global, bool allItemsInGroups);
// The judgement criteria of a global tender ("Menor Preco Global", ...).
bool isGlobalCriterion(const QString& criterion);
// Reads the setting of the purchasing module and the first tender sent on the
// reference date (by its code); the answer holds for every tender of the run.
ItemGrouping itemGrouping(db::Connection& connection, const QDate& referenceDate);

// The run-state name of the grouping, set by `groupItems`.
inline const StateKey<bool> GroupedItems;
// The hook before a layout that reads the item query is begun: decides the
// grouping, keeps it in the run state and shows it in the SQL memo header.
void groupItems(LayoutMachinery& m, RunState& state);

// The rows of the item query.
enum class ItemRows {
    Items,           // every item of the tenders of the date, with quantity and value
    ItemsOfTender,   // the same for the tender of the "?" marker (its NUMLIC)
    Cancelled,       // items of the tenders no longer open (COMP not 0 to 3), no sums
};
// One row per tender item (item number, description, element columns, court
// unit, micro-firm flag) with the tender's number, modality, date and latest
// opening status, ordered by PROCLIC, item number and item group. Columns: NUMLIC,
// PROCLIC, EMPRESA, PLIC_NUMERO, MLIC_CODIGO, PLIC_DATA, PLIC_SITUACAO,
// ANOLICITACAO, PLICLOTE_NUMEROLOTE, IPLIC_NUMEROITEM, DISC1, ELEMENTO,
// DESDOBRO, SUBDESDOBRO, UNIDADE, MICROEMPRESA, COMP, and with sums
// IPLIC_QUANTIDADE and IPLIC_VALESTIMADO. The value of an item spread over
// several rows is the sum of each row's quantity times its unit value.
QString itemQuery(const RunContext& run, bool grouped, ItemRows rows);

// The tender year of the item-group files: "20" and characters 8 and 9 of
// PROCLIC (not the year of DATAE the other tender files use).
QString processYearSql(const QString& tender);

// The item group number as the files hold it: the digits of the item group
// text as an integer ("007" -> "7", "" -> "0"); no value when it has more
// digits than an integer holds.
std::optional<QString> itemGroupNumber(const QString& itemGroupText);

// Derived values of the item group of a row.
inline const QString FirstItemGroup = QStringLiteral("FirstItemGroup");     // lookup; .PLIC_LOTEITEM
inline const QString ItemGroupNumber = QStringLiteral("ItemGroupNumber");   // "7", "0"
inline const QString ItemGroupKind = QStringLiteral("ItemGroupKind");       // "1" by item group, "2" by item
// The two steps that find the item group of a row: the tender's first item
// (by item number, NUMLIC of the row) and, when it lies in an item group, the
// number of `itemGroupText` of the row; otherwise number "0" and kind "2".
// An item group number too long for an integer is logged for the row.
Step firstItemGroupLookup();
Step itemGroupOfRow(std::function<QString(const Row&)> itemGroupText);
QString invalidItemGroupDescription(const QString& shownNumber, const QString& itemGroupText);
extern const QString InvalidItemGroupHowToFix;

// The cancellation reason of a tender's completion state COMP.
QString cancellationReason(const QString& completion);

} // namespace gen::tender
