#pragma once

#include <QStringList>

namespace testsupport {

// Removes and names what was written beside one of this process's temporary
// folders (tempDir): an entry of the temp root whose name is such a folder's
// name and more, a folder joined to a file name without its separator.
QStringList takeEntriesBesideTempDirs();

} // namespace testsupport
