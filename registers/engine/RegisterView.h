#pragma once

#include "platform/data/Value.h"

#include <QString>

// The screen side of a register window as the register engine drives it. The
// Qt form implements it; tests implement it without a screen.
namespace reg {

enum class Mode { Browse, Edit };

class RegisterView {
public:
    virtual ~RegisterView() = default;

    // Browse or edit mode of the controls (enterBrowseMode / enterEditMode).
    virtual void applyMode(Mode mode) = 0;
    // The caption of the close button ("Fecha&r", "Cancela&r", ...) and whether it is enabled.
    virtual void setCloseButton(const QString& caption, bool enabled) = 0;
    virtual void focusField(const QString& field) = 0;
    // The text the field's control holds, as typed (masked literals included).
    virtual QString controlText(const QString& field) const = 0;
    // The value the field's control holds, for the record; null when empty.
    virtual Value controlValue(const QString& field) const = 0;
    // The field's control still shows the current row's value as the window
    // showed it: the user has not changed it, and "Confirmar" neither checks
    // it nor writes it (the stored value stays as it is). A window that does
    // not tell takes every control as changed.
    virtual bool controlUnchanged(const QString& field) const { (void)field; return false; }
    // Replaces the text of a field's control (a check normalising what was typed).
    virtual void setControlText(const QString& field, const QString& text) { (void)field, (void)text; }
    // Shows the current row's values in the controls.
    virtual void showRecord() = 0;
    // Refreshes the description labels of the current row.
    virtual void refreshDescriptions() = 0;
    // Ends the window's modal loop.
    virtual void closeWindow() = 0;
};

} // namespace reg
