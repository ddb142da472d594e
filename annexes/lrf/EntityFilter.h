#pragma once

#include <QList>
#include <QString>

namespace lrf {

// The entities ticked for a run. No entity ticked means every entity.
//
// The condition is appended after a WHERE clause on the column the statement
// names: " and (F.EMPRESA = 1 or F.EMPRESA = 3)". Codes are integers taken
// from the entity table, so they are written as numbers, never as user text.
// Every ticked code is kept: beyond fifty codes the condition takes the shorter
// form " and (F.EMPRESA IN (1, 2, ...))" (at most 1500 codes per list, as the
// database allows) so that the statements that repeat it stay within the
// database's statement size.
class EntityFilter {
public:
    EntityFilter() = default;
    explicit EntityFilter(QList<qint64> codes) : m_codes(std::move(codes)) {}

    const QList<qint64>& codes() const { return m_codes; }
    bool isEmpty() const { return m_codes.isEmpty(); }

    // The condition on `column` ("F.EMPRESA"); empty when no entity is ticked.
    QString on(const QString& column) const;

private:
    QList<qint64> m_codes;
};

} // namespace lrf
