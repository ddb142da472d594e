// The contract of a register row: picked in the contract window, and a typed
// code looked for among the contracts only when it holds a code.

#include "registers/common/ContractLookup.h"

#include "registers/engine/RegisterData.h"
#include "registers/engine/StandardFiles.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The contracts table as the lookup asks it.
class FakeContracts final : public reg::QueryRunner {
public:
    QStringList codes;
    int asked = 0;

    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& params) override
    {
        ++asked;
        EXPECT_EQ(sql, QStringLiteral("select CODIGO from CONTRATOS where CODIGO = ?"));
        if (!params.isEmpty() && codes.contains(params.first().asText()))
            return QList<Value>{params.first()};
        return std::nullopt;
    }
};

bool holdsADigit(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

} // namespace

TEST(ContractLookup, PicksInTheContractWindowAndLooksForATypedCodeOnlyWhenItHoldsOne)
{
    const reg::LookupDescription lookup = reg::contractLookup(QStringLiteral("CONTRATO"), &holdsADigit);
    EXPECT_EQ(lookup.name, QStringLiteral("CONTRATO"));
    EXPECT_EQ(lookup.pickWindow, QStringLiteral("TFrmLocContrato"));
    EXPECT_EQ(lookup.pickTitle, QStringLiteral("Pesquisa Contratos"));
    ASSERT_EQ(lookup.reads.size(), 1);
    EXPECT_EQ(lookup.reads.first(), qMakePair(QStringLiteral("CODIGO"), QStringLiteral("CONTRATO")));

    FakeContracts contracts;
    contracts.codes = {QStringLiteral("0012/2015")};
    reg::StandardFiles files;
    regtest::FakeView view;
    const reg::LookupContext context{contracts, files, view};
    struct Case {
        const char* typed;
        std::optional<QString> label;   // nullopt: looked for and not found
        int asked;
    };
    const Case cases[] = {
        {"", QString(), 0},             // no code: nothing to look for
        {"S/N", QString(), 0},
        {"0012/2015", QString(), 1},    // found: the label shows nothing
        {"0013/2015", std::nullopt, 1}, // not found: leaving the edit opens the pick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        contracts.asked = 0;
        EXPECT_EQ(lookup.describe(context, QString::fromLatin1(c.typed)), c.label);
        EXPECT_EQ(contracts.asked, c.asked);
    }
}
