#pragma once

#include "core/DatasetChain.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

// The main data module `mainDataModule`: the one database connection, the dataset
// chains of the registers and accounting tables, the general-purpose query,
// the in-memory record sets (generation log, hash list, report heading and
// signatures, standard files' version) and its own few routines: the report
// heading, the report signatures and the revenue-code fix-up of the start-up.
// Created before any window and kept to the end of the program.

// The transaction descriptor every window starts its transactions with. The
// connection's transactions are always read committed, record version, wait.
struct TransactionSettings {
    int transactionId = 1;
    bool readCommitted = true;
};

// Where the module finds its files; both folders end in a separator.
struct MainDataModuleFolders {
    std::function<QString()> programFolder;   // PARAM_ZEVAZ_PCASP.XML (default: programFolder())
    std::function<QString()> dataFolder;      // ASSINATURA_RELATORIO.XML (default: folderByCode("D"))
};

class MainDataModule final : public QObject {
    Q_OBJECT
public:
    explicit MainDataModule(MainDataModuleFolders folders = {}, QObject* parent = nullptr);
    ~MainDataModule() override;

    db::Connection connection;
    TransactionSettings transactionSettings;
    int refusedChanges = 0;           // refused changes of the last save
    bool developerMode = false; // developer mode (second command-line parameter)

    data::RecordSet standardFileRecords;        // a standard file loaded to look codes up
    data::RecordSet generationLog;        // the generation log (LOG_ERROS.XML)
    data::RecordSet hashList;       // the hash list, built by the generator
    data::RecordSet reportHeading;     // the report heading of the annexes
    data::RecordSet reportSignatures; // the report signatures (ASSINATURA_RELATORIO.XML)
    data::RecordSet standardFilesVersion;     // VERSAO.XML of the standard files
    data::RecordSet parameterRecords;        // the parameter file and the court revenue codes of the fix-up

    // The chain of that name in the chain table (case-insensitive), created
    // on first use and kept. Throws AppError for a name that is no chain.
    maindata::Chain& chain(const QString& name);
    maindata::Chain& auxiliaryChain() { return chain(QStringLiteral("CdsAux")); }
    maindata::Chain& clientChain() { return chain(QStringLiteral("CdsCliente")); }
    maindata::Chain& revenueTableChain() { return chain(QStringLiteral("CdsRecTAB")); }

    // Before each connection: tells the user and the program to end when the
    // database client cannot be used; the settings of the year database.
    db::ConnectionParams prepareConnection();

    // The save pattern on a chain; the count of refused changes is kept in refusedChanges.
    int save(maindata::Chain& chain);

    // Fills reportHeading with the heading of an entity: its own name (with its
    // court code), address and CNPJ when its MNOME is "T", the client's
    // otherwise (with the main entity's court code).
    void loadReportHeading(int entity);

    // The report signatures file of the year data folder.
    QString reportSignaturesFile() const;
    // Loads the report signatures unfiltered; when the file is missing it is
    // created empty first (so it exists from then on).
    void openReportSignatures();
    // Loads the report signatures (the file is created empty when missing)
    // filtered to the entity. True when the entity has signatures or the user
    // chose to print without them; false when the user wants to define them.
    bool checkReportSignatures(const QString& entityCode);

    // The start-up fix-up of the revenue-code hierarchy of RECTAB (the court
    // ancestors of each revenue code in N1..N7) and its fixed corrections.
    void fixRevenueCodeLevels();

    // Prints the generation log (the report's preview) under the client's
    // heading and logo.
    void printGenerationLog(const data::RecordSet& log);

    QString programFolder() const;
    QString dataFolder() const;

private:
    MainDataModuleFolders m_folders;
    std::map<QString, std::unique_ptr<maindata::Chain>> m_chains;
};

// The check of prepareConnection: false, after its message and telling the
// program to end, when `usable` says the database client cannot be used.
bool clientLibraryCheck(const std::function<bool()>& usable);
