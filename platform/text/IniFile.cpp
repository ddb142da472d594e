/*
 * Keeps the ini file as a list of lines, without their line ends, and answers every read by
 * scanning that list. findSection gives the span of lines a section covers, findKey finds the
 * first matching key line inside that span, and every reader goes through these two. Each change
 * first calls reload, so it applies to the file as it is now, then edits m_lines in place and goes
 * through save. save refuses when the last read failed, writes all lines back with CR LF and
 * re-reads after a failed write. m_lastRead and m_lastWrite hold the outcomes that callers
 * inspect.
 */
#include "platform/text/IniFile.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/FileKind.h"
#include "platform/os/FileLookup.h"
#include "platform/os/FileReading.h"
#include "platform/os/WholeFile.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IntegerText.h"

#include <QFileInfo>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only space and tab count as blanks, unlike QString::trimmed, which also drops other whitespace
// such as a stray CR or a form feed.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

// "[name]" -> name; not a header -> null string.
QString headerName(const QString& line)
{
    const QString t = trimBlanks(line);
    if (!t.startsWith(QLatin1Char('['))) return {};
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Text after the closing bracket is ignored, and a header without one takes the rest of the
    // line: "[ Geral ] x" gives "Geral", and "[Geral" also gives "Geral".
    return trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

bool isHeader(const QString& line)
{
    // Any line whose first non-blank character is '[' ends the section before it, whether or not
    // headerName finds a name in it.
    return trimBlanks(line).startsWith(QLatin1Char('['));
}

bool isComment(const QString& line)
{
    return trimBlanks(line).startsWith(QLatin1Char(';'));
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path)
    : m_path(resolveCaseInsensitive(path))
{
    // The file is read at once, so reads made before any write see its content.
    reload();
}

void IniFile::reload()
{
    // Clearing first means a read that fails or is skipped leaves no lines from an earlier read
    // behind.
    m_lines.clear();
    m_lastRead = {};
    // A missing file reads as empty; a link that leads to itself, or a file
    // the system cannot look at, is there: its read says why it fails.
    if (!QFileInfo::exists(m_path) && nothingThere(lookError(m_path)))
        return;
    // A file there that cannot be read is said as a write's failure.
    QByteArray bytes;
    m_lastRead = readWholeFile(m_path, bytes, SettingsFileMaxSize);
    if (!m_lastRead)
        return;
    const QString text = cp1252::decode(bytes);
    // Splitting on LF and then chopping one CR reads both CR LF and bare LF files: "a\r\nb\r\n"
    // splits into "a\r", "b\r" and "", and ends as "a", "b".
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& line : m_lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The final line end leaves one empty piece behind.
    if (!m_lines.isEmpty() && m_lines.back().isEmpty()) m_lines.removeLast();
}

// Only the first header with the wanted name counts; a later header with the same name starts a
// section that is never found. The span ends at the next header of any name, or at the end of the
// file for the last section. Lines above the first header belong to no section.
IniFile::SectionSpan IniFile::findSection(const QString& section) const
{
    const QString wanted = trimBlanks(section);
    SectionSpan span;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isHeader(m_lines[i])) continue;
        // This check comes before the name comparison, so the loop stops at the first header after
        // the match.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(headerName(m_lines[i]), wanted)) span.header = i;
    }
    if (span.header >= 0) span.end = m_lines.size();
    return span;
}

// The first line in the span that has an '=', is not a comment, and has trimmed text before its
// first '=' that matches the key decides the result; later duplicates are never read. A value may
// contain '=': "a=b=c" gives key a and value b=c.
IniFile::KeyLine IniFile::findKey(const SectionSpan& span, const QString& key) const
{
    KeyLine found;
    if (span.header < 0) return found;
    const QString wanted = trimBlanks(key);
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QString& line = m_lines[i];
        if (isComment(line)) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString name = trimBlanks(line.left(eq));
        if (!sameName(name, wanted)) continue;
        found.line = i;
        // The name is kept as the file spells it, so a rewrite keeps its letter case.
        found.name = name;
        // Blanks are trimmed before quotes are removed: a value of blanks around "x y" gives x y,
        // while 'x" keeps both quotes because they do not match.
        found.value = unquoted(trimBlanks(line.mid(eq + 1)));
        return found;
    }
    return found;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const KeyLine k = findKey(findSection(section), key);
    return k.line < 0 ? fallback : k.value;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const KeyLine k = findKey(findSection(section), key);
    // A missing key and a value that is no number both give the fallback.
    return k.line < 0 ? fallback : integertext::toIntDef(k.value, fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // The fallback is passed as 1 or 0, so a value that is no number comes back as the fallback;
    // "2" and "-1" read as true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key).line >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Lists headers in file order and as written, duplicates included.
    for (const QString& line : m_lines)
        if (isHeader(line)) out << headerName(line);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const SectionSpan span = findSection(section);
    if (span.header < 0) return out;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QString& line = m_lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Every key line is listed in order, including duplicates that readString never reaches.
        if (eq >= 0 && !isComment(line)) out << trimBlanks(line.left(eq));
    }
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Re-reading first applies the change to the file as it is on disk, so keys written by other
    // owners since the last read are kept.
    reload();
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    // The check for an unread file happens in save, so all three paths below refuse a file that
    // could not be read.
    SectionSpan span = findSection(sectionName);
    if (span.header < 0) {
        // A blank line goes between the file's last line and the new section, unless the file is
        // empty or already ends with a blank line.
        if (!m_lines.isEmpty() && !trimBlanks(m_lines.back()).isEmpty()) m_lines << QString();
        m_lines << QLatin1Char('[') + sectionName + QLatin1Char(']');
        m_lines << keyName + QLatin1Char('=') + value;
        return save();
    }
    const KeyLine k = findKey(span, keyName);
    if (k.line >= 0) {
        // The line is rebuilt from the stored name, so blanks around '=' and the old value's
        // quotes are dropped while the name keeps its letter case.
        m_lines[k.line] = k.name + QLatin1Char('=') + value;
        return save();
    }
    // After the section's last non-blank line, so that a blank line that
    // separates it from the next section stays below.
    qsizetype at = span.end;
    while (at > span.header + 1 && trimBlanks(m_lines[at - 1]).isEmpty()) --at;
    // Example: header at 3, "a=1" at 4, a blank line at 5 and the next header at 6. end is 6, at
    // moves back to 5 and the new key lands at 5, leaving the blank line above the next header.
    m_lines.insert(at, keyName + QLatin1Char('=') + value);
    return save();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    reload();
    // The check comes before the lookup because an unread file has no lines, so the key would
    // otherwise look already deleted and true would come back.
    if (!m_lastRead)
        return refuseUnread();
    const KeyLine k = findKey(findSection(section), key);
    // A key that is not there counts as success, and the file is not touched.
    if (k.line < 0) return true;
    m_lines.removeAt(k.line);
    return save();
}

bool IniFile::eraseSection(const QString& section)
{
    reload();
    if (!m_lastRead)
        return refuseUnread();
    const SectionSpan span = findSection(section);
    if (span.header < 0) return true;
    // Removes the header and every line up to the next header, comments and blank lines included;
    // only the first section of that name is removed.
    m_lines.remove(span.header, span.end - span.header);
    return save();
}

bool IniFile::refuseUnread()
{
    // Copies the read's failure into lastWrite, where callers of a write look for the reason.
    m_lastWrite = m_lastRead;
    return false;
}

bool IniFile::save()
{
    if (!m_lastRead)
        return refuseUnread();
    QString text;
    for (const QString& line : std::as_const(m_lines)) {
        text += line;
        // Every line, the last one included, ends with CR LF, so the file always ends with a line
        // end, which reload drops again.
        text += QLatin1String("\r\n");
    }
    m_lastWrite = writeFileAtomically(m_path, cp1252::encode(text));
    // The reload also replaces m_lastRead and discards the edit from m_lines.
    if (!m_lastWrite)
        reload();   // reads see the file as it stayed
    return m_lastWrite.ok();
}
