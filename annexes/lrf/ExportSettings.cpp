/*
 * Reads and writes the two export keys through IniFile, at the path that outputPath builds from
 * the data folder.
 */
#include "annexes/lrf/ExportSettings.h"

#include "annexes/lrf/FileWriter.h"
#include "platform/os/FileError.h"
#include "platform/text/IniFile.h"

namespace lrf {
namespace {

const QString Section = QStringLiteral("ZEVAZ");
const QString FolderKey = QStringLiteral("CAMINHOLRF");
const QString BimesterKey = QStringLiteral("BIMESTRELRF");

} // namespace

ExportSettings::ExportSettings(const QString& dataFolder)
    : m_iniPath(outputPath(dataFolder, QStringLiteral("TCEMTPARAM.INI")))
{
}

StoredChoices ExportSettings::read() const
{
    const IniFile ini(m_iniPath);
    // A failed read raises; only keys that are missing fall back to the defaults.
    if (!ini.lastRead())
        throw FileError(ini.lastRead().message());
    return {ini.readString(Section, FolderKey), ini.readInteger(Section, BimesterKey, 0)};
}

FileOutcome ExportSettings::write(const StoredChoices& choices) const
{
    IniFile ini(m_iniPath);
    // The bimester is written only after the folder was written, and the outcome returned is the
    // one IniFile keeps from its writes.
    if (ini.writeString(Section, FolderKey, choices.folder))
        ini.writeInteger(Section, BimesterKey, choices.bimester);
    return ini.lastWrite();
}

} // namespace lrf
