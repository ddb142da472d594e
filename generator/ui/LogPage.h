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
// (`ComboFiltroErro`) and by file (`ComboXML`), the log grid `DBGrid1`, the
// memo `Memo3` with the full text of the cell last clicked, the button
// "Imprimir" and the note `LabInfoErro`.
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
    void setPrintLog(PrintLog print) { print_ = std::move(print); }

    // `ComboXML` back to its single item "TODOS" (the start of a run), and a
    // file that received its first entry.
    void resetFiles();
    void addFile(const QString& file);

    // Handlers.
    void ComboFiltroErroChange();
    void showCellText(int row, int column);
    void BtnImprimirClick();
    // The log moves to its first entry.
    void goToFirst();

    LogTableModel* model() const { return model_; }

    QComboBox* ComboFiltroErro;
    QComboBox* ComboXML;
    QTableView* DBGrid1;
    QPlainTextEdit* Memo3;
    QPushButton* BtnImprimir;
    QLabel* LabInfoErro;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LogTableModel* model_;
    PrintLog print_;
};

} // namespace gen
