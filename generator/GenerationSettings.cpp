#include "generator/GenerationSettings.h"

#include "platform/text/IniFile.h"

namespace gen {

namespace {
const QString Section = QStringLiteral("ZEVAZ");
}

GenerationSettings GenerationSettings::read(const QString& dataFolder)
{
    const IniFile ini(dataFolder + fileName());
    GenerationSettings s;
    s.outputFolder = ini.readString(Section, QStringLiteral("CAMINHO"), QString());
    s.loadIndex = ini.readInteger(Section, QStringLiteral("TIPOARQUIVO"), 2);
    s.checkData31 = ini.readBool(Section, QStringLiteral("CHECKDATA_31"), true);
    s.referenceDate = ini.readString(Section, QStringLiteral("DATATEMPESTIVO"), QString());
    s.monthIndex = ini.readInteger(Section, QStringLiteral("REFERENCIA"), -1);
    s.entityIndex = ini.readInteger(Section, QStringLiteral("ENTIDADE"), 0);
    s.tipoDataMov = ini.readString(Section, QStringLiteral("DATAMOVDIARIO"), QStringLiteral("INICIAL"));
    return s;
}

bool saveGenerationChoices(const QString& dataFolder, const SavedChoices& c)
{
    IniFile ini(dataFolder + GenerationSettings::fileName());
    bool ok = ini.writeString(Section, QStringLiteral("CAMINHO"), c.outputFolderText);
    ok = ini.writeString(Section, QStringLiteral("CAMINHOVISUAL"), c.outputFolderText + c.loadFolder) && ok;
    ok = ini.writeInteger(Section, QStringLiteral("TIPOARQUIVO"), c.loadIndex) && ok;
    ok = ini.writeString(Section, QStringLiteral("DATATEMPESTIVO"), c.referenceDate) && ok;
    ok = ini.writeInteger(Section, QStringLiteral("REFERENCIA"), c.monthIndex) && ok;
    ok = ini.writeInteger(Section, QStringLiteral("ENTIDADE"), c.entityIndex) && ok;
    ok = ini.writeString(Section, QStringLiteral("ULTIMOCAMINHOGERADO"), c.lastFolder) && ok;
    return ok;
}

} // namespace gen
