#pragma once

#include "platform/data/Provider.h"
#include "platform/data/RecordSet.h"
#include "registers/engine/RegisterDescription.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db { class Connection; }
namespace reg { class Environment; class RecordSetSortSource; class RegisterData; }

// The windows that attach a court setting to rows of an accounting table by
// editing them straight in a grid: the court's organ type of each organ, the
// law of each budget unit, the kinds of each budget change and the
// already-sent mark of each creditor.
namespace reg::gridsettings {

class SettingsGridModel;

// A grid whose open cell editor can be written into its row before a save.
class SettingsGrid final : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Moves to another cell and back, so that a cell still being edited is
    // posted to its row. False when the grid refused what that cell held.
    bool postEditedCell();

protected:
    // Enter never reaches the window's buttons: on a cell that can be edited
    // it opens the cell's editor, on any other it moves to the row below.
    void keyPressEvent(QKeyEvent* event) override;
};

// A standard file whose codes a grid column takes, and the file's code column.
struct CodeFile {
    QString file;
    QString codeColumn;
};

// One column of a settings grid.
struct SettingsColumn {
    QString field;
    QString title;
    bool editable = false;
    QStringList pickList{};   // the items of its drop-down list (the stored value is the item's text)
    // The standard files its codes are picked from: a code typed into it must
    // be one of theirs (an empty cell stays allowed). Empty: any value.
    QList<CodeFile> codesFrom{};
    QString pickKey{};        // the key of that pick ("F3"), named when a typed code is refused
    bool required = false;    // an emptied cell is refused
    bool aboveZero = false;   // a number column that takes only whole numbers above zero (a law's number)
};

// The organ-type and budget-unit-law windows: a chain of the main data
// module browsed in a grid, with "Alterar" switching the grid to in-cell
// editing and "Confirmar" applying what was changed.
struct ChainGridDescription {
    QString windowClass;
    QString heading;
    QString note;               // bottom note; empty: none
    QString chain;
    QString table;              // the table the chain writes
    QList<SettingsColumn> columns;
    bool stripedRows = true;    // false: only the selected row is painted
    bool organTypePick = false; // F3 picks the organ type, double click acts as "Alterar"
};

extern const ChainGridDescription organTypes;      // TFrmTipoOrgao over CdsTipoOrgao
extern const ChainGridDescription budgetUnitLaws;  // TFrmUnidOrc over CdsUnidOrc

class ChainGridWindow final : public QDialog {
    Q_OBJECT
public:
    ChainGridWindow(const ChainGridDescription& description, Environment& environment, QWidget* parent = nullptr);

    SettingsGrid* grid() const { return m_grid; }
    QPushButton* button(const QString& name) const;   // BtnAlterar, BtnConfirmar, BtnFechar
    QLabel* pickHint() const { return m_pickHint; }   // "Tecle F3 para Pesquisa"
    bool isEditing() const;
    RegisterData& data() { return m_data; }

    // The organ-type pick on the current row (F3 in the grid).
    void pickOrganType();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void load();
    void change();
    void confirm();
    void closeOrCancel();
    void enterBrowse();

    const ChainGridDescription& m_description;
    Environment& m_environment;
    RegisterDescription m_register;
    RegisterData& m_data;
    SettingsGrid* m_grid = nullptr;
    SettingsGridModel* m_model = nullptr;
    QLabel* m_pickHint = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QString m_standardFilesFolder;
    bool m_loaded = false;
};

// The appropriation-kinds window: the budget changes of the fiscal year by
// entity and month, with the kinds of change and of resource the budget-change
// layout sends.
class AppropriationKindsWindow final : public QDialog {
    Q_OBJECT
public:
    // `dataFolder`: the year data folder, which may hold TCEMSPARAM.INI.
    AppropriationKindsWindow(db::Connection& connection, const QString& dataFolder, QWidget* parent = nullptr);
    ~AppropriationKindsWindow() override;

    QComboBox* entityCombo() const { return m_entity; }
    QComboBox* monthCombo() const { return m_month; }
    SettingsGrid* grid() const { return m_grid; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    data::RecordSet& changes() { return m_changes; }

    // The list's statement and parameters for the combos as they are.
    QString listSql(QList<Value>* params) const;
    void fillList();
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();

    db::Connection& m_connection;
    QString m_dataFolder;
    data::RecordSet m_changes;
    data::Provider m_provider;
    std::unique_ptr<RecordSetSortSource> m_sort;
    SettingsGrid* m_grid = nullptr;
    SettingsGridModel* m_model = nullptr;
    QComboBox* m_entity = nullptr;
    QComboBox* m_month = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    bool m_loaded = false;
};

// The creditor window ("Cadastro Geral"): the creditors filtered by one of
// their columns, all columns editable.
class CreditorsWindow final : public QDialog {
    Q_OBJECT
public:
    CreditorsWindow(db::Connection& connection, QWidget* parent = nullptr);
    ~CreditorsWindow() override;

    QComboBox* filterColumn() const { return m_filterColumn; }
    QLineEdit* filterText() const { return m_filterText; }
    QPushButton* filterButton() const { return m_filter; }
    SettingsGrid* grid() const { return m_grid; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    data::RecordSet& creditors() { return m_creditors; }

    QString listSql(QList<Value>* params) const;
    void fillList();
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    db::Connection& m_connection;
    data::RecordSet m_creditors;
    data::Provider m_provider;
    std::unique_ptr<RecordSetSortSource> m_sort;
    SettingsGrid* m_grid = nullptr;
    SettingsGridModel* m_model = nullptr;
    QComboBox* m_filterColumn = nullptr;
    QLineEdit* m_filterText = nullptr;
    QPushButton* m_filter = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    bool m_loaded = false;
};

// The windows as the program opens them.
QDialog* createOrganTypesWindow(QWidget* owner, Environment& environment);
QDialog* createBudgetUnitLawsWindow(QWidget* owner, Environment& environment);
QDialog* createAppropriationKindsWindow(QWidget* owner, db::Connection& connection, const QString& dataFolder);
QDialog* createCreditorsWindow(QWidget* owner, db::Connection& connection);

} // namespace reg::gridsettings
