#include "platform/data/RecordSet.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Rows: (CODIGO text, N integer, VALOR decimal, DT date, NOME text, OBS text)
std::unique_ptr<RecordSet> sample()
{
    auto r = std::make_unique<RecordSet>(QList<FieldDef>{FieldDef::text("CODIGO", 10), FieldDef::integer("N"), FieldDef::decimal("VALOR", 15, 2),
                                                     FieldDef::date("DT"), FieldDef::text("NOME", 40), FieldDef::text("OBS", 40)});
    r->appendRecord({"1.1", 1, Decimal(1050, 2), QDate(2015, 3, 5), QStringLiteral("Conceição"), "it's"});
    r->appendRecord({"1.2", 2, Decimal(-5, 2), QDate(2015, 12, 31), "ANA MARIA", Value()});
    r->appendRecord({"2.1", 10, Decimal(0, 2), Value(), "ana paula", "50%"});
    r->appendRecord({"7", 7, Value(), QDate(2014, 1, 1), "Beto", ""});
    return r;
}

} // namespace

TEST(Filter, ExpressionsSelectTheRowsTheySay)
{
    struct Case {
        const char* filter;
        const char* rows;   // matching CODIGO values joined by ","
        bool caseInsensitive = false;
    };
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
        rs.setFiltered(false);
        rs.setFilterOptions({c.caseInsensitive});
        rs.setFilter(QString::fromUtf8(c.filter));
        rs.setFiltered(true);
        QStringList got;
        for (rs.first(); !rs.eof(); rs.next()) got.append(rs.value("CODIGO").asText());
        EXPECT_EQ(got.join(','), QString::fromUtf8(c.rows)) << c.filter;
    }
    rs.setFiltered(false);
    rs.setFilterOptions({});
}

TEST(Filter, MalformedExpressionsAreRefused)
{
    const char* bad[] = {"CODIGO =", "CODIGO = 'x", "NADA = 1", "(N = 1", "N = 1)", "N = 1 and", "N LIKE",
                         "N IS 1", "FOO(N) = 1", "N = 1 N = 2", "N ! 1", "[CODIGO = 1", "= 1", "N = 1.2.3"};
    const auto owned = sample();
    RecordSet& rs = *owned;
    for (const char* text : bad) {
        EXPECT_THROW(Filter::compile(QString::fromUtf8(text), rs.fields()), DataError) << text;
        rs.setFilter(QString::fromUtf8(text));
        EXPECT_THROW(rs.setFiltered(true), DataError) << text;
        EXPECT_FALSE(rs.isFiltered());
        EXPECT_EQ(rs.recordCount(), 4);
    }
    rs.setFilter({});
}

TEST(Filter, LikeMatchesWildcards)
{
    struct Case { const char* text; const char* pattern; bool match; };
    const Case cases[] = {
        {"", "", true}, {"", "%", true}, {"a", "", false}, {"abc", "a%", true}, {"abc", "%c", true},
        {"abc", "%b%", true}, {"abc", "a_c", true}, {"abc", "a__c", false}, {"aXbXc", "%X%X%", true},
        {"abcabd", "%abd", true}, {"abc", "abc%%", true}, {"ab", "a%b%c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), false), c.match)
            << c.text << " LIKE " << c.pattern;
}
