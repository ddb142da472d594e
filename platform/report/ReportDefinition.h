#pragma once

#include "platform/report/ReportContext.h"
#include "platform/report/ReportDocument.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

// A report described as data: page, bands, groups, totals, hooks. The layout
// (ReportLayout.h) runs it against a data source into a ReportDocument.
//
// Positions and sizes are millimetres; an element's rect is relative to its
// band (or to its region). Bands grow when a stretching element needs more
// room for word-wrapped text; elements below a stretching element move down
// by its growth (but those that keep their place: a second line of a column
// beside the stretching text); lines and boxes marked stretchWithBand grow with the band.
namespace rpt {

using Hook = std::function<void(ReportContext&)>;
using Expression = std::function<Value(const ReportContext&)>;
// A print event of a text element: receives its text, returns the text to print.
using PrintEvent = std::function<QString(ReportContext&, const QString&)>;

// Values the layout supplies itself.
enum class SystemValue {
    PageNumber,   // "3"
    PageCount,    // "12" (known once the whole report is laid out)
    PageOfPages,  // the element's format with %1 = page and %2 = count; default "Página %1 de %2"
    PrintDate,    // the moment of printing, format default dd/mm/yyyy
    PrintTime,    // format default hh:nn:ss
    PrintDateTime // format default dd/mm/yyyy hh:nn:ss
};

struct Element {
    enum class Kind { Text, Line, Box, Image, Region };
    enum class Content { Label, Field, Variable, Total, System, Computed };

    Kind kind = Kind::Text;
    QString name{};              // for visibility switches
    QRectF rect{};               // mm, relative to the band or region
    bool visible = true;

    // Text
    Content content = Content::Label;
    QString text{};              // label text, field name, variable name or total name
    QString source{};            // named data source of a field; empty: the report's own
    SystemValue system = SystemValue::PageNumber;
    Expression compute{};
    QString format{};            // display format (ReportFormat.h)
    FontSpec font{};
    Align align = Align::Left;
    QColor color = Qt::black;
    bool wordWrap = false;       // several lines, cut at blanks to the rect's width
    bool stretches = false;      // the rect grows to hold every line
    bool keepsPlace = false;     // stays where it is when an element above it stretches
    PrintEvent printEvent{};

    // Line (from rect's top-left to its bottom-right) and Box
    qreal penWidth = 0.2;
    QColor fill{};               // box fill; invalid: none
    bool growsWithBand = false;

    // Image: a fixed picture, or the bytes of a field (`source`, `text`)
    QImage picture{};

    // Region: children positioned inside it, shown or hidden together
    QList<Element> children{};

    // Chainable modifiers for declarative tables.
    Element named(const QString& n) const { Element e = *this; e.name = n; return e; }
    Element hidden() const { Element e = *this; e.visible = false; return e; }
    Element withFont(const FontSpec& f) const { Element e = *this; e.font = f; return e; }
    Element bold() const { Element e = *this; e.font.bold = true; return e; }
    Element italic() const { Element e = *this; e.font.italic = true; return e; }
    Element size(qreal points) const { Element e = *this; e.font.pointSize = points; return e; }
    Element family(const QString& f) const { Element e = *this; e.font.family = f; return e; }
    Element aligned(Align a) const { Element e = *this; e.align = a; return e; }
    Element centered() const { return aligned(Align::Center); }
    Element right() const { return aligned(Align::Right); }
    Element justified() const { return aligned(Align::Justify); }
    Element formatted(const QString& f) const { Element e = *this; e.format = f; return e; }
    Element wrapping() const { Element e = *this; e.wordWrap = true; return e; }
    Element stretching() const { Element e = *this; e.wordWrap = true; e.stretches = true; return e; }
    Element keepingPlace() const { Element e = *this; e.keepsPlace = true; return e; }
    Element onPrint(PrintEvent ev) const { Element e = *this; e.printEvent = std::move(ev); return e; }
    Element filled(const QColor& c) const { Element e = *this; e.fill = c; return e; }
    Element pen(qreal width) const { Element e = *this; e.penWidth = width; return e; }
    Element growingWithBand() const { Element e = *this; e.growsWithBand = true; return e; }
    Element colored(const QColor& c) const { Element e = *this; e.color = c; return e; }
};

// Builders.
Element label(const QRectF& rect, const QString& text);
Element field(const QRectF& rect, const QString& field);
Element field(const QRectF& rect, const QString& source, const QString& field);
// A field printed as word-wrapped text that makes its band grow.
Element memo(const QRectF& rect, const QString& field);
// A fixed text printed word-wrapped, growing (the template of a print event).
Element memoText(const QRectF& rect, const QString& text);
Element variable(const QRectF& rect, const QString& name);
Element total(const QRectF& rect, const QString& name);
Element systemField(const QRectF& rect, SystemValue value);
Element computed(const QRectF& rect, Expression expression);
Element line(const QPointF& from, const QPointF& to, qreal width = 0.2);
Element hline(qreal x, qreal y, qreal length, qreal width = 0.2);
Element vline(qreal x, qreal y, qreal length, qreal width = 0.2);
Element box(const QRectF& rect, qreal border = 0.2);
Element shade(const QRectF& rect, const QColor& fill);
Element picture(const QRectF& rect, const QImage& image);
Element picture(const QRectF& rect, const QString& source, const QString& field);
Element region(const QString& name, const QRectF& rect, QList<Element> children);

struct Band {
    QString name{};              // for visibility switches
    qreal height = 0;            // mm, before stretching
    QList<Element> elements{};
    bool visible = true;
    Hook beforePrint{};          // runs each time the band is laid out, before its elements

    bool isEmpty() const { return height <= 0 && elements.isEmpty(); }
};

struct Group {
    QString name{};
    QString keyField{};          // the group breaks when this field changes...
    Expression key{};            // ...or, when set, when this value changes
    Band header{};
    Band footer{};
    bool keepTogether = false;   // start on a new page when the whole group fits on one but not on the rest of this one
};

struct Total {
    enum class Scope { Report, Page, Group };
    QString name{};
    QString field{};             // summed field of the report's source...
    Expression value{};          // ...or summed value, when set
    Scope scope = Scope::Report;
    QString group{};             // the group a Group total restarts with
    bool count = false;          // counts records instead of summing
};

struct PageSetup {
    QSizeF size{210, 297};       // mm, portrait measures
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 6.35};

    static PageSetup a4Portrait() { return {}; }
    static PageSetup a4Landscape() { PageSetup p; p.orientation = QPageLayout::Landscape; return p; }
    // The page as printed (landscape swaps the measures).
    QSizeF printedSize() const;
};

struct PreviewSettings {
    int zoomPercent = 100;
    bool allowSaveAsPdf = true;  // printing to a PDF file offered in the preview
    QString caption{};
};

struct ReportDefinition {
    QString name{};
    PageSetup page{};
    Band title{};                // first page, below the page header
    Band pageHeader{};           // top of every page
    Band columnHeader{};         // below the page header (and the title) on every page
    Band detail{};               // once per record
    Band pageFooter{};           // bottom of every page
    Band summary{};              // after the last record and the last group footers
    QList<Group> groups{};       // outermost first
    QList<Total> totals{};

    // false: the report reads no records of its own and prints its detail once.
    bool drivenBySource = true;
    // Each record starts a new page.
    bool recordPerPage = false;
    bool pageFooterOnLastPage = true;
    Hook beforeGenerate{};       // runs once when the layout starts

    PreviewSettings preview{};
};

} // namespace rpt
