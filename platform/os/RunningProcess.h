#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Whether the process `pid` of this machine is still running: one that has
// ended and waits only for its parent to collect it (a zombie) is not.
bool processAlive(qint64 pid);

// Whether the process `pid` of this machine still runs the program
// `program` (the file name of its executable, as a lock file records it): a
// process that ended, or whose number the system has given to another
// program since, runs it no more. A program file removed or replaced while
// the process runs is still its program. An empty `program` is not compared,
// nor is the program of a process the system does not show to this user.
bool processRunsProgram(qint64 pid, const QString& program);

// The same, told apart from a process that runs a program the system does
// not show this user (another user's): `Hidden` where `processRunsProgram`
// says only that it may.
enum class ProgramCheck { Ended, Runs, Hidden };
ProgramCheck checkProcessProgram(qint64 pid, const QString& program);

// When the process `pid` of this machine started, by this machine's clock;
// the system tells it of every process, whoever runs it. Nothing where it
// does not (no such process, no /proc, one that hides other users').
std::optional<QDateTime> processStartTime(qint64 pid);
