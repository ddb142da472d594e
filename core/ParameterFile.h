#pragma once

#include <QString>

namespace data { class RecordSet; }

// The parameter file PARAM_ZEVAZ_PCASP.XML beside the program: a data packet
// of one row whose LOCAL_APLIC names the standard-files folder.

// The parameter file of the program folder, found whatever the case of its
// name; "" when there is none.
QString findParameterFile(const QString& programFolder);

// Loads the parameter file (or its older form) into `rows`. Throws the
// packet's error when the file cannot be read, and refuses unread a file
// larger than any parameter file ("Não foi possível ler o arquivo "<file>".
// O arquivo tem ... bytes; ...").
void loadParameterFile(const QString& parameterFile, data::RecordSet& rows);

// Loads the parameter file into `working` (left on its row) and returns the
// folder it names as stored; "" when the file holds no row. Throws the
// packet's error when the file cannot be read.
QString readStandardFilesFolder(const QString& parameterFile, data::RecordSet& working);

// Both steps: "" when the program folder has no parameter file.
QString configuredStandardFilesFolder(const QString& programFolder, data::RecordSet& working);
