/*
 * Finds the folder of the standard files through the program's parameter file and keeps it
 * current. An older parameter file is converted to the new name. A folder ending in the older
 * folder end is rewritten to MT under the table-definition folder and saved back. Files no longer
 * used are deleted from the folder that is found. The working record set serves as scratch for
 * loading and saving the parameter packets, so its contents change during a lookup.
 */
#include "app/StandardFilesFolder.h"

#include "app/FileRoutines.h"
#include "app/ParameterFile.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileLookup.h"
#include "platform/os/PathStyle.h"
#include "platform/ui/MessageService.h"

#include <QDir>

namespace {

const QString OlderParameterFile = QStringLiteral("PARAM_ZEVAZ.XML");
const QString Field = QStringLiteral("LOCAL_APLIC");
// The folder of installations before the table-definition folder held the standard files.
const QString OlderFolderEnd = QStringLiteral("APLIC_XML\\");

const QString Obs = QStringLiteral(
    "\r\rObs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.");

// Every warning ends with the same note about the table-definition folder.
void warn(const QString& text)
{
    msg::box(text + Obs, QStringLiteral("Atenção"), msg::Icon::Warning);
}

} // namespace

StandardFilesFolder::StandardFilesFolder(QString programFolder, std::function<QString()> tableDefinitionFolder,
                                         data::RecordSet& working)
    : programFolder_(std::move(programFolder))
    , tableDefinitionFolder_(std::move(tableDefinitionFolder))
    , working_(working)
{
}

const QStringList& StandardFilesFolder::retiredFiles()
{
    static const QStringList files = {
        QStringLiteral("BENEFICIO_ESPECIE.XML"),      QStringLiteral("BENEFICIO_TIPO_DESCONTO.XML"),
        QStringLiteral("BENEFICIO_TIPO_DOC_REVISAO.XML"), QStringLiteral("CARGO_NATUREZA.XML"),
        QStringLiteral("CONCURSO_TIPO_DOCUMENTO.XML"), QStringLiteral("PESSOAL_TIPO_DOCUMENTO.XML"),
        QStringLiteral("SITUACAO_CONCURSO.XML"),      QStringLiteral("TIPO_ALTERACAO_CARGO.XML"),
        QStringLiteral("TIPO_ALTERACAO_PCCS.XML"),    QStringLiteral("TIPO_ATO_PESSOAL.XML"),
        QStringLiteral("TIPO_CARGO_CONTRIBUICAO.XML"), QStringLiteral("TIPO_DOCUMENTO_ATO_PESSOAL.XML"),
    };
    return files;
}

QString StandardFilesFolder::lookup()
{
    QString folder;
    const QString parameters = findParameterFile(programFolder_);
    if (!parameters.isEmpty()) {
        folder = configuredFolder(parameters);
        // A configured folder that is empty or missing is warned about and then treated as not
        // found, so no files are deleted.
        if (folder.isEmpty() || !QDir(folder).exists()) {
            warn(QStringLiteral("Arquivos padrões do Aplic não encontrado!!!\rExecute o Instalador de Auxiliares do "
                                "Sistema!!!"));
            folder.clear();
        }
    } else if (const QString older = findFileCaseInsensitive(programFolder_, OlderParameterFile); !older.isEmpty()) {
        // Converted silently; the next lookup reads the new file.
        data::Packet::load(older, working_);
        // The converted packet is saved under the new name in the program folder, while this call
        // still returns an empty folder.
        data::Packet::save(working_, programFolder_ + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"),
                          data::Packet::Encoding::Ansi);
    } else {
        warn(QStringLiteral("Arquivo de Configurações do Aplic não encontrado!!!\rEntre em Configurações > Gerais e "
                            "informe o local da pasta dos arquivos padrões!!!"));
    }
    // Retired files are removed only when a folder was found.
    if (!folder.isEmpty())
        removeRetiredFiles(folder);
    return folder;
}

QString StandardFilesFolder::configuredFolder(const QString& parameterFile)
{
    QString folder = readStandardFilesFolder(parameterFile, working_);
    // The rewritten value is stored in the record and saved back to the parameter file, so later
    // lookups read the new folder and skip this branch.
    if (folder.endsWith(OlderFolderEnd)) {
        const QString tableDefinitions = withTrailingSeparator(tableDefinitionFolder_ ? tableDefinitionFolder_() : QString());
        folder = tableDefinitions + QStringLiteral("MT") + separatorStyleOf(tableDefinitions);
        working_.edit();
        working_.setValue(Field, folder);
        working_.post();
        data::Packet::save(working_, parameterFile, data::Packet::Encoding::Ansi);
    }
    return folder;
}

void StandardFilesFolder::removeRetiredFiles(const QString& folder) const
{
    // The names are matched without regard to case.
    for (const QString& retired : retiredFiles())
        ApagaArquivos(folder + retired);
}
