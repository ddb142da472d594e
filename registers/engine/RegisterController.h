#pragma once

#include "registers/engine/MessagePolicy.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/engine/RegisterView.h"

#include <functional>
#include <optional>
#include <vector>

// The behaviour every register window shares, without widgets: browse and
// edit mode, "Incluir", "Alterar", "Excluir", "Confirmar" and "Fechar"
// (which cancels in edit mode), driven by the register's description and
// speaking through its variant's message policy.
namespace reg {

// A check of the window's own, run after the required fields: the message
// and the field to focus when it fails.
struct CheckFailure {
    QString message;
    QString field;
    bool againstRegisters = false;   // shown as a failed check against other registers
    bool systemWarning = false;      // shown in the system box "Atenção" with the warning icon
};
using ExtraCheck = std::function<std::optional<CheckFailure>(const RegisterView&)>;

class RegisterController {
public:
    RegisterController(const RegisterDescription& description, RegisterData& data, QueryRunner& queries, RegisterView& view);

    const RegisterDescription& description() const { return m_description; }
    Mode mode() const { return m_mode; }
    // The error count of the last apply (refused changes; 0 when all were applied).
    int lastErrors() const { return m_errors; }
    // The row being edited was included ("Incluir") and is not saved yet.
    bool isNewRow() const { return m_newRow; }

    void addCheck(ExtraCheck check) { m_checks.push_back(std::move(check)); }
    // Values a new row starts with, set after "Incluir" appends it.
    void setDefaults(std::function<void(RegisterData&)> defaults) { m_defaults = std::move(defaults); }
    // Steps of the window's own at the end of "Incluir" and of "Alterar"
    // (the row is then in edit state, its values shown).
    void setAfterInclude(std::function<void()> step) { m_afterInclude = std::move(step); }
    // A step of the window's own when "Incluir" is pressed, before anything else.
    void setBeforeInclude(std::function<void()> step) { m_beforeInclude = std::move(step); }
    void setAfterAlter(std::function<void()> step) { m_afterAlter = std::move(step); }
    // A step of the window's own after a successful save, once the window is
    // back in browse mode (and its rows reopened where the register says so).
    void setAfterSave(std::function<void()> step) { m_afterSave = std::move(step); }
    // A test of the window's own before "Excluir" asks for confirmation
    // (there are rows); false ends the deletion, the test having said why.
    void setBeforeRemove(std::function<bool()> test) { m_beforeRemove = std::move(test); }
    // A step of the window's own on "Confirmar" once every check has passed
    // and the controls are in the row, before the row is posted (values the
    // window computes); false stops the save in edit mode, the step having
    // said why.
    void setBeforePost(std::function<bool(RegisterData&)> step) { m_beforePost = std::move(step); }

    // The window is shown: browse mode with fresh rows.
    void shown();
    // "Incluir".
    void include();
    // "Alterar" or a double click on the grid.
    void alter();
    // "Excluir": the delete sequence. True when a row was deleted.
    bool remove();
    // "Confirmar": the save sequence. True when saved.
    bool confirm();
    // "Fechar": closes in browse mode, cancels in edit mode.
    void close();
    // Back to browse mode, discarding the row being edited.
    void cancel();

    // What is wrong with the value typed into a date, amount or integer field
    // (see reg::typedValueProblem; the decimals are the field's own, or else
    // its column's; an integer column gives its range).
    std::optional<QString> typedValueProblem(const QString& field) const;
    // Says a field's typed value is invalid and puts the focus on it.
    void refuseTypedValue(const QString& field, const QString& message);

    // The test of a required field's control text.
    static bool isBlank(const QString& text, const FieldDescription* field);

private:
    void enterEdit();
    void enterBrowse();
    // The required checks [from, to) in their order.
    bool requiredFieldsPresent(qsizetype from, qsizetype to);
    // Every date and amount the user typed or changed is a valid value for its column.
    bool typedValuesValid();
    bool extraChecksPass();
    bool lawExists();
    void writeControls();
    void assignKey();
    int applyInTransaction();

    const RegisterDescription& m_description;
    RegisterData& m_data;
    QueryRunner& m_queries;
    RegisterView& m_view;
    const MessagePolicy& m_messages;
    Mode m_mode = Mode::Browse;
    int m_errors = 0;
    bool m_newRow = false;   // the row being edited was included (and not yet saved)
    std::vector<ExtraCheck> m_checks;
    std::function<void(RegisterData&)> m_defaults;
    std::function<void()> m_afterInclude;
    std::function<void()> m_beforeInclude;
    std::function<void()> m_afterAlter;
    std::function<void()> m_afterSave;
    std::function<bool()> m_beforeRemove;
    std::function<bool(RegisterData&)> m_beforePost;
};

} // namespace reg
