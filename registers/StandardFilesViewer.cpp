#include "registers/StandardFilesViewer.h"

#include "core/FileRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"
#include "core/HashList.h"
#include "platform/OutOfMemory.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileError.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileLookup.h"
#include "platform/os/PathStyle.h"
#include "platform/text/ConvertError.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"
#include "platform/text/Regional.h"
#include "registers/common/RecordSetSorting.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString iniSection = QStringLiteral("ZEVAZ");
const QString lastGeneratedKey = QStringLiteral("ULTIMOCAMINHOGERADO");
const QString visualKey = QStringLiteral("CAMINHOVISUAL");

QString padded(int n, int digits)
{
    return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

// A cell as a number, the way the column sum reads it: the value as text with
// every "." turned into ",", under the regional settings. Numeric columns give
// their value exactly. A value that is no number stops the sum, saying which
// column and row hold it.
Decimal numberOf(const Value& value, const QString& column, int row)
{
    QString text;
    switch (value.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Decimal:
    case Value::Kind::Float:
        return value.asDecimal();
    case Value::Kind::Null:
        break;
    case Value::Kind::Bool:
        text = value.asBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case Value::Kind::Date:
        text = regional().dateToStr(value.asDate());
        break;
    default:
        text = value.asText();
        break;
    }
    QString number = text.trimmed();
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    if (const auto d = regional().strToDecimal(number)) return *d;
    const QString refused = QStringLiteral("A coluna \"%1\" não pode ser somada: ").arg(column);
    if (number.isEmpty())
        throw ConvertError(refused + QStringLiteral("a linha %1 está sem valor.").arg(row + 1));
    throw ConvertError(refused + QStringLiteral("ela não é numérica ('%1', na linha %2, não é um número).").arg(text).arg(row + 1));
}

} // namespace

StandardFilesViewer::StandardFilesViewer(FolderSource standardFolder, QString settingsFile, QObject* parent)
    : QObject(parent), m_standardFolder(std::move(standardFolder)), m_settingsFile(std::move(settingsFile))
{
    for (auto rowSignal : {&data::RecordSet::rowChanged, &data::RecordSet::rowInserted, &data::RecordSet::rowRemoved})
        connect(&m_records, rowSignal, this, [this] { m_unsaved = true; });
}

QString StandardFilesViewer::savedMessage(const QString& path)
{
    return QStringLiteral("Arquivo Salvo com Sucesso!\r\rLocal: ") + path;
}

QString StandardFilesViewer::readOnlyNotice()
{
    return QStringLiteral("Não é possivel a edição destes arquivos de geração devido a sua assinatura digital criada.");
}

void StandardFilesViewer::setFolder(const QString& folder)
{
    m_folder = folder;
}

void StandardFilesViewer::setFilterText(const QString& text)
{
    m_filterText = text;
}

QString StandardFilesViewer::currentRowPanel() const
{
    return QStringLiteral(" Nº da Linha Atual: ") + padded(m_records.isActive() ? m_records.recNo() : 0, 6);
}

QString StandardFilesViewer::pathOf(const QString& name) const
{
    return withTrailingSeparator(m_folder) + name;
}

void StandardFilesViewer::setEditingOff()
{
    m_editButtons = false;
    m_filterButton = false;
    m_signatureShown = false;
    m_noticeShown = false;
}

void StandardFilesViewer::forgetLoadedFile()
{
    m_loadedIndex = -1;
    m_loadedName.clear();
    m_loadedPath.clear();
    m_loadedFolder.clear();
    m_unsaved = false;
}

bool StandardFilesViewer::hasUnsavedEdits() const
{
    return m_records.isActive() && !m_records.isReadOnly() && (m_unsaved || m_records.state() != data::EditState::Browse);
}

bool StandardFilesViewer::closesLoadedFile(const QString& folder) const
{
    return !m_loadedPath.isEmpty() && (folder.isEmpty() || withTrailingSeparator(folder) + m_loadedName != m_loadedPath);
}

bool StandardFilesViewer::mayCloseLoadedFile()
{
    if (!hasUnsavedEdits()) return true;
    const int answer = ui::standardMessageDialog(
        QStringLiteral("O arquivo \"%1\" tem alterações que não foram salvas.\rDeseja salvá-las antes de fechá-lo?")
            .arg(m_loadedName),
        ui::DialogType::Confirmation, {ui::DialogButton::Yes, ui::DialogButton::No, ui::DialogButton::Cancel}, msg::Yes);
    if (answer == msg::No) return true;
    // Saved, or written though the disk did not confirm it: the edits are in the file.
    return answer == msg::Yes && writeLoadedFile() != WriteOutcome::Failed;
}

void StandardFilesViewer::clearView()
{
    m_records.cancel();
    m_records.setFiltered(false);
    m_records.setFilter({});
    m_records.clearIndexes();
    m_records.setIndexFieldNames({});
    m_records.setReadOnly(false);
}

void StandardFilesViewer::closeLoadedFile()
{
    clearView();
    m_records.setFields({});
    forgetLoadedFile();
    m_recordsPanel.clear();
    setEditingOff();
    if (!m_filterText.isEmpty()) {
        m_filterText.clear();
        emit filterTextReplaced(m_filterText);
    }
}

QString StandardFilesViewer::standardFolder() const
{
    return m_standardFolder ? m_standardFolder() : QString();
}

QString StandardFilesViewer::generationFolder() const
{
    const IniFile settings(m_settingsFile);
    // A settings file that cannot be read is told: it is not a run never made.
    if (!settings.lastRead())
        msg::box(settings.lastRead().message(), QStringLiteral("Erro"), msg::Icon::Error);
    return settings.readString(iniSection, lastGeneratedKey, {});
}

void StandardFilesViewer::show()
{
    m_kind = FolderKind::StandardFiles;
    m_folder = standardFolder();
    m_folderEditable = false;
    setEditingOff();
    if (!m_folder.isEmpty()) listFolder();
    emit changed();
}

void StandardFilesViewer::chooseFolderKind(FolderKind kind)
{
    const QString folder = kind == FolderKind::Generation ? generationFolder() : standardFolder();
    if (closesLoadedFile(folder) && !mayCloseLoadedFile()) {
        emit changed();   // the kind shown goes back to the folder's
        return;
    }
    m_kind = kind;
    m_folder = folder;
    if (!m_folder.isEmpty()) {
        listFolder();
    } else {
        // No folder to show (no generation run recorded yet): the previous
        // folder's list would load its files under an empty folder.
        m_files.clear();
        m_folderEditable = false;
        m_filesPanel.clear();
        closeLoadedFile();
    }
    emit changed();
}

void StandardFilesViewer::listFolder()
{
    m_files.clear();
    if (!m_folder.isEmpty()) {
        const QDir dir(m_folder);
        m_files = dir.entryList({QStringLiteral("*.XML")}, QDir::Files | QDir::Hidden | QDir::System,
                                QDir::Name | QDir::IgnoreCase);
    }
    m_folderEditable = !m_folder.isEmpty() && !findFileCaseInsensitive(m_folder, versionFile()).isEmpty();
    m_filesPanel = QStringLiteral("   Foi encontrado ") + padded(int(m_files.size()), 3) + QStringLiteral(" Arquivo(s)");

    // The loaded file stays open only while it is listed in its own folder.
    // Another folder closes it, as choosing another file does: no row of it
    // stays in the grid and no button acts on it (its unsaved edits go, as
    // they go when another file is chosen).
    m_loadedIndex = -1;
    for (int i = 0; i < m_files.size(); ++i) {
        if (!m_loadedPath.isEmpty() && pathOf(m_files[i]) == m_loadedPath) m_loadedIndex = i;
    }
    if (m_loadedIndex < 0 && (!m_loadedPath.isEmpty() || m_records.isActive())) closeLoadedFile();
    emit changed();
}

void StandardFilesViewer::showFolderMissing()
{
    ui::standardMessageDialog(QStringLiteral("Pasta não Encontrada. Verifique!"), ui::DialogType::Warning, {ui::DialogButton::Yes});
}

void StandardFilesViewer::leaveFolder()
{
    if (closesLoadedFile(m_folder) && !mayCloseLoadedFile()) {
        m_folder = m_loadedFolder;   // the folder of the file kept
        emit changed();
        return;
    }
    if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir()) {
        listFolder();
        return;
    }
    m_files.clear();
    m_filesPanel.clear();
    closeLoadedFile();
    emit changed();
    showFolderMissing();
}

void StandardFilesViewer::folderDialogClosed(const std::optional<QString>& chosen)
{
    if (chosen && !chosen->isEmpty()) {
        const QString folder = withTrailingSeparator(QDir::toNativeSeparators(*chosen));
        if (closesLoadedFile(folder) && !mayCloseLoadedFile()) return;
        m_folder = folder;
    }
    listFolder();
    if (m_folder.isEmpty()) return;
    IniFile settings(m_settingsFile);
    if (!settings.writeString(iniSection, visualKey, m_folder))
        msg::box(settings.lastWrite().message(), QStringLiteral("Erro"), msg::Icon::Error);
}

bool StandardFilesViewer::openFile(int index)
{
    if (index < 0 || index >= m_files.size()) return false;
    const QString name = m_files[index];
    const QString path = pathOf(name);

    if (hasUnsavedEdits()) {
        // The edits are asked about only for a file that can be opened:
        // one that cannot changes nothing anyway.
        data::RecordSet probe;
        try {
            data::Packet::load(path, probe);
        } catch (const std::exception& e) {
            refuseFile(name, e);
            return false;
        }
        if (!mayCloseLoadedFile()) {
            emit changed();
            return false;
        }
    }

    // What the record set showed, put back when the file cannot be read.
    const QString oldFilter = m_records.filter();
    const bool oldFiltered = m_records.isFiltered();
    const QList<data::IndexDef> oldIndexes = m_records.indexDefs();
    const QString oldIndexName = m_records.indexName();
    const QString oldIndexFields = m_records.indexFieldNames();
    const bool oldReadOnly = m_records.isReadOnly();
    const int oldRecNo = m_records.isActive() ? m_records.recNo() : 0;

    clearView();
    try {
        data::Packet::load(path, m_records);
    } catch (const std::exception& e) {
        for (const data::IndexDef& d : oldIndexes) m_records.addIndex(d);
        if (!oldIndexName.isEmpty()) m_records.setIndexName(oldIndexName);
        else if (!oldIndexFields.isEmpty()) m_records.setIndexFieldNames(oldIndexFields);
        m_records.setFilter(oldFilter);
        m_records.setFiltered(oldFiltered);
        m_records.setReadOnly(oldReadOnly);
        if (oldRecNo > 0 && oldRecNo <= m_records.recordCount()) m_records.setRecNo(oldRecNo);
        refuseFile(name, e);
        return false;
    }

    m_loadedIndex = index;
    m_loadedName = name;
    m_loadedPath = path;
    m_loadedFolder = m_folder;
    m_unsaved = false;
    m_filterText.clear();
    emit filterTextReplaced(m_filterText);

    const bool material = name.compare(materialMovementFile(), Qt::CaseInsensitive) == 0;
    const bool editable = material || m_folderEditable;
    m_records.setReadOnly(!editable);
    m_noticeShown = !editable;
    m_editButtons = editable;
    m_signatureShown = material;
    m_filterButton = true;
    countRecords();
    m_records.first();
    emit changed();
    return true;
}

void StandardFilesViewer::refuseFile(const QString& name, const std::exception& error)
{
    msg::box(fileFailureMessage(QStringLiteral("abrir"), name,
                                QStringLiteral("O arquivo não é um pacote de dados XML válido ou não pôde ser lido."))
                 + QStringLiteral("\r\r") + exceptionText(error),
             QStringLiteral("Erro"), msg::Icon::Error);
    emit changed();
}

void StandardFilesViewer::countRecords()
{
    m_recordsPanel = QStringLiteral("   Foi encontrado ") + padded(m_records.recordCount(), 6) + QStringLiteral(" Registro(s)");
}

void StandardFilesViewer::applyFilter()
{
    if (!m_records.isActive()) return;
    m_records.post();
    if (m_filterText.trimmed().isEmpty()) {
        m_records.setFiltered(false);
        m_records.setFilter({});
    } else {
        const QString oldFilter = m_records.filter();
        const bool oldFiltered = m_records.isFiltered();
        try {
            m_records.setFilter(m_filterText);
            m_records.setFiltered(true);
        } catch (const data::DataError& e) {
            // A filter that does not read is said in a warning; the filter in
            // use before stays, and so does the text for the user to mend.
            m_records.setFilter(oldFilter);
            m_records.setFiltered(oldFiltered);
            msg::box(e.message(), QStringLiteral("Atenção"), msg::Icon::Warning);
            return;
        } catch (...) {
            // Whatever else failed, the filter in use before stays; the error goes on.
            m_records.setFilter(oldFilter);
            m_records.setFiltered(oldFiltered);
            throw;
        }
    }
    m_records.first();
    countRecords();
    emit changed();
}

void StandardFilesViewer::insertRow()
{
    if (!m_editButtons || !m_records.isActive()) return;
    m_records.post();
    // An empty row passes no filter: filtering is switched off first, so that
    // the new row is shown and stays where the user can fill it, and the user
    // is told. The filter text stays for "Filtrar" to apply again; the row
    // the user was on stays the current one.
    const bool unfiltered = m_records.isFiltered();
    if (unfiltered) {
        const QList<Value> current = m_records.isEmpty() ? QList<Value>() : m_records.rowValues(m_records.currentRow());
        m_records.setFiltered(false);
        m_records.setFilter({});
        for (int row = 0; !current.isEmpty() && row < m_records.recordCount(); ++row) {
            if (m_records.rowValues(row) == current) {
                m_records.setRecNo(row + 1);
                break;
            }
        }
    }
    if (m_records.insert()) {
        try {
            m_records.post();
        } catch (...) {
            // Whatever failed, the edit is cancelled; the error goes on.
            m_records.cancel();
            countRecords();
            emit changed();
            throw;
        }
    }
    countRecords();
    emit changed();
    if (unfiltered)
        msg::box(QStringLiteral("O filtro foi desligado para mostrar o registro inserido.\r"
                                "O texto do filtro foi mantido: clique em \"Filtrar\" para aplicá-lo novamente."),
                 QStringLiteral("Informação"), msg::Icon::Information);
}

void StandardFilesViewer::deleteRow()
{
    if (!m_editButtons || !m_records.isActive() || m_records.isEmpty()) return;
    m_records.remove();
    countRecords();
    emit changed();
}

bool StandardFilesViewer::save()
{
    if (!m_editButtons) return false;
    return writeLoadedFile() == WriteOutcome::Saved;
}

StandardFilesViewer::WriteOutcome StandardFilesViewer::writeLoadedFile()
{
    if (m_loadedPath.isEmpty() || !QFileInfo::exists(m_loadedPath)) {
        ui::standardMessageDialog(QStringLiteral("Arquivo ou Pasta não Encontrada ou não foi Selecionada."),
                       ui::DialogType::Warning, {ui::DialogButton::Yes});
        return WriteOutcome::Failed;
    }
    AtomicFile file(m_loadedPath);
    QString failure;
    try {
        m_records.post();
        data::Packet::save(m_records, file, data::Packet::Encoding::Utf8);
    } catch (const data::PacketError& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = exceptionText(e);
    }
    if (file.replacedUnconfirmed()) {
        // Written over the earlier file, but the disk did not confirm it:
        // neither a success nor a cancelled save.
        m_unsaved = false;
        ui::standardMessageDialog(file.errorMessage(), ui::DialogType::Warning, {ui::DialogButton::Yes});
        return WriteOutcome::Unconfirmed;
    }
    if (!failure.isEmpty()) {
        // What failed (the file and the system's reason) is told after the
        // usual words; the file on disk is still the earlier one.
        ui::standardMessageDialog(QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!\r\r") + failure,
                                  ui::DialogType::Error, {ui::DialogButton::Yes});
        return WriteOutcome::Failed;
    }
    m_unsaved = false;
    // The file written is named, with its folder, as the signature's box names its list.
    ui::standardMessageDialog(savedMessage(m_loadedPath), ui::DialogType::Information, {ui::DialogButton::Yes});
    return WriteOutcome::Saved;
}

bool StandardFilesViewer::sign()
{
    if (!m_signatureShown || m_loadedPath.isEmpty() || !QFileInfo::exists(m_loadedPath)) return false;
    const QString digest = md5OfFile(m_loadedPath);
    const QString hashPath = pathOf(manualHashFile());

    // The list holds the last signed file only: an old list under another
    // letter case goes as well.
    const QString existing = findFileCaseInsensitive(m_folder, manualHashFile());
    if (!existing.isEmpty() && existing != hashPath) {
        QFile old(existing);
        errno = 0;
        if (!old.remove()) {
            const int osError = errno;
            throw FileError(fileFailureMessage(QStringLiteral("excluir"), existing, fileFailureReason(old, osError, FileAccess::UseExisting)));
        }
    }

    const QByteArray line = cp1252::encode(gen::hashLine(m_loadedName, digest) + QStringLiteral("\r\n"));
    if (const FileOutcome written = writeFileAtomically(hashPath, line); !written)
        throw FileError(written.message());

    msg::showMessage(QStringLiteral("Assinatura do Arquivo \"%1\" foi gerada com Sucesso!\r\rLocal: %2")
                         .arg(m_loadedName, hashPath));
    return true;
}

Decimal StandardFilesViewer::columnSum(const data::RecordSet& rs, int field)
{
    Decimal sum;
    if (!rs.isActive() || field < 0 || field >= rs.fieldCount()) return sum;
    const int rows = rs.recordCount();
    const QString column = rs.field(field).title();
    for (int row = 0; row < rows; ++row) sum += numberOf(rs.value(row, field), column, row);
    return sum;
}

Decimal StandardFilesViewer::sumColumn(int field)
{
    if (!m_records.isActive() || field < 0 || field >= m_records.fieldCount()) return {};
    m_records.post();
    const Decimal sum = columnSum(m_records, field);
    m_records.first();
    msg::showMessage(QStringLiteral("Soma: ") + allTrim(formatOnPicture(sumMask(), sum)) +
                     QStringLiteral("\r\rObservação: Para colunas de valores cuja a decimal for maior que 2 casas "
                                    "em nosso sistema\resta soma não será precisa, pois os campos no XML do layout "
                                    "do APLIC tem no maximo 2 casas."));
    emit changed();
    return sum;
}

void StandardFilesViewer::titleClicked(int field)
{
    if (!m_records.isActive() || field < 0 || field >= m_records.fieldCount()) return;
    const data::FieldDef& def = m_records.field(field);
    if (m_ctrlPressed) {
        m_ctrlPressed = false;
        if (!m_filterText.isEmpty() && !m_filterText.endsWith(QLatin1Char('\n'))) m_filterText += QLatin1Char('\n');
        m_filterText += def.title();
        emit filterTextReplaced(m_filterText);
    }
    const bool blob = def.isMemo() || def.kind == data::FieldKind::Binary;
    if (!blob && !def.isLookup() && !def.calculated) {
        reg::RecordSetSortSource source(m_records);
        ui::sortByColumn(source, def.name);
    }
    emit changed();
}
