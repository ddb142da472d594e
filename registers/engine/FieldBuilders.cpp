/*
 * Builds field descriptions from a column, a caption and a few settings. The integer, date and
 * amount builders copy every FieldOptions member over their base description through withOptions.
 */
#include "registers/engine/FieldBuilders.h"

namespace reg {

namespace {

// The options overwrite these six members unconditionally. So a default FieldOptions sets
// maxLength to 0 and navigates to true, whatever the base held.
FieldDescription withOptions(FieldDescription f, const FieldOptions& options)
{
    f.maxLength = options.maxLength;
    f.navigates = options.navigates;
    f.calendar = options.calendar;
    f.displayFormat = options.displayFormat;
    f.decimals = options.decimals;
    f.hint = options.hint;
    return f;
}

} // namespace

FieldDescription textField(const QString& field, const QString& caption, int maxLength)
{
    return {.field = field, .caption = caption, .maxLength = maxLength};
}

FieldDescription maskedField(const QString& field, const QString& caption, int maxLength, const QString& mask)
{
    return {.field = field, .caption = caption, .editor = Editor::Masked, .maxLength = maxLength, .mask = mask};
}

FieldDescription integerField(const QString& field, const QString& caption, const FieldOptions& options)
{
    return withOptions({.field = field, .caption = caption, .editor = Editor::Integer, .kind = ValueKind::Integer}, options);
}

FieldDescription dateField(const QString& field, const QString& caption, const FieldOptions& options)
{
    return withOptions({.field = field, .caption = caption, .editor = Editor::Date, .kind = ValueKind::Date}, options);
}

FieldDescription amountField(const QString& field, const QString& caption, const FieldOptions& options)
{
    // An amount keeps the default editor; only its value kind sets it apart from a text field.
    return withOptions({.field = field, .caption = caption, .kind = ValueKind::Amount}, options);
}

QList<ListItem> yesNoItems()
{
    return {{QStringLiteral("SIM"), {}}, {QStringLiteral("NÃO"), {}}};
}

} // namespace reg
