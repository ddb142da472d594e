#pragma once

#include "platform/data/RecordSet.h"

#include <QByteArray>
#include <QString>
#include <vector>

class AtomicFile;
class QFileDevice;

namespace data {

// The XML data packet: the file form of a record set (".XML" files of the
// court layouts, the generation log, the parameter and signature files and
// the court's standard files). One line: the declaration, two blanks, then
// DATAPACKET with METADATA (FIELDS, PARAMS) and ROWDATA.
//
// Choices of this program where the format leaves room:
//  - a text column holding the empty text is written as an empty attribute
//    (a null is left out); both read back as they were;
//  - 8-byte floats in general notation with 16 significant digits (17 for
//    the few values that 16 would not give back exactly), without a trailing
//    point for whole numbers, exponent as "E" and the exponent's digits
//    ("1E20", "1.5E-7"); 4-byte floats the same with 8 (or 9) digits;
//  - a record set saved without merging lists its rows in record order: an
//    appended row with RowState "4"; a changed row as its loaded version
//    ("1") directly followed by its changed version ("8"); a deleted row
//    ("2", its loaded version) where it stood. CHANGE_LOG holds one triple
//    per change in the order the changes were made.
//  - memo columns are written as text, binary columns as hexadecimal digits;
//  - a character XML 1.0 does not allow (isForbiddenInXml) is left out, so
//    that every file reads in any XML parser;
//  - a column name that is not an XML name is written as `fieldname`, with
//    an `attrname` made an XML name (PacketFormat.h: attrNameFor);
//  - the names and parameters keep every character: the UTF-8 form writes
//    them as they are; the ANSI form writes a character Windows-1252 lacks
//    as a character reference in a value, and refuses a column whose
//    attribute name holds one (a reference cannot stand in a name).
// A character that XML 1.0 allows nowhere in a document (the control
// characters but TAB, LF and CR; lone surrogates; U+FFFE and U+FFFF). The
// writer leaves such characters out of every value.
bool isForbiddenInXml(char32_t c);
// The text as a packet file holds it: every such character left out (a
// surrogate pair stays whole). The same text when it holds none.
QString textAsWritten(const QString& text);

// The records (positions in the record set's order) whose value in column
// `field` holds such a character, each with the first one, in that order. A
// text kept in Windows-1252 is searched in its stored bytes, without reading
// it back.
struct ForbiddenCharacter {
    int record;
    char32_t character;
};
std::vector<ForbiddenCharacter> forbiddenXmlCharacters(const RecordSet& rs, int field);

class Packet {
public:
    enum class Encoding {
        Default,   // ANSI (no other file form exists in this program)
        Utf8,      // declaration with encoding="UTF-8", text in UTF-8
        Ansi,      // declaration without encoding, text in Windows-1252
    };

    // Writes the record set (every stored row, whatever the filter) to
    // `path` through a temporary file that replaces it only when complete.
    // Throws PacketError when the file cannot be written, or when the ANSI
    // form cannot spell a column's name (the file is then left as it was).
    static void save(const RecordSet& rs, const QString& path, Encoding encoding = Encoding::Default);
    // The same through `file` (not yet opened), which then tells a caller
    // how a failed commit ended (AtomicFile::replacedUnconfirmed).
    static void save(const RecordSet& rs, AtomicFile& file, Encoding encoding = Encoding::Default);
    // The same, returning the MD5 of the bytes written (16 bytes), taken while
    // they are written so the file need not be read back.
    static QByteArray saveWithMd5(const RecordSet& rs, const QString& path, Encoding encoding = Encoding::Default);
    // The bytes of the file; PacketError when the form cannot spell a
    // column's name.
    static QByteArray toBytes(const RecordSet& rs, Encoding encoding = Encoding::Default);

    // Replaces the record set's columns, rows, change log and parameters with
    // the file's. Throws PacketError for a file that cannot be read or is not
    // a well-formed data packet; the record set is then left unchanged.
    static void load(const QString& path, RecordSet& rs);
    // The same from a file open for reading at its start, named in the
    // messages by its file name.
    static void load(QFileDevice& file, RecordSet& rs);
    // The same, named in the messages by `name` (a file opened through the
    // one read path knows no name of its own).
    static void load(QFileDevice& file, const QString& name, RecordSet& rs);
    static void fromBytes(const QByteArray& bytes, RecordSet& rs);
    static void fromBytes(const char* data, std::size_t size, RecordSet& rs);
};

} // namespace data
