#pragma once

// A folder lock held by another process, for the tests of the lock and of
// the runs it guards. The test binary starts itself again on a disabled test
// that calls holdLockOfEnvironment(); that process takes the lock and keeps
// it until it is killed.

#include <QProcess>
#include <QString>

namespace testsupport {

// In the started process: takes the lock named by ZEVAZ_HELD_LOCK, says so on
// its output and waits to be killed. False when the variable is not set (the
// test was not started by startLockHolder) or the lock could not be taken.
bool holdLockOfEnvironment();

// Starts this test binary on `holderTest` (its "Suite.DISABLED_Name") holding
// the lock `path`; true once the lock is held.
bool startLockHolder(QProcess& holder, const QString& path, const QString& holderTest);

} // namespace testsupport
