#include "registers/engine/FieldControls.h"

#include "platform/text/Regional.h"
#include "platform/ui/EntryNavigation.h"

#include <QComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace reg {

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

// Qt's mask characters for a masked edit: every required digit may be left
// blank while typing; the required test looks at the digits.
QString qtMask(const FieldDescription& field)
{
    if (field.editor == Editor::Date)
        return QStringLiteral("00/00/0000");
    return field.mask;
}

// An amount as typed: grouping separators dropped, the regional decimal
// separator; none for a text that is no amount.
std::optional<Decimal> typedAmount(const QString& text)
{
    const Regional& regional = Regional::current();
    QString t = text.trimmed();
    t.remove(regional.thousandSeparator());
    if (t.isEmpty())
        return std::nullopt;
    return regional.strToDecimal(t);
}

QString shownAmount(const FieldDescription& field, const Decimal& amount)
{
    const Regional& regional = Regional::current();
    return field.displayFormat.isEmpty() ? regional.floatToStr(amount) : regional.formatFloat(field.displayFormat, amount);
}

bool isList(const FieldDescription& field)
{
    return field.editor == Editor::List;
}

class NavigationKeys final : public QObject {
public:
    NavigationKeys(QWidget* control, QWidget* window) : QObject(control), m_window(window) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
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

} // namespace

QWidget* createFieldControl(const FieldDescription& field, QWidget* parent)
{
    if (isList(field)) {
        auto* combo = new QComboBox(parent);
        for (const ListItem& item : field.items)
            combo->addItem(item.text, item.storedValue());
        combo->setCurrentIndex(-1);
        if (field.visibleItems > 0)
            combo->setMaxVisibleItems(field.visibleItems);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    const QString mask = qtMask(field);
    if (!mask.isEmpty())
        edit->setInputMask(mask);
    else if (field.maxLength > 0)
        edit->setMaxLength(field.maxLength);
    if (field.kind == ValueKind::Integer)
        edit->setValidator(new QIntValidator(edit));
    if (field.kind == ValueKind::Decimal)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), edit));
    return edit;
}

QString fieldControlText(const FieldDescription&, const QWidget* control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() < 0 ? QString() : combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return {};
}

Value fieldControlValue(const FieldDescription& field, const QWidget* control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex() < 0 ? Value() : Value(combo->currentData().toString());
    const QString text = fieldControlText(field, control);
    switch (field.kind) {
    case ValueKind::Integer: {
        bool ok = false;
        const std::int64_t n = text.trimmed().toLongLong(&ok);
        return ok ? Value(n) : Value();
    }
    case ValueKind::Date: {
        const QDate d = QDate::fromString(text, dateFormat);
        return d.isValid() ? Value(d) : Value();
    }
    case ValueKind::Decimal: {
        const std::optional<Decimal> amount = typedAmount(text);
        return amount ? Value(*amount) : Value();
    }
    case ValueKind::Text:
        break;
    }
    if (!field.mask.isEmpty()) {
        bool anyDigit = false;
        for (const QChar c : text)
            anyDigit = anyDigit || c.isDigit();
        return anyDigit ? Value(text) : Value();
    }
    return text.isEmpty() ? Value() : Value(text);
}

Value fieldValueOf(const FieldDescription& field, const Value& value)
{
    if (value.isNull())
        return {};
    switch (field.kind) {
    case ValueKind::Integer: {
        bool ok = false;
        const std::int64_t n = value.asText().trimmed().toLongLong(&ok);
        return ok ? Value(n) : Value();
    }
    case ValueKind::Date:
        return value.asDate().isValid() ? Value(value.asDate()) : Value();
    case ValueKind::Decimal:
        return Value(value.asDecimal());
    case ValueKind::Text:
        break;
    }
    return Value(value.asText().trimmed());
}

void setFieldControlValue(const FieldDescription& field, QWidget* control, const Value& value)
{
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(value.isNull() ? -1 : combo->findData(value.asText()));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return;
    if (value.isNull())
        edit->clear();
    else if (field.kind == ValueKind::Date)
        edit->setText(value.asDate().toString(dateFormat));
    else if (field.kind == ValueKind::Decimal)
        edit->setText(shownAmount(field, value.asDecimal()));
    else
        edit->setText(value.asText().trimmed());
}

void installNavigationKeys(QWidget* control, QWidget* window)
{
    control->installEventFilter(new NavigationKeys(control, window));
}

} // namespace reg
