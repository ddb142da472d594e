#pragma once

#include "generator/ui/LogPage.h"
#include "generator/ui/JustificationWindowOpener.h"
#include "generator/ui/TenderDatesWindow.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>

class QDialog;
class QWidget;

class MainDataModule;
namespace reg { class ConnectionEnvironment; class Environment; }
namespace layoutmanager { class ReportLayoutModule; }
namespace ui { class ScreenFit; }

// The register windows of the manual-entries menu, by window class: each is
// made over the register windows' environment, and refuses to open (null,
// the user told why) while the environment's year data folder is unknown.
struct RegisterWindow {
    const char* windowClass;
    QDialog* (*create)(QWidget* owner, reg::Environment& environment);
};
std::span<const RegisterWindow> registerWindows();

// What the program's windows take from the program around them.
struct ProgramServices {
    MainDataModule* dataModule = nullptr;                     // its chains and connection serve every window
    QString programFolder;                         // ends in its separator
    std::function<QString()> dataFolder;           // the year data folder (folderByCode "D"), read when a window opens
    std::function<QString()> dataFolderOrigin;     // where it comes from (dataFolderOrigin), for the generation window
    std::function<QString()> standardFilesFolder;  // findStandardFilesFolder: "" when there is none (it has warned)
    std::function<QString()> tableDefinitionFolder; // folderByCode "TD"; null: that lookup
    std::function<bool()> developerMode;           // the main data module's developerMode
    gen::LogPage::PrintLog printLog;                    // the generation log report; null: without the client's heading
};

// The program put together: every window that is built gets its factory in
// the window registry, and the register windows' environment is installed.
// main() and the tests make the same composition; while it lives, the main
// window's buttons and the manual-entries menu open the program's windows.
// When it ends, the factories it gave are taken back (the windows open as
// placeholders again) and the previous register environment and tender
// send-dates window are restored.
class ProgramComposition {
public:
    explicit ProgramComposition(ProgramServices services);
    ~ProgramComposition();
    ProgramComposition(const ProgramComposition&) = delete;
    ProgramComposition& operator=(const ProgramComposition&) = delete;

    const ProgramServices& services() const { return m_services; }
    reg::Environment& registerEnvironment();
    // The stored layouts of the windows' reports, kept for the whole run.
    layoutmanager::ReportLayoutModule& reportLayouts() { return *m_reportLayouts; }

private:
    void compose();
    // The table definitions' folder as the program gives it (folderByCode
    // "TD" where it gives none), read when a window asks for it.
    std::function<QString()> tableDefinitionFolder() const;

    ProgramServices m_services;
    std::unique_ptr<reg::ConnectionEnvironment> m_registers;
    std::unique_ptr<layoutmanager::ReportLayoutModule> m_reportLayouts;
    // Every window the program shows fits the screen.
    std::unique_ptr<ui::ScreenFit> m_screenFit;
    reg::Environment* m_previousEnvironment = nullptr;
    gen::TenderDatesWindowOpener m_previousTenderDates;
    gen::JustificationWindowOpener m_previousJustification;
    QStringList m_composed;
};
