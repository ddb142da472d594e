#pragma once

#include "registers/engine/RegisterData.h"

#include <functional>

// A register's client dataset as a record set, with the chain's fetch and
// save and the connection's transaction given as steps: the form of a
// register whose window keeps its chain of its own.
namespace reg {

struct ChainSteps {
    std::function<void(data::RecordSet&)> reopen;        // fetch the rows again
    std::function<int(data::RecordSet&)> save;           // the chain's save; refused changes
    std::function<bool()> inTransaction;
    std::function<void()> startTransaction;
    std::function<void()> commit;
    std::function<void()> rollback;
    // Changes still to send (null: the record set's change log). A register
    // whose save writes the change log along with the rows has none, unless
    // its last save failed.
    std::function<int(const data::RecordSet&)> pendingChanges{};
    // Drops the changes still to send (null: the record set's own undo).
    std::function<void(data::RecordSet&)> cancelUpdates{};
};

// The current row's value of a register's column; null while the set has no
// row (or no such column).
Value currentValue(const data::RecordSet& rs, const QString& field);

class RecordSetRegisterData final : public RegisterData {
public:
    // `zeroKey`: the new-record event sets this integer column to 0 (empty: none).
    RecordSetRegisterData(data::RecordSet& rs, ChainSteps steps, const QString& zeroKey = {});

    data::RecordSet& recordSet() override { return m_rs; }
    void reopen() override { m_steps.reopen(m_rs); }
    int recordCount() const override { return m_rs.recordCount(); }
    data::EditState state() const override { return m_rs.state(); }
    void append() override { m_rs.append(); }
    void edit() override { m_rs.edit(); }
    void cancel() override { m_rs.cancel(); }
    void post() override { m_rs.post(); }
    void remove() override { m_rs.remove(); }
    Value value(const QString& field) const override { return currentValue(m_rs, field); }
    void setValue(const QString& field, const Value& value) override { m_rs.setValue(field, value); }
    int changeCount() const override { return m_steps.pendingChanges ? m_steps.pendingChanges(m_rs) : m_rs.changeCount(); }
    int save() override { return m_steps.save(m_rs); }
    void cancelUpdates() override
    {
        if (m_steps.cancelUpdates)
            m_steps.cancelUpdates(m_rs);
        else
            m_rs.cancelUpdates();
    }
    bool inTransaction() const override { return m_steps.inTransaction(); }
    void startTransaction() override { m_steps.startTransaction(); }
    void commit() override { m_steps.commit(); }
    void rollback() override { m_steps.rollback(); }

private:
    data::RecordSet& m_rs;
    ChainSteps m_steps;
};

} // namespace reg
