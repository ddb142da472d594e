#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace data { class RecordSet; }

// The standard-files folder lookup (`findStandardFilesFolder`): the folder that
// PARAM_ZEVAZ_PCASP.XML beside the program names, ending in a separator.
// On the way it converts the configurations of older installations (a folder
// ending in "APLIC_XML\", the parameter file's older name PARAM_ZEVAZ.XML)
// and removes the personnel standard files that the court has retired.
// Nothing is kept between calls: every call reads the parameter file again.
class StandardFilesFolder {
public:
    // programFolder: where the parameter file lies (ends in a separator);
    // tableDefinitionFolder: the table-definition folder (folderByCode "TD");
    // working: the record set the parameter file is read into (parameterRecords).
    StandardFilesFolder(QString programFolder, std::function<QString()> tableDefinitionFolder,
                        data::RecordSet& working);

    // The folder, or "" when there is none usable (the user has been
    // warned, with the file or folder looked for). An older parameter file is
    // converted and read in the same call. Throws when the parameter file
    // cannot be read or written.
    QString lookup();

    // The retired personnel standard files, in the order they are removed.
    static const QStringList& retiredFiles();

private:
    QString configuredFolder(const QString& parameterFile);
    void removeRetiredFiles(const QString& folder) const;

    QString m_programFolder;
    std::function<QString()> m_tableDefinitionFolder;
    data::RecordSet& m_working;
};
