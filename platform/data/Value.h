#pragma once

#include "platform/money/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

// One nullable value as it travels between the database, record sets, the
// value formatter and the files. Amounts are `Decimal`, never double; `Float`
// holds only what the source itself stores as binary floating point.
class Value {
public:
    enum class Kind { Null, Bool, Int, Float, Decimal, Date, Time, DateTime, Text, Bytes };

    Value() = default;
    Value(bool v) : m_v(v) {}
    Value(int v) : m_v(std::int64_t(v)) {}
    Value(std::int64_t v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const ::Decimal& v) : m_v(v) {}
    Value(const QDate& v) : m_v(v) {}
    Value(const QTime& v) : m_v(v) {}
    Value(const QDateTime& v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(QString&& v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : m_v(v) {}
    Value(QByteArray&& v) : m_v(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(m_v.index()); }
    bool isNull() const { return m_v.index() == 0; }

    bool asBool() const;
    std::int64_t asInt() const;          // Decimal truncated toward zero; text parsed; null 0
    ::Decimal asDecimal() const;         // Int exact, Float via its shortest text, text parsed (point); null 0
    double asDouble() const;
    QDate asDate() const;                // DateTime's date; null invalid
    QTime asTime() const;
    QDateTime asDateTime() const;
    QString asText() const;              // canonical text: Decimal with point, dates yyyy-MM-dd; null ""
    QByteArray asBytes() const;

    bool operator==(const Value& o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, ::Decimal, QDate, QTime, QDateTime, QString, QByteArray> m_v;
};
