/*
 * Tests three pieces of the LRF statements. EntityFilter turns the ticked entity codes into an "
 * and (...)" condition on a named column. expandStatement fills a statement's {START1}, {END1},
 * {START2}, {END2} and {ENTITY:column} placeholders from a StatementContext built with
 * bimesterPeriod. fileBoxes and runOrder list the citizen files. The checks cover ISO dates
 * whatever the default locale, full expansion of every defined statement, and a fixed run order.
 */
#include "annexes/lrf/CitizenFiles.h"
#include "annexes/lrf/EntityFilter.h"
#include "annexes/lrf/StatementTemplate.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using lrf::EntityFilter;

// An empty code list gives an empty string, so an {ENTITY:...} placeholder adds nothing to the
// statement.
TEST(LrfEntityFilter, NoEntityTickedMeansNoCondition)
{
    EXPECT_EQ(EntityFilter().on("F.EMPRESA"), QString());
}

TEST(LrfEntityFilter, TickedEntitiesBecomeOneConditionOnTheNamedColumn)
{
    EXPECT_EQ(EntityFilter({1, 3}).on("F.EMPRESA"), " and (F.EMPRESA = 1 or F.EMPRESA = 3)");
    EXPECT_EQ(EntityFilter({12}).on("recorc.EMPRESA"), " and (recorc.EMPRESA = 12)");
}

// Up to fifty codes the condition is a chain of equalities. With 1600 codes it becomes IN lists of
// at most 1500 codes joined by "or": 1..1500, then 1501..1600.
TEST(LrfEntityFilter, KeepsEveryCodeBeyondFiftyEntities)
{
    QList<qint64> fifty, many;
    for (qint64 code = 1; code <= 50; ++code) fifty << code;
    for (qint64 code = 1; code <= 1600; ++code) many << code;

    const QString atLimit = EntityFilter(fifty).on("E.EMPRESA");
    EXPECT_TRUE(atLimit.contains("E.EMPRESA = 1 or ")) << qPrintable(atLimit);
    EXPECT_TRUE(atLimit.endsWith("E.EMPRESA = 50)"));

    const QString beyond = EntityFilter(many).on("E.EMPRESA");
    EXPECT_TRUE(beyond.startsWith(" and (E.EMPRESA IN (1, 2, 3, ")) << qPrintable(beyond.left(60));
    EXPECT_TRUE(beyond.contains(", 1500) or E.EMPRESA IN (1501, "));
    EXPECT_TRUE(beyond.endsWith(", 1600))"));
}

// bimesterPeriod(0, 2015) is the first bimester, so START1/END1 cover January and START2/END2
// cover February, which ends on the 28th because 2015 is not a leap year.
TEST(LrfStatementTemplate, DatesAreIsoLiteralsWhateverTheMachineDateFormat)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));   // day.month.year with points
    lrf::StatementContext context{lrf::bimesterPeriod(0, 2015), EntityFilter({1, 3})};
    const QString sql = lrf::expandStatement(
        "X BETWEEN {START1} AND {END1} OR Y BETWEEN {START2} AND {END2}{ENTITY:F.EMPRESA}{ENTITY:E.EMPRESA}", context);
    // The previous default comes back before any expectation runs, so later tests never see the
    // German locale, even when this one fails.
    QLocale::setDefault(previous);
    EXPECT_EQ(sql.toStdString(), "X BETWEEN '2015-01-01' AND '2015-01-31' OR Y BETWEEN '2015-02-01' AND '2015-02-28'"
                   " and (F.EMPRESA = 1 or F.EMPRESA = 3) and (E.EMPRESA = 1 or E.EMPRESA = 3)");
}

// Every defined statement must expand with no '{' left, with no '/' (a date in a local format) and
// with the entity 3 condition present.
TEST(LrfStatementTemplate, EveryStatementIsFullyExpanded)
{
    const lrf::StatementContext context{lrf::bimesterPeriod(5, 2015), EntityFilter({1, 3})};
    int files = 0;
    for (const lrf::FileBox& box : lrf::fileBoxes()) {
        // Boxes without a file have no statement; exactly ten boxes must have one.
        if (!box.file) continue;
        ++files;
        SCOPED_TRACE(qPrintable(box.caption));
        EXPECT_EQ(box.file->fileName, box.fileName());
        const QString sql = lrf::expandStatement(box.file->statement, context);
        EXPECT_FALSE(sql.contains('{')) << qPrintable(sql);
        EXPECT_FALSE(sql.contains('/'));
        EXPECT_TRUE(sql.contains(".EMPRESA = 3)", Qt::CaseInsensitive));
    }
    EXPECT_EQ(files, 10);
}

// The run order is a fixed list of thirteen captions, compared whole and in order.
TEST(LrfCitizenFiles, RunVisitsTheBoxesInItsOwnOrder)
{
    QStringList captions;
    for (const lrf::FileBox& box : lrf::runOrder()) captions << box.caption;
    EXPECT_EQ(captions, QStringList({"Ded_orcd.txt", "Div_rzda.txt", "Ded_rzda.txt", "Des_orcd.txt", "Des_rzda.txt",
                                     "Dfs_orcd.txt", "Dfs_rzda.txt", "Dpr_orcd.txt", "Dpr_rzda.txt", "Dso_orcd.txt",
                                     "Dsa_orcd.txt", "Rec_orcd.txt", "Rec_rzda.txt"}));
}

} // namespace
