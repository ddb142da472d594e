#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace reg::spreadsheet {

// "Importador XLS para XML": rebuilds the standard files ESPECIFICACAO_RECEITA,
// ELENCO_CONTAS_ZEVAZ and SUBELEMENTO_DESPESA from the court's workbook. The
// main window's "Importar XLS" creates it, shows it modally and frees it.
class SpreadsheetImportWindow final : public QDialog {
    Q_OBJECT
public:
    // Where the window reads its folders when it is shown; either may throw
    // (a parameter file that cannot be read), which goes to the
    // application-wide handler.
    struct Folders {
        std::function<QString()> standardFiles;     // LOCAL_APLIC of PARAM_ZEVAZ_PCASP.XML
        std::function<QString()> tableDefinition;   // the table-definition folder, ending in its separator
    };
    // The file dialog: the chosen file, or nothing when cancelled.
    using FileDialog = std::function<std::optional<QString>(QWidget* parent, const QString& filter, const QString& start)>;

    explicit SpreadsheetImportWindow(Folders folders, QWidget* parent = nullptr);

    void setFileDialog(FileDialog dialog) { m_fileDialog = std::move(dialog); }

    static QString caption() { return QStringLiteral("Importador XLS para XML"); }
    static QString fileFilter() { return QStringLiteral("Arquivos do Execel|*.xls"); }
    static QString guidance();

    // The window's controls.
    QLineEdit* workbookEdit = nullptr;     // "Selecione o Arquivo XLS"
    QToolButton* browseButton = nullptr;
    QLineEdit* folderEdit = nullptr;       // "Salvar Arquivo em: ", not editable
    QLabel* phaseLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* guidanceLabel = nullptr;
    QPushButton* generateButton = nullptr; // "Gerar Arquivos XML"
    QPushButton* exitButton = nullptr;     // "Sai&r"
    QStatusBar* statusBar = nullptr;

    // The buttons' handlers.
    void browse();
    void generate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillFolders();

    Folders m_folders;
    FileDialog m_fileDialog;
};

// The window of the main window's "Importar XLS"; programFolder is where the
// parameter file lies, tableDefinitionFolder gives the table definitions'
// folder when the window fills its folders.
QWidget* createSpreadsheetImportWindow(QWidget* owner, const QString& programFolder,
                                       std::function<QString()> tableDefinitionFolder);

} // namespace reg::spreadsheet
