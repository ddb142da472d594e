#pragma once

// The figures of a bid as the bid files write them: which of the bidder's
// quantity, values and percentages are sent, and whether the bidder is sent
// as qualified. A bidder that neither won nor was qualified ("out") sends no
// figures; a tender by value (value kind "1") sends values, one by
// percentage ("2", "3") percentages. In the item file a public call counts
// its bidders as winners, and a qualified loser whose bid or original value
// is nil is sent as not qualified, without values.

#include "platform/data/Value.h"

#include <QString>

namespace gen::tender {

// What the bid query gives for one bidder and item (or item group).
struct BidQuery {
    QString winner;           // "S" / "N", as queried
    bool publicCall = false;  // a public call: every bidder counts as winner (item file only)
    QString qualified;        // "S" / "N"
    QString valueKind;        // "1" value, "2" percentage
    Value quantity;
    Value value;              // the bid value (last positive round, or the final bid)
    Value originalValue;
    Value percentage;
    Value originalPercentage;
    Value publicCallValue;    // the final bids summed, for a public call without round value
};

// The columns of a bid row, as the file holds them ("" for a column not sent).
struct BidFigures {
    QString winner;
    QString qualified;
    QString quantity;
    QString value;
    QString originalValue;
    QString percentage;
    QString originalPercentage;
    bool operator==(const BidFigures&) const = default;
};

enum class BidFile {
    Item,        // the public-call rule, the qualified override and the quantity
    ItemGroup,   // values and percentages only
};

BidFigures bidFigures(const BidQuery& bid, BidFile file);

} // namespace gen::tender
