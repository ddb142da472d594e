#include "generator/SourceRows.h"
#include "platform/text/Regional.h"

#include <gtest/gtest.h>

using gen::SourceRows;
using gen::sourceText;

namespace {

SourceRows rows(const QString& entityColumn, std::vector<Value> entities)
{
    std::vector<std::vector<Value>> data;
    int n = 0;
    for (const Value& e : entities)
        data.push_back({e, Value(++n)});
    return SourceRows({entityColumn, "N"}, std::move(data));
}

std::vector<int> kept(const SourceRows& r)
{
    std::vector<int> out;
    for (int i = 0; i < r.count(); ++i)
        out.push_back(int(r.value(i, 1).asInt()));
    return out;
}

} // namespace

TEST(SourceRows, EntityFilterComparesByTheColumnsKind)
{
    SourceRows numbers = rows("EMPRESA", {Value(1), Value(5), Value(), Value(5)});
    numbers.filterByEntity("5");
    EXPECT_EQ(kept(numbers), (std::vector<int>{2, 4}));
    numbers.filterByEntity("0");   // every entity
    EXPECT_EQ(numbers.count(), 4);
    numbers.filterByEntity("");
    EXPECT_EQ(numbers.count(), 4);

    SourceRows texts = rows("empresa", {Value("5"), Value("05"), Value("5 ")});
    texts.filterByEntity("5");
    EXPECT_EQ(kept(texts), (std::vector<int>{1}));

    SourceRows noEntity = rows("ORGAO", {Value(1)});
    noEntity.filterByEntity("0");
    EXPECT_EQ(noEntity.count(), 1);
    EXPECT_THROW(noEntity.filterByEntity("1"), std::runtime_error);
}

TEST(SourceRows, ValuesShowAsTheProducersReadThem)
{
    if (regional().decimalSeparator() != QLatin1Char(','))
        GTEST_SKIP() << "the program's settings are not the Brazilian ones";
    EXPECT_EQ(sourceText(Value(Decimal(123450, 2))), "1234,5");
    EXPECT_EQ(sourceText(Value(Decimal(10000, 2))), "100");
    EXPECT_EQ(sourceText(Value(Decimal(-5, 2))), "-0,05");
    EXPECT_EQ(sourceText(Value(std::int64_t(42))), "42");
    EXPECT_EQ(sourceText(Value(QDate(2015, 3, 5))), "05/03/2015");
    EXPECT_EQ(sourceText(Value(QDateTime(QDate(2015, 3, 5), QTime(0, 0)))), "05/03/2015");
    EXPECT_EQ(sourceText(Value(QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7)))), "05/03/2015 14:05:07");
    EXPECT_EQ(sourceText(Value("AB  ")), "AB  ");
    EXPECT_EQ(sourceText(Value()), "");
}
