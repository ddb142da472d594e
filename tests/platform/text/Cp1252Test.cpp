#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, RoundTripsAccentsAndReplacesTheRest)
{
    const QString text = QString::fromUtf8("Ação São José € “x”");
    EXPECT_EQ(cp1252::decode(cp1252::encode(text)), text);
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("ç")), QByteArray("\xE7"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("€")), QByteArray("\x80"));
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("ж")), QByteArray("?"));
}
