// The investment windows of the manual-entries menu.
#include "registers/engine/MessagePolicy.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pensionfund/Investments.h"

#include <QWidget>

namespace reg::pensionfund {

namespace {

// Leaving a number edit that holds a digit: the number is normalised, or
// refused with `message` and the focus kept on the edit.
void checkNumberOnLeave(RegisterForm& form, const QString& field, const QString& message)
{
    const QString text = form.controlText(field);
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return;
    if (const std::optional<QString> number = normalisedInvestmentNumber(text)) {
        form.setControlText(field, *number);
        return;
    }
    MessagePolicy::of(MessageStyle::SystemBoxes).requiredMissing(message);
    if (QWidget* edit = form.control(field))
        edit->setFocus();
}

} // namespace

QDialog* createInvestmentWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(investmentRegister, environment, owner);
    form->onLeave(QStringLiteral("NUM_INVEST"), [](RegisterForm& f) {
        checkNumberOnLeave(f, QStringLiteral("NUM_INVEST"), QStringLiteral("Campo Numero do Investimento Inválido!"));
    });
    return form;
}

QDialog* createInvestmentDocumentWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(investmentDocumentRegister, environment, owner);
}

QDialog* createInvestmentMovementWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(investmentMovementRegister, environment, owner);
    form->onLeave(QStringLiteral("NUMAUTORIZACAO"), [](RegisterForm& f) {
        checkNumberOnLeave(f, QStringLiteral("NUMAUTORIZACAO"), QStringLiteral("Campo Numero da Autorização Inválido!"));
    });
    return form;
}

} // namespace reg::pensionfund
