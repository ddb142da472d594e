#pragma once

#include "registers/engine/FieldColumns.h"
#include "registers/engine/RegisterController.h"
#include "registers/engine/StandardFiles.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace data { class RecordSetModel; }

namespace reg {

class Environment;

// The screen of a register window, built from its description: title strip,
// "Incluir" / "Alterar" / "Excluir" ("Alterar" alone for a register whose rows
// are only changed), one control per field, above the tabs or on its tab (code edits with a
// pick button and a description label), the grid over the register, and
// "Confirmar" / "Fechar". Its handlers hand over to the controller.
//
// The grid keeps room for eight rows and takes the height the window has
// left; the fields stand in as many columns side by side (in the panel and
// on each tab) as the window needs to show them above that grid.
class RegisterForm final : public QDialog, public RegisterView {
    Q_OBJECT
public:
    RegisterForm(const RegisterDescription& description, Environment& environment, QWidget* parent = nullptr);
    ~RegisterForm() override;

    RegisterController& controller() { return *m_controller; }
    RegisterData& data() { return m_data; }
    // The control of a field (QLineEdit or QComboBox); null for an unknown field.
    QWidget* control(const QString& field) const { return m_controls.value(field.toUpper()); }
    QToolButton* pickButton(const QString& field) const { return m_pickButtons.value(field.toUpper()); }
    QLabel* descriptionLabel(const QString& field) const { return m_labels.value(field.toUpper()); }
    QPushButton* button(const QString& objectName) const;
    QTableView* grid() const { return m_grid; }
    // The tabs of a register whose fields are on tabs; null otherwise.
    QTabWidget* tabs() const { return m_tabs; }

    // The rows the grid keeps room for, however small its window.
    static constexpr int gridRowsKept = 8;
    // The columns the fields stand in, side by side (in the panel and on each tab).
    int fieldColumns() const { return m_fieldColumns; }
    void arrangeFields(int columns);
    // One more column of fields, when the form then still fits in `width`
    // pixels (its controls at their least widths) and some panel has lines
    // for it; false (nothing changed) when not.
    bool widenFields(int width);

    // A further button of the top bar, after "Excluir": enabled in browse mode.
    QPushButton* addTopButton(const QString& caption, const QString& objectName);

    // Shows a value in a field's control and, while a row is edited, puts it
    // in the row.
    void setFieldValue(const QString& field, const Value& value);
    // Switches a field's control and its pick button on (enabled, in the
    // window colour) or off (disabled, grey).
    void switchField(const QString& field, bool on);
    // The attach button ("...") of the window's attachment, when it has one.
    QToolButton* attachButton() const { return m_attachButton; }
    // The attachments folder set when the window was shown.
    const QString& attachmentsFolder() const { return m_notesFolder; }

    // Asks the user for a file to attach ("" when cancelled); the open-file
    // dialog unless replaced (tests).
    using FileChooser = std::function<QString(QWidget* owner, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The attach button: choose a PDF, copy it into the attachments folder
    // and put its name into the name edit.
    void attach();
    // Sets the unbound lists from the current row.
    void refreshUnboundLists();
    // A step of the window's own before the unbound lists are set from the
    // current row (a list whose items depend on the row rebuilds them).
    void setBeforeListsRefresh(std::function<void(RegisterForm&)> step) { m_beforeListsRefresh = std::move(step); }

    // A step run when the user leaves a field's control in edit mode.
    void onLeave(const QString& field, std::function<void(RegisterForm&)> step);

    // Leaving a date or amount edit: a value that is none is refused.
    void typedValueLeft(const QString& field, QLineEdit* edit);
    // Leaving a code edit: the lookup of its field.
    void codeEditLeft(const QString& field);
    // The pick button of a field; true when the user chose a row.
    bool pick(const QString& field);

    // RegisterView
    void applyMode(Mode mode) override;
    void setCloseButton(const QString& caption, bool enabled) override;
    void focusField(const QString& field) override;
    QString controlText(const QString& field) const override;
    Value controlValue(const QString& field) const override;
    void setControlText(const QString& field, const QString& text) override;
    void showRecord() override;
    void refreshDescriptions() override;
    void closeWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the grid's columns to their headings and values; the width they take.
    int sizeGridColumns();
    // A window of its own: its fields in as few columns as let it show its
    // grid's rows kept within the screen, then as wide as the grid's columns
    // and as tall as its rows want, within the screen.
    void fitWindow(int gridColumnsWidth);
    // The fields in as few columns as let the form, its grid keeping its
    // rows, fit `room`, and no more than its width holds.
    void fitFields(const QSize& room);
    // The least height of the form as its fields now stand.
    int leastHeight();
    void buildUi();
    QWidget* buildControl(const FieldDescription& field, QWidget* parent);
    QToolButton* calendarButton(const QString& field);
    // The fiscal year of the client record (0 when unknown).
    int fiscalYear();
    void buildGrid();
    void loadListItems();
    void unboundListChosen(const FieldDescription& field, int index);
    void showValue(const FieldDescription& field, const Value& value);
    void syncCurrentRow();
    const LookupDescription* lookupOf(const QString& field) const;
    QString lookupSource(const LookupDescription& lookup) const;
    LookupContext lookupContext();

    const RegisterDescription& m_description;
    Environment& m_environment;
    RegisterData& m_data;
    StandardFiles m_files;
    std::unique_ptr<RegisterController> m_controller;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QToolButton*> m_pickButtons;
    QHash<QString, QLabel*> m_labels;
    QTableView* m_grid = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<FieldColumns> m_fieldPanels;   // the panel above the tabs, then each tab's
    int m_fieldColumns = 1;
    data::RecordSetModel* m_model = nullptr;
    QPushButton* m_close = nullptr;
    QHBoxLayout* m_topBar = nullptr;
    QToolButton* m_attachButton = nullptr;
    QString m_notesFolder;
    FileChooser m_chooseFile;
    std::function<void(RegisterForm&)> m_beforeListsRefresh;
    bool m_shownOnce = false;
    bool m_showingRecord = false;
    bool m_looking = false;
    bool m_checkingTyped = false;
};

} // namespace reg
