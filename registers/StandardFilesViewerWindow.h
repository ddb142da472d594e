#pragma once

#include "registers/StandardFilesViewer.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;

namespace data { class RecordSetModel; }

// "ZUV - UZ": shows, filters, sums and edits the data packets of the
// standard-files folder or of the last generation run's folder. Created by the
// main window's button "Arquivos Padrão APLIC", shown modally and freed.
// The behaviour lives in StandardFilesViewer; this window binds its widgets.
class StandardFilesViewerWindow final : public QDialog {
    Q_OBJECT
public:
    // The folder dialog: the chosen folder, or nothing when cancelled.
    using FolderDialog = std::function<std::optional<QString>(QWidget* parent, const QString& title, const QString& start)>;

    // standardFolder gives the standard-files folder (LOCAL_APLIC of
    // PARAM_ZEVAZ_PCASP.XML); settingsFile is TCEMTPARAM.INI of the year data folder.
    StandardFilesViewerWindow(StandardFilesViewer::FolderSource standardFolder, const QString& settingsFile,
                  QWidget* parent = nullptr);
    ~StandardFilesViewerWindow() override;

    StandardFilesViewer& viewer() { return *m_viewer; }
    data::RecordSetModel* model() const { return m_model; }
    void setFolderDialog(FolderDialog dialog) { m_folderDialog = std::move(dialog); }

    // The window's controls.
    QLabel* banner = nullptr;
    QComboBox* folderKindCombo = nullptr;
    QLineEdit* folderEdit = nullptr;
    QToolButton* folderButton = nullptr;
    QListWidget* fileList = nullptr;
    QTableView* grid = nullptr;
    QPlainTextEdit* filterEdit = nullptr;
    QLabel* noticeLabel = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* insertButton = nullptr;
    QPushButton* signButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* closeButton = nullptr;   // "Fechar"
    QPushButton* filterButton = nullptr;
    QAction* sumColumnAction = nullptr;
    QStatusBar* statusBar = nullptr;
    QLabel* filesLabel = nullptr;
    QLabel* recordsLabel = nullptr;
    QLabel* currentRowLabel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWidgets();
    void connectWidgets();
    // Runs a handler; an error it raises goes to the application-wide handler.
    void guarded(const std::function<void()>& handler);
    void refresh();
    void refreshList();
    void refreshCurrentRow();
    void sizeColumns();
    // The width a date, date-time or time cell needs beside its text.
    int typedCellExtra() const;
    int selectedField() const;
    // A file chosen with the mouse, Enter or Space: read from disk.
    void fileClicked(int row);
    // The list moved onto a file with the keys.
    void fileReached(int row);
    // The list's mark (its selection) on the file the grid shows, wherever
    // the list stands.
    void markLoadedFile();
    void gridCurrentChanged(int row);

    StandardFilesViewer* m_viewer = nullptr;
    data::RecordSetModel* m_model = nullptr;
    FolderDialog m_folderDialog;
    bool m_shown = false;
    bool m_syncing = false;
};

// The window of the main window's "Arquivos Padrão APLIC" (shown modally and
// freed by the main window); TCEMTPARAM.INI is read and written in dataFolder,
// the year data folder.
QWidget* createStandardFilesViewer(QWidget* parent, StandardFilesViewer::FolderSource standardFolder,
                                   const QString& dataFolder);
