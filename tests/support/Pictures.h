#pragma once

#include <QString>

namespace testsupport {

// Pictures of windows and pages for a person to look at are taken by tests
// named "DISABLED_Picture...": ctest never runs them; build/tests/take-pictures
// <folder> runs them all into <folder> (see the README). The folder they save
// into (ZEVAZ_SCREENSHOT_DIR, which take-pictures sets); a failure of the
// running test when it is not set.
QString picturesFolder();

} // namespace testsupport
