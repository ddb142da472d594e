#pragma once

#include "platform/data/RecordSet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The court's standard files of the standard-files folder, loaded on first
// use and kept while the window that reads them is open.
namespace reg {

class StandardFiles {
public:
    explicit StandardFiles(QString folder = {}) : m_folder(std::move(folder)) {}

    // The folder ends in its separator; empty when none is configured.
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder);
    // The file's path, its name's case as found on disk.
    QString pathOf(const QString& file) const;

    // The file's rows. Throws the loading error for a missing or unreadable file.
    const data::RecordSet& file(const QString& name);
    // `resultColumn` of the row whose `keyColumn` equals `key` exactly; nullopt when none.
    // A missing or unreadable file is told to the user once (while this object
    // lives) and gives nullopt: the lookup's description stays empty and the
    // operation under way goes on.
    std::optional<QString> find(const QString& name, const QString& keyColumn, const QString& key,
                                const QString& resultColumn);
    // Whether `code` is one of the file's codes in `codeColumn`: the same text
    // or, `asNumber`, the same whole number ("06" is 6). nullopt when the file
    // cannot be read, which is told as find tells it.
    std::optional<bool> holdsCode(const QString& name, const QString& codeColumn, const QString& code, bool asNumber);
    // Whether the file could not be loaded or lacks a column looked up in it
    // (and the user has been told).
    bool isUnreadable(const QString& name) const { return m_unreadable.contains(name.toUpper()); }

    // The messages for a standard file that is missing or cannot be read.
    static QString missingMessage(const QString& name);
    static QString unreadableMessage(const QString& name);

private:
    // The file's rows; null when it cannot be read (told once).
    const data::RecordSet* readable(const QString& name);
    // The same, null too when the file lacks one of `columns`: a file of
    // another version of the court's tables, told once as one that cannot
    // be read, naming the column.
    const data::RecordSet* readableWith(const QString& name, const QStringList& columns);

    QString m_folder;
    QHash<QString, std::shared_ptr<data::RecordSet>> m_loaded;
    QSet<QString> m_unreadable;
};

} // namespace reg
