#pragma once

// The allocations that hold the commitments carried over from earlier years
// and the kind under which the court receives such a commitment, shared by
// the carried-over commitment layouts.
//
// A carried-over allocation is marked as extra-budget (EXTRA 'S') on a ledger
// account of carried-over commitments (BALCO beginning 3211). Its RPROC says
// how its commitments were carried over: 'S' as processed (liquidated, kind
// 2), 'N' or nothing as unprocessed (kind 1).

#include <QString>

namespace gen::carriedover {

// The condition on the allocation alias ("B"): a carried-over allocation, in
// parentheses so that it can stand beside AND and OR.
QString allocationSql(const QString& allocation);

// The condition that the allocation carries processed commitments, and the
// one that it carries unprocessed ones (the two split every carried-over
// allocation).
QString processedSql(const QString& allocation);
QString unprocessedSql(const QString& allocation);

// The court's kind of the allocation's commitments as a select-list
// expression: '2' processed, '1' unprocessed.
QString kindSql(const QString& allocation);

inline const QString ProcessedKind = QStringLiteral("2");
inline const QString UnprocessedKind = QStringLiteral("1");

// The organ and unit of a carried-over commitment as select-list expressions:
// characters 3-4 and 5-6 of the location of the year it was made in
// (CODLO_ANT of the commitment alias, or of the table that keeps it).
QString formerOrganSql(const QString& alias);
QString formerUnitSql(const QString& alias);

} // namespace gen::carriedover
