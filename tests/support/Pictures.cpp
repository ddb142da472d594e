/*
 * Returns ZEVAZ_SCREENSHOT_DIR, creating it if missing. When it is unset, the running test fails
 * and the system temp folder is returned so the test can go on.
 */
#include "tests/support/Pictures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace testsupport {

QString picturesFolder()
{
    const QString folder = qEnvironmentVariable("ZEVAZ_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        ADD_FAILURE() << "ZEVAZ_SCREENSHOT_DIR names no folder: pictures are taken by build/tests/take-pictures <folder>";
        return QDir::tempPath();
    }
    QDir().mkpath(folder);
    return folder;
}

} // namespace testsupport
