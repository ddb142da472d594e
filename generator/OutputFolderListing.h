#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace gen {

// The names in a run's output folder, for the questions the run asks of it
// row after row and layout after layout: is there a file of this name under
// any letter case, and which files are those. On a case-sensitive file system
// that takes a listing of the folder, and the folder of a monthly load holds
// thousands of attachments, so the listing is kept:
// - the run tells of the files it puts into the folder and removes from it,
//   and the listing follows without being taken again;
// - any other change of the run (`changed`), a change of the folder's time by
//   anyone else, or another folder has it listed again.
// A listing taken within moments of the folder's last change is used once: a
// second change within the time's resolution would leave the time unchanged.
class OutputFolderListing {
public:
    // The names in the folder equal to `name` without regard to case, sorted.
    QStringList namesLike(const QString& folder, const QString& name);

    // This run changed the folder in a way it does not tell.
    void changed();
    // This run put a file of that name into the folder (written or copied).
    void added(const QString& folder, const QString& name);
    // This run removed the file of exactly that name from the folder.
    void removed(const QString& folder, const QString& name);

private:
    void list(const QString& folder);
    // After a change of the run told here: the folder's time now stands for
    // the listing as changed, or the folder is listed again next time.
    void follow(const QString& folder);

    QString m_folder;
    std::filesystem::file_time_type m_time;
    QHash<QString, QStringList> m_names;   // case-folded name -> the names on disk
    bool m_kept = false;                   // good while the folder's time is unchanged
    bool m_current = false;                // no change of the run since, other than those told
};

} // namespace gen
