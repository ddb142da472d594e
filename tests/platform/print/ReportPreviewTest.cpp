/*
 * Tests of the report preview and renderer. threePages lays out five records with a 100 mm detail
 * band, which the first test asserts gives three pages. A ReportPreview built from that document
 * is paged through and zoomed without being shown, saves PDF only when its settings allow it, and
 * prints through a QPrinter. The renderer keeps landscape paper both in page images and in PDF
 * output. The sink opens the preview over the screen's work area. Messages raised by a failed save
 * are caught by installing RecordingMessages through msg::install and then putting the earlier
 * service back.
 */
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportLayout.h"
#include "platform/print/ReportPreview.h"
#include "platform/print/ReportRenderer.h"
#include "platform/messages/MessageService.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// Keeps every request it is asked to show and returns at once with that request's default result,
// so a failing save shows no dialog that waits for a user.
class RecordingMessages final : public msg::MessageService {
public:
    int show(const msg::Request& r) override
    {
        requests.append(r);
        return r.defaultResult;
    }
    QList<msg::Request> requests;
};

// One 100 mm detail band per record over five records, which gives enough pages to step forward
// and back through them.
ReportDocument threePages()
{
    ReportDefinition def;
    def.name = QStringLiteral("Paginas");
    def.detail.height = 100;
    def.detail.elements = {field({0, 0, 100, 5}, QStringLiteral("N")).size(14)};
    MemoryDataSource data({QStringLiteral("N")}, {{"um"}, {"dois"}, {"tres"}, {"quatro"}, {"cinco"}});
    ReportInputs in;
    in.data = &data;
    return layOut(def, in);
}

// A file counts as a PDF only if its first five bytes are the PDF signature and it is over 500
// bytes long, so an empty or cut-off file fails.
bool isPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-" && f.size() > 500;
}

} // namespace

TEST(ReportPreview, ZoomAndNavigationWithoutOpeningAWindow)
{
    PreviewSettings settings;
    settings.zoomPercent = 80;
    ReportPreview preview(threePages(), settings);
    ASSERT_EQ(preview.document().pageCount(), 3);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(preview.zoomPercent(), 80);
    // Every zoom value this test uses must be among the steps the preview offers.
    for (int z : {80, 99, 100}) EXPECT_TRUE(ReportPreview::zoomSteps().contains(z));

    preview.setZoom(99);
    EXPECT_EQ(preview.zoomPercent(), 99);
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    // Moving past either end leaves the page where it is: lastPage then nextPage stays at index 2,
    // and firstPage then previousPage stays at 0.
    preview.lastPage();
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.firstPage();
    preview.previousPage();
    EXPECT_EQ(preview.currentPage(), 0);
    // An index past the end goes to the last page instead of failing.
    preview.showPage(7);
    EXPECT_EQ(preview.currentPage(), 2);
}

TEST(ReportPreview, SavesPdfOnlyWhereAllowedAndReportsFailures)
{
    const QDir dir(testsupport::tempDir("report-preview"));
    const QString pdf = dir.filePath("saida.pdf");

    PreviewSettings allowed;
    ReportPreview preview(threePages(), allowed);
    ASSERT_TRUE(preview.saveAsPdf(pdf));
    EXPECT_TRUE(isPdf(pdf));

    PreviewSettings refused;
    // With saving refused, saveAsPdf returns false and leaves no file behind.
    refused.allowSaveAsPdf = false;
    ReportPreview termPreview(threePages(), refused);
    EXPECT_FALSE(termPreview.canSaveAsPdf());
    EXPECT_FALSE(termPreview.saveAsPdf(dir.filePath("termo.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("termo.pdf")));

    RecordingMessages messages;
    // install returns the service it replaces; that service is put back right after the failing
    // save.
    msg::MessageService* previous = msg::install(&messages);
    // A folder that does not exist makes the save fail with exactly one message, captioned Erro
    // and naming the file.
    EXPECT_FALSE(preview.saveAsPdf(dir.filePath("nao/existe/saida.pdf")));
    msg::install(previous);
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests[0].caption, "Erro");
    EXPECT_TRUE(messages.requests[0].text.contains("saida.pdf"));

    // A disk without room keeps the PDF written before, and says why.
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The bytes of the first PDF, kept to compare after the save that runs out of room.
    const QByteArray before = earlier.readAll();
    earlier.close();
    msg::install(&messages);
    {
        const testsupport::FillingDisk disk("saida.pdf", 1000);
        EXPECT_FALSE(preview.saveAsPdf(pdf));
    }
    msg::install(previous);
    ASSERT_EQ(messages.requests.size(), 2);
    EXPECT_EQ(messages.requests[1].text,
              "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(pdf) + "\". Não há espaço no disco.");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // Read again after the failed save, the earlier PDF is unchanged byte for byte.
    EXPECT_EQ(earlier.readAll(), before);
}

TEST(ReportPreview, PrintsThroughAPrinter)
{
    const QDir dir(testsupport::tempDir("report-preview"));
    // PDF output sends the printed pages to a file, so printing needs no physical printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    ReportPreview preview(threePages(), PreviewSettings{});
    ASSERT_TRUE(preview.printTo(printer));
    EXPECT_TRUE(isPdf(dir.filePath("impresso.pdf")));
}

TEST(ReportRenderer, LandscapePagesKeepTheirPaper)
{
    ReportDefinition def;
    def.page = PageSetup::a4Landscape();
    def.summary.height = 10;
    def.summary.elements = {label({0, 0, 200, 5}, "ANEXO IV").centered()};
    const ReportDocument doc = layOut(def, {});
    // A4 landscape is 297 x 210 mm, portrait with width and height swapped.
    EXPECT_DOUBLE_EQ(doc.pageSize.width(), 297);
    EXPECT_DOUBLE_EQ(doc.pageSize.height(), 210);
    const QImage image = pageImage(doc, 0, 60);
    // At 60 dpi, 297 / 25.4 * 60 is about 701.6 and rounds up to 702 pixels; 210 gives about
    // 496.1, which rounds up to 497.
    EXPECT_EQ(image.width(), qCeil(297 / 25.4 * 60));
    EXPECT_EQ(image.height(), qCeil(210 / 25.4 * 60));

    const QDir dir(testsupport::tempDir("report-preview"));
    ASSERT_TRUE(writePdf(doc, dir.filePath("paisagem.pdf")));
    QProcess info;
    // pdfinfo reports the page size in points: 297 mm is about 841.9 pt and 210 mm about 595.3 pt,
    // which is what the pattern accepts.
    info.start("pdfinfo", {dir.filePath("paisagem.pdf")});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+84[12][.0-9]* x 595[.0-9]* pts"))) << out.toStdString();
}

TEST(ReportPreview, OpensOverTheWholeWorkArea)
{
    QSize shown;
    // The timer fires from the event loop running inside present. It finds the preview among the
    // top-level widgets, records its size and rejects it, so that present can return.
    QTimer::singleShot(0, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<ReportPreview*>(w)) {
                shown = preview->size();
                preview->reject();
            }
    });
    PreviewSink sink;
    sink.present(threePages(), PreviewSettings{});
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The preview must take at least nine tenths of the available geometry in each direction.
    EXPECT_GE(shown.width(), area.width() * 9 / 10);
    EXPECT_GE(shown.height(), area.height() * 9 / 10);
}
