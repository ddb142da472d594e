// The public-debt windows of the manual-entries menu.
#include "registers/engine/Environment.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/RegisterForm.h"
#include "registers/publicdebt/PublicDebt.h"

#include <QButtonGroup>
#include <QWidget>
#include <memory>

namespace reg::publicdebt {

namespace {

const QString contractField = QStringLiteral("CONTRATO");

// Leaving the kind of debt (also empty): each group of fields on or off, and
// emptied when switched off where the kind says so.
void applyKindRule(RegisterForm& form)
{
    const KindRule& rule = kindRule(form.controlText(QStringLiteral("TIPO")));
    for (const SwitchedField& f : switchedFields(rule)) {
        form.switchField(f.field, f.on);
        if (!f.on && f.clearedWhenOff)
            form.setFieldValue(f.field, Value());
    }
}

// A click on "Contrato/Título": the contract or the initial number.
void applyContractTitleRule(RegisterForm& form)
{
    const ContractTitleRule rule = contractTitleRule(form.controlValue(QStringLiteral("CONTRATOTITULO")).asText());
    form.switchField(contractField, rule.contract);
    if (!rule.contract)
        form.setFieldValue(contractField, Value());
    form.switchField(QStringLiteral("NUMINICIAL"), rule.initialNumber);
}

} // namespace

// The "Contrato/Título" group is off in browse mode with the other data
// controls and on while a row is edited, whatever the window's size.
QDialog* createDebtWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(debtRegister, environment, owner);
    RegisterController& controller = form->controller();
    controller.addCheck(&debtCheck);
    // A new debt starts with the contract off until "1 - Contrato" is chosen;
    // an altered one has it on when it is on a contract.
    controller.setAfterInclude([form] { form->switchField(contractField, false); });
    controller.setAfterAlter([form] {
        form->switchField(contractField, form->data().value(QStringLiteral("CONTRATOTITULO")).asText().trimmed()
                                             == QLatin1String("1"));
    });
    form->onLeave(QStringLiteral("TIPO"), &applyKindRule);
    if (QButtonGroup* buttons = radioButtons(form->control(QStringLiteral("CONTRATOTITULO"))))
        QObject::connect(buttons, &QButtonGroup::idClicked, form, [form] { applyContractTitleRule(*form); });
    return form;
}

QDialog* createBalanceWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(balanceRegister, environment, owner);
    RegisterController& controller = form->controller();
    auto editing = std::make_shared<BalanceEditing>();
    QueryRunner& queries = environment.queries();
    controller.addCheck([editing, &queries](const RegisterView& view) { return balanceCheck(view, queries, *editing); });
    controller.setAfterInclude([editing] { editing->operation = QStringLiteral("I"); });
    controller.setAfterAlter([editing, form] {
        editing->operation = QStringLiteral("A");
        editing->debt = form->data().value(QStringLiteral("CODDIVIDA")).asText().trimmed();
        const QDate date = form->data().value(QStringLiteral("DATAREF")).asDate();
        editing->date = date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    });
    return form;
}

} // namespace reg::publicdebt
