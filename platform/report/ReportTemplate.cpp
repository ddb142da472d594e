/*
 * Saves a report definition as a tagged JSON layout and loads it back. templateBytes walks the
 * definition band by band and element by element, writing each enum as its name from a fixed
 * string list. loadTemplate parses the same shape back, with a default for any absent key. Element
 * compute and print hooks, band beforePrint, group keys, total values, beforeGenerate and most
 * preview settings are not stored; on load they are carried over by name from the definition being
 * replaced. The file functions wrap these with a checked write and a whole-file read.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/Error.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/WholeFile.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace layoutmanager {

using namespace rpt;

namespace {

// Stored under "format" and checked on load; a document with any other value is refused.
const QString FormatTag = QStringLiteral("zevaz-report-layout");

// Gives the list entry at the enum's integer value, or an empty string when that value is past the
// end of the list.
template <typename E>
QString nameOf(E value, const QStringList& names)
{
    return names.value(int(value));
}

// Reverse of nameOf: the string's position in the list becomes the enum value, so "center" in
// AlignNames gives Align(1); a missing, non-string or unknown value gives the fallback.
template <typename E>
E valueOf(const QJsonValue& v, const QStringList& names, E fallback)
{
    const int i = int(names.indexOf(v.toString()));
    return i < 0 ? fallback : E(i);
}

// Each list's order is read as the integer order of its enum, so reordering a list or its enum
// changes how saved files load.
const QStringList KindNames = {"text", "line", "box", "image", "region"};
const QStringList ContentNames = {"label", "field", "variable", "total", "system", "computed"};
const QStringList SystemNames = {"pageNumber", "pageCount", "pageOfPages", "printDate", "printTime", "printDateTime"};
const QStringList AlignNames = {"left", "center", "right", "justify"};
const QStringList ScopeNames = {"report", "page", "group"};

// Rectangles are stored as [x, y, width, height].
QJsonArray rectArray(const QRectF& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// Absent array entries read as 0, so an element without "rect" gets an empty rectangle at the
// origin.
QRectF rectOf(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

QJsonObject elementObject(const Element& e)
{
    // Optional keys are written only when they differ from what elementOf assumes when they are
    // absent (no name, visible true, flags false), which keeps files short.
    QJsonObject o{{"kind", nameOf(e.kind, KindNames)}, {"rect", rectArray(e.rect)}};
    if (!e.name.isEmpty())
        o["name"] = e.name;
    if (!e.visible)
        o["visible"] = false;
    // Only keys meaningful for the kind are written; elementOf reads every key whatever the kind,
    // so the rest take their defaults on load.
    switch (e.kind) {
    case Element::Kind::Text:
        o["content"] = nameOf(e.content, ContentNames);
        o["text"] = e.text;
        if (!e.source.isEmpty())
            o["source"] = e.source;
        if (e.content == Element::Content::System)
            o["system"] = nameOf(e.system, SystemNames);
        if (!e.format.isEmpty())
            o["format"] = e.format;
        o["font"] = QJsonObject{{"family", e.font.family}, {"size", e.font.pointSize}, {"bold", e.font.bold},
                                {"italic", e.font.italic}, {"underline", e.font.underline}};
        o["align"] = nameOf(e.align, AlignNames);
        o["color"] = e.color.name();
        if (e.wordWrap)
            o["wordWrap"] = true;
        if (e.stretches)
            o["stretches"] = true;
        if (e.keepsPlace)
            o["keepsPlace"] = true;
        break;
    case Element::Kind::Line:
    case Element::Kind::Box:
        o["pen"] = e.penWidth;
        if (e.fill.isValid())
            o["fill"] = e.fill.name();
        if (e.growsWithBand)
            o["growsWithBand"] = true;
        break;
    case Element::Kind::Image:
        // An image named by source or text is stored by reference; only when both are empty is the
        // picture itself embedded, as base64-encoded PNG, so a referenced image is never embedded
        // too.
        if (!e.source.isEmpty() || !e.text.isEmpty()) {
            o["source"] = e.source;
            o["text"] = e.text;
        } else if (!e.picture.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            e.picture.save(&buffer, "PNG");
            o["picture"] = QString::fromLatin1(png.toBase64());
        }
        break;
    // Regions nest: children are written by the same function, to any depth.
    case Element::Kind::Region: {
        QJsonArray children;
        for (const Element& c : e.children)
            children.append(elementObject(c));
        o["children"] = children;
        break;
    }
    }
    return o;
}

Element elementOf(const QJsonObject& o)
{
    Element e;
    // Unknown or missing enum names fall back to the first entry of each list (Text, Label,
    // PageNumber, Left), so such a file still loads instead of failing.
    e.kind = valueOf(o["kind"], KindNames, Element::Kind::Text);
    e.rect = rectOf(o["rect"]);
    e.name = o["name"].toString();
    e.visible = o["visible"].toBool(true);
    e.content = valueOf(o["content"], ContentNames, Element::Content::Label);
    e.text = o["text"].toString();
    e.source = o["source"].toString();
    e.system = valueOf(o["system"], SystemNames, SystemValue::PageNumber);
    e.format = o["format"].toString();
    const QJsonObject font = o["font"].toObject();
    // Without a font object the element keeps its default font; with one, a missing family or size
    // keeps the default, but missing style flags read as false.
    if (!font.isEmpty()) {
        e.font.family = font["family"].toString(e.font.family);
        e.font.pointSize = font["size"].toDouble(e.font.pointSize);
        e.font.bold = font["bold"].toBool();
        e.font.italic = font["italic"].toBool();
        e.font.underline = font["underline"].toBool();
    }
    e.align = valueOf(o["align"], AlignNames, Align::Left);
    // Color and fill are set only when present, so an element saved without fill keeps an invalid
    // fill and elementObject omits it again.
    if (o.contains("color"))
        e.color = QColor(o["color"].toString());
    e.wordWrap = o["wordWrap"].toBool();
    e.stretches = o["stretches"].toBool();
    e.keepsPlace = o["keepsPlace"].toBool();
    // Pen width reads as 0.2 when absent, which also applies to text and image elements, since
    // they never store it.
    e.penWidth = o["pen"].toDouble(0.2);
    if (o.contains("fill"))
        e.fill = QColor(o["fill"].toString());
    e.growsWithBand = o["growsWithBand"].toBool();
    // The embedded picture is decoded from base64 PNG only when the key is present.
    if (o.contains("picture"))
        e.picture.loadFromData(QByteArray::fromBase64(o["picture"].toString().toLatin1()), "PNG");
    for (const QJsonValue& c : o["children"].toArray())
        e.children.append(elementOf(c.toObject()));
    return e;
}

QJsonObject bandObject(const Band& b)
{
    QJsonArray elements;
    for (const Element& e : b.elements)
        elements.append(elementObject(e));
    QJsonObject o{{"height", b.height}, {"elements", elements}};
    if (!b.name.isEmpty())
        o["name"] = b.name;
    if (!b.visible)
        o["visible"] = false;
    return o;
}

// The code of the program's elements, by name, inside a band (and its regions).
void collectCode(const QList<Element>& elements, QHash<QString, const Element*>& out)
{
    for (const Element& e : elements) {
        // Only named elements carrying a compute or print hook are kept; with duplicate names, the
        // one met last in depth-first order wins because insert replaces.
        if (!e.name.isEmpty() && (e.compute || e.printEvent))
            out.insert(e.name, &e);
        collectCode(e.children, out);
    }
}

// Hooks are matched by name alone anywhere in the band, so an element moved into or out of a
// region keeps its code, while a renamed element loses it.
void restoreCode(QList<Element>& elements, const QHash<QString, const Element*>& code)
{
    for (Element& e : elements) {
        if (const Element* original = code.value(e.name); original && !e.name.isEmpty()) {
            e.compute = original->compute;
            e.printEvent = original->printEvent;
        }
        restoreCode(e.children, code);
    }
}

// original is the same band in the definition being replaced; its beforePrint hook and its
// elements' hooks are carried onto the band read from JSON.
Band bandOf(const QJsonValue& v, const Band& original)
{
    const QJsonObject o = v.toObject();
    Band b;
    b.name = o["name"].toString();
    // A missing height reads as 0.
    b.height = o["height"].toDouble();
    b.visible = o["visible"].toBool(true);
    for (const QJsonValue& e : o["elements"].toArray())
        b.elements.append(elementOf(e.toObject()));
    b.beforePrint = original.beforePrint;
    QHash<QString, const Element*> code;
    collectCode(original.elements, code);
    restoreCode(b.elements, code);
    return b;
}

} // namespace

// Margins are stored left, top, right, bottom, the order loadTemplate reads them back in; group
// keys and total values are not written and come from the live definition on load.
QByteArray templateBytes(const ReportDefinition& d)
{
    QJsonObject page{{"width", d.page.size.width()},
                     {"height", d.page.size.height()},
                     {"landscape", d.page.orientation == QPageLayout::Landscape},
                     {"margins", QJsonArray{d.page.margins.left(), d.page.margins.top(), d.page.margins.right(),
                                            d.page.margins.bottom()}}};
    QJsonArray groups;
    for (const Group& g : d.groups)
        groups.append(QJsonObject{{"name", g.name}, {"keyField", g.keyField}, {"keepTogether", g.keepTogether},
                                  {"header", bandObject(g.header)}, {"footer", bandObject(g.footer)}});
    QJsonArray totals;
    for (const Total& t : d.totals)
        totals.append(QJsonObject{{"name", t.name}, {"field", t.field}, {"scope", nameOf(t.scope, ScopeNames)},
                                  {"group", t.group}, {"count", t.count}});
    const QJsonObject root{
        {"format", FormatTag},
        {"name", d.name},
        {"page", page},
        {"title", bandObject(d.title)},
        {"pageHeader", bandObject(d.pageHeader)},
        {"columnHeader", bandObject(d.columnHeader)},
        {"detail", bandObject(d.detail)},
        {"pageFooter", bandObject(d.pageFooter)},
        {"summary", bandObject(d.summary)},
        {"groups", groups},
        {"totals", totals},
        {"drivenBySource", d.drivenBySource},
        {"recordPerPage", d.recordPerPage},
        {"pageFooterOnLastPage", d.pageFooterOnLastPage},
        {"zoom", d.preview.zoomPercent},
        {"caption", d.preview.caption},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The result is built in a separate definition and assigned only at the end, so a refused document
// leaves definition untouched.
void loadTemplate(const QByteArray& bytes, ReportDefinition& definition)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A document that is not a JSON object gives an empty object here, whose missing format tag is
    // refused like a parse error.
    const QJsonObject o = doc.object();
    if (error.error != QJsonParseError::NoError || o["format"].toString() != FormatTag)
        throw Error(QStringLiteral("Layout de relatório inválido"));

    ReportDefinition d;
    d.name = o["name"].toString();
    const QJsonObject page = o["page"].toObject();
    // A missing size reads as 210 by 297; margins are taken only from a four-entry array,
    // otherwise the new definition's default margins stay.
    d.page.size = QSizeF(page["width"].toDouble(210), page["height"].toDouble(297));
    d.page.orientation = page["landscape"].toBool() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QJsonArray m = page["margins"].toArray();
    if (m.size() == 4)
        d.page.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    d.title = bandOf(o["title"], definition.title);
    d.pageHeader = bandOf(o["pageHeader"], definition.pageHeader);
    d.columnHeader = bandOf(o["columnHeader"], definition.columnHeader);
    d.detail = bandOf(o["detail"], definition.detail);
    d.pageFooter = bandOf(o["pageFooter"], definition.pageFooter);
    d.summary = bandOf(o["summary"], definition.summary);
    for (const QJsonValue& v : o["groups"].toArray()) {
        const QJsonObject g = v.toObject();
        Group group;
        group.name = g["name"].toString();
        group.keyField = g["keyField"].toString();
        group.keepTogether = g["keepTogether"].toBool();
        // Group code (key and band hooks) is matched by group name; a group absent from the
        // current definition takes an empty Group's, so it has no key and no hooks.
        const auto original = std::find_if(definition.groups.cbegin(), definition.groups.cend(),
                                           [&](const Group& x) { return x.name == group.name; });
        const Group none;
        const Group& code = original != definition.groups.cend() ? *original : none;
        group.key = code.key;
        group.header = bandOf(g["header"], code.header);
        group.footer = bandOf(g["footer"], code.footer);
        d.groups.append(group);
    }
    for (const QJsonValue& v : o["totals"].toArray()) {
        const QJsonObject t = v.toObject();
        Total total;
        total.name = t["name"].toString();
        total.field = t["field"].toString();
        total.scope = valueOf(t["scope"], ScopeNames, Total::Scope::Report);
        total.group = t["group"].toString();
        total.count = t["count"].toBool();
        // Total values come from the current total of the same name; with duplicate names the last
        // one in the list wins.
        for (const Total& x : definition.totals)
            if (x.name == total.name)
                total.value = x.value;
        d.totals.append(total);
    }
    // drivenBySource and pageFooterOnLastPage read as true when absent, recordPerPage as false.
    d.drivenBySource = o["drivenBySource"].toBool(true);
    d.recordPerPage = o["recordPerPage"].toBool();
    d.pageFooterOnLastPage = o["pageFooterOnLastPage"].toBool(true);
    d.beforeGenerate = definition.beforeGenerate;
    // All preview settings are copied from the current definition first; only zoom and caption are
    // then read from the file, each falling back to the current value.
    d.preview = definition.preview;
    d.preview.zoomPercent = o["zoom"].toInt(definition.preview.zoomPercent);
    d.preview.caption = o["caption"].toString(definition.preview.caption);
    definition = std::move(d);
}

void saveTemplateFile(const ReportDefinition& definition, const QString& path)
{
    // A failure reported by writeFileAtomically is rethrown as an Error carrying its message.
    if (const FileOutcome written = writeFileAtomically(path, templateBytes(definition)); !written)
        throw Error(written.message());
}

void loadTemplateFile(const QString& path, ReportDefinition& definition)
{
    // Read whole or refused: a cut file would load as a cut layout.
    QByteArray bytes;
    // A failed read throws before parsing, so definition stays unchanged.
    if (const FileOutcome read = readWholeFile(path, bytes); !read)
        throw Error(read.message());
    loadTemplate(bytes, definition);
}

} // namespace layoutmanager
