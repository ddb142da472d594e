#pragma once

#include "annexes/lrf/FileDescription.h"
#include "annexes/lrf/ResultTable.h"
#include "platform/os/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace lrf {

// The line of one row, without its CR LF: every field followed by ";".
// Throws FieldError when a column is missing or an amount is no number.
QString lineFor(const FileDescription& description, const ResultTable& rows, qsizetype row, QChar decimalSeparator);

// The whole file in Windows-1252 with CR LF after every line.
QByteArray fileContent(const FileDescription& description, const ResultTable& rows, QChar decimalSeparator,
                       const std::function<void(qsizetype rowNumber)>& onRow = {});

// The path of a file in the output folder as the user typed it: a separator
// is put between them unless the folder text already ends with one.
QString outputPath(const QString& folder, const QString& fileName);

// Writes the file as an atomic file that replaces `path` only when every
// line is written; on any failure the previous file (if any) stays as it was
// and the failure names the file and the reason (a missing column, a full
// disk).
FileOutcome writeFile(const QString& path, const FileDescription& description, const ResultTable& rows, QChar decimalSeparator,
               const std::function<void(qsizetype rowNumber)>& onRow = {});

} // namespace lrf
