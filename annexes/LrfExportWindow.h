#pragma once

#include "annexes/lrf/ExportSettings.h"
#include "platform/ui/InterruptibleWork.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace db { class Connection; }

// "Gerador de Arquivos da LRF Cidadão": writes the citizen LRF text files of a
// bimester for the ticked entities. A child window of the main window; it
// frees itself when it is closed, after saving its folder and bimester.
//
// A run cannot be started again, nor the window closed, while a run is under
// way: both buttons are disabled during the run, and a close asked for in the
// meantime takes place when the run ends. When the program must end, the run
// stops before its next file (`interruptWork`).
class LrfExportWindow : public QWidget, public ui::InterruptibleWork {
    Q_OBJECT
public:
    // dataFolder: the year data folder holding TCEMTPARAM.INI (with its final separator).
    LrfExportWindow(QWidget* parent, db::Connection& connection, const QString& dataFolder);

    // Chooses the output folder; the folder dialog unless a test replaces it.
    // Returns the chosen folder, or an empty text when the user cancels.
    std::function<QString(QWidget* parent)> folderChooser;

    bool isRunning() const { return m_running; }
    // The program must end: a run under way stops before its next file.
    void interruptWork() override;

public slots:
    void startExport();   // "Iniciar Geração"
    void closeWindow();     // "Fechar"
    void chooseFolder();            // "..."

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillControls();
    void saveChoices();
    void tickAllFiles(bool checked);
    QList<qint64> tickedEntities() const;
    QSet<QString> tickedBoxes() const;
    void runExport();

    db::Connection& m_connection;
    lrf::ExportSettings m_settings;
    int m_fiscalYear = 0;
    bool m_shownOnce = false;
    bool m_running = false;
    bool m_closeAsked = false;
    bool m_stopAsked = false;

    QComboBox* m_bimesterCombo = nullptr;
    QListWidget* m_entityList = nullptr;
    QList<QCheckBox*> m_fileBoxes;   // in the window's order
    QCheckBox* m_allFilesBox = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    QProgressBar* m_fileProgress = nullptr;
    QProgressBar* m_overallProgress = nullptr;
    QPlainTextEdit* m_runLog = nullptr;
    QPlainTextEdit* m_statementLog = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

// Creates the export window as a child of `parent` (the main window shows it
// maximised in its MDI area). dataFolder empty: the year data folder of the
// user configuration.
QWidget* createLrfExportWindow(QWidget* parent, db::Connection& connection, const QString& dataFolder = {});
