#pragma once

#include <QString>

namespace gen {

// The court's tender number of a row as a select-list expression: eleven
// digits, "/" and the tender year, the form of the tender files, so that the
// layouts that name a tender match them. With the client record's tender
// numbering "M" it comes from the five characters of `NUMLICMOD` and the two
// of its year, otherwise from the six characters of `PROCLIC` and the two of
// its year (characters 8-9). Null when `presence` is null.
//   source: the alias whose NUMLICMOD and PROCLIC are read ("A", "CT").
QString tenderNumberSql(const QString& source, const QString& presence);

} // namespace gen
