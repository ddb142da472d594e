/*
 * Finds and reads the parameter file. findParameterFile locates it in the program folder;
 * loadParameterFile opens it and checks its size before loading the packet;
 * readStandardFilesFolder takes LOCAL_APLIC from its first row. configuredStandardFilesFolder
 * chains the lookup and the read.
 */
#include "core/ParameterFile.h"

#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileLookup.h"
#include "platform/os/FileReading.h"

#include <QFile>

QString findParameterFile(const QString& programFolder)
{
    return findFileCaseInsensitive(programFolder, QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
}

void loadParameterFile(const QString& parameterFile, data::RecordSet& rows)
{
    QFile file;
    // openForReading reports failure as a non-empty reason, which is turned into a PacketError
    // naming the file and the action "abrir".
    if (const QString refusal = openForReading(file, parameterFile); !refusal.isEmpty())
        throw data::PacketError(fileFailureMessage(QStringLiteral("abrir"), parameterFile, refusal));
    // A file of one row of settings: anything larger is no parameter file,
    // and is not read.
    if (const qint64 size = file.size(); size > SettingsFileMaxSize)
        throw data::PacketError(
            fileFailureMessage(QStringLiteral("ler"), parameterFile, tooLargeSentence(size, SettingsFileMaxSize)));
    // The size is measured on the file already open, so the file checked is the one that is
    // loaded.
    data::Packet::load(file, parameterFile, rows);
}

QString readStandardFilesFolder(const QString& parameterFile, data::RecordSet& working)
{
    loadParameterFile(parameterFile, working);
    // The set is placed on its first row before the read; an empty set yields "" instead of a
    // value read from no row.
    working.first();
    return working.isEmpty() ? QString() : working.value(QStringLiteral("LOCAL_APLIC")).asText();
}

QString configuredStandardFilesFolder(const QString& programFolder, data::RecordSet& working)
{
    const QString file = findParameterFile(programFolder);
    // When no file is found, "" is returned without touching working. Errors from reading a found
    // file propagate as exceptions.
    return file.isEmpty() ? QString() : readStandardFilesFolder(file, working);
}
