#pragma once

#include "app/StartupSequence.h"
#include "app/WindowRegistry.h"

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
    data::RecordSet* logRecords = nullptr;            // the generation log's record set (CdsLog)
    std::function<void(const data::RecordSet& log)> showLogReport;   // the log report's preview
    std::function<void(bool)> setDeveloperMode;       // AbreDesenv of the main data module
    QString programFolder;                            // ends in a separator
    QString version;                                  // GetBuildInfo
    QString ownExecutable;                            // the running program's file
};

// The program's main window: the frame of the child windows, the three
// groups of launcher buttons, the companion programs, the start-up checks
// and the exit button.
class TFrmPrincipalMT8 final : public QMainWindow, private startup::View {
    Q_OBJECT
public:
    explicit TFrmPrincipalMT8(MainWindowServices services, QWidget* parent = nullptr);
    ~TFrmPrincipalMT8() override;

    // The start-up (connection, identity, checks, fix-ups); call once the
    // window is shown. Any error that escapes it is shown by the error
    // handler and closes the window.
    startup::Outcome FormShow();

    // The standard-files folder lookup that every window reaches through the
    // main window; "" when there is no usable folder.
    QString VerSeTemProgAplic();

    // Opens a window of the registry as its entry says. Returns the window
    // opened as a child (null for a modal window, after it closed, and when
    // the active child refused to close).
    QWidget* openWindow(const QString& name);
    // The active child window of the frame, null when there is none.
    QMdiSubWindow* activeChild() const;
    // Closes and frees the active child window; false when it refused to close.
    bool closeActiveChild();

    QMdiArea* mdiArea() const { return mdi_; }
    MainWindowGroupBar* groupBar() const { return groups_; }
    MainWindowStatusBar* statusPanes() const { return status_; }
    QToolButton* button(const QString& objectName) const;
    CompanionLauncher* journalLauncher() const { return terpalo_; }
    CompanionLauncher* oldLrfLauncher() const { return voskande_; }

    // Button handlers.
    void btnGerarClick();
    void BtnVisualizaErrosClick();
    void AdvSmoothButton2Click();
    void btnLRFCidadaoClick();
    void BtnDiarioClick();
    void BtnEntidadeClick();
    void BtnTipoOrgaoClick();
    void BtnVisualizaClick();
    void BtnLancManualClick();
    void BtnReceitasClick();
    void BtnGeraisClick();
    void BtnDotacaoClick();
    void AdvSmoothButton1Click();
    void BtnCadastroGeralClick();
    void BtnAnexosClick();
    void AdvSmoothButton4Click();
    // "Sair".
    void SpeedButton1Click();

    // The court's portal and the maker's site.
    static QString courtPortalAddress();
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

    MainWindowServices services_;
    QMdiArea* mdi_;
    MainWindowGroupBar* groups_;
    MainWindowStatusBar* status_;
    CompanionLauncher* terpalo_;
    CompanionLauncher* voskande_;
};

// The main window, and the fiscal year it read from the client record.
extern QPointer<TFrmPrincipalMT8> FrmPrincipalMT8;
extern QString AnoAtu;

// The developer mode: the second command-line parameter is exactly "vorlem".
bool developerMode(const QStringList& arguments);
