#pragma once

#include <QString>
#include <QStringList>

// The temporary files of atomic writes (TemporaryBeside.h) that a process
// killed just before its rename left in a folder, removed by the next run
// that holds the folder's lock: nobody else writes there meanwhile, so none
// of them is a write under way. Only files of the writer's own temporary
// names are touched; every other file of the folder stays.
struct LeftoverRemoval {
    int removed = 0;
    // The files that could not be removed, each with the system's reason:
    // "<file>: <reason>".
    QStringList refused;
};

LeftoverRemoval removeLeftoverTemporaries(const QString& folder);
