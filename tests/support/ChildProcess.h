#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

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
// The same, with `inChild` run in the child before the program (a limit to set).
FinishedProcess runToEnd(const QString& program, const QStringList& arguments, int timeoutMs,
                         const std::function<void()>& inChild);

// The user other than the tests' that startAsOtherUser runs a program as
// ("nobody").
constexpr unsigned OtherUserId = 65534;

// Starts `program` as OtherUserId, a process whose program the tests may
// not see (under EnforcedPermissions). False when it cannot be (the tests
// do not run as the administrator) or did not start.
bool startAsOtherUser(QProcess& process, const QString& program, const QStringList& arguments);

} // namespace testsupport
