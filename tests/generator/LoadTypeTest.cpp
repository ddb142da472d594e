/*
 * Checks the load-type helpers the generator relies on: the ordered list of load-type labels and
 * its round trip between index, enum value and text, the twelve month labels, the folder name made
 * from a load type and a month, and the day and month codes a load type gives for a period. The
 * expected texts are fixed strings, so any change to a label, its order or a code rule fails here.
 */
#include "generator/LoadType.h"

#include <gtest/gtest.h>

using namespace gen;

TEST(LoadType, ItemsKeepTheirIndexes)
{
    const QStringList items = loadTypeItems();
    // The label list has exactly one entry per load type, so the loop below can map every position
    // both ways.
    ASSERT_EQ(items.size(), LoadTypeCount);
    EXPECT_EQ(items[0], QString::fromUtf8("PEÇAS DE PLANEJAMENTO"));
    EXPECT_EQ(items[2], "CARGA MENSAL");
    EXPECT_EQ(items[3], "CARGA ESPECIAL DE JULGAMENTO DAS CONTAS");
    EXPECT_EQ(items[8], "CARGA DE ENVIO IMEDIATO");
    // Round trip for each index: index to type, type back to index, and type to label must all
    // agree with the list position.
    for (int i = 0; i < LoadTypeCount; ++i) {
        const auto t = loadTypeFromIndex(i);
        ASSERT_TRUE(t);
        EXPECT_EQ(loadTypeIndex(*t), i);
        EXPECT_EQ(loadTypeText(*t), items[i]);
    }
    // Indexes outside 0..LoadTypeCount-1 give an empty optional; since items[8] exists and 9
    // fails, the list holds nine types.
    EXPECT_FALSE(loadTypeFromIndex(-1));
    EXPECT_FALSE(loadTypeFromIndex(9));
}

TEST(LoadType, MonthItemsRunFromJanuaryToDecember)
{
    const QStringList months = monthItems();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), "01 - JANEIRO");
    EXPECT_EQ(months[2], QString::fromUtf8("03 - MARÇO"));
    EXPECT_EQ(months.last(), "12 - DEZEMBRO");
    // monthItem takes a month number from 1 to 12; 0 and 13 fall outside and give an empty text.
    EXPECT_EQ(monthItem(9), "09 - SETEMBRO");
    EXPECT_TRUE(monthItem(0).isEmpty());
    EXPECT_TRUE(monthItem(13).isEmpty());
}

TEST(LoadType, FolderNames)
{
    EXPECT_EQ(loadFolderName(LoadType::Planning, {}), QString::fromUtf8("PEÇAS DE PLANEJAMENTO"));
    EXPECT_EQ(loadFolderName(LoadType::Initial, {}), "CARGA INICIAL");
    // Only the monthly load adds the month label in parentheses; the other loads are given an
    // empty month and their folder name is their label alone.
    EXPECT_EQ(loadFolderName(LoadType::Monthly, QString::fromUtf8("03 - MARÇO")),
              QString::fromUtf8("CARGA MENSAL (03 - MARÇO)"));
    EXPECT_EQ(loadFolderName(LoadType::SpecialLoa, {}), "CARGA ESPECIAL DA LOA");
    EXPECT_EQ(loadFolderName(LoadType::Immediate, {}), "CARGA DE ENVIO IMEDIATO");
}

TEST(LoadType, PeriodCodes)
{
    // dayCode is optional because one load, the immediate one, gives no day code at all.
    struct Case {
        LoadType type;
        const char* month;
        int year;
        const char* referenceDateText;
        std::optional<QString> dayCode;
        const char* monthCode;
    };
    // Monthly day codes are the month's last day with leap years counted: February 2016 gives 29,
    // February 2015 gives 28, April 30, December 31; the immediate load takes month 03 from its
    // reference date 15.03.2015.
    const Case cases[] = {
        {LoadType::Planning, "", 2015, "", QStringLiteral("00"), "00"},
        {LoadType::Initial, "", 2015, "", QStringLiteral("99"), "99"},
        {LoadType::SpecialJudgment, "", 2015, "", QStringLiteral("99"), "99"},
        {LoadType::SpecialGovernment, "", 2015, "", QStringLiteral("99"), "20"},
        {LoadType::SpecialPpa, "", 2015, "", QStringLiteral("99"), "21"},
        {LoadType::SpecialLdo, "", 2015, "", QStringLiteral("99"), "22"},
        {LoadType::SpecialLoa, "", 2015, "", QStringLiteral("99"), "23"},
        {LoadType::Monthly, "02 - FEVEREIRO", 2016, "", QStringLiteral("29"), "02"},
        {LoadType::Monthly, "02 - FEVEREIRO", 2015, "", QStringLiteral("28"), "02"},
        {LoadType::Monthly, "04 - ABRIL", 2015, "", QStringLiteral("30"), "04"},
        {LoadType::Monthly, "12 - DEZEMBRO", 2015, "", QStringLiteral("31"), "12"},
        {LoadType::Immediate, "", 2015, "15.03.2015", std::nullopt, "03"},
    };
    for (const Case& c : cases) {
        const PeriodCodes p = periodCodes(c.type, QString::fromUtf8(c.month), c.year, QString::fromUtf8(c.referenceDateText));
        // The load index and month name are streamed so a failing case can be told apart.
        EXPECT_EQ(p.dayCode, c.dayCode) << loadTypeIndex(c.type) << ' ' << c.month;
        EXPECT_EQ(p.monthCode, c.monthCode) << loadTypeIndex(c.type) << ' ' << c.month;
    }
    // referenceDateCode turns slashes into dots, the form the immediate case above receives.
    EXPECT_EQ(referenceDateCode("15/03/2015"), "15.03.2015");
}
