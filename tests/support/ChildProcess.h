#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// What a program run to its end by a test left: its exit code (-1 when it
// did not end by itself in time, or crashed) and what it printed.
struct FinishedProcess {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments` and waits for it, `timeoutMs` at most (a
// program still running then is killed).
FinishedProcess runToEnd(const QString& program, const QStringList& arguments, int timeoutMs);

} // namespace testsupport
