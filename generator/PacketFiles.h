#pragma once

#include "generator/SourceRows.h"

#include <QString>

namespace gen {

class GenerationLog;
class LayoutDataset;

// The data-packet files of a run: layout files written and read back, the
// court's standard files, and the generation log. Every file is replaced
// atomically; a file that cannot be written or read throws.
class PacketFiles {
public:
    virtual ~PacketFiles() = default;

    // A layout file: UTF-8 packet, the records as plain rows. Returns the
    // file's MD5 in upper-case hexadecimal digits (as the hash list holds it),
    // taken from the bytes as they were written.
    virtual QString writeLayout(const LayoutDataset& dataset, const QString& path) = 0;
    // Any packet file (a layout file of the run, a standard file), its
    // columns and rows; throws when the file cannot be read.
    virtual SourceRows read(const QString& path) = 0;
    // LOG_ERROS.XML: UTF-8 packet, every entry an appended row of the
    // unmerged change log (RowState 4, CHANGE_LOG in the parameters).
    virtual void writeLog(const GenerationLog& log, const QString& path) = 0;
};

// The program's packet files (the record-set packet format).
PacketFiles& standardPacketFiles();

} // namespace gen
