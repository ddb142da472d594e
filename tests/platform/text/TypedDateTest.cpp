#include "platform/text/TypedDate.h"

#include <gtest/gtest.h>

using typeddate::TypedDate;

// What a masked date-time or time edit gives back (its blanks left out or
// as spaces): a value as typed, nothing typed, or no value at all (never one
// brought into range), told apart by the part that is wrong.
TEST(TypedDate, DateTimesAndTimesAreReadAsTypedOrNotAtAll)
{
    using K = TypedDate::Kind;
    struct Case {
        const char* text;
        bool dateTime;   // else a time
        K kind;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        {"15/06/2015 14:30:15", true, K::Date, {2015, 6, 15}, {14, 30, 15}},
        {"15/06/2015   :  :  ", true, K::Date, {2015, 6, 15}, {0, 0}},   // the date alone: midnight
        {"15/06/2015 ::", true, K::Date, {2015, 6, 15}, {0, 0}},
        {"15/06/2015", true, K::Date, {2015, 6, 15}, {0, 0}},
        {"15/06/2015 14:30:", true, K::Date, {2015, 6, 15}, {14, 30}},
        {"// ::", true, K::Empty, {}, {}},
        {"1/06/2015 14:30:00", true, K::NoDate, {}, {}},
        {"15/06/2015 14:30:  ", true, K::Date, {2015, 6, 15}, {14, 30}},
        {"  /  /       :  :  ", true, K::Empty, {}, {}},
        {"31/02/2015   :  :  ", true, K::NoDate, {}, {}},
        {"31/02/2015 25:00:00", true, K::NoDate, {}, {}},   // the date is read first
        {"15/06/2015 14:3 :  ", true, K::NoTime, {}, {}},
        {"15/06/2015 25:00:00", true, K::NoTime, {}, {}},
        {"  /  /     14:30:00", true, K::NoDate, {}, {}},   // a time without its date
        {"14:30:15", false, K::Date, {}, {14, 30, 15}},
        {"14:30:  ", false, K::Date, {}, {14, 30}},
        {"14:30", false, K::Date, {}, {14, 30}},
        {"  :  :  ", false, K::Empty, {}, {}},
        {"14:  :  ", false, K::NoTime, {}, {}},
        {"14::", false, K::NoTime, {}, {}},
        {"::", false, K::Empty, {}, {}},
        {"24:00:00", false, K::NoTime, {}, {}},
        {"14:60:00", false, K::NoTime, {}, {}},
        {"1 :30:00", false, K::NoTime, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const TypedDate typed = c.dateTime ? typeddate::readDateTime(text) : typeddate::readTime(text);
        EXPECT_EQ(typed.kind, c.kind);
        EXPECT_EQ(typed.date, c.date);
        EXPECT_EQ(typed.time, c.time);
    }
    EXPECT_EQ(typeddate::dateTimeText(QDateTime(QDate(2015, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2015 00:00:00"));
    EXPECT_EQ(typeddate::timeText(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
}
