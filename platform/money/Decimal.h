#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// An exact decimal amount: a signed 64-bit integer of units of 10^-scale.
// Firebird NUMERIC/DECIMAL values arrive in this form and travel unchanged to
// the court files; no binary floating point is ever involved. Rounding is half
// away from zero on the decimal value.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {}
    static constexpr Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }

    // Parses "-1234.5600", "12", ".5", "+3.". Only a point as decimal separator,
    // no thousands separators. Empty or malformed text gives nullopt.
    static std::optional<Decimal> parse(const QString& text);
    // Same, with a caller-chosen decimal separator (e.g. ',' for regional text)
    // and an optional thousands separator that is skipped.
    static std::optional<Decimal> parse(const QString& text, QChar decimalSep, QChar thousandsSep = QChar());
    // Exact conversion of a double's shortest round-trip text (for legacy float columns only).
    static Decimal fromDouble(double v, int scale);

    constexpr std::int64_t units() const { return m_units; }
    constexpr int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    int sign() const { return (m_units > 0) - (m_units < 0); }

    // The same value at another scale; fewer digits round half away from zero.
    Decimal rescaled(int scale) const;
    Decimal abs() const { return Decimal(m_units < 0 ? -m_units : m_units, m_scale); }
    Decimal operator-() const { return Decimal(-m_units, m_scale); }
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;   // scale = sum of scales, capped at kMaxScale (rounded)
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    // Division rounded half away from zero to the given scale; divisor zero gives nullopt.
    std::optional<Decimal> dividedBy(const Decimal& divisor, int scale) const;

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

    // "-1234.56": point, no thousands separator, exactly `scale()` decimals.
    QString toString() const;
    // Same with `decimals` decimals (rounded half away from zero).
    QString toString(int decimals) const { return rescaled(decimals).toString(); }
    double toDouble() const;

private:
    std::int64_t m_units = 0;
    int m_scale = 0;
};
