// The policy, evaluation, manager and reserve windows of the manual-entries menu.
#include "platform/ui/EntryNavigation.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pensionfund/Governance.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace reg::pensionfund {

namespace {

const QString entityField = QStringLiteral("ENTIDADE");
const QString yearField = QStringLiteral("ANO");
const QString certificateField = QStringLiteral("POSSUICERT");
const QString periodTypeField = QStringLiteral("TIPOPER");
const QString referenceField = QStringLiteral("PERREF");
const QString reserveNumberField = QStringLiteral("NUMATA");

// Enter moves the focus to the next control; Down and Up keep their own use.
class EnterMovesOn final : public QObject {
public:
    EnterMovesOn(QWidget* control, QWidget* window) : QObject(control), m_window(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        ui::focusNextControl(m_window, true);
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

void enterMovesOn(RegisterForm& form, const QString& field)
{
    QWidget* control = form.control(field);
    if (!control)
        return;
    control->installEventFilter(new EnterMovesOn(control, &form));
    if (const QButtonGroup* buttons = radioButtons(control))
        for (QAbstractButton* b : buttons->buttons())
            b->installEventFilter(new EnterMovesOn(b, &form));
}

// An edit that takes the digits 0 to 9 alone.
void digitsOnly(RegisterForm& form, const QString& field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(form.control(field)))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// Leaving the year looks the entity up again, as leaving the entity does.
void entityLookedUpOnLeavingTheYear(RegisterForm& form)
{
    form.onLeave(yearField, [](RegisterForm& f) { f.codeEditLeft(entityField); });
}

// The reference list of a period type; it shows no item once rebuilt.
void rebuildReferenceList(RegisterForm& form, const QString& periodType)
{
    auto* references = qobject_cast<QComboBox*>(form.control(referenceField));
    if (!references)
        return;
    const QSignalBlocker block(references);
    references->clear();
    for (const ListItem& item : referencePeriodItems(periodType))
        references->addItem(item.text, item.storedValue());
    references->setCurrentIndex(-1);
}

// The certificate panel: usable in edit mode while "Sim" is chosen.
void applyCertificatePanel(RegisterForm& form)
{
    const bool on = form.controller().mode() == Mode::Edit
        && form.controlValue(certificateField).asText().trimmed() == QLatin1String("S");
    for (const char* field : {"CODIF", "DATAVALCERT", "NUMDOC", "NOMEARQ"})
        form.switchField(QString::fromLatin1(field), on);
    if (QToolButton* attach = form.attachButton())
        attach->setEnabled(on);
}

} // namespace

QDialog* createPolicyWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(policyRegister, environment, owner);
}

// Choosing a period type rebuilds the reference list, leaving the stored
// reference as it is until another is chosen.
QDialog* createEvaluationWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(evaluationRegister, environment, owner);
    form->setBeforeListsRefresh([](RegisterForm& f) {
        const QString type = f.data().value(periodTypeField).asText().trimmed();
        if (type.toInt() >= 1)
            rebuildReferenceList(f, type);
    });
    if (auto* types = qobject_cast<QComboBox*>(form->control(periodTypeField)))
        QObject::connect(types, &QComboBox::activated, form, [form, types](int index) {
            const QString text = types->itemText(index);
            if (index >= 0 && !text.isEmpty())
                rebuildReferenceList(*form, text.left(1));
        });
    return form;
}

// A new manager starts with "Não"; the certificate panel follows the choice.
QDialog* createManagerWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(managerRegister, environment, owner);
    RegisterController& controller = form->controller();
    controller.setDefaults([](RegisterData& data) { data.setValue(certificateField, Value(QStringLiteral("N"))); });
    controller.setAfterInclude([form] { applyCertificatePanel(*form); });
    controller.setAfterAlter([form] { applyCertificatePanel(*form); });
    if (QButtonGroup* buttons = radioButtons(form->control(certificateField)))
        QObject::connect(buttons, &QButtonGroup::idToggled, form, [form](int, bool checked) {
            if (checked)
                applyCertificatePanel(*form);
        });
    for (const FieldDescription& f : managerRegister.fields)
        enterMovesOn(*form, f.field);
    digitsOnly(*form, yearField);
    entityLookedUpOnLeavingTheYear(*form);
    applyCertificatePanel(*form);
    return form;
}

// Leaving the reserve number normalises it when it holds a digit.
QDialog* createReserveWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(reserveRegister, environment, owner);
    enterMovesOn(*form, entityField);
    enterMovesOn(*form, QStringLiteral("MES"));
    digitsOnly(*form, yearField);
    digitsOnly(*form, QStringLiteral("ANORESERVA"));
    entityLookedUpOnLeavingTheYear(*form);
    form->onLeave(reserveNumberField, [](RegisterForm& f) {
        f.setControlText(reserveNumberField, normalisedReserveNumber(f.controlText(reserveNumberField)));
    });
    return form;
}

} // namespace reg::pensionfund
