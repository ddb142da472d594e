/*
 * Builds the data module: it names itself DM and gives the log, heading, signature and version
 * record sets their field lists. It creates dataset chains lazily, keyed by upper-case name so
 * that each name maps to one chain. Folder lookups use the injected callbacks when they are set
 * and the program defaults otherwise.
 */
#include "app/TDM.h"

#include "app/AppError.h"
#include "app/ProgramFolder.h"
#include "app/TDMDatasets.h"
#include "app/UserConfig.h"

TDM::TDM(TDMFolders folders, QObject* parent)
    : QObject(parent)
    , folders_(std::move(folders))
{
    setObjectName(QStringLiteral("DM"));
    CdsLog.setFields(tdm::logFields());
    Cabecalho.setFields(tdm::headerFields());
    CdsAssinatura.setFields(tdm::signatureFields());
    CdsVersao.setFields(tdm::versionFields());
}

TDM::~TDM() = default;

tdm::Chain& TDM::chain(const QString& name)
{
    const tdm::ChainSpec* spec = tdm::findChain(name);
    if (!spec)
        throw AppError(QStringLiteral("Conjunto de dados não encontrado: %1").arg(name));
    const QString key = spec->nameText().toUpper();
    auto it = chains_.find(key);
    if (it == chains_.end()) {
        // A chain's lookup field finds its source chain through this callback, which opens that
        // chain on first need.
        auto source = [this](const QString& other) -> data::RecordSet& {
            tdm::Chain& c = chain(other);
            if (!c.isOpen())
                c.open();
            return c.Cds();
        };
        it = chains_.emplace(key, std::make_unique<tdm::Chain>(Conexao, *spec, source)).first;
    }
    return *it->second;
}

int TDM::save(tdm::Chain& chain)
{
    Erros = chain.save();
    return Erros;
}

QString TDM::programFolder() const
{
    return folders_.programFolder ? folders_.programFolder() : ::programFolder();
}

QString TDM::dataFolder() const
{
    return folders_.dataFolder ? folders_.dataFolder() : CaminhoDB(QStringLiteral("D"));
}
