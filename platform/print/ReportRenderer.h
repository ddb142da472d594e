#pragma once

#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Paints a laid-out report. The layout decided every position; painting only
// converts millimetres to the device's pixels (and spreads the words of a
// justified line with the device's own font measures).
namespace rpt {

// One page with the painter's current device; `pixelsPerMm` from its resolution.
void paintPage(QPainter& painter, const Page& page, qreal pixelsPerMm);

// Pages `first` to `last` (0-based; -1: the last page) on a paged device
// (QPdfWriter, or a QPrinter set to full page): the device takes the
// document's paper and orientation with no margins. False when the device
// cannot be painted on.
bool paintDocument(const ReportDocument& document, QPagedPaintDevice& device, int first = 0, int last = -1);

// Sends the document to a printer (any printer, or the printer's output to
// a PDF file, written as writePdf writes it), the pages the printer's range
// asks for. False, with the reason, when it could not.
bool printDocument(const ReportDocument& document, QPrinter& printer, QString* reason = nullptr);
// True when the printer's output is a PDF file (printing to a file).
bool printsToPdfFile(const QPrinter& printer);

// Writes the document as a PDF file, as an atomic file: on failure the
// earlier file stays and `reason` says why ("Não há espaço no disco.").
bool writePdf(const ReportDocument& document, const QString& fileName, QString* reason = nullptr);

// One page as a picture at `dpi` dots per inch, on white.
QImage pageImage(const ReportDocument& document, int pageIndex, qreal dpi);

} // namespace rpt
