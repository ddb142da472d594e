/*
 * Query helpers that read text back out of laid-out pages. texts filters the TextRun items, and
 * lines puts them into reading order. find and contains look up an exact text, and the document's
 * lines joins every page's lines.
 */
#include "platform/report/ReportDocument.h"

#include <algorithm>

namespace rpt {

QList<TextRun> Page::texts() const
{
    QList<TextRun> out;
    for (const Item& item : items)
        if (const auto* t = std::get_if<TextRun>(&item)) out.append(*t);
    return out;
}

QStringList Page::lines() const
{
    QList<TextRun> runs = texts();
    // A stable sort keeps painting order among runs that share the same top.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.rect.top() < b.rect.top(); });
    // Runs whose tops lie within half a millimetre of a line's first run share that line.
    QStringList out;
    for (qsizetype start = 0; start < runs.size();) {
        qsizetype end = start + 1;
        while (end < runs.size() && runs[end].rect.top() - runs[start].rect.top() < 0.5) ++end;
        std::stable_sort(runs.begin() + start, runs.begin() + end,
                         [](const TextRun& a, const TextRun& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = start; i < end; ++i) out << runs[i].text;
        start = end;
    }
    return out;
}

bool Page::contains(const QString& text) const
{
    return find(text) != nullptr;
}

const TextRun* Page::find(const QString& text) const
{
    for (const Item& item : items)
        if (const auto* t = std::get_if<TextRun>(&item); t && t->text == text) return t;
    return nullptr;
}

QStringList ReportDocument::lines() const
{
    QStringList out;
    for (const Page& p : pages) out << p.lines();
    return out;
}

} // namespace rpt
