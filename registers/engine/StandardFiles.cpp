#include "registers/engine/StandardFiles.h"

#include "platform/data/Packet.h"
#include "platform/os/FileLookup.h"

namespace reg {

void StandardFiles::setFolder(const QString& folder)
{
    if (folder != m_folder)
        m_loaded.clear();
    m_folder = folder;
}

QString StandardFiles::pathOf(const QString& file) const
{
    return resolveCaseInsensitive(m_folder + file);
}

const data::RecordSet& StandardFiles::file(const QString& name)
{
    const QString key = name.toUpper();
    auto it = m_loaded.find(key);
    if (it == m_loaded.end()) {
        auto rs = std::make_shared<data::RecordSet>();
        data::Packet::load(pathOf(name), *rs);
        it = m_loaded.insert(key, rs);
    }
    return **it;
}

std::optional<QString> StandardFiles::find(const QString& name, const QString& keyColumn, const QString& key,
                                           const QString& resultColumn)
{
    const data::RecordSet& rs = file(name);
    const int row = rs.findRow(keyColumn, {Value(key)});
    if (row < 0)
        return std::nullopt;
    return rs.value(row, resultColumn).asText();
}

} // namespace reg
