#include "core/ParameterFile.h"

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileLookup.h"

QString findParameterFile(const QString& programFolder)
{
    return findFileCaseInsensitive(programFolder, QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
}

QString readStandardFilesFolder(const QString& parameterFile, data::RecordSet& working)
{
    data::Packet::load(parameterFile, working);
    working.first();
    return working.isEmpty() ? QString() : working.value(QStringLiteral("LOCAL_APLIC")).asText();
}

QString configuredStandardFilesFolder(const QString& programFolder, data::RecordSet& working)
{
    const QString file = findParameterFile(programFolder);
    return file.isEmpty() ? QString() : readStandardFilesFolder(file, working);
}
