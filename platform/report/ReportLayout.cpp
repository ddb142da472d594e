/*
 * The Engine turns a definition and its inputs into a ReportDocument. It first checks field names
 * and computes every record's group keys. It then walks the records, closing and opening groups,
 * and lays each band out into a Fragment: items in band coordinates plus the height after
 * stretching. Fragments are placed on pages, which start new pages or split fragments that do not
 * fit. Context exposes the current record, variables, totals and visibility switches to hooks and
 * expressions. Page numbers and counts are kept as deferred runs and filled in once all pages
 * exist.
 */
#include "platform/report/ReportLayout.h"

#include "platform/report/ReportFormat.h"
#include "platform/report/TextMetrics.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace rpt {
namespace {

// The tolerance for every comparison of positions, so rounding never pushes a band that fits
// exactly onto the next page.
constexpr qreal kEpsilonMm = 0.01;   // mm

// An item of a laid-out band, positioned from the band's top-left corner.
struct BandItem {
    Item item;
    // Set only for page number, page count and page-of-pages runs; `format` is kept so
    // deferredText can apply it later.
    std::optional<SystemValue> pageValue;   // filled in when the page count is known
    QString format;
};

struct Fragment {
    // Height of the band after stretching; it can exceed the bottom of every item.
    qreal height = 0;
    std::vector<BandItem> items;
};

// An element of a band with its rect in band coordinates (regions resolved).
struct Placed {
    const Element* element;
    QRectF rect;
};

qreal itemTop(const Item& item)
{
    return std::visit([](const auto& i) {
        using T = std::decay_t<decltype(i)>;
        // For lines, the smaller y is the top, whichever end it belongs to.
        if constexpr (std::is_same_v<T, LineItem>) return qMin(i.from.y(), i.to.y());
        else return i.rect.top();
    }, item);
}

qreal itemBottom(const Item& item)
{
    return std::visit([](const auto& i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, LineItem>) return qMax(i.from.y(), i.to.y());
        else return i.rect.bottom();
    }, item);
}

void translate(Item& item, qreal dx, qreal dy)
{
    std::visit([dx, dy](auto& i) {
        using T = std::decay_t<decltype(i)>;
        if constexpr (std::is_same_v<T, LineItem>) {
            i.from += QPointF(dx, dy);
            i.to += QPointF(dx, dy);
        } else {
            i.rect.translate(dx, dy);
        }
    }, item);
}

// The part of a geometric item between y0 and y1 (band coordinates).
std::optional<Item> clipped(const Item& item, qreal y0, qreal y1)
{
    // Vertical lines are cut to the band, boxes lose whatever lies outside the band, and text,
    // images and other lines are returned whole. A part thinner than the tolerance gives nullopt.
    if (const auto* l = std::get_if<LineItem>(&item)) {
        LineItem c = *l;
        if (qAbs(c.from.x() - c.to.x()) > kEpsilonMm) return item;   // only vertical lines are cut
        const qreal top = qMax(qMin(c.from.y(), c.to.y()), y0);
        const qreal bottom = qMin(qMax(c.from.y(), c.to.y()), y1);
        if (bottom - top < kEpsilonMm) return std::nullopt;
        c.from.setY(top);
        c.to.setY(bottom);
        return c;
    }
    if (const auto* b = std::get_if<BoxItem>(&item)) {
        BoxItem c = *b;
        c.rect.setTop(qMax(c.rect.top(), y0));
        c.rect.setBottom(qMin(c.rect.bottom(), y1));
        if (c.rect.height() < kEpsilonMm) return std::nullopt;
        return c;
    }
    return item;
}

// Line breaks may be CR LF, CR or LF.
QStringList paragraphs(const QString& text)
{
    QString t = text;
    // CR LF is replaced first so that it counts as one break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

class Engine;

// Reads go to the report's own data source or to a named source of the inputs; everything else
// reads and writes the engine's State.
class Context final : public ReportContext {
public:
    explicit Context(Engine& engine) : m_engine(engine) {}
    Value value(const QString& field) const override;
    Value value(const QString& source, const QString& field) const override;
    int recordNumber() const override;
    int pageNumber() const override;
    QDateTime printedAt() const override;
    Value variable(const QString& name) const override;
    void setVariable(const QString& name, const Value& value) override;
    Decimal total(const QString& name) const override;
    bool isVisible(const QString& name) const override;
    void setVisible(const QString& name, bool visible) override;

private:
    Engine& m_engine;
};

class Engine {
public:
    Engine(const ReportDefinition& def, const ReportInputs& in);
    ReportDocument run();

private:
    friend class Context;

    // Everything a measuring run changes and must give back.
    struct State {
        // Everything here is copied and restored by measure, so a measuring run leaves no trace in
        // y, the page number, variables, visibility or totals.
        qreal y = 0;
        int page = 0;   // 1-based number of the current page
        QHash<QString, Value> variables;
        QHash<QString, bool> visible;
        QHash<QString, Decimal> totals;
    };

    struct Deferred {
        int page;
        // Index into the items of the 1-based `page`, whose run text is replaced once the page
        // count is known.
        qsizetype item;
        SystemValue value;
        QString format;
    };

    // checks
    void validate() const;
    void validateBand(const Band& band) const;
    void validateElements(const QList<Element>& elements) const;
    void requireField(const QString& source, const QString& field) const;
    void collectNames(const QList<Element>& elements);

    // records and groups
    int rows() const;
    void moveTo(int row);
    void computeKeys();
    int changedLevel(int before, int after) const;
    int groupEnd(int level, int row) const;
    void layOutRows(int first, int last, int baseLevel, bool closeAtEnd);
    void openGroups(int level, int row);
    void closeGroups(int level, int row);
    void printDetail();
    QList<QPair<QString, Decimal>> totalIncrements(bool pageScope);
    void addTotals(const QList<QPair<QString, Decimal>>& increments, int sign = 1);
    void resetTotals(Total::Scope scope, const QString& group = {});

    // pages
    void startPage();
    void endPage(bool last);
    void newPage();
    qreal footerHeight() const;
    bool fitsHere(qreal h) const { return m_state.y + h <= m_bottom + kEpsilonMm; }
    bool fitsOnEmptyPage(qreal h) const { return m_contentTop + h <= m_bottom + kEpsilonMm; }
    qreal measure(const std::function<void()>& run);

    // bands
    bool visible(const QString& name, bool byDefault) const;
    Fragment layOutBand(const Band& band, bool runHook = true);
    void flatten(const QList<Element>& elements, QPointF offset, std::vector<Placed>& out) const;
    QString textOf(const Element& e);
    void place(Fragment fragment);
    void putOnPage(const Fragment& fragment, qreal top);
    static std::pair<Fragment, Fragment> split(const Fragment& fragment, qreal height);
    QString deferredText(SystemValue value, const QString& format, int page, int count) const;

    const ReportDefinition& m_def;
    const ReportInputs& m_in;
    DataSource* m_data;
    Context m_context;
    TextMetrics m_metrics;
    ReportDocument m_doc;
    State m_state;
    std::vector<Deferred> m_deferred;
    // One list per record, holding one key per group, outermost first.
    std::vector<QList<Value>> m_keys;   // group keys per record
    QSizeF m_pageSize;
    // The y where content starts on the current page, below the page header, the title and the
    // column headers; a page counts as empty while y is still there.
    qreal m_contentTop = 0;
    // The last usable y before the reserved page footer.
    qreal m_bottom = 0;
    // While set, place only adds heights, no page breaks happen and no items reach the document.
    bool m_measuring = false;
};

// ---- context --------------------------------------------------------------

Value Context::value(const QString& field) const
{
    // Without a data source, every field reads as null.
    return m_engine.m_data ? m_engine.m_data->value(field) : Value();
}

Value Context::value(const QString& source, const QString& field) const
{
    if (source.isEmpty()) return value(field);
    const DataSource* s = m_engine.m_in.sources.value(source);
    // A source name not present in the inputs reads as null.
    return s ? s->value(field) : Value();
}

int Context::recordNumber() const
{
    // Record numbers are 1-based: a current row of -1 gives 0, and so does having no data source.
    return m_engine.m_data ? m_engine.m_data->currentRow() + 1 : 0;
}

int Context::pageNumber() const { return m_engine.m_state.page; }

QDateTime Context::printedAt() const { return m_engine.m_in.printedAt; }

Value Context::variable(const QString& name) const { return m_engine.m_state.variables.value(name); }

void Context::setVariable(const QString& name, const Value& value) { m_engine.m_state.variables.insert(name, value); }

Decimal Context::total(const QString& name) const { return m_engine.m_state.totals.value(name); }

// Names without a switch count as visible.
bool Context::isVisible(const QString& name) const { return m_engine.visible(name, true); }

void Context::setVisible(const QString& name, bool visible) { m_engine.m_state.visible.insert(name, visible); }

// ---- engine ---------------------------------------------------------------

Engine::Engine(const ReportDefinition& def, const ReportInputs& in)
    : m_def(def), m_in(in), m_data(in.data), m_context(*this), m_pageSize(def.page.printedSize())
{
    m_doc.title = def.name;
    m_doc.pageSize = m_pageSize;
    m_doc.orientation = def.page.orientation;

    // The visibility map starts with the switches of every named band and element.
    for (const Band* b : {&def.title, &def.pageHeader, &def.columnHeader, &def.detail, &def.pageFooter, &def.summary}) {
        if (!b->name.isEmpty()) m_state.visible.insert(b->name, b->visible);
        collectNames(b->elements);
    }
    for (const Group& g : def.groups) {
        for (const Band* b : {&g.header, &g.footer}) {
            if (!b->name.isEmpty()) m_state.visible.insert(b->name, b->visible);
            collectNames(b->elements);
        }
    }
    // Switches from the inputs are inserted afterwards, so they override the definition's
    // defaults.
    for (auto it = in.visibility.begin(); it != in.visibility.end(); ++it) m_state.visible.insert(it.key(), it.value());
    m_state.variables = in.variables;
    // Every total is present from the start with a zero value.
    for (const Total& t : def.totals) m_state.totals.insert(t.name, Decimal());
}

void Engine::collectNames(const QList<Element>& elements)
{
    for (const Element& e : elements) {
        if (!e.name.isEmpty()) m_state.visible.insert(e.name, e.visible);
        collectNames(e.children);
    }
}

void Engine::requireField(const QString& source, const QString& field) const
{
    const DataSource* s = source.isEmpty() ? m_data : m_in.sources.value(source);
    // A source that is absent (no data source, or a name missing from the inputs) is not checked.
    // An unknown field throws ReportError naming the report, the field and the source.
    if (s && !s->hasField(field)) {
        const QString where = source.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(source);
        throw ReportError(QStringLiteral("Relatório %1: campo %2%3 inexistente").arg(m_def.name, field, where));
    }
}

void Engine::validateElements(const QList<Element>& elements) const
{
    for (const Element& e : elements) {
        if (e.kind == Element::Kind::Text && e.content == Element::Content::Field) requireField(e.source, e.text);
        if (e.kind == Element::Kind::Image && !e.text.isEmpty()) requireField(e.source, e.text);
        validateElements(e.children);
    }
}

void Engine::validateBand(const Band& band) const { validateElements(band.elements); }

void Engine::validate() const
{
    for (const Band* b : {&m_def.title, &m_def.pageHeader, &m_def.columnHeader, &m_def.detail, &m_def.pageFooter, &m_def.summary})
        validateBand(*b);
    for (const Group& g : m_def.groups) {
        validateBand(g.header);
        validateBand(g.footer);
        // Groups keyed by an expression, or with no key field, need no field check.
        if (!g.key && !g.keyField.isEmpty()) requireField({}, g.keyField);
    }
    for (const Total& t : m_def.totals)
        if (!t.value && !t.count) requireField({}, t.field);
}

int Engine::rows() const
{
    // Gives 0 when the report is not driven by its source, which makes run print the detail once
    // instead of per record.
    return m_def.drivenBySource && m_data ? m_data->rowCount() : 0;
}

void Engine::moveTo(int row)
{
    if (m_data) m_data->moveTo(row);
}

void Engine::computeKeys()
{
    m_keys.assign(rows(), {});
    for (int r = 0; r < rows(); ++r) {
        moveTo(r);
        for (const Group& g : m_def.groups)
            m_keys[r].append(g.key ? g.key(m_context) : m_data->value(g.keyField));
    }
}

// Returns the outermost group whose key differs between the two records, or the group count when
// all keys match. With two groups, keys (A,x) then (A,y) give 1, so only the inner group closes
// and reopens.
int Engine::changedLevel(int before, int after) const
{
    const int levels = int(m_def.groups.size());
    for (int l = 0; l < levels; ++l)
        if (!(m_keys[before][l] == m_keys[after][l])) return l;
    return levels;
}

// Returns the last row of the run of records that share keys at `level` and every outer level.
// With outer keys A, A, B, groupEnd(0, 0) is 1.
int Engine::groupEnd(int level, int row) const
{
    int end = row;
    while (end + 1 < rows() && changedLevel(row, end + 1) > level) ++end;
    return end;
}

ReportDocument Engine::run()
{
    validate();
    // Remembered so that the data source's current row can be put back at the end.
    const int startRow = m_data ? m_data->currentRow() : -1;
    computeKeys();
    if (rows() > 0) moveTo(0);
    else if (m_data && m_data->rowCount() > 0) moveTo(qMax(startRow, 0));

    if (m_def.beforeGenerate) m_def.beforeGenerate(m_context);
    startPage();
    if (!m_def.drivenBySource) {
        printDetail();
    } else if (rows() > 0) {
        layOutRows(0, rows() - 1, 0, true);
    }
    // The summary comes after the last group footers, and also after the single detail of a report
    // not driven by its source.
    place(layOutBand(m_def.summary));
    endPage(true);

    const int count = m_doc.pageCount();
    // Page numbers are written only now, when the final count is known. For example, a PageOfPages
    // run on the second of five pages becomes "Página 2 de 5".
    for (const Deferred& d : m_deferred) {
        auto& run = std::get<TextRun>(m_doc.pages[d.page - 1].items[d.item]);
        run.text = deferredText(d.value, d.format, d.page, count);
    }
    if (m_data && startRow >= 0) m_data->moveTo(startRow);
    return std::move(m_doc);
}

// ---- records and groups ----------------------------------------------------

void Engine::layOutRows(int first, int last, int baseLevel, bool closeAtEnd)
{
    for (int r = first; r <= last; ++r) {
        int level = baseLevel;
        if (r > first) {
            // The level is at least baseLevel, so measuring a group's rows never closes the groups
            // outside it. Footers of the changed groups print before the next record is made
            // current.
            level = qMax(baseLevel, changedLevel(r - 1, r));
            closeGroups(level, r - 1);
        }
        moveTo(r);
        // Every record after the first starts a new page; this is skipped while measuring so that
        // heights stay comparable.
        if (r > 0 && m_def.recordPerPage && !m_measuring) newPage();
        openGroups(level, r);
        printDetail();
    }
    // false when only the first record is measured, since its footers are not part of what must
    // stay with the header.
    if (closeAtEnd) closeGroups(baseLevel, last);
}

void Engine::openGroups(int level, int row)
{
    const int levels = int(m_def.groups.size());
    if (level < levels && !m_measuring) {
        // A header never stays alone at the foot of a page.
        const qreal withFirst = measure([&] { layOutRows(row, row, level, false); });
        // The page must already hold content; otherwise a block that never fits would start empty
        // page after empty page.
        if (!fitsHere(withFirst) && fitsOnEmptyPage(withFirst) && m_state.y > m_contentTop + kEpsilonMm) newPage();
    }
    for (int l = level; l < levels; ++l) {
        const Group& g = m_def.groups[l];
        if (g.keepTogether && !m_measuring) {
            const int end = groupEnd(l, row);
            // Measures the whole group, its footers included, from this record to its last one.
            const qreal whole = measure([&] { layOutRows(row, end, l, true); });
            if (!fitsHere(whole) && fitsOnEmptyPage(whole) && m_state.y > m_contentTop + kEpsilonMm) newPage();
        }
        // Group totals restart before the header is laid out, so a header shows them at zero.
        resetTotals(Total::Scope::Group, g.name);
        place(layOutBand(g.header));
    }
}

void Engine::closeGroups(int level, int row)
{
    // Footers print innermost first, with the group's last record current, so their fields read
    // that record.
    moveTo(row);
    for (int l = int(m_def.groups.size()) - 1; l >= level; --l) place(layOutBand(m_def.groups[l].footer));
}

void Engine::printDetail()
{
    // The detail hook runs here once; layOutBand is told not to run it again.
    if (m_def.detail.beforePrint && visible(m_def.detail.name, m_def.detail.visible)) m_def.detail.beforePrint(m_context);
    // The record's own band shows the totals with the record; a page that
    // ends before the band (its footer) shows them without it.
    const auto running = totalIncrements(false);
    // Report and group totals include this record while its band is laid out. They are taken out
    // while the page break is decided, because newPage lays out the previous page's footer, which
    // must not count this record. They are added back before placing.
    addTotals(running);
    Fragment band = layOutBand(m_def.detail, false);
    addTotals(running, -1);
    if (!m_measuring && !fitsHere(band.height) && m_state.y > m_contentTop + kEpsilonMm) newPage();
    addTotals(running);
    place(std::move(band));
    // Page totals are added only after the band is placed, so they count the record on the page it
    // lands on; the band itself shows page totals without its own record.
    addTotals(totalIncrements(true));
}

QList<QPair<QString, Decimal>> Engine::totalIncrements(bool pageScope)
{
    QList<QPair<QString, Decimal>> out;
    // Totals never accumulate when the report is not driven by its source.
    if (!m_def.drivenBySource) return out;
    for (const Total& t : m_def.totals) {
        if ((t.scope == Total::Scope::Page) != pageScope) continue;
        Decimal v;
        // A count adds 1 per record, an expression adds its value, and a field adds the current
        // record's value. Without a data source, a field total adds zero.
        if (t.count) v = Decimal::fromInt(1);
        else if (t.value) v = t.value(m_context).asDecimal();
        else if (m_data) v = m_data->value(t.field).asDecimal();
        out.append({t.name, v});
    }
    return out;
}

void Engine::addTotals(const QList<QPair<QString, Decimal>>& increments, int sign)
{
    // Calling this with sign -1 and the same increments undoes an earlier add.
    for (const auto& [name, v] : increments) m_state.totals[name] += sign < 0 ? -v : v;
}

void Engine::resetTotals(Total::Scope scope, const QString& group)
{
    for (const Total& t : m_def.totals)
        if (t.scope == scope && (scope != Total::Scope::Group || t.group == group)) m_state.totals[t.name] = Decimal();
}

// ---- pages ------------------------------------------------------------------

qreal Engine::footerHeight() const
{
    const Band& f = m_def.pageFooter;
    // Uses the footer's unstretched height; it is zero when the footer is empty or switched off.
    return f.isEmpty() || !visible(f.name, f.visible) ? 0 : f.height;
}

void Engine::startPage()
{
    m_doc.pages.append(Page{});
    ++m_state.page;
    m_state.y = m_def.page.margins.top();
    m_bottom = m_pageSize.height() - m_def.page.margins.bottom() - footerHeight();
    // Page totals restart on every page.
    resetTotals(Total::Scope::Page);

    auto fixed = [this](const Band& band) {
        const Fragment f = layOutBand(band);
        // Fixed bands go straight onto the page, with no fit check and no splitting.
        putOnPage(f, m_state.y);
        m_state.y += f.height;
    };
    // The title goes below the first page's header; the column headings below both.
    fixed(m_def.pageHeader);
    if (m_state.page == 1) fixed(m_def.title);
    fixed(m_def.columnHeader);
    m_contentTop = m_state.y;
}

void Engine::endPage(bool last)
{
    // When the last page footer is turned off, its space stays reserved but nothing is printed
    // there.
    if (last && !m_def.pageFooterOnLastPage) return;
    const Fragment f = layOutBand(m_def.pageFooter);
    // Uses the same top as m_bottom's reservation. Being laid out when the page ends, the footer
    // shows totals and fields as they stand at that moment.
    putOnPage(f, m_pageSize.height() - m_def.page.margins.bottom() - footerHeight());
}

void Engine::newPage()
{
    endPage(false);
    startPage();
}

qreal Engine::measure(const std::function<void()>& run)
{
    // Starts from y 0, so the final y is the height the run consumed. State and the current row
    // are put back afterwards.
    const State saved = m_state;
    const int row = m_data ? m_data->currentRow() : -1;
    m_measuring = true;
    m_state.y = 0;
    run();
    const qreal height = m_state.y;
    m_state = saved;
    m_measuring = false;
    if (row >= 0) moveTo(row);
    return height;
}

// ---- bands --------------------------------------------------------------------

bool Engine::visible(const QString& name, bool byDefault) const
{
    // Unnamed bands and elements use their own flag; named ones look up the map and fall back to
    // their own flag.
    return name.isEmpty() ? byDefault : m_state.visible.value(name, byDefault);
}

void Engine::flatten(const QList<Element>& elements, QPointF offset, std::vector<Placed>& out) const
{
    for (const Element& e : elements) {
        if (!visible(e.name, e.visible)) continue;
        const QRectF rect = e.rect.translated(offset);
        // Region children are offset by the region's top-left, recursively; the region itself
        // produces no entry.
        if (e.kind == Element::Kind::Region) flatten(e.children, rect.topLeft(), out);
        else out.push_back({&e, rect});
    }
}

QString Engine::textOf(const Element& e)
{
    switch (e.content) {
    case Element::Content::Label:
        return e.text;
    case Element::Content::Field:
        return formatValue(m_context.value(e.source, e.text), e.format);
    case Element::Content::Variable:
        return formatValue(m_state.variables.value(e.text), e.format);
    case Element::Content::Total:
        // Totals are always formatted as numbers; with an empty format, trailing zeros are
        // dropped.
        return formatNumber(m_state.totals.value(e.text), e.format);
    case Element::Content::Computed:
        return e.compute ? formatValue(e.compute(m_context), e.format) : QString();
    case Element::Content::System:
        switch (e.system) {
        case SystemValue::PrintDate:
            return formatDateTime(m_in.printedAt, e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : e.format);
        case SystemValue::PrintTime:
            return formatDateTime(m_in.printedAt, e.format.isEmpty() ? QStringLiteral("hh:nn:ss") : e.format);
        case SystemValue::PrintDateTime:
            return formatDateTime(m_in.printedAt, e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : e.format);
        default:
            return {};   // page values are filled in when placed
        }
    }
    return {};
}

Fragment Engine::layOutBand(const Band& band, bool runHook)
{
    Fragment out;
    // An empty or hidden band gives an empty fragment of height 0, which place skips.
    if (band.isEmpty() || !visible(band.name, band.visible)) return out;
    if (runHook && band.beforePrint) {
        band.beforePrint(m_context);
        // The hook may switch off its own band.
        if (!visible(band.name, band.visible)) return out;
    }

    std::vector<Placed> placed;
    flatten(band.elements, {0, 0}, placed);

    // Text of every element and the height it needs.
    struct Laid {
        Placed p;
        QStringList lines;
        std::vector<bool> paragraphEnds;
        qreal firstIndent = 0;
        qreal lineHeight = 0;
        qreal growth = 0;
        qreal shift = 0;
        bool deferred = false;
    };
    std::vector<Laid> laid;
    laid.reserve(placed.size());
    for (const Placed& p : placed) {
        Laid l{p, {}, {}, 0, 0, 0, 0, false};
        const Element& e = *p.element;
        if (e.kind == Element::Kind::Text) {
            l.deferred = e.content == Element::Content::System
                && (e.system == SystemValue::PageNumber || e.system == SystemValue::PageCount || e.system == SystemValue::PageOfPages);
            QString text = textOf(e);
            // The print event receives the formatted text and may replace it.
            if (e.printEvent) text = e.printEvent(m_context, text);
            l.lineHeight = m_metrics.lineHeight(e.font);
            // Page values are never wrapped; their text is filled in later.
            if (e.wordWrap && !l.deferred) {
                bool first = true;
                for (const QString& para : paragraphs(text)) {
                    qreal indent = 0;
                    const QStringList lines = m_metrics.wrap(e.font, para, p.rect.width(), &indent);
                    // Only the first paragraph's reported indent is kept, and it applies to the
                    // very first line only.
                    if (first) l.firstIndent = indent;
                    first = false;
                    for (int i = 0; i < lines.size(); ++i) {
                        l.lines << lines[i];
                        l.paragraphEnds.push_back(i == lines.size() - 1);
                    }
                }
                if (!e.stretches) {
                    // Without stretching, only the lines that fit the rect are kept, at least one.
                    // For example, a 10 mm rect with 3.5 mm lines keeps int(10.01 / 3.5) = 2
                    // lines.
                    const int fit = qMax(1, int((p.rect.height() + kEpsilonMm) / l.lineHeight));
                    while (l.lines.size() > fit) {
                        l.lines.removeLast();
                        l.paragraphEnds.pop_back();
                    }
                } else {
                    // Growth is the height beyond the rect. For example, 4 lines of 3.5 mm in a 10
                    // mm rect grow by 4 mm.
                    l.growth = qMax<qreal>(0, l.lines.size() * l.lineHeight - p.rect.height());
                }
            } else {
                // Unwrapped text is one line, with its paragraphs joined by spaces.
                l.lines << paragraphs(text).join(QLatin1Char(' '));
                l.paragraphEnds.push_back(true);
            }
        }
        laid.push_back(l);
    }

    // Elements below a stretching element move down by its growth.
    std::vector<size_t> order(laid.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Elements are visited by top, so anything that could push an element down has already got its
    // own shift.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return laid[a].p.rect.top() < laid[b].p.rect.top(); });
    qreal height = band.height;
    qreal growth = 0;
    for (size_t oi = 0; oi < order.size(); ++oi) {
        Laid& cur = laid[order[oi]];
        for (size_t oj = 0; oj < oi && !cur.p.element->keepsPlace; ++oj) {
            const Laid& above = laid[order[oj]];
            // An element moves down by the largest shift plus growth of any grown element ending
            // at or above its top. For example, a memo at 0–5 mm growing 4 mm moves a field at 6
            // mm to 10 mm, while a keepingPlace field stays at 6 mm.
            if (above.growth > 0 && above.p.rect.bottom() <= cur.p.rect.top() + kEpsilonMm)
                cur.shift = qMax(cur.shift, above.shift + above.growth);
        }
        growth = qMax(growth, cur.shift + cur.growth);
        height = qMax(height, cur.p.rect.bottom() + cur.shift + cur.growth);
    }
    // The band is at least its own height plus the largest growth, and tall enough to hold every
    // shifted, grown element.
    height = qMax(height, band.height + growth);
    // Lines and boxes marked growsWithBand lengthen by this amount.
    const qreal bandGrowth = height - band.height;

    for (const Laid& l : laid) {
        const Element& e = *l.p.element;
        const QRectF r = l.p.rect.translated(0, l.shift);
        switch (e.kind) {
        case Element::Kind::Text:
            for (int i = 0; i < l.lines.size(); ++i) {
                TextRun run;
                const qreal indent = i == 0 ? l.firstIndent : 0;
                run.rect = QRectF(r.left() + indent, r.top() + i * l.lineHeight, r.width() - indent,
                                  e.wordWrap ? l.lineHeight : qMax(r.height(), l.lineHeight));
                run.text = l.lines[i];
                run.font = e.font;
                // Justified text is left-aligned on the last line of each paragraph and on any
                // unwrapped element.
                run.align = e.align == Align::Justify && l.paragraphEnds[i] ? Align::Left : e.align;
                if (e.align == Align::Justify && !e.wordWrap) run.align = Align::Left;
                run.color = e.color;
                BandItem item{run, std::nullopt, e.format};
                if (l.deferred) item.pageValue = e.system;
                out.items.push_back(std::move(item));
            }
            break;
        case Element::Kind::Line: {
            // The end point is the shifted start plus the element's own size; a growsWithBand line
            // also gains the band's growth in y.
            const QPointF to = r.topLeft() + QPointF(e.rect.width(), e.rect.height() + (e.growsWithBand ? bandGrowth : 0));
            out.items.push_back({LineItem{r.topLeft(), to, e.penWidth, e.color}, std::nullopt, {}});
            break;
        }
        case Element::Kind::Box: {
            QRectF br = r;
            if (e.growsWithBand) br.setHeight(br.height() + bandGrowth);
            out.items.push_back({BoxItem{br, e.fill, e.penWidth, e.color}, std::nullopt, {}});
            break;
        }
        case Element::Kind::Image: {
            QImage image = e.picture;
            if (!e.text.isEmpty()) image = QImage::fromData(m_context.value(e.source, e.text).asBytes());
            // A picture that did not load, or a field with no decodable bytes, produces no item.
            if (!image.isNull()) out.items.push_back({ImageItem{r, image}, std::nullopt, {}});
            break;
        }
        case Element::Kind::Region:
            // Regions never get here, since flatten replaces them with their children.
            break;
        }
    }
    out.height = height;
    return out;
}

void Engine::place(Fragment fragment)
{
    if (fragment.height <= 0 && fragment.items.empty()) return;
    if (m_measuring) {
        m_state.y += fragment.height;
        return;
    }
    // A fragment that does not fit moves to a new page, unless the page is still empty, which
    // would only add a blank page.
    if (!fitsHere(fragment.height) && m_state.y > m_contentTop + kEpsilonMm) newPage();
    while (!fitsHere(fragment.height)) {
        // Taller than a whole page: cut it between lines.
        auto [head, tail] = split(fragment, m_bottom - m_state.y);
        // When not even the first line fits, the rest is printed as it is and runs past the
        // bottom.
        if (head.height <= kEpsilonMm) break;   // not even one line fits: print the rest as it is
        putOnPage(head, m_state.y);
        newPage();
        fragment = std::move(tail);
    }
    putOnPage(fragment, m_state.y);
    m_state.y += fragment.height;
}

std::pair<Fragment, Fragment> Engine::split(const Fragment& fragment, qreal height)
{
    // The cut moves up until no text line or picture crosses it.
    qreal cut = qMax<qreal>(0, height);
    for (bool moved = true; moved;) {
        moved = false;
        for (const BandItem& b : fragment.items)
            if (!std::holds_alternative<LineItem>(b.item) && !std::holds_alternative<BoxItem>(b.item)
                && itemTop(b.item) < cut - kEpsilonMm && itemBottom(b.item) > cut + kEpsilonMm) {
                cut = itemTop(b.item);
                moved = true;
            }
    }
    Fragment head, tail;
    // The head is as tall as the cut, even when its items end earlier.
    head.height = cut;
    tail.height = fragment.height - cut;
    for (const BandItem& b : fragment.items) {
        const qreal top = itemTop(b.item);
        const qreal bottom = itemBottom(b.item);
        if (std::holds_alternative<TextRun>(b.item) || std::holds_alternative<ImageItem>(b.item)) {
            // Text and pictures wholly above the cut stay in the head; the rest move up by the cut
            // into the tail.
            if (bottom <= cut + kEpsilonMm) {
                head.items.push_back(b);
            } else {
                BandItem moved = b;
                translate(moved.item, 0, -cut);
                tail.items.push_back(std::move(moved));
            }
            continue;
        }
        // For lines and boxes, the part above the cut goes to the head and the part below, moved
        // up by the cut, goes to the tail. Parts thinner than the tolerance are dropped.
        if (top < cut - kEpsilonMm || bottom <= cut + kEpsilonMm)
            if (auto part = clipped(b.item, top, qMin(bottom, cut))) head.items.push_back({*part, std::nullopt, {}});
        if (bottom > cut + kEpsilonMm)
            if (auto part = clipped(b.item, qMax(top, cut), bottom)) {
                translate(*part, 0, -cut);
                tail.items.push_back({*part, std::nullopt, {}});
            }
    }
    return {std::move(head), std::move(tail)};
}

void Engine::putOnPage(const Fragment& fragment, qreal top)
{
    Page& page = m_doc.pages.last();
    for (const BandItem& b : fragment.items) {
        Item item = b.item;
        // Band x positions are measured from the left margin, and band y from `top`.
        translate(item, m_def.page.margins.left(), top);
        // The index is taken before the append, so it is the new item's index.
        if (b.pageValue) m_deferred.push_back({m_state.page, page.items.size(), *b.pageValue, b.format});
        page.items.append(std::move(item));
    }
}

QString Engine::deferredText(SystemValue value, const QString& format, int page, int count) const
{
    switch (value) {
    case SystemValue::PageNumber:
        // With a format, the page number goes through the number mask, so "000" prints 3 as "003".
        return format.isEmpty() ? QString::number(page) : formatNumber(Decimal::fromInt(page), format);
    case SystemValue::PageCount:
        return format.isEmpty() ? QString::number(count) : formatNumber(Decimal::fromInt(count), format);
    case SystemValue::PageOfPages:
        // %1 takes the page and %2 the count.
        return (format.isEmpty() ? QStringLiteral("Página %1 de %2") : format).arg(page).arg(count);
    default:
        return {};
    }
}

} // namespace

ReportDocument layOut(const ReportDefinition& definition, const ReportInputs& inputs)
{
    // Each call uses its own engine; the definition and inputs are only referenced and must
    // outlive the call.
    Engine engine(definition, inputs);
    return engine.run();
}

} // namespace rpt
