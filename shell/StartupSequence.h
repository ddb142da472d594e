#pragma once

#include "platform/os/PeVersion.h"

#include <QString>

// What happens when the main window is first shown: the connection, the
// client's identity, the checks of the installed files and of the database,
// and the start-up fix-ups, in this order. It shows its messages through
// msg:: and works on its collaborators through the interfaces below, so
// that it runs without a screen.
namespace startup {

// The client record as the start-up reads it.
struct ClientRecord {
    QString fiscalYear;   // fiscal year
    QString clientName;   // client name
};

// What the start-up needs of the main data module.
class Database {
public:
    virtual ~Database() = default;
    // Connects the main connection (its settings read before). Throws on failure.
    virtual void connect() = 0;
    // Reopens the client record (an empty client table reads as empty texts).
    virtual ClientRecord reopenClientRecord() = 0;
    // NROSCRIPT of the table-definition version (0 when the table is empty).
    virtual int tableDefinitionVersion() = 0;
    // The revenue-code hierarchy fix-up of the main data module.
    virtual void fixRevenueLevels() = 0;
    // Runs a statement silently; false when it failed.
    virtual bool executeSilently(const QString& statement) = 0;
};

// The standard files of the court.
class StandardFiles {
public:
    virtual ~StandardFiles() = default;
    // The standard-files folder lookup (ending in a separator; "" when there
    // is no usable folder, the user having been warned). Throws when the
    // parameter file cannot be read.
    virtual QString folder() = 0;
    // VERSAO of the version file (loaded as a data packet). Throws when the
    // file cannot be read or has no such column.
    virtual QString readVersion(const QString& path) = 0;
};

// The main window as the start-up changes it.
class View {
public:
    virtual ~View() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setExercise(const QString& text) = 0;      // pane Exerc
    virtual void setClientName(const QString& text) = 0;    // pane NomeCliente
    virtual void closeAllGroups() = 0;
    // Closes the main window (the program ends when the start-up is over).
    virtual void closeWindow() = 0;
    // The general settings, modal; returns when they are closed.
    virtual void openGeneralSettings() = 0;
    // Tells the program to end.
    virtual void endProgram() = 0;
};

struct Settings {
    QString programFolder;    // ends in a separator
    QString ownExecutable;    // the running program's file, when the year's one is missing
    QString version;          // programVersion
    QString projectName = QStringLiteral("Ardeno");
};

enum class Outcome {
    Ready,          // every check passed; the fix-ups ran
    WindowClosed,   // a check failed: the main window was closed, the fix-ups did not run
    Ended,          // the program was told to end; the start-up stopped there
};

// The accepted versions.
inline constexpr PeFileVersion kAcceptedInstaller{8, 0, 0, 192};
inline constexpr int kAcceptedInstallerDigits = 800192;
inline constexpr int kAcceptedTableDefinitions = 9336;

// Versions compare number by number (8.1.0.0 and 10.0.0.0 are newer than
// 8.0.0.192), not as their digits glued together.
bool installerAccepted(const PeFileVersion& version);
// VERSAO of the standard files: a dotted four-part version compares number
// by number; any other text by its digits read as one number (800192 and
// above pass). Throws AppError when those digits are no integer.
bool standardFilesAccepted(const QString& standardFilesVersion);

// The fix-up of the miscellaneous-documents table run at every start.
QString documentKindFixUp();

class StartupSequence {
public:
    StartupSequence(Database& database, StandardFiles& standardFiles, View& view, Settings settings);

    Outcome run();

    // After run(): the fiscal year (MEXER of the client record) and the
    // standard-files folder found.
    const QString& fiscalYear() const { return m_fiscalYear; }
    const QString& standardFilesFolder() const { return m_folder; }

    // "KORV 8.0 - MÓDULO ZEV/AZ - Atualizado dia <date> - Versão: <version>".
    QString captionFor(const QString& fiscalYear) const;

private:
    enum class Check { Passed, Failed, Stop };

    bool connect();
    void readIdentity();
    Check checkInstalledFiles();
    Check checkInstaller();
    Check checkStandardFiles();
    void offerGeneralSettings(const QString& firstLine);
    bool checkTableDefinitions();
    void runFixups();
    QString configuredFolderLine() const;

    Database& m_database;
    StandardFiles& m_standardFiles;
    View& m_view;
    Settings m_settings;
    QString m_fiscalYear;
    QString m_folder;
};

} // namespace startup
