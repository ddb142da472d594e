/*
 * Builds SQL literals as text: quotedStr wraps text in single quotes and doubles each quote inside
 * it, and dateLiteral writes a quoted day-first date.
 */
#include "platform/text/SqlLiteral.h"

namespace sql {

QString quotedStr(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        out += c;
        if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
    }
    out += QLatin1Char('\'');
    return out;
}

QString dateLiteral(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

} // namespace sql
