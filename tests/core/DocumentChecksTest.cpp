/*
 * Checks CPF, CNPJ and NF-e access key validation from SharedRoutines. CPF and CNPJ are accepted
 * with or without punctuation. NF-e keys go through refusal, which records the boxes isValidNfeKey
 * shows and returns the single message, so each bad key can be matched with the first check it
 * fails.
 */
#include "core/SharedRoutines.h"
#include "tests/core/RoutinesTestSupport.h"

#include <gtest/gtest.h>

TEST(DocumentChecks, Cpf)
{
    struct Case { const char* text; bool valid; };
    // Empty or mask-only input counts as valid; a repeated digit, a wrong digit count, a letter or
    // commas do not.
    const Case cases[] = {
        {"529.982.247-25", true}, {"52998224725", true}, {"", true}, {"   .   .   -  ", true}, {"___.___.___-__", true},
        {"529.982.247-24", false}, {"11111111111", false}, {"5299822472", false}, {"529982247250", false},
        {"529a982.247-25", false}, {"529,982,247-25", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidCpf(c.text), c.valid) << c.text;
}

TEST(DocumentChecks, Cnpj)
{
    struct Case { const char* text; bool valid; };
    // All zeros are refused even though they have the right length.
    const Case cases[] = {
        {"11.222.333/0001-81", true}, {"11222333000181", true}, {"33009911002506", true}, {"", true},
        {"11.222.333/0001-82", false}, {"00000000000000", false}, {"1122233300018", false}, {"11222333000181x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidCnpj(c.text), c.valid) << c.text;
}

namespace {

// A 44-character key accepted as of Today; the refused cases are made from it with withChar.
const QString ValidKey = "51150311222333000181550010000001231123456785";
// The date each key is checked against; it decides whether an emission date is accepted.
const QDate Today(2015, 7, 1);

// The message shown for key, or "" when it is accepted.
QString refusal(const QString& key)
{
    routinestest::RecordingMessages messages;
    const bool ok = isValidNfeKey(key, Today);
    // A key is accepted exactly when no box was shown.
    EXPECT_EQ(ok, messages.shown.isEmpty()) << key.toStdString();
    if (messages.shown.isEmpty()) return {};
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Erro");
    EXPECT_EQ(messages.shown[0].icon, msg::Icon::Error);
    return messages.shown[0].text;
}

QString withChar(QString key, int position, QChar c)
{
    // Positions are 1-based: withChar(key, 5, '1') changes key[4].
    key[position - 1] = c;
    return key;
}

} // namespace

TEST(NfeAccessKey, AcceptsValidKeys)
{
    EXPECT_EQ(refusal(ValidKey), "");
    EXPECT_EQ(refusal("52060433009911002506550120000007800267301615"), "");   // the standard's own example
}

TEST(NfeAccessKey, RefusesWithTheFirstFailingCheck)
{
    const QString checkDigit = QStringLiteral("O Digito Verificador da Chave NF-e é inválido.");
    struct Case { QString key; QString message; };
    // Cases follow the order of the checks: length, UF, date, CNPJ, model, check digit. Characters
    // 3 to 6 of ValidKey are '1503'; setting character 5 to '1' gives '1513', and setting
    // character 4 to '6' gives '1603'. Setting character 20 to '2' turns the CNPJ at 7 to 20 into
    // 11222333000182.
    const Case cases[] = {
        {ValidKey.left(43), "Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '43'"},
        {"", "Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '0'"},
        {"99" + ValidKey.mid(2), QStringLiteral("O Código UF informado na chave de acesso é inválido.\rCódigo: '99'")},
        {withChar(ValidKey, 5, '1'), QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: '1513'")},
        {withChar(ValidKey, 4, '6'), QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: '1603'")},
        {withChar(ValidKey, 20, '2'), QStringLiteral("O CNPJ informado na chave de acesso é inválida.\rCNPJ: '11222333000182'")},
        {"51150311222333000181650010000001231123456788", QStringLiteral("O Modelo da Nota Fiscal é inválida.\rCódigo: '65'")},
        {withChar(ValidKey, 44, '4'), checkDigit},
        // Non-digits only the check digit covers: refused, never read past the key.
        {withChar(ValidKey, 30, ' '), checkDigit},
        {withChar(ValidKey, 30, 'A'), checkDigit},
        {withChar(ValidKey, 44, 'X'), checkDigit},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.key), c.message) << c.key.toStdString();
}

TEST(NfeAccessKey, AKeyWithBlanksInTheIssuerIsRefused)
{
    // Blanks only in the CNPJ pass the CNPJ check (no digit at all) and must
    // still be refused by the check digit.
    const QString key = ValidKey.left(6) + QString(14, ' ') + ValidKey.mid(20);
    // The CNPJ check passes here, so the refusal comes from the last check.
    EXPECT_EQ(refusal(key), QStringLiteral("O Digito Verificador da Chave NF-e é inválido."));
}
