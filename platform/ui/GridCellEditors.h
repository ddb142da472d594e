#pragma once

#include <QLineEdit>
#include <QVariant>

class QItemEditorFactory;

// The editors a grid opens in its cells. A date, date-time or time cell is
// typed through the mask of every such edit of the program, separators typed
// or not, and what was typed is handed to the model as it stands, so that the
// model keeps it or refuses it: no spin sections that bring a day into its
// month or keep part of the old date. A number kept in binary floating point
// is typed as text too: no spin box that rounds it to two decimals.
//
// A cell left as it was shown hands back the cell's own value, not the text
// read again: opening a cell and leaving it never rewrites it (a double shown
// to 15 digits would come back as another double).
namespace ui {

// A cell typed as text (through a mask, or none). Its value for the model is
// the text typed, or the value it was set from while its text is unchanged.
class TypedCellEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant typedValue READ typedValue WRITE setTypedValue USER true)
public:
    using Shown = QString (*)(const QVariant& value);

    TypedCellEdit(const QString& mask, Shown shown, QWidget* parent);

    QVariant typedValue() const;
    void setTypedValue(const QVariant& value);

private:
    Shown m_shown;
    QVariant m_value;
    QString m_shownText;
};

// The editor of a date cell: dd/mm/yyyy.
class DateCellEdit final : public TypedCellEdit {
    Q_OBJECT
public:
    explicit DateCellEdit(QWidget* parent = nullptr);
};

// The editor of a date-time cell: dd/mm/yyyy hh:mm:ss.
class DateTimeCellEdit final : public TypedCellEdit {
    Q_OBJECT
public:
    explicit DateTimeCellEdit(QWidget* parent = nullptr);
};

// The editor of a time cell: hh:mm:ss.
class TimeCellEdit final : public TypedCellEdit {
    Q_OBJECT
public:
    explicit TimeCellEdit(QWidget* parent = nullptr);
};

// The editor of a floating-point number cell: the number as the grid shows it.
class FloatCellEdit final : public TypedCellEdit {
    Q_OBJECT
public:
    explicit FloatCellEdit(QWidget* parent = nullptr);
};

// The editors of the program's grids by the type of the cell's edit value:
// the editors above for dates, date-times, times and floating-point numbers,
// Qt's own for the rest. For a delegate's setItemEditorFactory; it lives as
// long as the program.
QItemEditorFactory* gridCellEditors();

} // namespace ui
