#include "core/MainConnection.h"

#include "core/AppError.h"
#include "core/UserConfig.h"
#include "platform/os/FileLookup.h"
#include "platform/text/IniFile.h"

db::ConnectionParams mainConnectionParams()
{
    const IniFile ini(requireUserConfigFile());
    if (!ini.lastRead())
        throw AppError(ini.lastRead().message());
    const QString section = QStringLiteral("KORV");
    const QString year = ini.readString(section, QStringLiteral("Ano"));
    // DLL names the Firebird client library on Windows (gds32.DLL when blank);
    // here the client library is the one the program is linked with, so the
    // key is read for completeness and has no effect.
    [[maybe_unused]] const QString clientLibrary = ini.readString(section, QStringLiteral("DLL"));
    const bool serverMode = !ini.readString(section, QStringLiteral("Servidor")).isEmpty();

    db::ConnectionParams params;
    params.database = folderByCode(QStringLiteral("B")) + QStringLiteral("KORV") + year + QStringLiteral(".FDB");
    if (!serverMode) params.database = resolveCaseInsensitive(params.database);
    return params;
}
