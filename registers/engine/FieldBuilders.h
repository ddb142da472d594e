#pragma once

#include "registers/engine/RegisterDescription.h"

// The fields the register windows share, built one way: a window names the
// column and caption, and the options that set its field apart.
namespace reg {

// The picture of an amount edit: thousands grouped, two decimals.
inline const QString amountPicture = QStringLiteral("###,###,##0.00");

// What sets a date, amount or integer field apart from the plain one.
struct FieldOptions {
    int maxLength = 0;          // characters the control takes (0: the column's)
    bool navigates = true;      // Enter/Down/Up move the focus from this control
    bool calendar = false;      // a date edit with a calendar button
    QString displayFormat{};    // an amount edit's picture (amountPicture)
    std::optional<int> decimals{}; // an amount's digits after the point (unset: its column's)
    QString hint{};             // the control's hint (lines separated by "\r")
};

// A plain text edit of `maxLength` characters.
FieldDescription textField(const QString& field, const QString& caption, int maxLength);
// A masked edit; the mask's literals are stored with the digits.
FieldDescription maskedField(const QString& field, const QString& caption, int maxLength, const QString& mask);
// A numeric edit without decimals.
FieldDescription integerField(const QString& field, const QString& caption, const FieldOptions& options = {});
// A masked date edit "99/99/9999".
FieldDescription dateField(const QString& field, const QString& caption, const FieldOptions& options = {});
// An exact decimal typed with the regional separators.
FieldDescription amountField(const QString& field, const QString& caption, const FieldOptions& options = {});

// The items of a "SIM" / "NÃO" list, each stored as its text.
QList<ListItem> yesNoItems();

} // namespace reg
