#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The bytes equal those of the golden file at `goldenPath`. On a difference
// the failure shows the first differing lines (numbered, with a few lines
// around them) of both. With ZEVAZ_UPDATE_GOLDEN=1 in the environment the
// golden file is replaced (atomically) by `actual` instead, and nothing is
// compared.
void expectMatchesGolden(const QByteArray& actual, const QString& goldenPath);

// The same for the bytes of the file at `writtenPath` (a failure when it
// cannot be read).
void expectFileMatchesGolden(const QString& writtenPath, const QString& goldenPath);

// The readable difference of two texts: empty when they are equal, otherwise
// the line number of the first difference and the lines around it on each
// side.
QString describeDifference(const QByteArray& expected, const QByteArray& actual);

} // namespace testsupport
