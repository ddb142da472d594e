#pragma once

#include <QDate>
#include <QString>

// The rules of a bank reconciliation item as the court's file holds it: the
// date it is written with, its sequence number and the texts of its missing
// document.
namespace gen::reconciliation {

// The date written for an item of the occurrence kind, dated `itemDate`, in
// the run of month `monthCode` ("99" in the initial load) of `year`, whose
// month has `lastDay` days:
//  - the balances (kinds 1 and 6) are dated at the end of the month, or on
//    01/01 of the year in the initial load;
//  - in the monthly load another item of an earlier year or of another month
//    is dated on the first of the month, one of the month keeps its own date;
//    in the initial load every item keeps its date.
QString writtenDate(const QString& kind, const QDate& itemDate, bool initialLoad, const QString& monthCode,
                    const QString& year, const QString& lastDay);

// The item's sequence number: its record number followed by the month in four
// digits (record 7 of March: 70003; of the initial load: 70099).
qint64 sequenceNumber(int recordNumber, const QString& monthCode);

// The occurrence kinds that need a document (2 to 5).
bool needsDocument(const QString& kind);

// The log texts of a document kind or number missing for an item of a date
// (as the row shows it) and an account.
QString documentKindMissing(const QString& date, const QString& account);
QString documentNumberMissing(const QString& date, const QString& account);

} // namespace gen::reconciliation
