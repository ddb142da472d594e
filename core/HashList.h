#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The hash list of a generation run: one line per layout file written in the
// run, "NAME.XML;" followed by the file's MD5 in upper-case hexadecimal,
// written at the end of the run as HASH_ARQUIVOS_XMLS.TXT in the load-type
// folder, the lines in the order below and each ended by CR LF.
namespace gen {

// The order of the lines: the collation the users' machines apply to text,
// not the byte order. Characters fall into three groups, punctuation and other
// symbols first (in code order), then digits, then letters; letters compare by
// their base letter first, then by accent, then by case (lower case before
// upper case), each level over the whole text before the next. So "LEI.XML"
// comes before "LEI_ALTERADA.XML" ('.' before '_') and
// "RPPS_TITULOS_PUBL_CUSTODIANTE.XML" before "RPPS_TITULOS_PUBLICOS.XML"
// ('_' before letters). Negative, zero or positive like a three-way compare.
int compareHashOrder(QStringView a, QStringView b);
inline bool hashOrderLess(QStringView a, QStringView b) { return compareHashOrder(a, b) < 0; }

// The 32 upper-case hexadecimal digits of the MD5 of the data.
QString md5Hex(const QByteArray& data);
// The same of a file's contents; nullopt when it cannot be read.
std::optional<QString> md5HexOfFile(const QString& path);

// One line of a hash list: the file name, ";" and its MD5 digits. The list of
// a run and the standard-files viewer's hash list share it.
QString hashLine(const QString& fileName, const QString& md5Hex);

// A file that cannot be read for its digest, or a hash list that cannot be written.
class HashListError : public Error {
public:
    using Error::Error;
};

class HashList {
public:
    static QString fileName() { return QStringLiteral("HASH_ARQUIVOS_XMLS.TXT"); }

    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    void addLine(const QString& line) { m_lines << line; }
    // Adds the line of a file written in the run: its name and the MD5 of the
    // file at `filePath`. Raises HashListError, naming the file and the
    // system's reason, when the file cannot be read.
    void addFile(const QString& fileName, const QString& filePath);

    // The lines in the order they were added, and in the list's order.
    const QStringList& lines() const { return m_lines; }
    QStringList sortedLines() const;

    // The file's bytes: the sorted lines in Windows-1252, each ended by CR LF;
    // no lines give no bytes.
    QByteArray contents() const;
    // Replaces the file at `path` through a temporary file in the same folder.
    // Raises HashListError when it cannot be written.
    void write(const QString& path) const;

private:
    QStringList m_lines;
};

} // namespace gen
