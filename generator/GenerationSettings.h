#pragma once

#include <QString>

namespace gen {

// The generation window's choices in TCEMTPARAM.INI of the year data folder,
// section [ZEVAZ].
struct GenerationSettings {
    QString outputFolder;                              // CAMINHO
    int loadIndex = 2;                                 // TIPOARQUIVO
    bool periodEndDates = true;                           // CHECKDATA_31
    QString referenceDate;                             // DATATEMPESTIVO
    int monthIndex = -1;                               // REFERENCIA
    int entityIndex = 0;                               // ENTIDADE
    QString movementDateKind = QStringLiteral("INICIAL");   // DATAMOVDIARIO

    static QString fileName() { return QStringLiteral("TCEMTPARAM.INI"); }
    // What the window reads when it is shown; a missing file gives the
    // defaults. Raises FileError, naming the file and the reason, when the
    // file is there but cannot be read.
    static GenerationSettings read(const QString& dataFolder);
};

// What a run saves. `loadFolder` is the load-type folder of the
// chosen load (ending in a separator); `lastFolder` the folder the run
// generates into. Raises FileError, naming the file and the reason, when the
// file could not be written (the values written before stay); when the data
// folder is not there, `folderOrigin` follows (which KORV.INI key gives the
// folder and what to put in it, see dataFolderOrigin); when this user may
// not write in it, that every run writes there and what to ask for.
struct SavedChoices {
    QString outputFolderText;
    QString loadFolder;
    int loadIndex = -1;
    QString referenceDate;
    int monthIndex = -1;
    int entityIndex = -1;
    QString lastFolder;
};
void saveGenerationChoices(const QString& dataFolder, const SavedChoices& choices, const QString& folderOrigin = {});

} // namespace gen
