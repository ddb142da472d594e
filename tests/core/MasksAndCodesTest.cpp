/*
 * Checks the text masks for document numbers, phones and postal codes, and the two notations of
 * court revenue codes, by expected output for given input. Each case table pairs an input with its
 * expected text, and a failing case is reported with its input.
 */
#include "core/SharedRoutines.h"

#include <gtest/gtest.h>

TEST(DocumentMasks, MasksByDigitCount)
{
    struct Case { const char* in; const char* out; };
    // The mask follows the digit count: 14 digits get the CNPJ form, 11 the CPF form and 12 the
    // CEI form. A CPF already masked keeps its form, while 5 digits and the empty string come back
    // unchanged.
    const Case cases[] = {
        {"12345678000190", "12.345.678/0001-90"},
        {"123.456.789-01", "123.456.789-01"},
        {"12345678901", "123.456.789-01"},
        {"123456789012", "12.345.67890-12"},
        {"12345", "12345"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maskCnpjCpfCei(c.in), c.out) << c.in;
}

TEST(DocumentMasks, FieldMasksByKind)
{
    struct Case { const char* value; const char* kind; const char* out; };
    // A phone is read as its digits only, so "(65) 3321-1234" gives the same result as the bare
    // digits. Eleven digits give a three-digit area code, and 3 digits are zero-padded to
    // (00)0000-0123. Twelve digits keep the last ten, so "123456789012" becomes (34)5678-9012.
    // Text with no digits, and an unknown kind, give an empty string. An RG keeps the dash only
    // with 9 digits and the dots only down to 8.
    const Case cases[] = {
        {"6533211234", "FONE", "(65)3321-1234"},
        {"(65) 3321-1234", "FONE", "(65)3321-1234"},
        {"06533211234", "FONE", "(065)3321-1234"},
        {"123", "FONE", "(00)0000-0123"},
        {"123456789012", "FONE", "(34)5678-9012"},
        {"abc", "FONE", ""},
        {"12345678901", "CPF", "123.456.789-01"},
        {"1234567890", "CPF", "1234567890"},
        {"12345678000190", "CNPJ", "12.345.678/0001-90"},
        {"123456789012", "IE", "123.456.789.012"},
        {"123456789", "RG", "12.345.678-9"},
        {"12345678", "RG", "12.345.678"},
        {"1234567", "RG", "1234567"},
        {"12345678901", "XYZ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maskDocument(c.value, c.kind), c.out) << c.value << " " << c.kind;
}

TEST(DocumentMasks, PostalCode)
{
    EXPECT_EQ(formatCep("78000000"), "78000-000");
    EXPECT_EQ(formatCep("78000-000"), "78000-000");
    EXPECT_EQ(formatCep("7800000"), "7800000");
}

TEST(RevenueCodes, CourtNotations)
{
    // The level notation splits the first four digits one per group and pads to seven groups: "11"
    // becomes 1.1.0.0.00.00.00. The court notation is the reverse, four digits and then two-digit
    // groups, four groups in all.
    EXPECT_EQ(revenueCodeByLevels("1918.21.00.00.00"), "1.9.1.8.21.00.00");
    EXPECT_EQ(revenueCodeByLevels("11"), "1.1.0.0.00.00.00");
    EXPECT_EQ(revenueCodeByCourtGroups("19182100"), "1918.21.00.00");
    EXPECT_EQ(revenueCodeByCourtGroups("1.9.1.8.21.00.00"), "1918.21.00.00");
}
