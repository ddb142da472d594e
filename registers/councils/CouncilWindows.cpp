// The council windows of the manual-entries menu.
#include "core/DocumentChecks.h"
#include "platform/messages/MessageService.h"
#include "registers/councils/Councils.h"
#include "registers/engine/RegisterForm.h"

#include <QWidget>

namespace reg::councils {

namespace {

// Leaving the CPF edit: a CPF typed with wrong check digits is refused.
void checkCpf(RegisterForm& form)
{
    const QString text = form.controlText(QStringLiteral("CPF")).trimmed();
    if (text.isEmpty() || text == QLatin1String("..-") || text == QLatin1String(".   .   -"))
        return;
    if (!isValidCpf(text)) {
        msg::showMessage(QStringLiteral("CPF Inválido!!!"));
        form.control(QStringLiteral("CPF"))->setFocus();
    }
}

} // namespace

QDialog* createCouncilWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(councilRegister, environment, owner);
}

QDialog* createCouncilMembersWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(councilMemberRegister, environment, owner);
    form->onLeave(QStringLiteral("CPF"), &checkCpf);
    return form;
}

QDialog* createCouncilMeetingsWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(councilMeetingRegister, environment, owner);
}

} // namespace reg::councils
