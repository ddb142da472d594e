/*
 * Converts database values into the texts of LRF fields. Amounts pass through a four-decimal
 * Decimal and are written with two decimals and the chosen separator.
 */
#include "annexes/lrf/ValueForms.h"

namespace lrf {
namespace {

constexpr int CurrencyScale = 4;
constexpr int AmountDecimals = 2;

} // namespace

Decimal currencyValue(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return Decimal(0, CurrencyScale);
    case Value::Kind::Int:
    case Value::Kind::Decimal:
        return value.asDecimal().rescaled(CurrencyScale);
    case Value::Kind::Float:
        return Decimal::fromDouble(value.asDouble(), CurrencyScale);
    default:
        // Any kind other than null, integer, decimal or float throws here, and the file being
        // written fails.
        throw FieldError(QStringLiteral("O valor \"") + value.asText() + QStringLiteral("\" não é um número."));
    }
}

QString amountText(const Decimal& amount, QChar decimalSeparator)
{
    // An exact decimal has no negative zero: -0.004 rounds to 0 units and is
    // written "0,00" like any other zero.
    QString text = amount.rescaled(AmountDecimals).toString();
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString revenueCodeText(const QString& storedCode)
{
    const QChar dot = QLatin1Char('.');
    // The characters at positions 5 and 8 are skipped. A short code keeps all its dots: "11" gives
    // "1.1....".
    return storedCode.mid(0, 1) + dot + storedCode.mid(1, 1) + dot + storedCode.mid(2, 1) + dot
        + storedCode.mid(3, 1) + dot + storedCode.mid(5, 2) + dot + storedCode.mid(8, 2);
}

QString plainText(const Value& value)
{
    return value.asText();
}

} // namespace lrf
