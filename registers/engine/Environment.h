#pragma once

#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/pick/PickRowSource.h"

#include <QString>
#include <memory>

namespace data { class RecordSet; }
class QDialog;
class QWidget;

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

// Said when a register window is asked for while the year data folder is unknown.
inline const QString unknownDataFolder = QStringLiteral("Pasta de dados não definida. Verifique as configurações.");

// Whether a register window may open: the environment knows its year data
// folder. Otherwise the user is told (unknownDataFolder, box "Atenção") and
// nothing is written anywhere.
bool dataFolderKnown(Environment& environment);

// A register window's factory that refuses to open without a data folder.
template <QDialog* (*Create)(QWidget*, Environment&)>
QDialog* createWithDataFolder(QWidget* owner, Environment& environment)
{
    return dataFolderKnown(environment) ? Create(owner, environment) : nullptr;
}

} // namespace reg
