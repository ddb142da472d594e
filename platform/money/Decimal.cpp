/*
 * Implements exact decimal arithmetic on a 64-bit units value and a scale. Intermediate results
 * are computed in 128-bit integers and brought back through narrow, which throws
 * std::overflow_error when a result does not fit. Operands of different scales are first brought
 * to a common scale, the larger of the two. Every reduction in scale rounds half away from zero
 * through divRound.
 */
#include "platform/money/Decimal.h"

#include <cmath>
#include <stdexcept>

namespace {

using i128 = __int128;

// The caller gives n >= 0. 10^18 and the sums of scales used here fit in 128 bits.
i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

std::int64_t narrow(i128 v)
{
    // Read as UTF-8 by whoever shows it.
    if (v > INT64_MAX || v < INT64_MIN)
        throw std::overflow_error("O valor passou do maior número que o programa guarda com exatidão.");
    return static_cast<std::int64_t>(v);
}

// v / d rounded half away from zero (d > 0).
i128 divRound(i128 v, i128 d)
{
    // Example: -25/10 gives q=-2 and r=-5, taken as 5. 2*5 >= 10, so q becomes -3, meaning -2.5
    // rounds to -3.
    i128 q = v / d;
    i128 r = v % d;
    if (r < 0) r = -r;
    if (2 * r >= d) q += (v < 0 ? -1 : 1);
    return q;
}

} // namespace

std::optional<Decimal> Decimal::parse(const QString& text)
{
    return parse(text, QLatin1Char('.'));
}

std::optional<Decimal> Decimal::parse(const QString& text, QChar decimalSep, QChar thousandsSep)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    // A sign is accepted only as the first character.
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        ++i;
    }
    i128 units = 0;
    int scale = 0;
    bool seenSep = false;
    bool seenDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits are accepted; other Unicode digits fall to the failure branch.
        if (c.isDigit() && c.unicode() < 128) {
            if (seenSep) {
                if (scale == kMaxScale) continue; // beyond precision: truncated digits
                ++scale;
            }
            units = units * 10 + (c.unicode() - '0');
            // Checked after each digit in 128 bits, so the magnitude 9223372036854775808 is
            // rejected, even with a minus sign.
            if (units > INT64_MAX) return std::nullopt;
            seenDigit = true;
        } else if (c == decimalSep && !seenSep) {
            seenSep = true;
        } else if (!thousandsSep.isNull() && c == thousandsSep && !seenSep) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    return Decimal(static_cast<std::int64_t>(neg ? -units : units), scale);
}

Decimal Decimal::fromDouble(double v, int scale)
{
    // Formats the double with three decimals beyond the target scale, capped at 20, then rounds
    // once in rescaled(). Text that parse rejects gives zero at the target scale.
    const QString s = QString::number(v, 'f', std::min(scale + 3, 20));
    auto d = parse(s);
    return d ? d->rescaled(scale) : Decimal(0, scale);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale) return *this;
    // Raising the scale multiplies the units and is exact unless the result overflows.
    if (scale > m_scale) return Decimal(narrow(i128(m_units) * pow10(scale - m_scale)), scale);
    return Decimal(narrow(divRound(m_units, pow10(m_scale - scale))), scale);
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return Decimal(narrow(i128(rescaled(s).m_units) + o.rescaled(s).m_units), s);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    // Example: 1.25 (125, scale 2) times 0.5 (5, scale 1) gives 625 at scale 3, which is 0.625.
    // With scales summing to 20, the product is divided by 100, rounded.
    i128 p = i128(m_units) * o.m_units;
    int s = m_scale + o.m_scale;
    if (s > kMaxScale) {
        p = divRound(p, pow10(s - kMaxScale));
        s = kMaxScale;
    }
    return Decimal(narrow(p), s);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor, int scale) const
{
    if (divisor.m_units == 0) return std::nullopt;
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b ; at target scale: * 10^scale
    int exp = divisor.m_scale - m_scale + scale;
    i128 num = m_units;
    i128 den = divisor.m_units;
    if (exp >= 0) num *= pow10(exp); else den *= pow10(-exp);
    // Moves the sign onto the numerator, because divRound requires a positive divisor.
    if (den < 0) { num = -num; den = -den; }
    return Decimal(narrow(divRound(num, den)), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // Compared at a common scale in 128 bits, so 1.50 equals 1.5.
    const int s = std::max(m_scale, o.m_scale);
    const i128 a = i128(m_units) * pow10(s - m_scale);
    const i128 b = i128(o.m_units) * pow10(s - o.m_scale);
    return a <=> b;
}

QString Decimal::toString() const
{
    const bool neg = m_units < 0;
    // unsigned magnitude avoids overflow at INT64_MIN
    unsigned long long mag = neg ? 0ULL - static_cast<unsigned long long>(m_units)
                                 : static_cast<unsigned long long>(m_units);
    QString digits = QString::number(mag);
    if (m_scale > 0) {
        // Left-pads so that at least one digit precedes the point. Units 5 at scale 3 become
        // "0005", then "0.005".
        if (digits.size() <= m_scale) digits = QString(m_scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return neg ? QLatin1Char('-') + digits : digits;
}

double Decimal::toDouble() const
{
    return static_cast<double>(m_units) / std::pow(10.0, m_scale);
}
