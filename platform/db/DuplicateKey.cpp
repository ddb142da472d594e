#include "platform/db/DuplicateKey.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {
namespace {

// The start of one column of the key at a position: "CODIF" = 
const QRegularExpression& columnStart()
{
    static const QRegularExpression start(QStringLiteral(R"re("((?:[^"]|"")+)" = )re"));
    return start;
}

// Reads the list of a refusal's key value, ("A" = 'x', "B" = 12). The
// engine writes a text value between single quotes without doubling the
// quotes inside it ('Mirassol d'Oeste'), so a quote ends the value only
// where the next column or the end of the list follows it, and a value may
// hold what looks like another column ('D'Ávila, "x" = 1'). Every reading of
// the list is tried; the one with the most columns, each named once, is
// taken: a key of several columns is what such a text usually is, a value
// that holds a quote, a comma and a column's name in quotes hardly ever.
// A long text value is cut by the engine and ends in "..." without its
// closing quote; it is shown so, with the dots.
class KeyValueReader {
public:
    explicit KeyValueReader(const QString& list) : m_list(list) {}

    QList<DuplicateKey::Part> read()
    {
        QList<DuplicateKey::Part> parts;
        readFrom(0, parts);
        return m_best;
    }

private:
    // The position after a column's start at `at`, its name in `column`; -1
    // when no column starts there.
    qsizetype columnAt(qsizetype at, QString& column) const
    {
        const QRegularExpressionMatch m =
            columnStart().match(m_list, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return -1;
        column = m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return m.capturedEnd();
    }

    // Whether the value that ends before `at` may end there: at the end of
    // the list, or where the next column starts after a comma.
    bool valueEndsAt(qsizetype at) const
    {
        if (at == m_list.size())
            return true;
        QString ignored;
        return QStringView(m_list).mid(at, 2) == QLatin1String(", ") && columnAt(at + 2, ignored) >= 0;
    }

    void readFrom(qsizetype at, QList<DuplicateKey::Part>& parts)
    {
        if (++m_steps > MaxSteps)
            return;
        QString column;
        const qsizetype valueStart = columnAt(at, column);
        if (valueStart < 0)
            return;
        for (const DuplicateKey::Part& p : parts)
            if (p.column == column)
                return;
        const bool quoted = QStringView(m_list).mid(valueStart, 1) == QLatin1String("'");
        for (qsizetype end = quoted ? valueStart + 1 : valueStart; end <= m_list.size(); ++end) {
            const bool closed = end > valueStart + 1 && m_list.at(end - 1) == QLatin1Char('\'');
            const bool cut = end >= valueStart + 4 && QStringView(m_list).mid(end - 3, 3) == QLatin1String("...");
            if (quoted && !closed && !cut)
                continue;
            if (!quoted && end > valueStart && m_list.at(end - 1) == QLatin1Char('\''))
                break;   // a value without quotes (a number, NULL) holds none
            if (!valueEndsAt(end))
                continue;
            const QString value = !quoted ? m_list.mid(valueStart, end - valueStart).trimmed()
                : closed              ? m_list.mid(valueStart + 1, end - valueStart - 2)
                                      : m_list.mid(valueStart + 1, end - valueStart - 1);
            parts.append({column, value});
            if (end == m_list.size()) {
                if (parts.size() > m_best.size())
                    m_best = parts;
            } else {
                readFrom(end + 2, parts);
            }
            parts.removeLast();
        }
    }

    // A list of a few thousand characters is read whole well within this;
    // a pathological one stops with the best reading found.
    static constexpr int MaxSteps = 100000;
    const QString m_list;
    QList<DuplicateKey::Part> m_best;
    int m_steps = 0;
};

} // namespace

std::optional<DuplicateKey> duplicateKeyIn(const QString& errorText)
{
    static const QRegularExpression refusal(
        QStringLiteral(R"re(violation of PRIMARY or UNIQUE KEY constraint "[^"]*" on table "([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyValue(QStringLiteral(R"re(Problematic key value is \((.*)\)\s*$)re"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch refused = refusal.match(errorText);
    if (!refused.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch value = keyValue.match(errorText, refused.capturedEnd());
    if (!value.hasMatch())
        return std::nullopt;
    DuplicateKey key{refused.captured(1), KeyValueReader(value.captured(1)).read()};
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
