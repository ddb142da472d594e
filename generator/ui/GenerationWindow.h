#pragma once

#include "generator/GenerationDriver.h"
#include "generator/GenerationView.h"
#include "generator/LoadType.h"
#include "generator/ui/EntityItems.h"
#include "generator/ui/LogPage.h"
#include "platform/ui/InterruptibleWork.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace gen {

class ChoiceList;
class FileList;
class ReferenceDateEdit;

// What the generation window needs from the program around it.
struct GenerationWindowEnvironment {
    // The accounting database (also the entity list), the program and year
    // data folders (LOG_ERROS.XML, TCEMTPARAM.INI), the standard files.
    DriverEnvironment run;
    // The main data module's developer mode (command line "vorlem").
    bool developerMode = false;
    // The folder dialog (parent, caption, starting folder); an empty answer
    // is a cancel. Null: the platform's folder dialog.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)> chooseFolder;
    // Prints the log report over the log entries shown. Null: the log report
    // without the client's heading.
    LogPage::PrintLog printLog;
};

// The generation window ("Gerador XML (Aplic)", registered as "TFrmAplic2015"
// in the window registry and the manual-entries menu): the load
// type, month or reference date, entity, output folder and layouts of a
// generation run and its options; during a run it shows the progress, the
// file list and the counters, and afterwards the generation log. The main
// window shows it maximised as a child window; closing frees it.
//
// The controls carry the names the users' guide and the support staff use.
//
// During a run the window is the driver's view: it shows the progress, the
// file list and the counters, and takes a cancel between rows. A run cannot
// be started twice, and the window cannot be closed while one is under way
// (closing it cancels the run instead). When the program must end, the run
// is interrupted at its next safe point (`interruptWork`) instead: the
// layout in progress is not finished.
class GenerationWindow final : public QWidget, public GenerationView, public ui::InterruptibleWork {
    Q_OBJECT
public:
    static QString settingsFileName() { return QStringLiteral("TCEMTPARAM.INI"); }
    static QString settingsSection() { return QStringLiteral("ZEVAZ"); }

    explicit GenerationWindow(GenerationWindowEnvironment environment, QWidget* parent = nullptr);
    ~GenerationWindow() override;

    // ---- handlers
    void prepareFirstShow();
    bool handleShortcut(int key, Qt::KeyboardModifiers modifiers);
    void loadTypeChanged();
    void applyMarkAll();
    void showIgnoredToggled();
    void filesWithErrorsToggled();
    void browseOutputFolder();
    void chooseTenderSendDate();
    void startGeneration();
    void closeOrCancel();
    // The program must end: a run under way stops at its next safe point,
    // as when the process is told to end (nothing more is written or said).
    void interruptWork() override;

    // ---- routines
    void fillLayoutChoices();
    void writeSettings();
    void openDeveloperMode();

    // The chosen load type; none when no item is chosen.
    std::optional<LoadType> chosenLoad() const;
    // The chosen entity's code (0 when none is chosen).
    qint64 chosenEntityCode() const;
    // Developer mode opened with Ctrl+F11 (`developerModeOpen`).
    bool developerModeOpen() const { return m_developerModeOpen; }
    // `loadFolder`: the load-type folder of the chosen load, ending in a separator.
    const QString& loadFolder() const { return m_loadFolder; }
    // True while a generation run is under way.
    bool isRunning() const { return m_running; }
    // What "Iniciar Geração" hands to the driver.
    RunRequest runRequest() const;
    // How the last run ended.
    const RunSummary& lastRun() const { return m_lastRun; }
    const GenerationDriver& driver() const { return *m_driver; }

    // ---- GenerationView
    msg::MessageService& messages() override;
    void setTotalProgress(int parts, int done) override;
    void setPartialProgress(int parts, int done) override;
    void setTotalCaption(const QString& text) override;
    void setPartialCaption(const QString& text) override;
    void setErrorCountCaption(const QString& text) override;
    void setIgnoredCaption(const QString& text) override;
    void setMovementCaption(const QString& text) override;
    void setDroppedRowsCaption(const QString& text) override;
    void clearFileList() override;
    int addFileRow(const QString& file, const QString& loadType) override;
    void finishFileRow(int row, const FileRowResult& result) override;
    void markFileRowFailed(int row) override;
    void clearSql() override;
    void appendSql(const QString& text) override;
    void resetLogFiles() override;
    void addLogFile(const QString& file) override;
    void setRunning(bool running) override;
    void setLogVisible(bool visible, bool focus) override;
    void focusReferenceDate() override;
    void chooseOutputFolder() override;
    void processEvents() override;
    void openJustificationWindow(const QString& outputFolder, int sendKind) override;

    // ---- page "Geração de Arquivos"
    QTabWidget* pageTabs;
    QWidget* generationTab;
    QWidget* logTab;
    QWidget* choiceTab;
    QWidget* sqlTab;

    QComboBox* loadTypeCombo;
    QLabel* periodLabel;
    QComboBox* monthCombo;
    ReferenceDateEdit* referenceDateEdit;
    QPushButton* tenderDatesButton;
    QComboBox* entityCombo;
    QLineEdit* outputFolderEdit;
    QToolButton* outputFolderButton;
    FileList* fileList;
    QLabel* errorCountLabel;
    QLabel* movementLabel;
    QLabel* totalLabel;
    QProgressBar* totalProgress;
    QLabel* partialLabel;
    QProgressBar* partialProgress;

    QCheckBox* emptyFilesBox;
    QCheckBox* hashListBox;
    QCheckBox* periodEndDatesBox;
    QCheckBox* filesWithErrorsBox;
    QCheckBox* resourceSourcesBox;
    QCheckBox* ignoreRevenueExpenseBox;
    QComboBox* revenueVersionCombo;
    QLabel* ignoredErrorsLabel;
    QLabel* duplicateCountLabel;
    QPushButton* startButton;
    QPushButton* closeButton;

    // ---- page "Escolha os XMLs"
    ChoiceList* layoutChoices;
    QCheckBox* markAllBox;
    QCheckBox* showIgnoredBox;

    // ---- page "SQL dos Arquivos"
    QPlainTextEdit* sqlMemo;

    // ---- page "Log de Erros"
    LogPage* logPage;
    QComboBox* statusFilter;
    QComboBox* fileFilter;
    QTableView* logGrid;
    QPlainTextEdit* cellTextMemo;
    QLabel* errorsNote;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGeneralPage();
    QWidget* buildLegend();
    QWidget* buildOptionsBar();
    void buildChoicePage();
    void buildSqlPage();
    void buildLogPage();
    void installShortcuts();

    void fillEntities();
    void readSettings();
    QString dataFolder() const;
    QString chosenLoadFolder() const;
    void restoreAfterRun();

    class RunScope;

    GenerationWindowEnvironment m_env;
    std::unique_ptr<GenerationDriver> m_driver;
    QList<EntityItem> m_entities;
    QString m_loadFolder;
    RunSummary m_lastRun;
    bool m_shown = false;
    bool m_developerModeOpen = false;
    bool m_running = false;
    bool m_waitCursor = false;
};

} // namespace gen
