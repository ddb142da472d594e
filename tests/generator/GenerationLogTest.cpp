/*
 * Tests that the generation log keeps one entry per status, load type, file and description, and
 * counts later repeats as ignored. They also check that the singular and plural captions follow
 * those counts, that the file list grows without limit, and how matches() filters by status index
 * and file. Each test builds its log through fixedClockLog(), so every entry gets the same time.
 */
#include "generator/GenerationLog.h"

#include <gtest/gtest.h>

using gen::GenerationLog;
using gen::LogStatus;

namespace {

const QString Monthly = QStringLiteral("CARGA MENSAL");

// Gives a log whose clock always returns 5 March 2015, 14:05:07.250, so entries never depend on
// the real time.
GenerationLog fixedClockLog()
{
    return GenerationLog([] { return QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7, 250)); });
}

} // namespace

TEST(GenerationLog, RepeatedEntryIsKeptOnceAndCountedAsIgnored)
{
    GenerationLog log = fixedClockLog();
    EXPECT_EQ(log.add(LogStatus::Error, Monthly, "ORGAO.XML", "Nome vazio", "Menu A", 1), GenerationLog::Outcome::Added);
    // Another row and another how-to-fix text do not make it a new entry.
    EXPECT_EQ(log.add(LogStatus::Error, Monthly, "ORGAO.XML", "Nome vazio", "Menu B", 7),
              GenerationLog::Outcome::Duplicate);
    // The repeat is not stored: the first add keeps its row 1 and its how-to-fix text "Menu A".
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].row, 1);
    EXPECT_EQ(log.entries()[0].howToFix, "Menu A");
    EXPECT_EQ(log.errorCount(), 1);
    // The error count stays at 1 while the repeat goes to the ignored count instead.
    EXPECT_EQ(log.ignoredCount(), 1);
    EXPECT_EQ(log.ignoredCaption(), "1 Erro Ignorados Duplicados.");
    // A third add of the same key, with empty how-to-fix text, is still a repeat; two ignored
    // errors turn the caption plural.
    log.add(LogStatus::Error, Monthly, "ORGAO.XML", "Nome vazio", "", 9);
    EXPECT_EQ(log.ignoredCaption(), "2 Erros Ignorados Duplicados.");
}

TEST(GenerationLog, StatusLoadTypeAndFileEachMakeADifferentEntry)
{
    GenerationLog log = fixedClockLog();
    log.add(LogStatus::Error, Monthly, "ORGAO.XML", "Texto", "", 1);
    log.add(LogStatus::Warning, Monthly, "ORGAO.XML", "Texto", "", 1);          // same text, warning
    log.add(LogStatus::Error, "CARGA INICIAL", "ORGAO.XML", "Texto", "", 1);    // other load type
    log.add(LogStatus::Error, Monthly, "PROGRAMA.XML", "Texto", "", 1);         // other file
    // Each of the four adds differs from the first in one field only, and none is counted as a
    // repeat.
    EXPECT_EQ(log.entries().size(), 4u);
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_EQ(log.warningCount(), 1);
    EXPECT_EQ(log.ignoredCount(), 0);
    // Files are listed once each, in the order they first appear.
    EXPECT_EQ(log.files(), QStringList({"ORGAO.XML", "PROGRAMA.XML"}));
}

TEST(GenerationLog, ErrorCaptionCountsErrorsOnly)
{
    GenerationLog log = fixedClockLog();
    log.add(LogStatus::Warning, Monthly, "A.XML", "w", "", 0);
    EXPECT_EQ(log.errorCount(), 0);
    log.add(LogStatus::Error, Monthly, "A.XML", "e1", "", 0);
    // The caption uses the singular for one error and the plural for two; the warning added first
    // is never counted.
    EXPECT_EQ(log.errorCountCaption(), "1 Erro Encontrado.");
    log.add(LogStatus::Error, Monthly, "A.XML", "e2", "", 0);
    EXPECT_EQ(log.errorCountCaption(), "2 Erros Encontrados.");
}

TEST(GenerationLog, DescriptionLongerThanItsColumnIsStillRecognisedAsRepeated)
{
    GenerationLog log = fixedClockLog();
    // The description is DescriptionWidth characters plus four more, so it does not fit its
    // column.
    const QString longText = QString(GenerationLog::DescriptionWidth, QLatin1Char('x')) + "tail";
    log.add(LogStatus::Error, Monthly, "A.XML", longText, "", 1);
    log.add(LogStatus::Error, Monthly, "A.XML", longText, "", 2);
    ASSERT_EQ(log.entries().size(), 1u);
    // The stored description is cut to the column width, yet the second add is still recognised as
    // the same entry.
    EXPECT_EQ(log.entries()[0].description.size(), GenerationLog::DescriptionWidth);
    EXPECT_EQ(log.ignoredCount(), 1);
}

TEST(GenerationLog, FileListHasNoFixedLimit)
{
    GenerationLog log = fixedClockLog();
    for (int i = 0; i < 700; ++i)
        log.add(LogStatus::Error, Monthly, QStringLiteral("F%1.XML").arg(i), "e", "", 0);
    // All 700 distinct files are kept, the last one in insertion order.
    EXPECT_EQ(log.files().size(), 700);
    EXPECT_EQ(log.files().last(), "F699.XML");
}

TEST(GenerationLog, FilterByStatusAndFile)
{
    GenerationLog log = fixedClockLog();
    log.add(LogStatus::Error, Monthly, "A.XML", "e", "", 0);
    log.add(LogStatus::Warning, Monthly, "A.XML", "w", "", 0);
    log.add(LogStatus::Warning, Monthly, "B.XML", "w", "", 0);
    auto count = [&](int status, const QString& file) {
        int n = 0;
        for (const auto& e : log.entries())
            n += GenerationLog::matches(e, status, file);
        return n;
    };
    EXPECT_EQ(count(1, "TODOS"), 2);   // "Advertências"
    EXPECT_EQ(count(0, "TODOS"), 1);   // "Erros"
    // In this data, indices 2 and 3 both count every status: A.XML's error and warning both match
    // index 2.
    EXPECT_EQ(count(3, "TODOS"), 3);   // empty fourth item: every status
    EXPECT_EQ(count(2, "A.XML"), 2);
    EXPECT_EQ(count(1, "A.XML"), 1);
}
