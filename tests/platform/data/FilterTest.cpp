/*
 * Tests the filter expressions of RecordSet against a four-row sample. Each expression in a table
 * is compiled, and the rows it keeps are compared by their CODIGO values. Malformed text must
 * throw DataError, both from Filter::compile and when filtering is switched on, and the set must
 * stay unfiltered. likeMatch is checked on its own. Nesting deeper than 64 levels is refused with
 * a short Portuguese message, while long flat AND/OR chains compile, and exact messages are
 * checked.
 */
#include "platform/data/RecordSet.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Rows: (CODIGO text, N integer, VALOR decimal, DT date, NOME text, OBS text)
std::unique_ptr<RecordSet> sample()
{
    // The tests expect Decimal(1050, 2) to equal 10.50, so "VALOR = 10.5" and "VALOR = '10.50'"
    // both keep row 1.1.
    auto r = std::make_unique<RecordSet>(QList<FieldDef>{FieldDef::text("CODIGO", 10), FieldDef::integer("N"), FieldDef::decimal("VALOR", 15, 2),
                                                     FieldDef::date("DT"), FieldDef::text("NOME", 40), FieldDef::text("OBS", 40)});
    r->appendRecord({"1.1", 1, Decimal(1050, 2), QDate(2015, 3, 5), QStringLiteral("Conceição"), "it's"});
    // Row 1.2 has a null OBS and row 7 an empty one, so "OBS = ''" keeps only row 7: null and
    // empty text differ.
    r->appendRecord({"1.2", 2, Decimal(-5, 2), QDate(2015, 12, 31), "ANA MARIA", Value()});
    // The only null DT is here, so "DT IS NULL" keeps row 2.1. Lowercase "ana paula" matches "NOME
    // = 'ANA PAULA'" only when the comparison is case-insensitive.
    r->appendRecord({"2.1", 10, Decimal(0, 2), Value(), "ana paula", "50%"});
    // The null VALOR keeps row 7 out of "VALOR IS NOT NULL".
    r->appendRecord({"7", 7, Value(), QDate(2014, 1, 1), "Beto", ""});
    return r;
}

} // namespace

TEST(Filter, ExpressionsSelectTheRowsTheySay)
{
    struct Case {
        const char* filter;
        // Rows come in record order, and an empty string means no row matches.
        const char* rows;   // matching CODIGO values joined by ","
        bool caseInsensitive = false;
    };
    // Worked case for the compound entry near the end: 'Conceição' and 'Beto' contain "e", so 1.1
    // and 7 pass the OR's left side. Row 2.1 matches CODIGO LIKE '2%' but fails N < 5 with N = 10.
    const Case cases[] = {
        {"", "1.1,1.2,2.1,7"},
        {" ", "1.1,1.2,2.1,7"},
        {" CODIGO = '7'", "7"},
        {"CODIGO <> '7'", "1.1,1.2,2.1"},
        {"codigo = '7' or N = 1", "1.1,7"},
        {"N > 2", "2.1,7"},
        {"N >= '2'", "1.2,2.1,7"},
        {"N < 2", "1.1"},
        {"N <= 2 and N >= 2", "1.2"},
        {"N != 10", "1.1,1.2,7"},
        {"N = -5", ""},
        {"VALOR > 0", "1.1"},
        {"VALOR = 10.5", "1.1"},
        {"VALOR = '10.50'", "1.1"},
        {"VALOR < 0", "1.2"},
        {"DT = '05/03/2015'", "1.1"},
        {"DT >= '2015-01-01'", "1.1,1.2"},
        {"DT IS NULL", "2.1"},
        {"VALOR IS NOT NULL", "1.1,1.2,2.1"},
        {"NOT (N = 1)", "1.2,2.1,7"},
        {"NOT N = 1 AND NOT N = 2", "2.1,7"},
        // AND binds tighter than OR.
        {"N = 1 or N = 2 and CODIGO = '9'", "1.1"},
        {"(N = 1 or N = 2) and CODIGO = '9'", ""},
        {"CODIGO LIKE '1%'", "1.1,1.2"},
        {"CODIGO LIKE '_.1'", "1.1,2.1"},
        {"CODIGO NOT LIKE '1%'", "2.1,7"},
        {"NOME LIKE '%ana%'", "2.1"},
        {"NOME LIKE '%ana%'", "1.2,2.1", true},
        {"UPPER(NOME) LIKE '%ANA%'", "1.2,2.1"},
        {"UPPER(NOME) LIKE '%CONCEIÇÃO%'", "1.1"},
        {"LOWER(NOME) = 'beto'", "7"},
        {"NOME = 'ANA PAULA'", ""},
        {"NOME = 'ANA PAULA'", "2.1", true},
        {"OBS = 'it''s'", "1.1"},
        {"OBS = \"it's\"", "1.1"},
        {"OBS = ''", "7"},
        {"OBS LIKE '%\\%'", ""},
        {"OBS LIKE '%%%'", "1.1,2.1,7"},
        {"[CODIGO] = '2.1'", "2.1"},
        {"(NOME LIKE '%e%') or (CODIGO LIKE '2%') and (N < 5)", "1.1,7"},
        {"TRIM(' 7 ') = CODIGO", "7"},
        {"N = 1.0", "1.1"},
    };
    const auto owned = sample();
    RecordSet& rs = *owned;
    for (const Case& c : cases) {
        // Filtering is off while the options and text change, so each case's case-sensitivity is
        // in place before its filter is applied.
        rs.setFiltered(false);
        rs.setFilterOptions({c.caseInsensitive});
        rs.setFilter(QString::fromUtf8(c.filter));
        rs.setFiltered(true);
        QStringList got;
        // Walks only the rows the filter kept.
        for (rs.first(); !rs.eof(); rs.next()) got.append(rs.value("CODIGO").asText());
        EXPECT_EQ(got.join(','), QString::fromUtf8(c.rows)) << c.filter;
    }
    // Leaves the set unfiltered with default options.
    rs.setFiltered(false);
    rs.setFilterOptions({});
}

TEST(Filter, MalformedExpressionsAreRefused)
{
    // Each text breaks a different rule: missing operand, unclosed quote, unknown column,
    // unbalanced parentheses or bracket, dangling operator, unknown function, two expressions
    // without a connective, or a malformed number.
    const char* bad[] = {"CODIGO =", "CODIGO = 'x", "NADA = 1", "(N = 1", "N = 1)", "N = 1 and", "N LIKE",
                         "N IS 1", "FOO(N) = 1", "N = 1 N = 2", "N ! 1", "[CODIGO = 1", "= 1", "N = 1.2.3"};
    const auto owned = sample();
    RecordSet& rs = *owned;
    for (const char* text : bad) {
        EXPECT_THROW(Filter::compile(QString::fromUtf8(text), rs.fields()), DataError) << text;
        // setFilter takes the text without complaint; the error comes when filtering is turned on.
        rs.setFilter(QString::fromUtf8(text));
        EXPECT_THROW(rs.setFiltered(true), DataError) << text;
        // A refused filter leaves all four rows visible.
        EXPECT_FALSE(rs.isFiltered());
        EXPECT_EQ(rs.recordCount(), 4);
    }
    rs.setFilter({});
}

TEST(Filter, LikeMatchesWildcards)
{
    struct Case { const char* text; const char* pattern; bool match; };
    // Worked cases: "a__c" needs exactly two characters between a and c, so "abc" fails. "%abd"
    // must skip past the first "ab" of "abcabd". An empty pattern matches only empty text.
    const Case cases[] = {
        {"", "", true}, {"", "%", true}, {"a", "", false}, {"abc", "a%", true}, {"abc", "%c", true},
        {"abc", "%b%", true}, {"abc", "a_c", true}, {"abc", "a__c", false}, {"aXbXc", "%X%X%", true},
        {"abcabd", "%abd", true}, {"abc", "abc%%", true}, {"ab", "a%b%c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), false), c.match)
            << c.text << " LIKE " << c.pattern;
}

// A filter typed or pasted into a filter box may nest without end: deep
// nesting is refused with a message, never by exhausting the stack; long
// chains of AND and OR nest nothing and are read whatever their length.
TEST(Filter, DeepNestingIsRefusedAndLongChainsAreRead)
{
    const auto owned = sample();
    RecordSet& rs = *owned;
    auto repeated = [](const QString& s, int n) { return s.repeated(n); };
    struct Case {
        const char* what;
        QString text;
        bool refused;
    };
    // The limit is 64 levels: 64 parentheses or 64 NOTs compile, and 65 parentheses are refused.
    // Unclosed parentheses must be refused for depth too, not for the missing ")".
    const Case cases[] = {
        {"15,000 parentheses", repeated("(", 15000) + "N = 1" + repeated(")", 15000), true},
        {"15,000 NOT", repeated("NOT ", 15000) + "N = 1", true},
        {"15,000 function calls", repeated("UPPER(", 15000) + "NOME" + repeated(")", 15000) + " = 'X'", true},
        {"parentheses never closed", repeated("(", 15000), true},
        {"65 levels", repeated("(", 65) + "N = 1" + repeated(")", 65), true},
        {"64 levels", repeated("(", 64) + "N = 1" + repeated(")", 64), false},
        {"64 NOT", repeated("NOT ", 64) + "N = 1", false},
        {"100,000 OR", "N = 1" + repeated(" OR N = 2", 100000), false},
        {"100,000 AND", "N = 1" + repeated(" AND N >= 1", 100000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.refused) {
            EXPECT_NO_THROW(Filter::compile(c.text, rs.fields()));
            continue;
        }
        try {
            Filter::compile(c.text, rs.fields());
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Filtro inválido \""))) << e.message().toStdString();
            // The message quotes the start of the text, not all of it.
            EXPECT_LT(e.message().size(), 200);
            EXPECT_TRUE(e.message().contains(QStringLiteral("aninhados em mais de 64 níveis"))) << e.message().toStdString();
        }
    }

    // The long chains select what they say.
    QStringList got;
    rs.setFilter("N = 1" + repeated(" OR N = 7", 100000));
    rs.setFiltered(true);
    for (rs.first(); !rs.eof(); rs.next()) got.append(rs.value("CODIGO").asText());
    EXPECT_EQ(got.join(','), QStringLiteral("1.1,7"));
    // Filtering is still on, so the new text takes effect without toggling. The 64 NOTs cancel in
    // pairs, leaving N = 1 AND N < 10, which keeps only 1.1.
    rs.setFilter(repeated("NOT ", 64) + "N = 1" + repeated(" AND N < 10", 1000));
    got.clear();
    for (rs.first(); !rs.eof(); rs.next()) got.append(rs.value("CODIGO").asText());
    EXPECT_EQ(got.join(','), QStringLiteral("1.1"));
    rs.setFiltered(false);
}

TEST(Filter, MessagesArePortuguese)
{
    const auto owned = sample();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"CODIGO =", "Filtro inválido \"CODIGO =\": falta um valor na posição 9."},
        {"CODIGO = 'x", "Filtro inválido \"CODIGO = 'x\": texto sem as aspas de fechamento na posição 10."},
        {"NADA = 1", "Filtro inválido \"NADA = 1\": coluna \"NADA\" não encontrada na posição 1."},
        {"(N = 1", "Filtro inválido \"(N = 1\": falta o \")\" na posição 7."},
        {"FOO(N) = 1", "Filtro inválido \"FOO(N) = 1\": função \"FOO\" desconhecida na posição 1."},
        {"N = 1.2.3", "Filtro inválido \"N = 1.2.3\": número \"1.2.3\" malformado na posição 5."},
    };
    for (const auto& c : cases) {
        try {
            // Positions count from 1: "CODIGO =" reports 9, one past its eight characters, and "N
            // = 1.2.3" reports 5, where the number starts.
            Filter::compile(QString::fromUtf8(c.text), owned->fields());
            ADD_FAILURE() << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}
