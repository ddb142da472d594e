#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/RowBlob.h"
#include "platform/data/Value.h"

#include <string_view>

namespace data::detail {

// How each column kind keeps its value inside a row version:
// text kinds as Windows-1252 bytes (WideText as UTF-16), integers as int64,
// floats as double, Decimal as int64 units at the column's decimals, dates as
// the Julian day (int64), times as milliseconds since midnight (int32),
// date-times as both, Boolean as one byte, Binary as the bytes.

// Converts `value` to the column's kind and appends it as the next slot.
// Text longer than the column width is refused. Throws DataError when the value does not
// fit the column (text that is no number, a number out of range, ...).
void storeValue(RowBuilder& row, const FieldDef& field, const Value& value);
Value loadValue(const FieldDef& field, std::string_view stored);

// Text forms accepted for dates and times stored from text (and in filters):
// "yyyy-MM-dd", "dd/MM/yyyy", "yyyyMMdd", "dd.MM.yyyy"; "HH:mm:ss", "HH:mm:ss.zzz",
// "HH:mm"; a date-time is a date, a blank or "T", and a time. Invalid when not.
QDate parseDate(const QString& text);
QTime parseTime(const QString& text);
QDateTime parseDateTime(const QString& text);

// The characters of a text, as a column's width counts them: a character
// beyond the basic plane counts once, not as its two halves.
qsizetype characterCount(const QString& text);

// Appends text to `out` as Windows-1252 bytes ('?' for each character it lacks).
void appendCp1252(std::string& out, const QChar* text, qsizetype size);

// Three-way comparison of two stored values of one column (the record
// store's order for text, see Collation.h).
int compareStored(const FieldDef& field, std::string_view a, std::string_view b, bool caseInsensitive);

} // namespace data::detail
