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

Value RecordSetRegisterData::value(const QString& field) const
{
    if (m_rs.fieldIndex(field) < 0 || (m_rs.state() == data::EditState::Browse && m_rs.isEmpty()))
        return {};
    return m_rs.value(field);
}

} // namespace reg
