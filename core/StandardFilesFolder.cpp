#include "core/StandardFilesFolder.h"

#include "core/FileRoutines.h"
#include "core/ParameterFile.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileKind.h"
#include "platform/os/FileLookup.h"
#include "platform/os/PathStyle.h"
#include "platform/messages/MessageService.h"

#include <QDir>

namespace {

const QString kParameterFile = QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
const QString kOlderParameterFile = QStringLiteral("PARAM_ZEVAZ.XML");
const QString Field = QStringLiteral("LOCAL_APLIC");
// The folder of installations before the table-definition folder held the standard files.
const QString kOlderFolderEnd = QStringLiteral("APLIC_XML\\");

const QString kTabdefFolderHint = QStringLiteral(
    "\r\rObs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.");

// The box of a lookup that found nothing, with the place looked in.
void warn(const QString& text, const QString& lookedIn)
{
    msg::box(text + kTabdefFolderHint + QStringLiteral("\r\r") + lookedIn, QStringLiteral("Atenção"),
             msg::Icon::Warning);
}

} // namespace

StandardFilesFolder::StandardFilesFolder(QString programFolder, std::function<QString()> tableDefinitionFolder,
                                         data::RecordSet& working)
    : m_programFolder(std::move(programFolder))
    , m_tableDefinitionFolder(std::move(tableDefinitionFolder))
    , m_working(working)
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
    QString parameters = findParameterFile(m_programFolder);
    // Something else under its name (a folder, a pipe) is read under the name
    // it has: the read refuses it, saying what it is.
    if (parameters.isEmpty())
        parameters = findEntryCaseInsensitive(m_programFolder, kParameterFile);
    if (parameters.isEmpty()) {
        const QString older = findFileCaseInsensitive(m_programFolder, kOlderParameterFile);
        if (older.isEmpty()) {
            warn(QStringLiteral("Arquivo de Configurações do Aplic não encontrado!!!\rEntre em Configurações > Gerais "
                                "e informe o local da pasta dos arquivos padrões!!!"),
                 QStringLiteral("Arquivo procurado: \"%1\"")
                     .arg(QDir::toNativeSeparators(m_programFolder + kParameterFile)));
            return {};
        }
        // Converted silently, and read at once: a lookup that gave nothing
        // here would stop the caller without a word.
        loadParameterFile(older, m_working);
        parameters = m_programFolder + kParameterFile;
        data::Packet::save(m_working, parameters, data::Packet::Encoding::Ansi);
    }
    const QString folder = configuredFolder(parameters);
    // Something that is there but is no folder, or that the system cannot
    // look at, is said as what it is.
    if (const QString reason = folder.isEmpty() ? QString() : notAFolderReason(folder); !reason.isEmpty()) {
        msg::box(QStringLiteral("A pasta dos arquivos padrões do Aplic \"%1\", informada em \"%2\", não pode ser "
                                "usada: %3.\rEntre em Configurações > Gerais e informe o local da pasta dos arquivos "
                                "padrões!!!")
                     .arg(folder, QDir::toNativeSeparators(parameters), reason),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        return {};
    }
    if (folder.isEmpty() || !QDir(folder).exists()) {
        // The folder as the parameter file names it, the way the user typed it.
        const QString lookedIn = folder.isEmpty()
            ? QStringLiteral("Nenhuma pasta informada em \"%1\"").arg(QDir::toNativeSeparators(parameters))
            : QStringLiteral("Pasta procurada: \"%1\" (informada em \"%2\")")
                  .arg(folder, QDir::toNativeSeparators(parameters));
        warn(QStringLiteral("Arquivos padrões do Aplic não encontrado!!!\rExecute o Instalador de Auxiliares do "
                            "Sistema!!!"),
             lookedIn);
        return {};
    }
    removeRetiredFiles(folder);
    return folder;
}

QString StandardFilesFolder::configuredFolder(const QString& parameterFile)
{
    QString folder = readStandardFilesFolder(parameterFile, m_working);
    if (folder.endsWith(kOlderFolderEnd)) {
        const QString tableDefinitions = withTrailingSeparator(m_tableDefinitionFolder ? m_tableDefinitionFolder() : QString());
        folder = tableDefinitions + QStringLiteral("MT") + separatorStyleOf(tableDefinitions);
        m_working.edit();
        m_working.setValue(Field, folder);
        m_working.post();
        data::Packet::save(m_working, parameterFile, data::Packet::Encoding::Ansi);
    }
    return folder;
}

void StandardFilesFolder::removeRetiredFiles(const QString& folder) const
{
    // The names are matched without regard to case.
    for (const QString& retired : retiredFiles())
        deleteFiles(folder + retired);
}
