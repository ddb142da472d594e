#pragma once

#include "platform/data/StoreAccess.h"

#include <cstddef>

namespace data::detail {

// Reads a whole data packet. Throws PacketError for anything that is not a
// well-formed packet: no "<" first, a file in UTF-16 or UTF-32, a byte 0
// anywhere, an XML declaration anywhere but at the start, a broken or
// cut-short element, nesting deeper than 64 levels, an unknown entity or
// column kind, a reference to a character XML forbids (or such a character
// in a column's kind), a value that its column cannot hold as written (a
// text longer than its width, counted in characters, or with a character
// Windows-1252 lacks in a column of 8-bit text; more decimals than the
// column keeps; a number of two signs; a Boolean other than "TRUE", "FALSE",
// "T" or "F" in any case), a second list
// of columns (FIELDS), a row state other than 1, 2, 4 and 8, a change log
// that contradicts itself or the rows (a triple whose state is not its row's
// RowState, a row named twice, a changed row replacing a row that is no
// earlier version of it or one another row replaces), a file that says it
// is UTF-8 (byte-order mark or declaration) holding a byte that is not UTF-8
// (a file cut inside a character is said as cut short). A file without that
// mark or declaration is read in Windows-1252.
// Nothing is passed over that could hold data: comments and processing
// instructions are skipped wherever an element may stand, but a CDATA
// section, a DOCTYPE or any other "<!" declaration, text between elements
// and an element of the packet out of its place (a row outside ROWDATA,
// anything in ROWDATA but rows, anything in a row) are refused.
// The messages are Portuguese: "Arquivo XML inválido: " and the reason, which
// names where the fault stands (its offset in the file; for a file cut
// short, the last row it holds whole). A value is quoted as the file's
// encoding spells it, and a character in it that would not be seen (a
// no-break or zero-width space, a control character) is named with its code. The parameters of the
// record set (PARAMS attributes and PARAM elements) and of each column (PARAM
// elements inside its FIELD) are kept. A nested record set (a column of kind
// "nested", or columns inside a column), which a record set cannot hold, is
// refused as "Arquivo XML não suportado: " and what it is.
RecordSetContent readPacket(const char* data, std::size_t size);

} // namespace data::detail
