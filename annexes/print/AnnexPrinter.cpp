/*
 * Turns an annex description into a report definition and runs the common print sequence that
 * fills and previews it. annexReport builds the page header, a detail band chosen by the layout
 * kind through headingStrip, detailLine, card or block, an optional kept-together group, the
 * footer and the summary, and then lets the description's adjust callback change the result. The
 * query helpers (queryLines, inMonth, entityCondition) are what description query callbacks
 * assemble their SQL from. queryInputs packs a choice and a fiscal year into AnnexQueryInputs, so
 * the main query and every lookup query are built from the same values. printAnnex opens those
 * queries, registers them as named sources beside the heading, signature and client records, and
 * hands everything to the preview.
 */
#include "annexes/print/AnnexPrinter.h"

#include "annexes/signatures/SignatureBlocks.h"
#include "core/DateRoutines.h"
#include "core/MainDataModule.h"
#include "platform/data/QueryLoader.h"
#include "platform/report/LookupSource.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/ReportSink.h"
#include "platform/text/Regional.h"
#include "platform/text/SqlLiteral.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace annex {
namespace {

// 297 - 12.7 = 284.3 mm; every x position below is measured from the left margin, so a column
// table that fills the page sums to about 284 mm.
constexpr qreal kPageWidth = 297 - 2 * 6.35;   // A4 landscape inside the margins
constexpr qreal kHeadingLine = 3.2;            // one line of the heading strip
// The fixed header rows end at 22 mm (the month caption sits at 18 with height 4), so the strip
// starts 1 mm below them, and a labelled layout's header is exactly this tall.
constexpr qreal kStripTop = 23;
// Elements in a detail line are inset by 0.5 mm and shrunk by 1 mm, which leaves a 3.5 mm text box
// inside each 4.5 mm line.
constexpr qreal kDetailLine = 4.5;
constexpr qreal kBlockLabelWidth = 70;       // the labels of a block per record
const QColor kStripShade(0xDD, 0xDD, 0xDD);

// Any column with a non-empty group makes the strip reserve an extra heading line above the column
// headings.
bool hasGroups(const AnnexDescription& d)
{
    return std::any_of(d.columns.begin(), d.columns.end(), [](const AnnexColumn& c) { return !c.group.isEmpty(); });
}

// The strip is as tall as the column heading with the most lines (at least one), plus a group line
// if needed, at 3.2 mm a line plus 1 mm; two-line headings with groups give (2 + 1) * 3.2 + 1 =
// 10.6 mm, and one line without groups gives 4.2 mm.
qreal stripHeight(const AnnexDescription& d)
{
    qsizetype lines = 1;
    for (const AnnexColumn& c : d.columns)
        lines = std::max(lines, c.heading.size());
    return (qreal(lines) + (hasGroups(d) ? 1 : 0)) * kHeadingLine + 1;
}

// The shaded strip with the column headings (and the group headings above them).
QList<rpt::Element> headingStrip(const AnnexDescription& d, qreal top)
{
    QList<rpt::Element> items;
    const qreal height = stripHeight(d);
    items << rpt::shade(QRectF(0, top, kPageWidth, height), kStripShade);
    // Column headings start 0.5 mm into the strip, pushed down one line when group labels occupy
    // the top row.
    const qreal headingTop = top + 0.5 + (hasGroups(d) ? kHeadingLine : 0);
    qreal x = 0;
    QString openGroup;
    for (const AnnexColumn& c : d.columns) {
        // A group label is printed only at the first column of a run, because openGroup holds the
        // previous column's group; a group that reappears after a different one starts a new
        // label.
        if (!c.group.isEmpty() && c.group != openGroup) {
            qreal groupWidth = 0;
            bool inRun = false;
            for (const AnnexColumn& o : d.columns) {
                // Identity comparison finds the current column in the list, so the width sum
                // starts there rather than at an earlier column with the same group.
                if (&o == &c)
                    inRun = true;
                // The run ends at the first later column with another group; two adjacent 38 mm
                // columns sharing a group give a 76 mm centred label.
                if (inRun && o.group != c.group)
                    break;
                if (inRun)
                    groupWidth += o.width;
            }
            items << rpt::label(QRectF(x, top + 0.5, groupWidth, kHeadingLine), c.group)
                         .withFont(annexFont(6.5, true))
                         .centered();
        }
        // This is updated for ungrouped columns too, so an empty group ends any open run.
        openGroup = c.group;
        // Each heading line gets its own 3.2 mm row; right-aligned columns keep right-aligned
        // headings, and all others are centred, left-aligned ones included.
        for (qsizetype i = 0; i < c.heading.size(); ++i)
            items << rpt::label(QRectF(x + 0.5, headingTop + qreal(i) * kHeadingLine, c.width - 1, kHeadingLine),
                                c.heading[i])
                         .withFont(annexFont(6.5, true))
                         .aligned(c.align == rpt::Align::Right ? rpt::Align::Right : rpt::Align::Center);
        x += c.width;
    }
    return items;
}

QList<rpt::Element> detailLine(const AnnexDescription& d)
{
    QList<rpt::Element> items;
    qreal x = 0;
    for (const AnnexColumn& c : d.columns) {
        if (c.field.isEmpty()) {   // a heading with nothing printed under it
            // The slot still advances x, so later values stay under their own headings in the
            // strip.
            x += c.width;
            continue;
        }
        const QRectF rect(x + 0.5, 0.5, c.width - 1, kDetailLine - 1);
        // A memo column prints multi-line text; a column with a source reads its field from that
        // named source, such as a lookup, instead of the main data.
        rpt::Element e = c.memo             ? rpt::memo(rect, c.field)
                         : c.source.isEmpty() ? rpt::field(rect, c.field)
                                              : rpt::field(rect, c.source, c.field);
        items << e.withFont(annexFont(7)).aligned(c.align).formatted(c.format);
        x += c.width;
    }
    return items;
}

// One record per page: each column a label with its value beside it.
QList<rpt::Element> card(const AnnexDescription& d)
{
    QList<rpt::Element> items;
    // Cards start 4 mm down and step 8 mm per column, with the label at x 20 (60 mm wide) and the
    // value from x 80 to 20 mm short of the right edge (184.3 mm wide).
    qreal y = 4;
    for (const AnnexColumn& c : d.columns) {
        // Multi-line headings are joined with spaces, because a card label has only one line.
        items << rpt::label(QRectF(20, y, 60, 5), c.heading.join(QLatin1Char(' '))).withFont(annexFont(9, true));
        items << rpt::field(QRectF(80, y, kPageWidth - 100, 5), c.field)
                     .withFont(annexFont(9))
                     .formatted(c.format);
        y += 8;
    }
    return items;
}

// One block per record: each column a line of its heading and its value,
// a rule under the block. A block is never split over two pages.
QList<rpt::Element> block(const AnnexDescription& d)
{
    QList<rpt::Element> items;
    qreal y = 0;
    for (const AnnexColumn& c : d.columns) {
        // The label takes the first 70 mm; the value starts at 71.5 and is 284.3 - 70 - 2 = 212.3
        // mm wide, ending 0.5 mm inside the page width.
        items << rpt::label(QRectF(0.5, y + 0.5, kBlockLabelWidth, kDetailLine - 1), c.heading.join(QLatin1Char(' ')))
                     .withFont(annexFont(7, true));
        items << rpt::field(QRectF(kBlockLabelWidth + 1.5, y + 0.5, kPageWidth - kBlockLabelWidth - 2, kDetailLine - 1),
                            c.field)
                     .withFont(annexFont(7))
                     .aligned(c.align)
                     .formatted(c.format);
        y += kDetailLine;
    }
    // The rule lies 1 mm under the last line, and blockHeight's extra 2 mm keeps it inside the
    // band.
    items << rpt::hline(0, y + 1, kPageWidth);
    return items;
}

qreal blockHeight(const AnnexDescription& d)
{
    // Seven columns give 4.5 * 7 + 2 = 33.5 mm.
    return kDetailLine * qreal(d.columns.size()) + 2;
}

} // namespace

// The day is zero-padded to two digits, the month comes from the regional long month name
// lowercased, and the text ends with a full stop.
QString longPrintDate(const QDate& date)
{
    return QStringLiteral("%1 de %2 de %3.")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(regional().longMonthName(date.month()).toLower())
        .arg(date.year());
}

rpt::FontSpec annexFont(qreal points, bool bold)
{
    rpt::FontSpec f;
    f.pointSize = points;
    f.bold = bold;
    return f;
}

// Every part gets a trailing space so consecutive parts never run together; the result therefore
// ends in a space, which callers rely on when they append a condition directly.
QString queryLines(std::initializer_list<const char*> parts)
{
    QString text;
    for (const char* p : parts)
        text += QString::fromUtf8(p) + QLatin1Char(' ');
    return text;
}

QString quotedMonth(const AnnexQueryInputs& in)
{
    return sql::quotedStr(in.month);
}

// The column is substituted twice through %1, and the month is compared as a quoted literal. The
// year comes from CADCLI.MEXER in the database, not from the inputs' year.
QString inMonth(const QString& column, const AnnexQueryInputs& in)
{
    return QStringLiteral("EXTRACT(MONTH FROM %1) = %2 AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
        .arg(column, quotedMonth(in));
}

QString entityCondition(const QString& prefix, const QString& entityCode)
{
    // The code "0" is the choice's default meaning all entities together, so it yields no
    // condition, just like an empty code or a description without a prefix.
    if (prefix.isEmpty() || entityCode.isEmpty() || entityCode == QLatin1String("0"))
        return {};
    // The trailing space lets query text follow directly, as in "AND A.EMPRESA = " + quoted code +
    // " ORDER BY ...".
    return prefix + sql::quotedStr(entityCode) + QLatin1Char(' ');
}

rpt::ReportDefinition annexReport(const AnnexDescription& d)
{
    rpt::ReportDefinition r;
    r.name = d.printForm;
    r.page = rpt::PageSetup::a4Landscape();
    r.preview.zoomPercent = d.zoomPercent;
    r.preview.allowSaveAsPdf = true;
    r.preview.caption = d.label;

    const bool card = d.layout == AnnexLayout::CardPerRecord;
    // Cards and blocks label each value themselves: no heading strip.
    const bool labelled = card || d.layout == AnnexLayout::BlockPerRecord;
    rpt::Band& header = r.pageHeader;
    // Fixed header rows: the label (0–5 mm), the entity name from the heading source (5–10), the
    // wrapped title (10–18) and the month caption variable (18–22).
    header.elements << rpt::label(QRectF(0, 0, kPageWidth, 5), d.label).withFont(annexFont(10, true)).centered()
                    << rpt::field(QRectF(0, 5, kPageWidth, 5), kHeadingSource, QStringLiteral("NOME_ENTIDADE"))
                           .withFont(annexFont(9, true))
                           .centered()
                    << rpt::label(QRectF(20, 10, kPageWidth - 40, 8), d.title).withFont(annexFont(9, true)).centered().wrapping()
                    << rpt::variable(QRectF(0, 18, kPageWidth, 4), kMonthYearVariable)
                           .withFont(annexFont(8))
                           .centered();
    if (!labelled)
        header.elements << headingStrip(d, kStripTop);
    // A strip of 4.2 mm gives 23 + 4.2 + 1 = 28.2 mm, with a 1 mm gap under the strip.
    header.height = labelled ? kStripTop : kStripTop + stripHeight(d) + 1;

    if (card) {
        r.detail.elements = ::annex::card(d);
        // Each card row takes 8 mm plus 8 mm of margin, so three columns give 32 mm.
        r.detail.height = 8 * qreal(d.columns.size()) + 8;
        r.recordPerPage = true;
    } else if (d.layout == AnnexLayout::BlockPerRecord) {
        r.detail.elements = block(d);
        r.detail.height = blockHeight(d);
    } else {
        r.detail.elements = detailLine(d);
        r.detail.height = kDetailLine;
    }
    // At most one group is ever added, which is why adjust callbacks can address it as groups[0];
    // the group header prints the key field, and a new header starts whenever that field changes.
    if (d.layout == AnnexLayout::GroupsKeptTogether) {
        rpt::Group group;
        group.name = QStringLiteral("Grupo");
        group.keyField = d.groupField;
        group.keepTogether = true;
        group.header.height = kDetailLine;
        group.header.elements << rpt::field(QRectF(0.5, 0.5, kPageWidth - 1, kDetailLine - 1), d.groupField)
                                     .withFont(annexFont(7, true));
        r.groups << group;
    }

    r.pageFooter.height = 6;
    r.pageFooter.elements << rpt::hline(0, 0.5, kPageWidth)
                          << rpt::systemField(QRectF(0, 1.5, 80, 4), rpt::SystemValue::PrintDateTime)
                                 .withFont(annexFont(7))
                          << rpt::systemField(QRectF(kPageWidth - 80, 1.5, 80, 4), rpt::SystemValue::PageOfPages)
                                 .withFont(annexFont(7))
                                 .right();

    // The long date sits at 4 mm and the signature blocks start at 14 mm, hence 14 plus their
    // height.
    r.summary.height = 14 + kSignatureBlockHeight;
    r.summary.elements << rpt::computed(QRectF(0, 4, kPageWidth, 5),
                                        [](const rpt::ReportContext& c) {
                                            return Value(longPrintDate(c.printedAt().date()));
                                        })
                              .withFont(annexFont(9))
                              .centered();
    r.summary.elements << signatureBlocks(14, kPageWidth);

    // adjust runs last, so it may rewrite or replace anything built above; the cash-balance term
    // replaces the whole definition.
    if (d.adjust)
        d.adjust(r);
    return r;
}

namespace {

AnnexQueryInputs queryInputs(const AnnexDescription& d, const AnnexChoice& choice, const QString& year)
{
    AnnexQueryInputs in;
    in.month = choice.month;
    in.year = year;
    // The last day is built as day, separator, month, separator, year; for month "02" and year
    // "2015" with Points it reads "28.02.2015" when lastDayText gives "28".
    if (d.lastDay != LastDayForm::Unused) {
        const QString separator = d.lastDay == LastDayForm::Slashes ? QStringLiteral("/") : QStringLiteral(".");
        in.lastDay = lastDayText(choice.month, year) + separator + choice.month + separator + year;
    }
    // An all-entities description ignores the chosen entity completely, even when one is picked.
    in.entityCondition = d.allEntities ? QString() : entityCondition(d.entityPrefix, choice.entityCode);
    in.optionsCondition = choice.optionsCondition;
    in.analyticOnly = choice.analyticOnly;
    return in;
}

} // namespace

QString annexQuery(const AnnexDescription& d, const AnnexChoice& choice, const QString& year)
{
    return d.query(queryInputs(d, choice, year));
}

QString lookupQuery(const AnnexDescription& d, const AnnexLookup& lookup, const AnnexChoice& choice,
                    const QString& year)
{
    return lookup.query(queryInputs(d, choice, year));
}

void printAnnex(const AnnexDescription& d, MainDataModule& dataModule, const AnnexChoice& choice,
                const QDateTime& printedAt)
{
    rpt::ReportInputs inputs;
    inputs.printedAt = printedAt;
    // 1. the signature blocks by the annex window's flags
    const auto& places = signaturePlaces();
    // The first three signature places take the left, centre and right flags in that order.
    inputs.visibility.insert(places[0].region, choice.leftSignature);
    inputs.visibility.insert(places[1].region, choice.centreSignature);
    inputs.visibility.insert(places[2].region, choice.rightSignature);
    inputs.visibility.insert(kSubtotalsBand, choice.subtotals);
    // 2. the client record read again for the fiscal year
    maindata::Chain& client = dataModule.clientChain();
    // The client record is reopened so the fiscal year is current; an inactive or empty record set
    // leaves the year empty, which then shows in the caption and the last day.
    client.open();
    const data::RecordSet& c = client.records();
    const QString year = c.isActive() && !c.isEmpty() ? c.value(QStringLiteral("MEXER")).asText().trimmed() : QString();
    // 3.-6. last day, month caption, entity condition and the query
    inputs.variables.insert(kMonthYearVariable, Value(QStringLiteral("Mês/Ano: ") + choice.month + u'/' + year));
    inputs.variables.insert(kMonthVariable, Value(choice.month));
    data::RecordSet rows;
    // The main query must be open before the lookups are built, because each lookup's text depends
    // on whether it returned rows.
    data::openQuery(rows, dataModule.connection, annexQuery(d, choice, year));
    // 7. the report heading of the entity
    dataModule.loadReportHeading(d.allEntities ? 0 : int(Value(choice.entityCode).asInt()));
    rpt::RecordSetSource detail(rows);
    rpt::RecordSetSource heading(dataModule.reportHeading);
    // Both sources start at their record set's current row, so single-value fields in the header
    // read that row.
    heading.moveTo(dataModule.reportHeading.currentRow());
    const auto signatures = signatureSource(dataModule.reportSignatures);
    inputs.data = &detail;
    inputs.sources.insert(kHeadingSource, &heading);
    inputs.sources.insert(kSignatureSource, signatures.get());
    rpt::RecordSetSource clientRecord(c);
    clientRecord.moveTo(c.currentRow());
    inputs.sources.insert(kClientSource, &clientRecord);
    // the annex's second queries, looked up by their key; an annex without
    // rows reads none of theirs (only their fields), as none would be looked up
    std::vector<std::unique_ptr<data::RecordSet>> lookupRows;
    std::vector<std::unique_ptr<rpt::RecordSetSource>> lookupRecords;
    std::vector<std::unique_ptr<rpt::LookupSource>> lookups;
    for (const AnnexLookup& l : d.lookups) {
        lookupRows.push_back(std::make_unique<data::RecordSet>());
        const QString lookup = lookupQuery(d, l, choice, year);
        data::openQuery(*lookupRows.back(), dataModule.connection,
                        rows.isEmpty() ? QStringLiteral("SELECT FIRST 0 * FROM (") + lookup + QLatin1Char(')') : lookup);
        lookupRecords.push_back(std::make_unique<rpt::RecordSetSource>(*lookupRows.back()));
        // The lookup matches its own key field against the same-named field of the detail source,
        // so both queries must expose the key under one name.
        lookups.push_back(std::make_unique<rpt::LookupSource>(*lookupRecords.back(), l.key, detail, l.key));
        inputs.sources.insert(l.name, lookups.back().get());
    }
    // 8. to the preview
    rpt::preview(annexReport(d), inputs);
}

} // namespace annex
