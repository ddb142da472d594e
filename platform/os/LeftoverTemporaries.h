#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The temporary files of atomic writes (TemporaryBeside.h) that a process
// killed just before its rename left in a folder. Only files of the writer's
// own temporary names are touched, and of those only the regular files of
// the user that runs the program: a file of another user is that user's
// (whose run may be writing it, or whose leftovers are that user's to
// remove). Every other file of the folder stays.
struct LeftoverRemoval {
    int removed = 0;
    // The files that could not be removed, each with the system's reason:
    // "<file>: <reason>".
    QStringList refused;
};

// In a folder whose lock the caller holds: nobody else writes there
// meanwhile, so none of them is a write under way, whatever its age.
LeftoverRemoval removeLeftoverTemporaries(const QString& folder);

// In a folder that no lock guards (the program's folder, the year's data
// folder), where another run may be writing one of them right now: only
// those untouched since `untouchedSince`, long before any write still under
// way began.
LeftoverRemoval removeLeftoverTemporaries(const QString& folder, const QDateTime& untouchedSince);

// How long a temporary file of an unguarded folder is left alone: far more
// than any single file's write takes, a clock of a network folder that runs
// apart from this machine's included.
constexpr qint64 UnguardedLeftoverAgeSeconds = 3600;
