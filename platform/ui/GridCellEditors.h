#pragma once

#include <QLineEdit>
#include <QVariant>

class QItemEditorFactory;

// The editors a grid opens in its cells. A date cell is typed through the
// date mask of every date edit of the program, slashes typed or not, and
// what was typed is handed to the model as it stands, so that the model
// keeps it or refuses it: no spin sections that bring a day into its month
// or keep part of the old date. A number kept in binary floating point is
// typed as text too: no spin box that rounds it to two decimals.
namespace ui {

// The editor of a date cell. Its value for the model is the text typed; it
// is set from the cell's date (a null date: empty).
class DateCellEdit final : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant typedDate READ typedDate WRITE setTypedDate USER true)
public:
    explicit DateCellEdit(QWidget* parent = nullptr);

    QVariant typedDate() const;
    void setTypedDate(const QVariant& date);
};

// The editor of a floating-point number cell: the number as the grid shows
// it; its value for the model is the text typed.
class FloatCellEdit final : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant typedNumber READ typedNumber WRITE setTypedNumber USER true)
public:
    explicit FloatCellEdit(QWidget* parent = nullptr);

    QVariant typedNumber() const;
    void setTypedNumber(const QVariant& number);
};

// The editors of the program's grids by the type of the cell's edit value:
// DateCellEdit for dates, FloatCellEdit for floating-point numbers, Qt's own
// for the rest. For a delegate's
// setItemEditorFactory; it lives as long as the program.
QItemEditorFactory* gridCellEditors();

} // namespace ui
