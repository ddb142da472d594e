/*
 * Builds db::Error messages from Firebird's lines, joined by newlines, with the Portuguese
 * explanation from statusExplanation and the first status code in front when there is one.
 * inDatabase rebuilds the error with the database name only when that changes the explanation.
 */
#include "platform/db/Error.h"

namespace db {
namespace {

QString messageOf(const QStringList& lines, const QString& explanation, long gdsCode)
{
    const QString text = lines.join(QLatin1Char('\n'));
    if (explanation.isEmpty())
        return text;
    return explanation + QStringLiteral("\n\nDetalhe técnico (Firebird, código %1):\n").arg(gdsCode) + text;
}

StatusDetail withCode(long gdsCode)
{
    StatusDetail status;
    // With gdsCode 0, codes stays empty, so statusExplanation returns nothing and the message is
    // the lines alone, as for Error(text).
    if (gdsCode)
        status.codes.append(gdsCode);
    return status;
}

} // namespace

Error::Error(QStringList lines, int sqlCode, long gdsCode)
    : Error(std::move(lines), sqlCode, withCode(gdsCode))
{
}

Error::Error(QStringList lines, int sqlCode, StatusDetail status)
    : ::Error(messageOf(lines, statusExplanation(status), status.codes.value(0)))
    , m_lines(std::move(lines))
    , m_sqlCode(sqlCode)
    , m_gdsCode(status.codes.value(0))
    , m_status(std::move(status))
    , m_explanation(statusExplanation(m_status))
{
}

Error Error::inDatabase(const QString& database) const
{
    if (!m_status.database.isEmpty() || database.isEmpty())
        return *this;
    StatusDetail status = m_status;
    status.database = database;
    // When naming the database leaves the explanation the same, the existing error is returned
    // unchanged.
    if (statusExplanation(status) == m_explanation)
        return *this;
    return Error(m_lines, m_sqlCode, std::move(status));
}

Error::Error(const QString& text)
    : Error(text.split(QLatin1Char('\n')), 0, 0)
{
}

} // namespace db
