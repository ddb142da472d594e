// The internal-control and responsible-person windows of the manual-entries menu.
#include "core/DocumentMasks.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/responsible/InternalControl.h"
#include "registers/responsible/ResponsiblePersons.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace reg::responsible {

namespace {

// ORGAO is named once for the defaults, the include and alter hooks and the central organ rule, so
// all four act on the same field.
const QString organField = QStringLiteral("ORGAO");
const QString activityKindField = QStringLiteral("TIPO_ATIV");

// Choosing "Implantado": the central organ by the rule of the choice.
void applyCentralOrganRule(RegisterForm& form)
{
    // The rule is chosen from the combo's shown text. When cleared is set, ORGAO is emptied to a
    // null Value, and enabled then turns the field on or off.
    const CentralOrganRule rule = centralOrganRule(form.controlText(QStringLiteral("IMPLANTADO")));
    if (rule.cleared)
        form.setFieldValue(organField, Value());
    form.switchField(organField, rule.enabled);
}

// An edit whose letters are kept in lower case as they are typed.
void keepLowerCase(QWidget* control)
{
    // A null control, or one that is not a QLineEdit, is left without the lower-case handler.
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return;
    // textEdited fires only for the user's typing and not for setText, so the setText below does
    // not trigger this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        // Text that is already lower case is left alone, which keeps the cursor and the edit's
        // undo untouched.
        if (lower == text)
            return;
        // setText moves the cursor to the end, so its earlier position is restored: typing "B"
        // after "a" in "a|c" leaves the cursor between "ab" and "c".
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

// The central organ's choice is on while a row is edited (the window's size
// does not matter) until "NÃO" is chosen as instituted.
QDialog* createControlSystemWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(controlSystemRegister, environment, owner);
    RegisterController& controller = form->controller();
    QueryRunner& queries = environment.queries();
    // queries is captured by reference, so the Environment must outlive the form and its
    // controller.
    controller.addCheck([&queries](const RegisterView& view) { return controlSystemLawCheck(view, queries); });
    controller.setDefaults([](RegisterData& data) { data.setValue(organField, Value(QStringLiteral("1"))); });
    // Both include and alter switch ORGAO on, whatever the previous row left. Only choosing
    // "Implantado" during an edit can then turn it off.
    controller.setAfterInclude([form] { form->switchField(organField, true); });
    controller.setAfterAlter([form] { form->switchField(organField, true); });
    // activated fires only on a user's choice, and a control that is not a QComboBox gets no
    // handler.
    if (auto* instituted = qobject_cast<QComboBox*>(form->control(QStringLiteral("IMPLANTADO"))))
        QObject::connect(instituted, &QComboBox::activated, form, [form] {
            // Outside Edit mode, a choice does not change ORGAO.
            if (form->controller().mode() == Mode::Edit)
                applyCentralOrganRule(*form);
        });
    return form;
}

QDialog* createControlNormsWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(controlNormRegister, environment, owner);
}

QDialog* createControlPlanWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(controlPlanRegister, environment, owner);
}

QDialog* createPersonWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(personRegister, environment, owner);
    RegisterController& controller = form->controller();
    QueryRunner& queries = environment.queries();
    // The check and both hooks hold copies of one shared PersonEditing, so what a hook records is
    // what personCheck later reads.
    auto editing = std::make_shared<PersonEditing>();
    controller.addCheck([editing, &queries](const RegisterView& view) { return personCheck(view, queries, *editing); });
    controller.setDefaults([](RegisterData& data) { data.setValue(QStringLiteral("CASADO"), Value(QStringLiteral("SIM"))); });
    controller.setAfterInclude([editing] {
        editing->operation = QStringLiteral("I");
        // Including clears the registration, so the check never compares the new row with the last
        // row altered.
        editing->registration.clear();
    });
    controller.setAfterAlter([editing, form] {
        editing->operation = QStringLiteral("A");
        // The registration is read when "Alterar" is pressed, before any typing, so personCheck
        // gets the row's original key.
        editing->registration = form->data().value(QStringLiteral("PESS_MATRICULA")).asText();
    });
    controller.setBeforeRemove([form, &queries] {
        // The registration is read from the row current when removal starts, that is, the row to
        // be removed.
        return personMayBeDeleted(queries, form->data().value(QStringLiteral("PESS_MATRICULA")).asText());
    });
    // Leaving the CPF: shown in the form of its count of digits.
    form->onLeave(QStringLiteral("CPF"), [](RegisterForm& f) {
        const QString text = f.controlText(QStringLiteral("CPF"));
        const QString shown = maskCnpjCpfCei(text);
        // The field is written only when masking changed the text, and an empty result is stored
        // as a null Value rather than as an empty string.
        if (shown != text)
            f.setFieldValue(QStringLiteral("CPF"), shown.isEmpty() ? Value() : Value(shown));
    });
    keepLowerCase(form->control(QStringLiteral("EMAIL")));
    return form;
}

// A plain form: the register description alone drives it, with no checks, defaults or hooks.
QDialog* createRemunerationWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(remunerationRegister, environment, owner);
}

// The kind of activity is on while a row is edited, whatever the window's size.
QDialog* createActivityWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(activityRegister, environment, owner);
    RegisterController& controller = form->controller();
    // A new activity starts with TIPO_ATIV "1" and ORDENADOR "NÃO".
    controller.setDefaults([](RegisterData& data) {
        data.setValue(activityKindField, Value(QStringLiteral("1")));
        data.setValue(QStringLiteral("ORDENADOR"), Value(QStringLiteral("NÃO")));
    });
    // As with ORGAO, the kind of activity is switched on for both include and alter, so every edit
    // starts with it enabled.
    controller.setAfterInclude([form] { form->switchField(activityKindField, true); });
    controller.setAfterAlter([form] { form->switchField(activityKindField, true); });
    return form;
}

QDialog* createDebtBalanceWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(debtBalanceRegister, environment, owner);
}

} // namespace reg::responsible
