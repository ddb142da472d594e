#pragma once

#include <QString>

// Whether the process `pid` of this machine is still running.
bool processAlive(qint64 pid);

// Whether the process `pid` of this machine still runs the program
// `program` (the file name of its executable, as a lock file records it): a
// process that ended, or whose number the system has given to another
// program since, runs it no more. An empty `program` is not compared.
bool processRunsProgram(qint64 pid, const QString& program);
