#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace rpt { class DataSource; }

// The log tab "Log de Erros" of the generation window: the filters by status
// (`statusFilter`) and by file (`fileFilter`), the log grid `logGrid`, the
// memo `cellTextMemo` with the full text of the cell last clicked, the button
// "Imprimir", the note `errorsNote` and, after a run whose log could not be
// saved, the note `unsavedNote`.
namespace gen {

class GenerationLog;
class LogTableModel;

class LogPage final : public QWidget {
    Q_OBJECT
public:
    // Prints the log report over the entries given (as filtered and ordered).
    using PrintLog = std::function<void(rpt::DataSource& entries)>;

    explicit LogPage(QWidget* parent = nullptr);

    void setLog(const GenerationLog* log);
    // Reads the log again; the filters stay.
    void refresh();
    // Whether the run's log was written as LOG_ERROS.XML: when not, the note
    // `unsavedNote` says that this list is its only copy.
    void setSaved(bool saved);
    void setPrintLog(PrintLog print) { m_print = std::move(print); }

    // `fileFilter` back to its single item "TODOS" (the start of a run), and a
    // file that received its first entry.
    void resetFiles();
    void addFile(const QString& file);

    // Handlers.
    void applyFilter();
    void showCellText(int row, int column);
    void printEntries();
    // The log moves to its first entry.
    void goToFirst();

    LogTableModel* model() const { return m_model; }

    QComboBox* statusFilter;
    QComboBox* fileFilter;
    QTableView* logGrid;
    QPlainTextEdit* cellTextMemo;
    QPushButton* printButton;
    QLabel* errorsNote;
    QLabel* unsavedNote;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogTableModel* m_model;
    PrintLog m_print;
};

} // namespace gen
