/*
 * Loads named standard files from one folder on first use and caches them under their upper-cased
 * names. find and holdsCode go through readableWith, which goes through readable and then file. A
 * file that fails to load, or lacks a column asked for, is told to the user once and yields a null
 * or nullopt result. Its name is then kept in m_unreadable and skipped with no new message until
 * the folder changes.
 */
#include "registers/engine/StandardFiles.h"

#include "core/MissingStandardColumn.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/os/FileLookup.h"
#include "platform/messages/MessageService.h"

#include <QFileInfo>

namespace reg {

void StandardFiles::setFolder(const QString& folder)
{
    // Both sets belong to the old folder's files, so a new folder drops them. Setting the same
    // folder again keeps them.
    if (folder != m_folder) {
        m_loaded.clear();
        m_unreadable.clear();
    }
    m_folder = folder;
}

QString StandardFiles::pathOf(const QString& file) const
{
    return resolveCaseInsensitive(m_folder + file);
}

const data::RecordSet& StandardFiles::file(const QString& name)
{
    // Upper-casing the key lets "cidades.xml" and "CIDADES.XML" share one loaded set.
    const QString key = name.toUpper();
    auto it = m_loaded.find(key);
    if (it == m_loaded.end()) {
        auto rs = std::make_shared<data::RecordSet>();
        // When the load throws, the insert below is skipped, so nothing is cached for this name;
        // readable then records it as unreadable.
        data::Packet::load(pathOf(name), *rs);
        it = m_loaded.insert(key, rs);
    }
    return **it;
}

const data::RecordSet* StandardFiles::readable(const QString& name)
{
    // A name that failed before gives null again without a second message.
    if (isUnreadable(name))
        return nullptr;
    try {
        return &file(name);
    } catch (const data::DataError&) {
        m_unreadable.insert(name.toUpper());
        // Whether the file exists on disk chooses between the missing-file and the unreadable-file
        // message.
        const bool exists = QFileInfo::exists(pathOf(name));
        msg::box(exists ? unreadableMessage(name) : missingMessage(name), QStringLiteral("Atenção"),
                 msg::Icon::Warning);
        return nullptr;
    }
}

const data::RecordSet* StandardFiles::readableWith(const QString& name, const QStringList& columns)
{
    const data::RecordSet* rs = readable(name);
    if (!rs)
        return nullptr;
    for (const QString& column : columns) {
        if (rs->fieldIndex(column) < 0) {
            // A lacking column marks the whole file unreadable, so later lookups in it give null
            // even for columns it does have.
            m_unreadable.insert(name.toUpper());
            msg::box(missingStandardColumnMessage(pathOf(name), column), QStringLiteral("Atenção"), msg::Icon::Warning);
            return nullptr;
        }
    }
    return rs;
}

std::optional<QString> StandardFiles::find(const QString& name, const QString& keyColumn, const QString& key,
                                           const QString& resultColumn)
{
    const data::RecordSet* rs = readableWith(name, {keyColumn, resultColumn});
    if (!rs)
        return std::nullopt;
    const int row = rs->findRow(keyColumn, {Value(key)});
    if (row < 0)
        return std::nullopt;
    return rs->value(row, resultColumn).asText();
}

std::optional<bool> StandardFiles::holdsCode(const QString& name, const QString& codeColumn, const QString& code,
                                             bool asNumber)
{
    const data::RecordSet* rs = readableWith(name, {codeColumn});
    if (!rs)
        return std::nullopt;
    const int column = rs->fieldIndex(codeColumn);
    bool isNumber = false;
    // With asNumber, a code that is not a whole number, such as "A1", matches nothing and gives
    // false, not nullopt.
    const qlonglong number = asNumber ? code.trimmed().toLongLong(&isNumber) : 0;
    if (asNumber && !isNumber)
        return false;
    for (int row = 0; row < rs->recordCount(); ++row) {
        const QString held = rs->value(row, column).asText().trimmed();
        bool heldIsNumber = false;
        // In number mode a held "06" and the code "6" both parse to 6 and match. In text mode the
        // held value is trimmed but the code is not, so a code " 6" does not match a held "6".
        if (asNumber ? held.toLongLong(&heldIsNumber) == number && heldIsNumber : held == code)
            return true;
    }
    return false;
}

namespace {

QString tableName(const QString& file)
{
    QString name = file;
    // "cidades.xml" gives "CIDADES"; a name without the .XML ending is only upper-cased.
    if (name.endsWith(QLatin1String(".XML"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toUpper();
}

} // namespace

QString StandardFiles::missingMessage(const QString& name)
{
    return QStringLiteral("Tabela Interna \"%1\" pertencente ao Aplic não Econtrada!!!").arg(tableName(name));
}

QString StandardFiles::unreadableMessage(const QString& name)
{
    return QStringLiteral("Erro ao fazer a leitura da Tabela Interna \"%1\" pertencente ao Aplic!!!").arg(tableName(name));
}

} // namespace reg
