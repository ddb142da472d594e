/*
 * Creates the Qt control for a field description and moves values between controls and typed
 * Values. createFieldControl picks the widget from the editor and value kind. fieldControlText
 * reads what the user sees; fieldControlValue turns the control's state into a Value of the
 * field's kind; setFieldControlValue shows a stored Value in the control. fieldValueOf brings a
 * stored Value to the field's kind without any control. typedValueProblem reports typed dates,
 * integers and amounts that cannot be accepted, while NavigationKeys moves the focus on Enter and
 * the up and down arrows.
 */
#include "registers/engine/FieldControls.h"

#include "platform/text/Regional.h"
#include "platform/text/TypedDate.h"
#include "platform/ui/EntryNavigation.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace reg {

namespace {

// Qt's mask characters for a masked edit: every required digit may be left
// blank while typing; the required test looks at the digits.
QString qtMask(const FieldDescription& field)
{
    // Date fields always use the shared typed-date mask, whatever the field's own mask holds.
    if (field.editor == Editor::Date)
        return typeddate::mask;
    return field.mask;
}

// An integer as the field keeps it: a number, or zero-filled text.
Value integerValue(const FieldDescription& field, std::int64_t n)
{
    // With zeroPad 6, the number 42 is kept as the text "000042"; without zeroPad it is kept as
    // the integer 42. rightJustified does not truncate, so a longer number is kept whole.
    return field.zeroPad > 0 ? Value(QString::number(n).rightJustified(field.zeroPad, QLatin1Char('0'))) : Value(n);
}

QString shownAmount(const FieldDescription& field, const Decimal& amount)
{
    // Without a picture, the amount is shown with two decimals in the regional format.
    return field.displayFormat.isEmpty() ? regional().formatNumber(amount, 2)
                                         : regional().formatFloat(field.displayFormat, amount);
}

bool isList(const FieldDescription& field)
{
    return field.editor == Editor::List;
}

// The radio group's items carry their stored values.
constexpr char storedProperty[] = "storedValue";

// Buttons are laid out two to a row in item order, so item 3 lands on row 1, column 1. Each
// button's id is its item index, and the button holds its stored value in storedProperty.
QWidget* createRadioGroup(const FieldDescription& field, QWidget* parent)
{
    auto* group = new QGroupBox(field.caption, parent);
    auto* layout = new QGridLayout(group);
    auto* buttons = new QButtonGroup(group);
    buttons->setExclusive(true);
    for (int i = 0; i < field.items.size(); ++i) {
        auto* button = new QRadioButton(field.items[i].text, group);
        button->setProperty(storedProperty, field.items[i].storedValue());
        buttons->addButton(button, i);
        layout->addWidget(button, i / 2, i % 2);
    }
    return group;
}

// No item chosen: an exclusive group lets go of its checked button only
// while it is not exclusive.
void clearRadioGroup(QButtonGroup* buttons)
{
    buttons->setExclusive(false);
    for (QAbstractButton* b : buttons->buttons())
        b->setChecked(false);
    buttons->setExclusive(true);
}

// Blank text is no amount. Any other text goes to the regional strToDecimal, after thousands
// separators that sit in proper places are dropped.
std::optional<Decimal> amountOf(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Thousands separators between groups of three digits ("1.234.567,89")
    // are no part of the number; anywhere else they make it no number.
    const QString thousands = QRegularExpression::escape(QString(regional().separators().thousands));
    const QString decimal = QRegularExpression::escape(QString(regional().separators().decimal));
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(%1[0-9]{3})+(%2[0-9]*)?$").arg(thousands, decimal));
    // With '.' for thousands and ',' for decimals, "1.234.567,89" matches and becomes
    // "1234567,89". "12.34" does not match and is passed on unchanged.
    if (grouped.match(t).hasMatch())
        t.remove(regional().separators().thousands);
    return regional().strToDecimal(t);
}

// The name a message gives a field: its caption, or its column.
QString fieldName(const FieldDescription& field)
{
    const QString caption = field.caption.trimmed();
    return caption.isEmpty() ? field.field : caption;
}

// A spin edit holds no value while it stands on its minimum, one below the
// least value it takes; it then shows a blank.
bool spinEmpty(const QSpinBox* spin)
{
    return spin->value() == spin->minimum();
}

class NavigationKeys final : public QObject {
public:
    NavigationKeys(QWidget* control, QWidget* window) : QObject(control), m_window(window) {}

    // Only keys without modifiers, or with the keypad modifier alone, are handled. Enter, Return
    // and Down move forward, and Up moves back. A handled key is consumed, so the control never
    // receives it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The window is held in a QPointer, so once the window is destroyed the filter lets every
        // key through.
        if (event->type() != QEvent::KeyPress || !m_window)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const int k = key->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Down && k != Qt::Key_Up)
            return false;
        ui::focusNextControl(m_window, k != Qt::Key_Up);
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

// What a check box stores ticked and unticked.
QString checkStored(const FieldDescription& field, bool ticked)
{
    // The first item is the ticked value and the second the unticked one. A missing item gives "".
    const qsizetype i = ticked ? 0 : 1;
    return i < field.items.size() ? field.items[i].storedValue() : QString();
}

} // namespace

QButtonGroup* radioButtons(const QWidget* control)
{
    // Only direct children are searched, so a control counts as a radio group by the QButtonGroup
    // that createRadioGroup makes as its child.
    return control ? control->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* createFieldControl(const FieldDescription& field, QWidget* parent)
{
    if (field.editor == Editor::Radio)
        return createRadioGroup(field, parent);
    if (field.editor == Editor::Check)
        return new QCheckBox(field.caption, parent);
    if (isList(field)) {
        auto* combo = new QComboBox(parent);
        for (const ListItem& item : field.items)
            combo->addItem(item.text, item.storedValue());
        // No item is chosen at first, which reads back as an empty text and a null value.
        combo->setCurrentIndex(-1);
        if (field.visibleItems > 0)
            combo->setMaxVisibleItems(field.visibleItems);
        return combo;
    }
    if (field.editor == Editor::Memo)
        return new QPlainTextEdit(parent);
    if (field.editor == Editor::Spin) {
        // The range starts at -1 so that the minimum can stand for "no value", shown as the blank
        // special text. The top of the range comes from the field's maximum.
        auto* spin = new QSpinBox(parent);
        spin->setRange(-1, field.maximum);
        spin->setSpecialValueText(QStringLiteral(" "));
        spin->setValue(spin->minimum());
        return spin;
    }
    auto* edit = new QLineEdit(parent);
    const QString mask = qtMask(field);
    // A masked edit gets no maxLength, since its mask bounds the text. The validators that follow
    // only limit which characters can be typed; for example, an amount edit admits "-", digits,
    // '.' and ',', and amountOf decides later whether the text is a number.
    if (!mask.isEmpty())
        edit->setInputMask(mask);
    else if (field.maxLength > 0)
        edit->setMaxLength(field.maxLength);
    // A code edit takes any run of digits: a code no row has, however long,
    // is still left as typed, so that leaving it looks it up.
    if (field.kind == ValueKind::Integer && !field.lookup.isEmpty())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    else if (field.kind == ValueKind::Integer)
        edit->setValidator(new QIntValidator(edit));
    else if (field.kind == ValueKind::Amount)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), edit));
    else if (field.digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QString fieldControlText(const FieldDescription& field, const QWidget* control)
{
    // A check box gives its stored text, but radio groups and combos give the chosen item's shown
    // text. fieldControlValue reads the stored values instead.
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return checkStored(field, box->isChecked());
    if (const QButtonGroup* buttons = radioButtons(control))
        return buttons->checkedButton() ? buttons->checkedButton()->text() : QString();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    if (const auto* spin = qobject_cast<const QSpinBox*>(control))
        return spinEmpty(spin) ? QString() : QString::number(spin->value());
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    return {};
}

Value fieldControlValue(const FieldDescription& field, const QWidget* control)
{
    // Choice controls answer with their stored texts before any kind conversion, so their Value is
    // either text or null.
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return Value(checkStored(field, box->isChecked()));
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() < 0 ? Value() : Value(combo->currentData().toString());
    if (const QButtonGroup* buttons = radioButtons(control))
        return buttons->checkedButton() ? Value(buttons->checkedButton()->property(storedProperty).toString()) : Value();
    // All other controls go through their shown text and are converted by the field's kind.
    const QString text = fieldControlText(field, control);
    switch (field.kind) {
    case ValueKind::Integer: {
        bool ok = false;
        // " 12 " gives 12, or zero-filled text when zeroPad is set. Text that is not a whole
        // number gives a null Value.
        const std::int64_t n = text.trimmed().toLongLong(&ok);
        return ok ? integerValue(field, n) : Value();
    }
    case ValueKind::Date: {
        const typeddate::TypedDate typed = typeddate::read(text);
        // Only a complete date counts; every other outcome of the date reader leaves the value
        // null.
        return typed.kind == typeddate::TypedDate::Kind::Date ? Value(typed.date) : Value();
    }
    case ValueKind::Amount: {
        const std::optional<Decimal> amount = amountOf(text);
        return amount ? Value(*amount) : Value();
    }
    case ValueKind::Text:
        break;
    }
    // Masked text without a single digit, such as the mask's literals alone, counts as empty. When
    // there is a digit, the literals stay in the value.
    if (!field.mask.isEmpty()) {
        bool anyDigit = false;
        for (const QChar c : text)
            anyDigit = anyDigit || c.isDigit();
        return anyDigit ? Value(text) : Value();
    }
    // Unmasked text is kept untrimmed here, unlike in fieldValueOf.
    return text.isEmpty() ? Value() : Value(text);
}

Value fieldValueOf(const FieldDescription& field, const Value& value)
{
    // A null value stays null for every kind.
    if (value.isNull())
        return {};
    switch (field.kind) {
    case ValueKind::Integer: {
        bool ok = false;
        // Integers are read through their text, so a stored "0042" becomes 42, and is zero-filled
        // again when zeroPad is set.
        const std::int64_t n = value.asText().trimmed().toLongLong(&ok);
        return ok ? integerValue(field, n) : Value();
    }
    case ValueKind::Date:
        return value.asDate().isValid() ? Value(value.asDate()) : Value();
    case ValueKind::Amount:
        return Value(value.asDecimal());
    case ValueKind::Text:
        break;
    }
    // Text values lose their surrounding blanks.
    return Value(value.asText().trimmed());
}

void setFieldControlValue(const FieldDescription& field, QWidget* control, const Value& value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // The box is ticked only when the trimmed stored text equals the first item's stored
        // value. Anything else, null included, leaves it unticked.
        box->setChecked(!value.isNull() && value.asText().trimmed() == checkStored(field, true));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // findData gives -1 for a value that no item stores, so an unknown value shows no item,
        // just as null does.
        combo->setCurrentIndex(value.isNull() ? -1 : combo->findData(value.asText()));
        return;
    }
    if (QButtonGroup* buttons = radioButtons(control)) {
        // The group is cleared first, so a null or unknown value leaves no button checked. A
        // button whose stored value matches is then checked.
        clearRadioGroup(buttons);
        const QString stored = value.asText().trimmed();
        for (QAbstractButton* b : buttons->buttons())
            if (!value.isNull() && b->property(storedProperty).toString() == stored)
                b->setChecked(true);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(value.isNull() ? QString() : value.asText());
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        bool ok = false;
        // A null or unreadable value shows the blank minimum.
        const int n = value.isNull() ? 0 : value.asText().trimmed().toInt(&ok);
        // A stored value beyond the edit's range is shown as it is, never
        // brought into the range behind the user's back.
        spin->setRange(std::min(-1, ok ? n - 1 : -1), std::max(field.maximum, ok ? n : 0));
        // With maximum 99, a stored 150 gives the range -1..150 and shows 150. A stored -5 gives
        // -6..99, so the blank minimum stays one below it. The range is worked out again from the
        // field's maximum on each call.
        spin->setValue(ok ? n : spin->minimum());
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return;
    // Dates and amounts are shown in their edit formats. A zero-padded integer loses its leading
    // zeros, so "0042" shows as "42". Any other value is shown as trimmed text.
    if (value.isNull())
        edit->clear();
    else if (field.kind == ValueKind::Date)
        edit->setText(typeddate::text(value.asDate()));
    else if (field.kind == ValueKind::Amount)
        edit->setText(shownAmount(field, value.asDecimal()));
    else if (bool ok = false; field.zeroPad > 0 && (value.asText().trimmed().toLongLong(&ok), ok))
        edit->setText(QString::number(value.asText().trimmed().toLongLong()));
    else
        edit->setText(value.asText().trimmed());
}

std::optional<QString> typedValueProblem(const FieldDescription& field, const QString& text, std::optional<int> decimals,
                                         std::optional<std::pair<std::int64_t, std::int64_t>> integers)
{
    // Lists, radio groups and check boxes are never reported.
    if (field.editor == Editor::List || field.editor == Editor::Radio || field.editor == Editor::Check)
        return std::nullopt;
    if (field.kind == ValueKind::Date) {
        // Any outcome of the date reader except NoDate is accepted.
        if (typeddate::read(text).kind != typeddate::TypedDate::Kind::NoDate)
            return std::nullopt;
        return QStringLiteral("Data Inválida no Campo %1!").arg(fieldName(field));
    }
    // Integers are checked only when the caller gives the column's range. With a range up to
    // 2147483647, "3000000000" is reported, while "12a" is left to the edit's validator. A run of
    // digits too long for toLongLong fails the read and is reported as well.
    if (field.kind == ValueKind::Integer && integers) {
        // A whole number the column cannot hold; other texts are the edit's.
        static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
        const QString typed = text.trimmed();
        if (!wholeNumber.match(typed).hasMatch())
            return std::nullopt;
        bool read = false;
        const qlonglong number = typed.toLongLong(&read);
        if (read && number >= integers->first && number <= integers->second)
            return std::nullopt;
        return QStringLiteral("Valor Inválido no Campo %1!").arg(fieldName(field));
    }
    // Other kinds, and a blank amount, pass without a problem.
    if (field.kind != ValueKind::Amount || text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Decimal> amount = amountOf(text);
    if (!amount)
        return QStringLiteral("Valor Inválido no Campo %1!").arg(fieldName(field));
    // An amount with more decimals than allowed is reported unless rescaling it to the allowed
    // count compares equal to it. So with 2 decimals, 1.505 is reported.
    if (decimals && amount->scale() > *decimals && !(amount->rescaled(*decimals) == *amount))
        return QStringLiteral("Valor Inválido no Campo %1!\rInforme no máximo %2 casas decimais.")
            .arg(fieldName(field))
            .arg(*decimals);
    return std::nullopt;
}

void installNavigationKeys(QWidget* control, QWidget* window)
{
    // The filter is parented to the control, so it is deleted along with the control.
    control->installEventFilter(new NavigationKeys(control, window));
}

} // namespace reg
