#pragma once

#include "registers/engine/RegisterDescription.h"

#include <cstdint>
#include <optional>
#include <utility>

class QButtonGroup;
class QWidget;

// The controls of register fields: made from a field's description, and read
// and written as the field's values.
namespace reg {

// A QLineEdit (masked for dates and masked fields, numbers only for integers)
// or a QComboBox of the field's items.
QWidget* createFieldControl(const FieldDescription& field, QWidget* parent);
// The buttons of a radio group control (null for other controls); their ids
// are the items' positions.
QButtonGroup* radioButtons(const QWidget* control);
// The text the control shows (a masked edit's literals included).
QString fieldControlText(const FieldDescription& field, const QWidget* control);
// The value for the record: integers and dates parsed (null when empty or not
// a valid date), a list's stored value, texts as typed.
Value fieldControlValue(const FieldDescription& field, const QWidget* control);
void setFieldControlValue(const FieldDescription& field, QWidget* control, const Value& value);
// A value of another source (a pick window's column) as the field keeps it.
Value fieldValueOf(const FieldDescription& field, const Value& value);
// What is wrong with the text typed into a date, amount or integer field, as
// the message to show: a date that is no calendar date, a number that does
// not read, an amount with more decimals than its column keeps (`decimals`;
// none: no limit), or a whole number outside its integer column's range
// (`integers`; none: not checked). Nothing for an empty text, a valid value
// and other fields.
std::optional<QString> typedValueProblem(const FieldDescription& field, const QString& text, std::optional<int> decimals,
                                         std::optional<std::pair<std::int64_t, std::int64_t>> integers = std::nullopt);
// Enter and Down move the focus to the next control of the window, Up to the previous one.
void installNavigationKeys(QWidget* control, QWidget* window);

} // namespace reg
