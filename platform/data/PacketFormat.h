#pragma once

#include "platform/data/FieldDef.h"

#include <QString>
#include <optional>

namespace data::detail {

// Row change states as a packet writes them (RowState and the third number
// of each CHANGE_LOG triple).
enum RowState : int {
    RowOriginal = 1,
    RowDeleted = 2,
    RowInserted = 4,
    RowModified = 8,
};

// A memo of Unicode text ("bin.hex" of sub-kind "WideText") is held as wide
// text of no width that keeps its sub-kind, and so is written back.
bool isWideMemo(const FieldDef& field);
// The packet's kind name of a column ("string", "i4", "fixed", ...).
const char* fieldTypeName(const FieldDef& field);
// The column kind for a kind name and sub-kind; nullopt for an unknown kind.
// A memo is Memo, but one of wide text is WideText (its width is none).
std::optional<FieldKind> fieldKindFor(const QString& fieldType, const QString& subtype);

// A column name holding a blank or one of ! # $ % ( ) * ? is written as
// `fieldname`, and its `attrname` has those characters replaced by "_" (as
// have characters that cannot stand in an attribute name: quotes, "<", "=").
QString attrNameFor(const QString& name);

} // namespace data::detail
