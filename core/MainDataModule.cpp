/*
 * Sets up the data module. The constructor names it and gives four of its in-memory record sets
 * their columns. chain creates dataset chains on demand and keeps one per chain-table entry in
 * m_chains for the module's life. The folder lookups call the injected functions when they are set
 * and fall back to the program's own folders otherwise.
 */
#include "core/MainDataModule.h"

#include "core/AppError.h"
#include "core/ProgramFolder.h"
#include "core/MainDataModuleRecordSets.h"
#include "core/UserConfig.h"

MainDataModule::MainDataModule(MainDataModuleFolders folders, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
{
    setObjectName(QStringLiteral("DM"));
    generationLog.setFields(maindata::logFields());
    reportHeading.setFields(maindata::headerFields());
    reportSignatures.setFields(maindata::signatureFields());
    standardFilesVersion.setFields(maindata::versionFields());
}

MainDataModule::~MainDataModule() = default;

maindata::Chain& MainDataModule::chain(const QString& name)
{
    const maindata::ChainSpec* spec = maindata::findChain(name);
    if (!spec)
        throw AppError(QStringLiteral("Conjunto de dados não encontrado: %1").arg(name));
    // Keyed on the table's own name uppercased, so "cdsaux" and "CdsAux" reach the same chain.
    const QString key = spec->nameText().toUpper();
    auto it = m_chains.find(key);
    if (it == m_chains.end()) {
        // Lets a chain reach another chain by name, opening it on first need through this same
        // method.
        auto source = [this](const QString& other) -> data::RecordSet& {
            maindata::Chain& c = chain(other);
            if (!c.isOpen())
                c.open();
            return c.records();
        };
        it = m_chains.emplace(key, std::make_unique<maindata::Chain>(connection, *spec, source)).first;
    }
    return *it->second;
}

int MainDataModule::save(maindata::Chain& chain)
{
    refusedChanges = chain.save();
    return refusedChanges;
}

QString MainDataModule::programFolder() const
{
    return m_folders.programFolder ? m_folders.programFolder() : ::programFolder();
}

QString MainDataModule::dataFolder() const
{
    return m_folders.dataFolder ? m_folders.dataFolder() : folderByCode(QStringLiteral("D"));
}
