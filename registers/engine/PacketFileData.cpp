#include "registers/engine/PacketFileData.h"

#include <memory>

namespace reg {

ChainSteps packetFileSteps(std::function<void(data::RecordSet&)> load, std::function<void(data::RecordSet&)> write)
{
    // Set while the rows hold a change that the file does not (its write
    // failed): that change is pending, and dropping it reads the file again,
    // so that no later save writes what the user was told was not saved.
    auto unwritten = std::make_shared<bool>(false);
    auto reload = [load = std::move(load), unwritten](data::RecordSet& rows) {
        load(rows);
        *unwritten = false;
    };
    return ChainSteps{
        .reopen = reload,
        .save = [write = std::move(write), unwritten](data::RecordSet& rows) {
            // The file holds the rows as they are now: nothing is refused.
            *unwritten = true;
            write(rows);
            *unwritten = false;
            return 0;
        },
        .inTransaction = [] { return false; },
        .startTransaction = [] {},
        .commit = [] {},
        .rollback = [] {},
        // Every save writes the rows as they are (a change log with them):
        // nothing waits to be sent once it succeeded.
        .pendingChanges = [unwritten](const data::RecordSet&) { return *unwritten ? 1 : 0; },
        .cancelUpdates = reload,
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
