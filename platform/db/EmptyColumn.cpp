#include "platform/db/EmptyColumn.h"

#include <QRegularExpression>

namespace db {

std::optional<EmptyColumn> emptyColumnIn(const QString& errorText)
{
    // Firebird 3 names the column with its table, each quoted; earlier
    // servers give the column alone, unquoted.
    static const QRegularExpression refusal(
        QStringLiteral(R"re(validation error for column (?:"([^"]+)"\.)?"?([^",]+)"?, value "\*\*\* null \*\*\*")re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = refusal.match(errorText);
    if (!match.hasMatch())
        return std::nullopt;
    return EmptyColumn{match.captured(1), match.captured(2)};
}

QString emptyColumnText(const QString& heading)
{
    return QStringLiteral("O campo \"%1\" não pode ficar vazio.").arg(heading);
}

} // namespace db
