#include "platform/text/TypedDate.h"

namespace typeddate {

namespace {

const QString format = QStringLiteral("dd/MM/yyyy");

} // namespace

TypedDate read(const QString& text)
{
    bool anyDigit = false;
    for (const QChar c : text)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit)
        return {};
    const QDate date = QDate::fromString(text.trimmed(), format);
    if (!date.isValid())
        return {TypedDate::Kind::NoDate, {}};
    return {TypedDate::Kind::Date, date};
}

QString text(const QDate& date)
{
    return date.isValid() ? date.toString(format) : QString();
}

} // namespace typeddate
