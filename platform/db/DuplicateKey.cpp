#include "platform/db/DuplicateKey.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

std::optional<DuplicateKey> duplicateKeyIn(const QString& errorText)
{
    static const QRegularExpression refusal(
        QStringLiteral(R"re(violation of PRIMARY or UNIQUE KEY constraint "[^"]*" on table "([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyValue(QStringLiteral(R"re(Problematic key value is \((.*)\)\s*$)re"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::MultilineOption);
    // One column of the key: "CODIF" = 11, "NOME" = 'D''Ávila', "DATA" = NULL.
    static const QRegularExpression part(QStringLiteral(R"re("((?:[^"]|"")+)" = ('(?:[^']|'')*'|[^,]*))re"));
    const QRegularExpressionMatch refused = refusal.match(errorText);
    if (!refused.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch value = keyValue.match(errorText, refused.capturedEnd());
    if (!value.hasMatch())
        return std::nullopt;
    DuplicateKey key{refused.captured(1), {}};
    QRegularExpressionMatchIterator parts = part.globalMatch(value.captured(1));
    while (parts.hasNext()) {
        const QRegularExpressionMatch p = parts.next();
        QString text = p.captured(2).trimmed();
        if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        key.parts.append({p.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")), text});
    }
    if (key.parts.isEmpty())
        return std::nullopt;
    return key;
}

QString duplicateKeyText(const QList<DuplicateKey::Part>& namedParts)
{
    QStringList fields;
    for (const DuplicateKey::Part& p : namedParts)
        fields << QStringLiteral("o campo \"%1\" igual a %2").arg(p.column, p.value.isEmpty() ? QStringLiteral("vazio") : p.value);
    const QString last = fields.takeLast();
    const QString joined = fields.isEmpty() ? last : fields.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
    return QStringLiteral("Já existe um registro com %1. Informe %2.")
        .arg(joined, namedParts.size() > 1 ? QStringLiteral("outros valores") : QStringLiteral("outro valor"));
}

} // namespace db
