/*
 * Paints laid-out report pages, whose items are placed in millimetres, onto paged devices and onto
 * pictures. paintItems sends each text run, line, box and image to its painter function with a
 * scale k in device pixels per millimetre. paintDocument sets the document's page layout and walks
 * a page range on a printer or PDF writer. writePdfPages wraps that in an atomic file. pageImage
 * draws at the layout's text resolution, then scales down to the requested dpi.
 */
#include "platform/print/ReportRenderer.h"

#include "platform/os/AtomicFile.h"
#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace rpt {
namespace {

constexpr qreal kMmPerInch = 25.4;

// Example: at 300 dpi k is 300/25.4, about 11.81, so a 10 mm wide rectangle becomes about 118
// pixels.
QRectF toDevice(const QRectF& mm, qreal k)
{
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

void paintText(QPainter& p, const TextRun& run, qreal k)
{
    if (run.text.isEmpty()) return;
    p.setFont(toQFont(run.font));
    p.setPen(run.color);
    const QRectF r = toDevice(run.rect, k);
    if (run.align == Align::Justify) {
        const QStringList words = run.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A single word, or text of spaces only, falls through to the left-aligned drawing below.
        if (words.size() > 1) {
            const QFontMetricsF fm(p.font(), p.device());
            qreal used = 0;
            for (const QString& w : words) used += fm.horizontalAdvance(w);
            // The gap is the spare width shared among the word breaks, never less than half a
            // space, so an overfull line runs past the right edge instead of overlapping its
            // words. Example: a width of 100, four words measuring 70 in all: each gap is 30/3 =
            // 10.
            const qreal gap = qMax<qreal>(fm.horizontalAdvance(QLatin1Char(' ')) * 0.5, (r.width() - used) / (words.size() - 1));
            qreal x = r.left();
            for (const QString& w : words) {
                // Each word is drawn on the baseline, one ascent below the rectangle's top, to
                // match the top alignment of unjustified text.
                p.drawText(QPointF(x, r.top() + fm.ascent()), w);
                x += fm.horizontalAdvance(w) + gap;
            }
            return;
        }
    }
    // The layout already sized the rectangle, so the text is drawn from its top on one line and
    // may spill over rather than be cut.
    int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    switch (run.align) {
    case Align::Center: flags |= Qt::AlignHCenter; break;
    case Align::Right: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    p.drawText(r, flags, run.text);
}

void paintLine(QPainter& p, const LineItem& line, qreal k, qreal pixel)
{
    QPen pen(line.color);
    // No line is thinner than one device pixel, so hairlines stay visible at low resolutions.
    pen.setWidthF(qMax<qreal>(line.width * k, pixel));
    // Flat caps end the stroke exactly at its endpoints, so joined lines do not overshoot.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(line.from * k, line.to * k);
}

void paintBox(QPainter& p, const BoxItem& box, qreal k, qreal pixel)
{
    const QRectF r = toDevice(box.rect, k);
    // An invalid fill colour means the box is not filled.
    if (box.fill.isValid()) p.fillRect(r, box.fill);
    if (box.border > 0) {
        QPen pen(box.borderColor);
        pen.setWidthF(qMax<qreal>(box.border * k, pixel));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

void paintImage(QPainter& p, const ImageItem& item, qreal k)
{
    const QRectF r = toDevice(item.rect, k);
    QSizeF s = item.image.size();
    // Example: a 200x100 image in a 50x50 rectangle becomes 50x25, centred 12.5 below the
    // rectangle's top.
    s.scale(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
    p.drawImage(target, item.image);
}

QPageLayout layoutOf(const ReportDocument& document)
{
    // The shorter side is always taken as the width and the orientation then turns the paper, so a
    // size already stored as landscape is not turned twice.
    const QSizeF portrait(qMin(document.pageSize.width(), document.pageSize.height()),
                          qMax(document.pageSize.width(), document.pageSize.height()));
    // Fuzzy matching lets a size close to a standard paper become that paper. The margins are zero
    // because the layout already placed every item.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       document.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// `pixel`: one of the device's pixels in the painter's units (no line is thinner).
void paintItems(QPainter& painter, const Page& page, qreal k, qreal pixel)
{
    // Saving and restoring keeps the render hints from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item& item : page.items) {
        std::visit([&](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, TextRun>) paintText(painter, i, k);
            else if constexpr (std::is_same_v<T, LineItem>) paintLine(painter, i, k, pixel);
            else if constexpr (std::is_same_v<T, BoxItem>) paintBox(painter, i, k, pixel);
            else paintImage(painter, i, k);
        }, item);
    }
    painter.restore();
}

void setResolution(QImage& image, qreal dpi)
{
    // Example: 96 dpi gives round(96/25.4*1000) = 3780 dots per metre.
    const int dotsPerMeter = qRound(dpi / kMmPerInch * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

} // namespace

void paintPage(QPainter& painter, const Page& page, qreal k)
{
    // A minimum of 1 means the painter draws directly in device pixels.
    paintItems(painter, page, k, 1);
}

bool paintDocument(const ReportDocument& document, QPagedPaintDevice& device, int first, int last)
{
    // A negative or out-of-range last means the last page. Example: with 5 pages, -1 becomes 4.
    if (last < 0 || last >= document.pageCount()) last = document.pageCount() - 1;
    first = qMax(0, first);
    device.setPageLayout(layoutOf(document));
    QPainter painter;
    // The page layout is set before begin, so the first page already has the document's paper.
    if (!painter.begin(&device)) return false;
    // Example: a 1200 dpi device gives about 47.2 pixels per millimetre.
    const qreal k = device.logicalDpiX() / kMmPerInch;
    for (int i = first; i <= last; ++i) {
        // The first page is already open once begin succeeds, so a new page is started only
        // between pages.
        if (i > first && !device.newPage()) return false;
        paintPage(painter, document.pages[i], k);
    }
    return painter.end();
}

namespace {

// Pages `first` to `last` as a PDF file written as an atomic file; `reason`
// gets why it could not be written.
bool writePdfPages(const ReportDocument& document, const QString& fileName, int first, int last, QString* reason)
{
    // The PDF goes into an atomic file, so the earlier file stays until commit succeeds.
    AtomicFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason) *reason = file.reason();
        return false;
    }
    bool painted = false;
    {
        // The writer is destroyed at the end of this block, before the file is checked and
        // committed.
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("ZEV/AZ"));
        painted = paintDocument(document, writer, first, last);
    }
    // When the file itself reported a failure, this generic reason is not used; the code goes on
    // to commit and takes its reason from the file.
    if (!painted && !file.failed()) {
        if (reason) *reason = QStringLiteral("Falha ao gerar o PDF.");
        return false;   // the file is discarded
    }
    if (!file.commit()) {
        if (reason) *reason = file.reason();
        return false;
    }
    return true;
}

} // namespace

bool printsToPdfFile(const QPrinter& printer)
{
    // An empty output file name means the output goes to a real printer.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

bool printDocument(const ReportDocument& document, QPrinter& printer, QString* reason)
{
    // A from-page of 0 means no range was chosen. Example: pages 2 to 3 in the dialog give first=1
    // and last=2.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int first = range ? printer.fromPage() - 1 : 0;
    const int last = range ? printer.toPage() - 1 : -1;
    // Printing to a file is writing a PDF file like any other.
    if (printsToPdfFile(printer))
        return writePdfPages(document, printer.outputFileName(), first, last, reason);
    // Full page makes the device's coordinates start at the paper's edge, matching the zero
    // margins of layoutOf.
    printer.setFullPage(true);
    // A document name the caller already set, such as the one askPrint sets, is kept.
    if (printer.docName().isEmpty()) printer.setDocName(document.title);
    if (paintDocument(document, printer, first, last))
        return true;
    if (reason) *reason = QStringLiteral("Não foi possível imprimir o relatório.");
    return false;
}

bool writePdf(const ReportDocument& document, const QString& fileName, QString* reason)
{
    return writePdfPages(document, fileName, 0, -1, reason);
}

QImage pageImage(const ReportDocument& document, int pageIndex, qreal dpi)
{
    const qreal k = dpi / kMmPerInch;
    // Example: an A4 page of 210 x 297 mm at 96 dpi gives ceil(793.7) x ceil(1122.5) = 794 x 1123
    // pixels.
    QImage image(qCeil(document.pageSize.width() * k), qCeil(document.pageSize.height() * k), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < document.pageCount()) {
        // The fonts are measured at the layout's resolution and the page is
        // scaled down to the picture's: the few pixels of a small picture
        // round no letter wider than the layout measured it, so every line
        // stays within the width it was laid out in.
        setResolution(image, TextMetrics::kResolution);
        // Painting uses k at the layout's resolution, then this scale shrinks it to the picture.
        // The minimum line width of 1/scale painter units stays one picture pixel.
        const qreal scale = dpi / TextMetrics::kResolution;
        QPainter painter(&image);
        painter.scale(scale, scale);
        paintItems(painter, document.pages[pageIndex], TextMetrics::kResolution / kMmPerInch, 1 / scale);
    }
    // This final setting makes the picture report the dpi it was drawn at. The earlier one served
    // only the painter's font measures.
    setResolution(image, dpi);
    return image;
}

} // namespace rpt
