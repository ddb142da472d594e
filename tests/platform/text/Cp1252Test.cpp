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

// One character at a time, as the packet reader and writer take them: each
// byte back from its character, and no byte for a character the code page
// lacks, one beyond the basic plane included (not taken by its low 16 bits).
TEST(Cp1252, OneCharacterAndItsByte)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        EXPECT_EQ(cp1252::charOf(static_cast<unsigned char>(b)), cp1252::decode(&byte, 1).at(0).unicode()) << b;
        EXPECT_EQ(cp1252::byteOf(cp1252::charOf(static_cast<unsigned char>(b))), b) << b;
    }
    EXPECT_EQ(cp1252::byteOf(U'€'), 0x80);
    EXPECT_EQ(cp1252::byteOf(U'中'), -1);
    EXPECT_EQ(cp1252::byteOf(char32_t(0x120AC)), -1);   // € plus one plane
    EXPECT_EQ(cp1252::byteOf(char32_t(0x100E7)), -1);   // ç plus one plane
    EXPECT_EQ(cp1252::byteOf(char32_t(0xD83D)), -1);    // half of a pair
}
