#pragma once

#include <QString>

// Revenue codes in the court's notations (codes of up to 12 digits).

// d.d.d.d.dd.dd.dd: the points removed, right-padded with "0" to 12 characters,
// the first ten grouped 1.1.1.1.2.2.2. "1918.21.00.00.00" -> "1.9.1.8.21.00.00".
QString revenueCodeByLevels(const QString& code);
// dddd.dd.dd.dd: the digits right-padded with "0" to 12, the first ten grouped
// 4.2.2.2. "19182100" -> "1918.21.00.00".
QString revenueCodeByCourtGroups(const QString& code);
