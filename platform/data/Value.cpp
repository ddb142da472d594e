/*
 * Converts the variant held by a Value into each requested type. Most conversions visit the
 * variant with one lambda per alternative and a generic lambda that returns a default for the
 * rest. asDouble and the date and time readers test a few alternatives directly and fall back to
 * asDecimal or an invalid value. asBytes is built on asText.
 */
#include "platform/data/Value.h"

#include <QLocale>

namespace {
// Merges several lambdas into one visitor whose call operator is overloaded per alternative; the
// deduction guide below lets a braced list of lambdas deduce its types.
template <class... Ts> struct overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> overloaded(Ts...) -> overloaded<Ts...>;
}

bool Value::asBool() const
{
    // After trimming and upper-casing, text is true only when it is "TRUE", "S" or "1": " s "
    // gives true, "yes" gives false. Dates, times and bytes reach the generic lambda and give
    // false.
    return std::visit(overloaded{
        [](std::monostate) { return false; },
        [](bool v) { return v; },
        [](std::int64_t v) { return v != 0; },
        [](double v) { return v != 0.0; },
        [](const ::Decimal& v) { return !v.isZero(); },
        [](const QString& v) { const QString t = v.trimmed().toUpper(); return t == u"TRUE" || t == u"S" || t == u"1"; },
        [](const auto&) { return false; },
    }, m_v);
}

std::int64_t Value::asInt() const
{
    return std::visit(overloaded{
        [](std::monostate) -> std::int64_t { return 0; },
        [](bool v) -> std::int64_t { return v ? 1 : 0; },
        [](std::int64_t v) { return v; },
        [](double v) -> std::int64_t { return static_cast<std::int64_t>(v); },
        [](const ::Decimal& v) -> std::int64_t {
            // Divides the unscaled units by 10 to the scale. For example, units 12345 at scale 2
            // give p 100 and 123. Integer division truncates toward zero, so -12345 gives -123.
            std::int64_t p = 1;
            for (int i = 0; i < v.scale(); ++i) p *= 10;
            return v.units() / p;
        },
        [](const QString& v) -> std::int64_t { return v.trimmed().toLongLong(); },
        [](const auto&) -> std::int64_t { return 0; },
    }, m_v);
}

::Decimal Value::asDecimal() const
{
    return std::visit(overloaded{
        [](std::monostate) { return ::Decimal(); },
        [](bool v) { return ::Decimal::fromInt(v ? 1 : 0); },
        [](std::int64_t v) { return ::Decimal::fromInt(v); },
        [](double v) {
            // The double goes through its shortest round-trip text, so 0.1 becomes the Decimal 0.1
            // and not its longer binary expansion. Text that parse rejects gives the default
            // Decimal.
            return ::Decimal::parse(QString::number(v, 'f', QLocale::FloatingPointShortest)).value_or(::Decimal());
        },
        [](const ::Decimal& v) { return v; },
        [](const QString& v) { return ::Decimal::parse(v).value_or(::Decimal()); },
        [](const auto&) { return ::Decimal(); },
    }, m_v);
}

double Value::asDouble() const
{
    // Double and text are read directly and do not pass through a Decimal; every other kind is
    // converted by asDecimal first.
    if (auto p = std::get_if<double>(&m_v)) return *p;
    if (auto p = std::get_if<QString>(&m_v)) return p->trimmed().toDouble();
    return asDecimal().toDouble();
}

QDate Value::asDate() const
{
    if (auto p = std::get_if<QDate>(&m_v)) return *p;
    if (auto p = std::get_if<QDateTime>(&m_v)) return p->date();
    return {};
}

QTime Value::asTime() const
{
    if (auto p = std::get_if<QTime>(&m_v)) return *p;
    if (auto p = std::get_if<QDateTime>(&m_v)) return p->time();
    return {};
}

QDateTime Value::asDateTime() const
{
    if (auto p = std::get_if<QDateTime>(&m_v)) return *p;
    // A plain date becomes a date-time at midnight.
    if (auto p = std::get_if<QDate>(&m_v)) return QDateTime(*p, QTime(0, 0));
    return {};
}

QString Value::asText() const
{
    // Every alternative has its own case and there is no fallback; bytes are read as Latin-1.
    return std::visit(overloaded{
        [](std::monostate) { return QString(); },
        [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
        [](std::int64_t v) { return QString::number(v); },
        [](double v) { return QString::number(v, 'g', 15); },
        [](const ::Decimal& v) { return v.toString(); },
        [](const QDate& v) { return v.toString(Qt::ISODate); },
        [](const QTime& v) { return v.toString(QStringLiteral("HH:mm:ss")); },
        [](const QDateTime& v) { return v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); },
        [](const QString& v) { return v; },
        [](const QByteArray& v) { return QString::fromLatin1(v); },
    }, m_v);
}

QByteArray Value::asBytes() const
{
    if (auto p = std::get_if<QByteArray>(&m_v)) return *p;
    // Any other kind is the UTF-8 encoding of its canonical text.
    return asText().toUtf8();
}
