#pragma once

#include "platform/data/Provider.h"
#include "platform/data/RecordSet.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
namespace data { class RecordSetModel; }
namespace reg { class RecordSetSortSource; }
namespace reg::gridsettings { class SettingsGridModel; }
namespace db { class Connection; }

// The windows that attach court codes to rows of the accounting tables: the
// court revenue code of each budget deduction, and the court's write-off
// modality of each asset write-off type.
namespace reg::courtcodes {

// How one grid cell is painted; an invalid colour keeps the grid's own.
struct CellLook {
    QColor background;
    QColor text;
};

// Paints each cell as its window's rule says.
class CellLookDelegate final : public QStyledItemDelegate {
public:
    using Rule = std::function<CellLook(const QModelIndex& index, bool selected)>;
    CellLookDelegate(Rule rule, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Rule m_rule;
};

// Keeps the grid's current row and the record set's cursor together.
void followCurrentRow(QTableView* grid, data::RecordSet& rs, data::RecordSetModel* model);

// --- court revenue search ---------------------------------------------------

// The court revenue codes of the standard file ESPECIFICACAO_RECEITA.xml,
// searched by code or description; only analytic accounts are taken by Enter
// or a double click, "Confirmar" takes any row.
class CourtRevenueSearchWindow final : public QDialog {
    Q_OBJECT
public:
    CourtRevenueSearchWindow(std::function<QString()> standardFilesFolder, QWidget* parent = nullptr);
    ~CourtRevenueSearchWindow() override;

    // Set by the caller before showing: the starting search text and an extra
    // filter condition (empty: none).
    QString searchStart;
    QString deductionFilter;

    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    data::RecordSet& accounts() { return m_accounts; }

    // Loads the file and puts the starting text into the search edit.
    void load();
    // The file again, filtered by the text.
    void search(const QString& text);
    // The record filter for a typed text and the extra condition.
    static QString filterFor(const QString& text, const QString& extraCondition);
    // Enter or a double click: analytic accounts only.
    void chooseAnalytic();
    // The look of a cell: synthetic rows (no account type) teal, the code cell of others apart.
    static CellLook cellLook(int recordNumber, bool synthetic, bool codeColumn, bool codeEmpty);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString typeOfCurrent() const;

    std::function<QString()> m_standardFilesFolder;
    data::RecordSet m_accounts;
    data::RecordSetModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_file;
    bool m_loaded = false;
};

// --- revenue configuration --------------------------------------------------

// The court revenue code of each deduction of the budget, and for checking
// only the revenue-code table and the negative revenue entries.
class RevenueSettingsWindow final : public QDialog {
    Q_OBJECT
public:
    RevenueSettingsWindow(db::Connection& connection, std::function<QString()> standardFilesFolder,
                          QWidget* parent = nullptr);
    ~RevenueSettingsWindow() override;

    QTabWidget* pages() const { return m_pages; }
    QTableView* deductionsGrid() const { return m_deductionsGrid; }
    QTableView* allRevenuesGrid() const { return m_allGrid; }
    QTableView* cancellationsGrid() const { return m_cancellationsGrid; }
    QLabel* deductionsHeading() const { return m_deductionsHeading; }
    QLabel* helpLabel() const { return m_help; }
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* closeButton() const { return m_close; }
    data::RecordSet& deductions() { return m_deductions; }
    data::RecordSet& allRevenues() { return m_allRevenues; }
    data::RecordSet& cancellations() { return m_cancellations; }
    // The deduction revenues' code prefix ("95"); empty before loading or when there is none.
    QString deductionPrefix() const { return m_prefix; }

    // Shows the search window modally and returns its result; tests put their own.
    using SearchRunner = std::function<int(CourtRevenueSearchWindow&)>;
    void setSearchRunner(SearchRunner runner) { m_runSearch = std::move(runner); }

    void load();
    // F3: the court code of the current deduction from the search window.
    void searchCourtCode();
    // Delete: empties the current deduction's court code.
    void clearCourtCode();
    void confirm();

    static CellLook cancellationLook(int recordNumber, bool selected, bool cancelledColumn, bool cancelledEmpty);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void openLists();

    db::Connection& m_connection;
    std::function<QString()> m_standardFilesFolder;
    data::RecordSet m_revenueNames;
    data::RecordSet m_deductions;
    data::RecordSet m_allRevenues;
    data::RecordSet m_cancellations;
    data::Provider m_deductionsProvider;
    data::Provider m_readProvider;
    QTabWidget* m_pages = nullptr;
    QTableView* m_deductionsGrid = nullptr;
    QTableView* m_allGrid = nullptr;
    QTableView* m_cancellationsGrid = nullptr;
    data::RecordSetModel* m_deductionsModel = nullptr;
    data::RecordSetModel* m_allModel = nullptr;
    data::RecordSetModel* m_cancellationsModel = nullptr;
    std::unique_ptr<RecordSetSortSource> m_allSort;
    std::unique_ptr<RecordSetSortSource> m_cancellationsSort;
    QLabel* m_deductionsHeading = nullptr;
    QLabel* m_help = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_close = nullptr;
    QString m_prefix;
    SearchRunner m_runSearch;
    bool m_loaded = false;
};

// --- asset write-off types --------------------------------------------------

// The court's write-off modalities of movable ("Móveis") or immovable
// ("Imóveis") property; the chosen row's code is handed back.
class WriteOffModalityList final : public QDialog {
    Q_OBJECT
public:
    WriteOffModalityList(std::function<QString()> standardFilesFolder, QWidget* parent = nullptr);
    ~WriteOffModalityList() override;

    QComboBox* propertyKind() const { return m_kind; }
    QTableView* grid() const { return m_grid; }
    QLabel* headingLabel() const { return m_heading; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* backButton() const { return m_back; }
    data::RecordSet& modalities() { return m_modalities; }
    // The code chosen (empty until a row is chosen).
    QString chosenCode() const { return m_chosen; }

    void loadList();
    void choose();
    static CellLook cellLook(int recordNumber, bool selected);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QString()> m_standardFilesFolder;
    data::RecordSet m_modalities;
    data::RecordSetModel* m_model = nullptr;
    QComboBox* m_kind = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_back = nullptr;
    QString m_chosen;
    bool m_loaded = false;
};

// The write-off types used by asset movements with the court's modality of each.
class WriteOffTypesWindow final : public QDialog {
    Q_OBJECT
public:
    // tableDefinitionFolder: the folder holding TCEPR_TIPO_BAIXA_BENS.XML.
    WriteOffTypesWindow(db::Connection& connection, std::function<QString()> standardFilesFolder,
                        QString tableDefinitionFolder, QWidget* parent = nullptr);
    ~WriteOffTypesWindow() override;

    QTableView* grid() const { return m_grid; }
    QLabel* courtDescription() const { return m_description; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* backButton() const { return m_back; }
    data::RecordSet& types() { return m_types; }

    using ListRunner = std::function<int(WriteOffModalityList&)>;
    void setListRunner(ListRunner runner) { m_runList = std::move(runner); }

    void load();
    // F2: the court modality of the current type from the modality list.
    void chooseModality();
    void showCourtDescription();
    void save();
    void back();

    // The failure text of "&Salvar".
    static const QString saveFailedMessage;
    static CellLook cellLook(int recordNumber, bool selected, bool courtColumn, bool courtEmpty);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    db::Connection& m_connection;
    std::function<QString()> m_standardFilesFolder;
    QString m_tableDefinitionFolder;
    data::RecordSet m_types;
    data::RecordSet m_descriptions;
    data::Provider m_provider;
    gridsettings::SettingsGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_back = nullptr;
    std::unique_ptr<WriteOffModalityList> m_list;
    ListRunner m_runList;
    bool m_loaded = false;
};

// The windows as the program opens them.
QDialog* createRevenueSettingsWindow(QWidget* owner, db::Connection& connection,
                                     std::function<QString()> standardFilesFolder);
QDialog* createWriteOffTypesWindow(QWidget* owner, db::Connection& connection,
                                   std::function<QString()> standardFilesFolder, const QString& tableDefinitionFolder);

} // namespace reg::courtcodes
