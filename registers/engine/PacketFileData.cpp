#include "registers/engine/PacketFileData.h"

namespace reg {

ChainSteps packetFileSteps(std::function<void(data::RecordSet&)> load, std::function<void(data::RecordSet&)> write)
{
    return ChainSteps{
        .reopen = std::move(load),
        .save = [write = std::move(write)](data::RecordSet& rows) {
            // The file holds the rows as they are now: nothing is refused.
            write(rows);
            return 0;
        },
        .inTransaction = [] { return false; },
        .startTransaction = [] {},
        .commit = [] {},
        .rollback = [] {},
        // Every save writes the rows as they are (a change log with them):
        // nothing waits to be sent, nothing is undone on a cancel.
        .pendingChanges = [](const data::RecordSet&) { return 0; },
    };
}

QueryRunner& noQueries()
{
    struct NoRows final : QueryRunner {
        std::optional<QList<Value>> firstRow(const QString&, const QList<Value>&) override { return std::nullopt; }
    };
    static NoRows none;
    return none;
}

} // namespace reg
