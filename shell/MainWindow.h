#pragma once

#include "shell/StartupSequence.h"
#include "platform/ui/WindowRegistry.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class CompanionLauncher;
class MainWindowGroupBar;
class MainWindowStatusBar;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
namespace data { class RecordSet; }

// What the main window works with besides its own widgets.
struct MainWindowServices {
    startup::Database* database = nullptr;            // the start-up's side of the main data module
    startup::StandardFiles* standardFiles = nullptr;  // standard-files folder lookup and version file
    data::RecordSet* logRecords = nullptr;            // the generation log's record set (generationLog)
    std::function<void(const data::RecordSet& log)> showLogReport;   // the log report's preview
    std::function<void(bool)> setDeveloperMode;       // developerMode of the main data module
    QString programFolder;                            // ends in a separator
    QString version;                                  // programVersion
    QString ownExecutable;                            // the running program's file
    // Opens an address in the browser; false when none could be started.
    // Empty: the desktop's own browser.
    std::function<bool(const QString& address)> openAddress;
};

// The program's main window: the frame of the child windows, the three
// groups of launcher buttons, the companion programs, the start-up checks
// and the exit button.
class MainWindow final : public QMainWindow, private startup::View {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up (connection, identity, checks, fix-ups); call once the
    // window is shown. Any error that escapes it is shown by the error
    // handler and closes the window.
    startup::Outcome runStartup();

    // The standard-files folder lookup that every window reaches through the
    // main window; "" when there is no usable folder.
    QString findStandardFilesFolder();

    // Opens a window of the registry as its entry says. Returns the window
    // opened as a child (null for a modal window, after it closed, and when
    // the active child refused to close).
    QWidget* openWindow(const QString& name);
    // The active child window of the frame, null when there is none.
    QMdiSubWindow* activeChild() const;
    // Closes and frees the active child window; false when it refused to close.
    bool closeActiveChild();

    QMdiArea* mdiArea() const { return m_mdi; }
    MainWindowGroupBar* groupBar() const { return m_groups; }
    MainWindowStatusBar* statusPanes() const { return m_status; }
    QToolButton* button(const QString& objectName) const;
    CompanionLauncher* journalLauncher() const { return m_journalLauncher; }
    CompanionLauncher* oldLrfLauncher() const { return m_oldLrfLauncher; }

    // Button handlers.
    void openGeneration();
    void showErrorLog();
    void openCourtPortal();
    void openCitizenLrf();
    void startJournal();
    void openEntities();
    void openOrganTypes();
    void openStandardFiles();
    void openManualEntries();
    void openRevenueSettings();
    void openGeneralConfig();
    void openAppropriations();
    void openSpreadsheetImport();
    void openGeneralRegister();
    void openAnnexes();
    void openLatestChanges();
    // "Sair".
    void closeChildOrQuit();

    // The court's portal and the maker's site.
    static QString courtPortalAddress();
    // Opens an address in the browser; when none can be started the user is
    // told which address could not be opened.
    void openAddress(const QString& address);
    static QString makerAddress();
    static QString makerName();

private:
    // startup::View
    void setCaption(const QString& caption) override;
    void setExercise(const QString& text) override;
    void setClientName(const QString& text) override;
    void closeAllGroups() override;
    void closeWindow() override;
    void openGeneralSettings() override;
    void endProgram() override;

    QWidget* buildBanner();
    QWidget* buildMakerPanel();
    void buildGroups();
    QWidget* openChild(const windows::Entry& entry);
    void openModal(const windows::Entry& entry);
    void startCompanion(CompanionLauncher& launcher);

    MainWindowServices m_services;
    QMdiArea* m_mdi;
    MainWindowGroupBar* m_groups;
    MainWindowStatusBar* m_status;
    CompanionLauncher* m_journalLauncher;
    CompanionLauncher* m_oldLrfLauncher;
};

// The main window, and the fiscal year it read from the client record.
extern QPointer<MainWindow> mainWindow;
extern QString currentFiscalYear;

// The developer mode: the second command-line parameter is exactly "vorlem".
bool developerMode(const QStringList& arguments);
