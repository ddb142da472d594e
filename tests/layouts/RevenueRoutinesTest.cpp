// The SQL pieces the revenue producers share: the level forms of the revenue
// roll-up, the deduction-prefix condition, and the roll-up of each form
// prepared against the fixture schema.

#include "layouts/RevenueRoutines.h"

#include "generator/RunContext.h"
#include "platform/db/Query.h"
#include "tests/generator/GenerationTestSupport.h"

#include <gtest/gtest.h>

using namespace gen;
using namespace gen::revenues;

namespace {

// Collects levels.code(level) for levels 1 to levels.count in order, so list index 0 holds level
// 1; a count of zero gives an empty list.
QStringList codes(const RevenueLevels& levels)
{
    QStringList out;
    for (int level = 1; level <= levels.count; ++level)
        out << levels.code(level);
    return out;
}

// Walks the levels the same way as codes(), so both lists line up index by index.
QStringList conditions(const RevenueLevels& levels)
{
    QStringList out;
    for (int level = 1; level <= levels.count; ++level)
        out << levels.condition(level);
    return out;
}

} // namespace

TEST(RevenueRollUp, LevelFormsGiveEachLevelItsCodeAndCondition)
{
    const RevenueLevels columns = levelColumns("RT");
    // Without a count, levelColumns gives seven levels, N1 to N7 of the given alias.
    EXPECT_EQ(codes(columns), QStringList({"RT.N1", "RT.N2", "RT.N3", "RT.N4", "RT.N5", "RT.N6", "RT.N7"}));
    // Plain level columns carry no condition at any level, so a select built from them never gets
    // a WHERE.
    EXPECT_EQ(conditions(columns), QStringList(7, QString()));
    // The second argument sets the number of levels: with 8, the last code is N8.
    EXPECT_EQ(codes(levelColumns("RT", 8)).last(), "RT.N8");

    const RevenueLevels cut = leadingCharacters("RD.COD_TCE");
    // The prefix lengths follow the dotted code layout: for "1112.04.31.00", 1 to 4 cut digits,
    // and 7, 10 and 13 end each dotted group of two.
    EXPECT_EQ(codes(cut), QStringList({"SUBSTRING(RD.COD_TCE FROM 1 FOR 1)", "SUBSTRING(RD.COD_TCE FROM 1 FOR 2)",
                                       "SUBSTRING(RD.COD_TCE FROM 1 FOR 3)", "SUBSTRING(RD.COD_TCE FROM 1 FOR 4)",
                                       "SUBSTRING(RD.COD_TCE FROM 1 FOR 7)", "SUBSTRING(RD.COD_TCE FROM 1 FOR 10)",
                                       "SUBSTRING(RD.COD_TCE FROM 1 FOR 13)"}));
    // Each level after the first is kept only where its own new part is not zero; for
    // "1112.04.31.00", level 7 tests positions 12 to 13, which hold "00", so that level is
    // dropped.
    EXPECT_EQ(conditions(cut), QStringList({"", "SUBSTRING(RD.COD_TCE FROM 2 FOR 1) <> '0'",
                                            "SUBSTRING(RD.COD_TCE FROM 3 FOR 1) <> '0'",
                                            "SUBSTRING(RD.COD_TCE FROM 4 FOR 1) <> '0'",
                                            "SUBSTRING(RD.COD_TCE FROM 6 FOR 2) <> '00'",
                                            "SUBSTRING(RD.COD_TCE FROM 9 FOR 2) <> '00'",
                                            "SUBSTRING(RD.COD_TCE FROM 12 FOR 2) <> '00'"}));

    // Only the code of level 5 (list index 4) becomes a CASE that maps each listed pair and
    // otherwise keeps the cut.
    const RevenueLevels replaced = replacedAtLevel(cut, 5, {{"1121.99", "1121.00"}, {"1911.99", "1911.00"}});
    QStringList expected = codes(cut);
    expected[4] = "CASE SUBSTRING(RD.COD_TCE FROM 1 FOR 7) WHEN '1121.99' THEN '1121.00' WHEN '1911.99' THEN "
                  "'1911.00' ELSE SUBSTRING(RD.COD_TCE FROM 1 FOR 7) END";
    EXPECT_EQ(codes(replaced), expected);
    // Replacing a level's code leaves every condition unchanged.
    EXPECT_EQ(conditions(replaced), conditions(cut));

    // Appends the condition after " / " so the output would show any condition passed in; with
    // plain columns none appear.
    const LevelSelect select = [](const QString& code, const QString& condition) {
        return code + (condition.isEmpty() ? QString() : " / " + condition);
    };
    // Distinct joins the selects with UNION, and All joins them with UNION ALL.
    EXPECT_EQ(unionOf(levelSelects(levelColumns("RT", 2), select), Merge::Distinct), "RT.N1 UNION RT.N2");
    EXPECT_EQ(unionOf(levelSelects(levelColumns("RT", 2), select), Merge::All), "RT.N1 UNION ALL RT.N2");
}

TEST(RevenueRollUp, DeductionPrefixConditionNamesTheSecondPrefixOnlyWhenThereIsOne)
{
    RunContext run;
    run.deductionPrefix1 = "95";
    // With only the first prefix set, the condition is a single STARTING WITH inside parentheses.
    EXPECT_EQ(deductionPrefixCondition("RO.CODRE", run), "(RO.CODRE STARTING WITH '95')");
    run.deductionPrefix2 = "96";
    EXPECT_EQ(deductionPrefixCondition("RO.CODRE", run), "(RO.CODRE STARTING WITH '95' OR RO.CODRE STARTING WITH '96')");
    // A third argument of true negates each prefix and joins the results with AND.
    EXPECT_EQ(deductionPrefixCondition("RO.CODRE", run, true),
              "(NOT (RO.CODRE STARTING WITH '95') AND NOT (RO.CODRE STARTING WITH '96'))");
}

// Each form's roll-up runs on the fixture schema and sums every level of a
// revenue and of a deduction.
TEST(RevenueRollUp, EachFormRunsOnTheFixtureSchema)
{
    gentest::TestDb db("revenue-rollup");
    // N6 and N7 hold the same code, so the Distinct union collapses them into one row: the
    // level-columns case expects six rows, not seven.
    db.exec("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, VALIDO, N1, N2, N3, N4, N5, N6, N7) VALUES ('1112.04.31.00', "
            "'1112.04.31.00', 'S', '1.0.0.0.00.00.00', '1.1.0.0.00.00.00', '1.1.1.0.00.00.00', '1.1.1.2.00.00.00', "
            "'1.1.1.2.04.00.00', '1.1.1.2.04.31.00', '1.1.1.2.04.31.00')");
    db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.04.31.00', 100)");
    // The deduction's COD_TCE ends in "31", so level 7 passes its "<> '00'" test and the replaced
    // case yields seven rows. The revenue code ends in "00", so the leading-characters case drops
    // level 7 and yields six.
    db.exec("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, COD_TCE, VALOR) VALUES (1, '9511.12.04.31', '9511.12.04.31', 20)");

    const auto revenue = [](const QString& code, const QString& condition) {
        // GROUP BY names position 1 and positions 3 to 7, the columns resourceSourceColumns adds,
        // so the SUM at position 2 is the only aggregate.
        return "SELECT " + code + " AS CODIGO, SUM(RO.TOTOR) AS VALOR, " + resourceSourceColumns()
            + " FROM RECORC RO INNER JOIN RECTAB RT ON RT.CODRE = RO.CODRE LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO"
            + (condition.isEmpty() ? QString() : " WHERE " + condition) + " GROUP BY 1, 3, 4, 5, 6, 7";
    };
    const auto deduction = [](const QString& code, const QString& condition) {
        return "SELECT " + code + " AS CODIGO, SUM(RD.VALOR) AS VALOR, " + resourceSourceColumns()
            + " FROM RECORC_DEDUCOES RD INNER JOIN RECORC RO ON RO.FICHA = RD.FICHA LEFT JOIN FONRO FO ON "
              "FO.FONRO = RO.FONRO"
            + (condition.isEmpty() ? QString() : " WHERE " + condition) + " GROUP BY 1, 3, 4, 5, 6, 7";
    };
    struct Case {
        const char* name;
        QString sql;
        QStringList rows;
    };
    const Case cases[] = {
        {"level columns", unionOf(levelSelects(levelColumns("RT"), revenue), Merge::Distinct),
         {"1.0.0.0.00.00.00 100", "1.1.0.0.00.00.00 100", "1.1.1.0.00.00.00 100", "1.1.1.2.00.00.00 100",
          "1.1.1.2.04.00.00 100", "1.1.1.2.04.31.00 100"}},
        {"leading characters",
         unionOf(levelSelects(leadingCharacters("COALESCE(RT.CODRE_ORIGEM, RT.CODRE)"), revenue), Merge::All),
         {"1 100", "11 100", "111 100", "1112 100", "1112.04 100", "1112.04.31 100"}},
        {"leading characters, replaced",
         unionOf(levelSelects(replacedAtLevel(leadingCharacters("RD.COD_TCE"), 5, {{"9511.12", "9511.00"}}), deduction),
                 Merge::All),
         {"9 20", "95 20", "951 20", "9511 20", "9511.00 20", "9511.12.04 20", "9511.12.04.31 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query q(db.connection());
        // ORDER BY 1 follows the whole union, so the rows come back sorted by code. The assertion
        // stops the case if the database rejects the SQL.
        ASSERT_NO_THROW(q.prepare(c.sql + " ORDER BY 1"));
        q.execute();
        QStringList rows;
        while (q.next())
            rows << q.value(0).asText() + ' ' + q.value(1).asDecimal().toString(0) + q.value(6).asText();
        EXPECT_EQ(rows, c.rows);
    }
}

// The codes each top-down rule lists for a code, run on the database: the
// code and its distinct ancestors, a level skipped where its digit is zero,
// and the level-1 row of a code beginning with 0 that only the rule of the
// write-offs and enforcement lists.
TEST(RevenueRollUp, TopDownLevelsListTheCodeAndItsAncestorsByEachRule)
{
    gentest::TestDb db("revenue-top-down-levels");
    struct Case {
        const char* code;
        QStringList lastGroupNotZero;
        QStringList differsFromNextLevel;
    };
    const QStringList iptu{"1000.00.00.00", "1100.00.00.00", "1110.00.00.00", "1112.00.00.00", "1112.02.00.00"};
    const Case cases[] = {
        {"1112.02.00.00", iptu, iptu},
        {"1112.04.31.00",
         {"1000.00.00.00", "1100.00.00.00", "1110.00.00.00", "1112.00.00.00", "1112.04.00.00", "1112.04.31.00"},
         {"1000.00.00.00", "1100.00.00.00", "1110.00.00.00", "1112.00.00.00", "1112.04.00.00", "1112.04.31.00"}},
        {"7210.29.01.00",   // no fourth digit
         {"7000.00.00.00", "7200.00.00.00", "7210.00.00.00", "7210.29.00.00", "7210.29.01.00"},
         {"7000.00.00.00", "7200.00.00.00", "7210.00.00.00", "7210.29.00.00", "7210.29.01.00"}},
        {"9517.21.01.02",
         {"9000.00.00.00", "9500.00.00.00", "9510.00.00.00", "9517.00.00.00", "9517.21.00.00", "9517.21.01.00",
          "9517.21.01.02"},
         {"9000.00.00.00", "9500.00.00.00", "9510.00.00.00", "9517.00.00.00", "9517.21.00.00", "9517.21.01.00",
          "9517.21.01.02"}},
        {"1112.02.00.05",   // skips a group: its own level only once
         {"1000.00.00.00", "1100.00.00.00", "1110.00.00.00", "1112.00.00.00", "1112.02.00.00", "1112.02.00.05"},
         {"1000.00.00.00", "1100.00.00.00", "1110.00.00.00", "1112.00.00.00", "1112.02.00.00", "1112.02.00.05"}},
        {"0123.00.00.00",
         {"0100.00.00.00", "0120.00.00.00", "0123.00.00.00"},
         {"0000.00.00.00", "0100.00.00.00", "0120.00.00.00", "0123.00.00.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is a VARCHAR(13) literal, so topDownLevels builds its expressions over a
        // constant rather than a table column.
        const QString code = QStringLiteral("CAST('%1' AS VARCHAR(13))").arg(QLatin1String(c.code));
        const auto select = [](const QString& level, const QString& condition) {
            // RDB$DATABASE has one row, so each level yields at most one row, and its condition
            // can remove that row.
            return "SELECT CAST(" + level + " AS VARCHAR(13)) FROM RDB$DATABASE"
                + (condition.isEmpty() ? QString() : " WHERE " + condition);
        };
        // Both rules run on every code. The expected lists differ only for "0123.00.00.00", where
        // just DiffersFromNextLevel keeps the "0000.00.00.00" level.
        for (const auto& [rule, expected] : {std::pair{LevelRule::LastGroupNotZero, c.lastGroupNotZero},
                                             std::pair{LevelRule::DiffersFromNextLevel, c.differsFromNextLevel}}) {
            db::Query q(db.connection());
            // Merge::All keeps duplicates, so an expected list without repeats shows that no level
            // emits its code twice, as "1112.02.00.05" checks.
            q.prepare(unionOf(levelSelects(topDownLevels(code, rule), select), Merge::All) + " ORDER BY 1");
            q.execute();
            QStringList rows;
            while (q.next())
                rows << q.value(0).asText();
            // The message names the rule, since both rules run under the same trace.
            EXPECT_EQ(rows, expected) << (rule == LevelRule::LastGroupNotZero ? "last group not zero" : "differs");
        }
    }
}
