#pragma once

#include "core/LayoutSet.h"
#include "platform/report/ReportTemplate.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace layoutmanager {

// The manager of a window's report layouts: the stored layouts of the set
// with their creation moment and default mark, the operations on them, and a
// preview of the selected one.
class LayoutManagerWindow final : public QDialog {
    Q_OBJECT
public:
    // What the window asks the user outside message boxes; tests answer in
    // place of the dialogs.
    struct Prompts {
        // The name prompt ("Gerador de Relatórios"); nullopt when cancelled.
        std::function<std::optional<QString>(const QString& label, const QString& current)> askName;
        std::function<QString(const QString& proposedName)> saveFileName;   // "" when cancelled
        std::function<QString()> openFileName;                               // "" when cancelled
        // Edits the report's layout (the property editor).
        std::function<void(ManagedReport& report, QWidget* parent)> design;
        // Opens the help file at the manager's page; false when it cannot.
        std::function<bool(const QString& helpFile)> openHelp;
    };

    LayoutManagerWindow(db::Connection& connection, const QString& form, ManagedReport& report,
                        ManagedReport& original, QWidget* parent = nullptr);

    Prompts& prompts() { return m_prompts; }
    LayoutSet& set() { return m_set; }
    QTreeWidget* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    QString statusText() const;
    bool previewShown() const;
    int previewZoom() const { return m_zoom; }
    // The folder of the help file (beside the program unless told).
    void setHelpFolder(const QString& folder) { m_helpFolder = folder; }

    void fill();
    void select(int index);
    void insertLayout();
    void alterLayout();
    void deleteLayout();
    void renameLayout();
    void copyLayout();
    void saveToFile();
    void loadFromFile();
    void markDefault();
    void restoreOriginal();
    void confirm();
    void zoomIn() { zoomBy(5); }
    void zoomOut() { zoomBy(-5); }
    void cancelPreview();
    void showHelp();

private:
    void buildUi();
    void browseMode();
    void editMode();
    void showPreview();
    void resetPreview();
    void zoomBy(int points);
    std::optional<StoredLayout> selected() const;
    std::optional<QString> askNewName();
    void cancelledMessage();

    ManagedReport& m_report;
    ManagedReport& m_original;
    LayoutSet m_set;
    Prompts m_prompts;
    QString m_helpFolder;
    int m_zoom = 100;
    QTreeWidget* m_list = nullptr;
    QMenu* m_options = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QPushButton* m_ok = nullptr;
    QScrollArea* m_previewArea = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_status = nullptr;
};

// The text a file name proposed for a layout keeps of its name: without
// commas, full stops, colons, slashes, asterisks, hyphens, acute accents,
// double quotes, parentheses, brackets, braces and vertical bars.
QString proposedFileName(const QString& layoutName);

} // namespace layoutmanager
