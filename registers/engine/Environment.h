#pragma once

#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/pick/PickRowSource.h"

#include <QString>
#include <memory>

namespace data { class RecordSet; }

// What the register windows, the pick windows and the manual-entries menu
// take from the program: the dataset chains, the connection's small reads,
// the rows of pick windows and the standard-files folder.
namespace reg {

class Environment : public pick::PickRowSource {
public:
    virtual ~Environment() = default;

    // The register's dataset chain.
    virtual RegisterData& dataFor(const RegisterDescription& description) = 0;
    virtual QueryRunner& queries() = 0;
    // Fills a pick window's rows with a statement's result.
    void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params = {}) override = 0;
    // The standard-files folder ending in its separator, or "" when there is
    // none (the user has then been warned).
    virtual QString standardFilesFolder() = 0;
    // The year data folder ending in its separator ("" when unknown).
    virtual QString dataFolder() { return {}; }
};

// The environment of the running program, installed by its start-up (over the
// main data module's connection and findStandardFilesFolder). The previous one is
// returned. environment() throws std::logic_error while none is installed.
Environment* installEnvironment(Environment* environment);
Environment& environment();

} // namespace reg
