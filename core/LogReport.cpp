/*
 * Defines the generation-log report and feeds it its data. logReport builds a fresh definition on
 * each call: A4 portrait pages with a page header, three groups in the order file, record,
 * problem, a page footer and the preview settings. inputsOf turns a LogReportSources into report
 * inputs, registering the client and logo sources under the names that the header's fields and
 * picture ask for. layOutLogReport lays the report out for a given print time, while showLogReport
 * previews it stamped with the current time.
 */
#include "core/LogReport.h"

#include "platform/report/ReportLayout.h"
#include "platform/report/ReportSink.h"

#include <QPainter>
#include <QPainterPath>

namespace app {
namespace {

using namespace rpt;

// The A4 width of 210 mm less two 6.35 mm margins, which is 197.3 mm. Elements that run to the
// right edge take this minus their left position, so the page count placed at 176 is 21.3 mm wide.
constexpr qreal kPrintableWidth = 210 - 2 * 6.35;   // printable width of the A4 page
const QColor kFileStrip(0xE6, 0xE6, 0xE6);

// Source names that must match the keys inputsOf inserts, or the header's client fields and logo
// find no data.
const QString Client = QStringLiteral("Cliente");
const QString kLogoSource = QStringLiteral("Logo");

// The maker's line of the footer.
const QString kMakerLine = QStringLiteral("ZEV/AZ - Contas Eletrônicas para o TCE-MT (APLIC)");

// The footer's picture: the program's emblem, drawn here so that the report
// needs no picture file.
QImage emblem()
{
    // A 96 by 96 image cleared to transparent, so the corners outside the rounded square stay
    // see-through where the footer places it in its 8 by 8 box.
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x68));
    p.drawRoundedRect(QRectF(4, 4, 88, 88), 14, 14);
    // A Z drawn as an open path: top bar, a diagonal down to the left, then the bottom bar. It is
    // stroked 9 wide in white with mitred joins to keep the corners sharp, and the brush is
    // cleared so the open path is not filled.
    QPainterPath zed;
    zed.moveTo(24, 26);
    zed.lineTo(72, 26);
    zed.lineTo(36, 64);
    zed.lineTo(72, 64);
    QPen pen(Qt::white, 9);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(zed);
    return image;
}

// A 32 mm band: logo at the left, the client's name, address and CNPJ beside it, the page count at
// the right, the centred title, the generation date and time from the DATA and HORA columns, and a
// rule at 31.2 that closes the band.
Band pageHeader()
{
    Band b;
    b.height = 32;
    b.elements = {
        picture({0, 0, 24, 18}, kLogoSource, QStringLiteral("LOGO")),
        field({27, 0, 125, 5.5}, Client, QStringLiteral("CLNT1")).bold().size(11),
        field({27, 6, 125, 4.5}, Client, QStringLiteral("ENDERE")),
        label({27, 10.5, 10, 4.5}, QStringLiteral("CNPJ:")).bold(),
        field({38, 10.5, 60, 4.5}, Client, QStringLiteral("CGC")),
        label({155, 0, 20, 4.5}, QStringLiteral("Página:")).bold().right(),
        systemField({176, 0, kPrintableWidth - 176, 4.5}, SystemValue::PageOfPages).formatted(QStringLiteral("%1 de %2")),
        label({0, 19.5, kPrintableWidth, 6}, QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS")).bold().size(12).centered(),
        label({0, 26, 44, 4.5}, QStringLiteral("DATA/HORA DA GERAÇÃO:")).bold(),
        field({45, 26, 20, 4.5}, QStringLiteral("DATA")),
        field({66, 26, 16, 4.5}, QStringLiteral("HORA")),
        hline(0, 31.2, kPrintableWidth, 0.4),
    };
    return b;
}

Group byFile()
{
    Group g;
    g.name = QStringLiteral("ARQUIVO");
    g.keyField = QStringLiteral("ARQUIVO");
    g.keepTogether = true;
    g.header.height = 8;
    g.header.elements = {
        shade({0, 1.5, kPrintableWidth, 5.5}, kFileStrip),
        label({1.5, 2, 16, 4.5}, QStringLiteral("Arquivo: ")).bold().size(9),
        field({18, 2, kPrintableWidth - 19, 4.5}, QStringLiteral("ARQUIVO")).bold().size(9),
    };
    return g;
}

Group byRecord()
{
    Group g;
    g.name = QStringLiteral("REGISTRO");
    g.keyField = QStringLiteral("REGISTRO");
    g.keepTogether = true;
    g.header.height = 5.5;
    g.header.elements = {
        label({4, 0.5, 16, 4.5}, QStringLiteral("Registro:")).bold(),
        field({21, 0.5, 30, 4.5}, QStringLiteral("REGISTRO")),
    };
    return g;
}

// The innermost level is indented to 8 mm. Both memos start at 26 and run to the right edge, and a
// thin grey rule at 10.6, inside the 11 mm header, separates one problem from the next.
Group byProblem()
{
    Group g;
    g.name = QStringLiteral("DESCRICAO");
    g.keyField = QStringLiteral("DESCRICAO");
    g.keepTogether = true;
    g.header.height = 11;
    g.header.elements = {
        label({8, 0.5, 17, 4.5}, QStringLiteral("Problema:")).bold(),
        memo({26, 0.5, kPrintableWidth - 26, 4.5}, QStringLiteral("DESCRICAO")).justified(),
        label({8, 5.5, 17, 4.5}, QStringLiteral("Solução:")).bold(),
        memo({26, 5.5, kPrintableWidth - 26, 4.5}, QStringLiteral("RESOLVER")).justified(),
        hline(8, 10.6, kPrintableWidth - 8, 0.1).colored(Qt::gray),
    };
    return g;
}

Band pageFooter()
{
    Band b;
    b.height = 10;
    b.elements = {
        hline(0, 0.5, kPrintableWidth, 0.3),
        picture({0, 1.5, 8, 8}, emblem()),
        label({10, 3.5, 110, 4.5}, kMakerLine).size(7),
        label({139, 3.5, 10, 4.5}, QStringLiteral("Data:")).bold(),
        systemField({149, 3.5, 18, 4.5}, SystemValue::PrintDate),
        label({169, 3.5, 10, 4.5}, QStringLiteral("Hora:")).bold(),
        systemField({179, 3.5, kPrintableWidth - 179, 4.5}, SystemValue::PrintTime),
    };
    return b;
}

} // namespace

ReportDefinition logReport()
{
    ReportDefinition r;
    r.name = QStringLiteral("RelLog");
    r.page = PageSetup::a4Portrait();
    r.pageHeader = pageHeader();
    r.groups = {byFile(), byRecord(), byProblem()};
    r.pageFooter = pageFooter();
    r.preview.zoomPercent = 80;
    r.preview.allowSaveAsPdf = true;
    r.preview.caption = QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS");
    return r;
}

namespace {

// The log goes in as the data whether or not it is null. A null client or logo is left out, so
// nothing is registered under that name.
ReportInputs inputsOf(const LogReportSources& sources, const QDateTime& printedAt)
{
    ReportInputs in;
    in.data = sources.log;
    if (sources.client) in.sources.insert(Client, sources.client);
    if (sources.logo) in.sources.insert(kLogoSource, sources.logo);
    in.printedAt = printedAt;
    return in;
}

} // namespace

// The print time is a parameter, so a caller can lay the report out for a known moment rather than
// the current one.
ReportDocument layOutLogReport(const LogReportSources& sources, const QDateTime& printedAt)
{
    return layOut(logReport(), inputsOf(sources, printedAt));
}

void showLogReport(const LogReportSources& sources)
{
    preview(logReport(), inputsOf(sources, QDateTime::currentDateTime()));
}

} // namespace app
