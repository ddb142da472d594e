#pragma once

#include "platform/os/AtomicFile.h"

#include <QString>

namespace lrf {

// What the export window keeps between uses: its output folder and bimester.
struct StoredChoices {
    QString folder;     // text of the folder edit; empty the first time
    int bimester = 0;   // item index of the bimester list; 0 ("1º Bim") the first time
};

// The export's keys CAMINHOLRF and BIMESTRELRF in section [ZEVAZ] of
// TCEMTPARAM.INI in the year data folder. The file belongs to the generation:
// only these two keys are read and written, every other line stays.
class ExportSettings {
public:
    explicit ExportSettings(const QString& dataFolder);

    QString iniPath() const { return m_iniPath; }
    // The first time (no file, no keys) the defaults; FileError naming the
    // file and the reason when the file is there but cannot be read.
    StoredChoices read() const;
    // The failure names the file and the reason; the file is then as it was
    // (or holds the folder only, when the second write failed).
    FileOutcome write(const StoredChoices& choices) const;

private:
    QString m_iniPath;
};

} // namespace lrf
