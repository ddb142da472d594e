#pragma once

#include "app/TDMChain.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

// The main data module `DM`: the one database connection, the dataset
// chains of the registers and accounting tables, the general-purpose query,
// the in-memory record sets (generation log, hash list, report heading and
// signatures, standard files' version) and its own few routines: the report
// heading, the report signatures and the revenue-code fix-up of the start-up.
// Created before any window and kept to the end of the program.

// The transaction descriptor every window starts its transactions with. The
// connection's transactions are always read committed, record version, wait.
struct TransactionDesc {
    int TransactionID = 1;
    bool readCommitted = true;
};

// Where the module finds its files; both folders end in a separator.
struct TDMFolders {
    std::function<QString()> programFolder;   // PARAM_ZEVAZ_PCASP.XML (default: programFolder())
    std::function<QString()> dataFolder;      // ASSINATURA_RELATORIO.XML (default: CaminhoDB("D"))
};

class TDM final : public QObject {
    Q_OBJECT
public:
    explicit TDM(TDMFolders folders = {}, QObject* parent = nullptr);
    ~TDM() override;

    db::Connection Conexao;
    TransactionDesc TD;
    int Erros = 0;           // refused changes of the last save
    bool AbreDesenv = false; // developer mode (second command-line parameter)

    data::RecordSet CDSXML;        // a standard file loaded to look codes up
    data::RecordSet CdsLog;        // the generation log (LOG_ERROS.XML)
    data::RecordSet CdsHash;       // the hash list, built by the generator
    data::RecordSet Cabecalho;     // the report heading of the annexes
    data::RecordSet CdsAssinatura; // the report signatures (ASSINATURA_RELATORIO.XML)
    data::RecordSet CdsVersao;     // VERSAO.XML of the standard files
    data::RecordSet CdsVer;        // the parameter file and the court revenue codes of the fix-up

    // The chain of that name in the chain table (case-insensitive), created
    // on first use and kept. Throws AppError for a name that is no chain.
    tdm::Chain& chain(const QString& name);
    tdm::Chain& CdsAux() { return chain(QStringLiteral("CdsAux")); }
    tdm::Chain& CdsCliente() { return chain(QStringLiteral("CdsCliente")); }
    tdm::Chain& CdsRecTAB() { return chain(QStringLiteral("CdsRecTAB")); }

    // Before each connection: tells the user and the program to end when the
    // database client cannot be used; the settings of the year database.
    db::ConnectionParams ConexaoBeforeConnect();

    // The save pattern on a chain; the count of refused changes is kept in Erros.
    int save(tdm::Chain& chain);

    // Fills Cabecalho with the heading of an entity: its own name (with its
    // court code), address and CNPJ when its MNOME is "T", the client's
    // otherwise (with the main entity's court code).
    void Retorna_Entidade(int entity);

    // Loads the report signatures (the file is created empty when missing)
    // filtered to the entity. True when the entity has signatures or the user
    // chose to print without them; false when the user wants to define them.
    bool VerificaAssinatura(const QString& entityCode);

    // The start-up fix-up of the revenue-code hierarchy of RECTAB (the court
    // ancestors of each revenue code in N1..N7) and its fixed corrections.
    void VerificaNivelCODRE();

    // Prints the generation log (the report's preview) under the client's
    // heading and logo.
    void RelLog(const data::RecordSet& log);

    QString programFolder() const;
    QString dataFolder() const;

private:
    TDMFolders folders_;
    std::map<QString, std::unique_ptr<tdm::Chain>> chains_;
};

// The check of ConexaoBeforeConnect: false, after its message and telling the
// program to end, when `usable` says the database client cannot be used.
bool clientLibraryCheck(const std::function<bool()>& usable);
