/*
 * Wraps a record set and its chain steps as register data; new records may get a zero key column.
 */
#include "registers/engine/RecordSetRegisterData.h"

namespace reg {

RecordSetRegisterData::RecordSetRegisterData(data::RecordSet& rs, ChainSteps steps, const QString& zeroKey)
    : m_rs(rs), m_steps(std::move(steps))
{
    if (!zeroKey.isEmpty())
        m_rs.setOnNewRecord([zeroKey](data::RecordSet& r) {
            if (r.fieldIndex(zeroKey) >= 0)
                r.setValue(zeroKey, Value(0));
        });
}

Value currentValue(const data::RecordSet& rs, const QString& field)
{
    // An empty set in browse state has no current row, but a row being appended is read even in an
    // empty set.
    if (rs.fieldIndex(field) < 0 || (rs.state() == data::EditState::Browse && rs.isEmpty()))
        return {};
    return rs.value(field);
}

} // namespace reg
