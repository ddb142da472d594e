#pragma once

#include "platform/data/RecordSet.h"
#include "registers/engine/RegisterView.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace reg {
class Environment;
class RecordSetRegisterData;
class RegisterController;
struct RegisterDescription;
} // namespace reg

// The four-monthly execution of the multi-year plan (PPA): one row per
// entity, competence ("04", "08", "12") and plan item in PPAExecucao.XML of
// the year data folder, computed once from the plan's actions and completed
// with the percentages of the targets reached.
namespace reg::ppa {

inline const QString executionFileName = QStringLiteral("PPAExecucao.XML");

// The file's eleven columns, in their order.
QList<data::FieldDef> executionFields();

// Creates the file empty when it does not exist; an existing file is left alone.
void createExecutionFile(const QString& path);

// The plan items of an entity for a competence, with the fiscal year's value
// and target: laws dated up to `lastDay`, entries 'IN' and 'NV' (only 'NV'
// counts in the amounts). Parameters: the fiscal year (8 times), the last
// day, the entity.
QString planItemsSql(const QString& fiscalYear);
QList<Value> planItemsParams(int entity, int fiscalYear, const QDate& lastDay);

// The fields of the register that the file at `path` lacks.
QStringList missingExecutionFields(const QString& path);

// The file held in memory as the window works on it: every save writes all
// rows with the change log, whatever the filter shows.
class ExecutionFile {
public:
    ExecutionFile(Environment& environment, QString path);

    data::RecordSet& rows() { return m_rows; }
    const data::RecordSet& rows() const { return m_rows; }
    const QString& path() const { return m_path; }

    // Chooses the entity and competence: rebuilding first replaces the file by
    // the empty packet; rows are computed when the pair has none yet. A file
    // that lacks fields of the register (written by an earlier form of the
    // program) is left as it is: the user is told which fields are missing and
    // how to rebuild it, and false is returned.
    bool choose(const QString& entity, const QString& competence, bool rebuild);
    void save();
    // Reads the file again, filtered on the chosen entity and competence.
    void reload();
    // Deletes the current row and saves; false when no row is shown.
    bool removeCurrent();

    QString competence() const { return m_competence; }
    QString fiscalYear() const { return m_fiscalYear; }

private:
    void load();
    void applyFilter();
    void compute();

    Environment& m_environment;
    QString m_path;
    data::RecordSet m_rows;
    QString m_entity;
    QString m_competence;
    QString m_fiscalYear;
};

// The register of the file's rows as the window edits them: the eight
// columns of its edits, no required ones, saved as they are typed; the
// amounts with at most the two decimals the court file carries.
const RegisterDescription& executionRegister();

// The window runs the register engine's browse, edit and confirm over the
// rows of the chosen entity and competence.
class ExecutionWindow final : public QDialog, public RegisterView {
    Q_OBJECT
public:
    ExecutionWindow(Environment& environment, QWidget* parent = nullptr);
    ~ExecutionWindow() override;

    QLineEdit* entityEdit() const { return m_entity; }
    QComboBox* periodCombo() const { return m_period; }
    QCheckBox* rebuildBox() const { return m_rebuild; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* planValueEdit() const { return m_rowEdits.value(4); }    // "Valor do PPA"
    QLineEdit* planTargetEdit() const { return m_rowEdits.value(5); }   // "Metas"
    QLineEdit* financialEdit() const { return m_financial; }
    QLineEdit* physicalEdit() const { return m_physical; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    ExecutionFile& file() { return m_file; }

    void periodChosen();
    void editRow();
    void confirm();
    void deleteRow();
    void closeOrCancel();
    void entityLeft();
    void pickEntity();

    RegisterController& controller() { return *m_controller; }

    // RegisterView
    void applyMode(Mode mode) override;
    void setCloseButton(const QString& caption, bool enabled) override;
    void focusField(const QString& field) override;
    QString controlText(const QString& field) const override;
    Value controlValue(const QString& field) const override;
    bool controlUnchanged(const QString& field) const override;
    void showRecord() override { showCurrent(); }
    void refreshDescriptions() override {}
    void closeWindow() override { reject(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The grid keeps room for the rows of every register window.
    void keepRoomForRows();
    void buildUi();
    void browseMode();
    void editMode();
    void showCurrent();
    QLineEdit* editOf(const QString& field) const;

    Environment& m_environment;
    ExecutionFile m_file;
    std::unique_ptr<RecordSetRegisterData> m_data;
    std::unique_ptr<RegisterController> m_controller;
    QLineEdit* m_entity = nullptr;
    QPushButton* m_pickButton = nullptr;
    QComboBox* m_period = nullptr;
    QCheckBox* m_rebuild = nullptr;
    QTableView* m_grid = nullptr;
    QList<QLineEdit*> m_rowEdits;
    QLineEdit* m_financial = nullptr;
    QLineEdit* m_physical = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

QDialog* createExecutionWindow(QWidget* owner, Environment& environment);

// The NF-e access-key check: a key, "Validar" and the answer line.
class NfeKeyWindow final : public QDialog {
    Q_OBJECT
public:
    explicit NfeKeyWindow(QWidget* parent = nullptr, QDate today = QDate::currentDate());

    QLineEdit* keyEdit() const { return m_key; }
    QLabel* answer() const { return m_answer; }
    QPushButton* checkButton() const { return m_check; }
    void check();

private:
    QDate m_today;
    QLineEdit* m_key = nullptr;
    QLabel* m_answer = nullptr;
    QPushButton* m_check = nullptr;
};

QDialog* createNfeKeyWindow(QWidget* owner, Environment& environment);

} // namespace reg::ppa
