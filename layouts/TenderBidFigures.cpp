/*
 * Turns one bidder's queried figures into the text columns a bid file sends. The winner flag is
 * settled first, because it decides with the qualified flag whether the bidder is out. Only
 * bidders that are not out get formatted figures.
 */
#include "layouts/TenderBidFigures.h"

#include "generator/ValueFormatter.h"
#include "platform/text/OneBasedText.h"

namespace gen::tender {
namespace {

QString amount(const Value& value)
{
    return formatValue(FormatKind::Amount, value, 2, {});
}

const QString Yes = QStringLiteral("S");
const QString No = QStringLiteral("N");
const QString Nil = QStringLiteral("0.00");

} // namespace

BidFigures bidFigures(const BidQuery& bid, BidFile file)
{
    const bool itemFile = file == BidFile::Item;
    BidFigures f;
    f.winner = itemFile && bid.publicCall ? Yes : bid.winner;
    f.qualified = bid.qualified;
    // Taken from f.winner, so in the item file a public-call bidder is never out.
    const bool out = f.winner != Yes && bid.qualified != Yes;

    if (onebased::occursIn(bid.valueKind, QStringLiteral("2,3")) && !out) {
        f.percentage = amount(bid.percentage);
        f.originalPercentage = amount(bid.originalPercentage);
    }
    const bool byValue = bid.valueKind == QLatin1String("1");
    if (byValue && !out) {
        f.value = amount(bid.value);
        f.originalValue = amount(bid.originalValue);
    }
    // Item-group rows get no quantity, no qualified override and no public-call value.
    if (!itemFile)
        return f;

    // A qualified loser without a value to show is sent as not qualified.
    if (byValue && f.winner == No && bid.qualified == Yes && (f.value == Nil || f.originalValue == Nil)) {
        f.qualified = No;
        f.value.clear();
        f.originalValue.clear();
    }
    if (!out)
        f.quantity = amount(bid.quantity);
    // Only a by-value tender can hold "0.00" here; a percentage tender keeps its value empty and
    // gets no call value.
    if (bid.publicCall && f.value == Nil)
        f.value = amount(bid.publicCallValue);
    return f;
}

} // namespace gen::tender
