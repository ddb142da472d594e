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

// Whether the text is a name XML allows for an element or an attribute, in
// every reader: one that reads namespaces (no ":") and one that keeps the
// older tables of names (no character beyond the basic plane) included.
bool isXmlName(const QString& name);

// The attribute name of a column in every ROW: the column's name when it is
// a name XML allows, else the name with each character an XML name cannot
// hold (a blank, one of ! # $ % ( ) * ? \ : quotes, "<", "="...) replaced by
// "_", and "_" before a first character that may not begin one (a digit).
// Such a column is also written with its own name, as `fieldname`.
QString attrNameFor(const QString& name);

} // namespace data::detail
