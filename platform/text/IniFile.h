#pragma once

#include "platform/os/AtomicFile.h"

#include <QString>
#include <QStringList>

// An ini file read and written the way the Windows profile functions do it,
// so that files shared with the rest of the product family stay as they are:
// - section and key names compare without regard to case;
// - values are raw text (no escapes: a backslash is a character); blanks
//   around names and values are dropped, and a value held entirely between
//   matching quotes loses them;
// - the file is Windows-1252 text with CR LF line ends;
// - a write changes only its own line; every other line (other owners' keys,
//   comments, blank lines) stays where it was;
// - every write re-reads the file, applies the change and replaces the file
//   as an atomic file (a failed write keeps the file as it was).
// A missing file reads as empty. One that is there but cannot be read reads
// as empty too, says so in `lastRead` (callers tell the user, since its
// values would be taken for missing ones) and is never written over or
// changed (its other keys would be lost).
// When the file does not exist under the name given, one in the same folder
// whose name differs only in letter case is used.
class IniFile {
public:
    explicit IniFile(const QString& path);

    // The file actually read and written.
    QString fileName() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Decimal or hexadecimal ("$1F", "0x1F") whole number; anything else gives fallback.
    int readInteger(const QString& section, const QString& key, int fallback) const;
    // A whole number other than 0 is true; a value that is no number gives fallback.
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Each returns false when the file could not be written, or is there but
    // could not be read (a key or section to remove among them); the file is
    // then as it was, and `lastWrite` says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);   // "1" / "0"
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);

    // Re-reads the file (reads see the content of the last read or write).
    void reload();

    // What the last write came to: its failure names the file and the
    // system's reason ("Não foi possível gravar o arquivo "...". Não há
    // espaço no disco.").
    const FileOutcome& lastWrite() const { return m_lastWrite; }
    // What the last read (the one of the constructor, of `reload` or of the
    // last write) came to: a file that is there but could not be read names
    // the file and the system's reason ("Não foi possível ler o arquivo
    // "...". Permissão negada."); a missing file is read, as empty.
    const FileOutcome& lastRead() const { return m_lastRead; }

private:
    struct KeyLine {
        qsizetype line = -1;
        QString name;
        QString value;
    };
    struct SectionSpan {
        qsizetype header = -1;   // line of "[name]"
        qsizetype end = -1;      // one past its last line
    };

    SectionSpan findSection(const QString& section) const;
    KeyLine findKey(const SectionSpan& span, const QString& key) const;
    bool save();
    bool refuseUnread();   // a change to a file that could not be read

    QString m_path;
    QStringList m_lines;
    FileOutcome m_lastWrite;
    FileOutcome m_lastRead;
};
