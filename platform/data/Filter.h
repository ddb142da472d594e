#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/Value.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace data {

struct FilterOptions {
    bool caseInsensitive = false;   // text comparisons and LIKE ignore the case
};

// A record filter expression, as record sets take them:
//   CODIGO = '7' and (STATUS <> 'ERRO' or UPPER(NOME) LIKE '%ANA%')
// Comparisons = <> != < > <= >=, [NOT] LIKE with % (any run) and _ (one
// character), IS [NOT] NULL, NOT, AND (binding tighter than OR), parentheses,
// UPPER() LOWER() TRIM(), text literals in single or double quotes (a quote
// doubled inside), numbers, NULL, TRUE, FALSE. Column names are matched
// without regard to case; a name with blanks goes in brackets: [MY NAME].
// A text literal compared with a number, date or Boolean column is read as
// that kind. Any comparison with a null value is false.
class Filter {
public:
    Filter();
    ~Filter();
    Filter(const Filter&);
    Filter& operator=(const Filter&);
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Parses `text` for the given columns. An empty or blank text gives a
    // filter that passes every row. Throws DataError for a malformed text or
    // an unknown column.
    static Filter compile(const QString& text, const QList<FieldDef>& fields, FilterOptions options = {});

    bool isEmpty() const;
    // Evaluates the filter; `valueOf` gives the value of a column by index.
    bool matches(const std::function<Value(int field)>& valueOf) const;
    // The column indexes the expression reads.
    QList<int> fieldsUsed() const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    FilterOptions m_options;
};

// Three-way comparison of two values as filters and key searches compare
// them; nullopt when either is null or they cannot be compared.
std::optional<int> compareValues(const Value& a, const Value& b, bool caseInsensitive);

// SQL LIKE: % matches any run of characters, _ exactly one.
bool likeMatch(const QString& text, const QString& pattern, bool caseInsensitive);

} // namespace data
