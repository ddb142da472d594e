#pragma once

#include <QLineEdit>
#include <QVariant>

class QItemEditorFactory;

// The editors a grid opens in its cells. A date cell is typed through the
// date mask of every date edit of the program, slashes typed or not, and
// what was typed is handed to the model as it stands, so that the model
// keeps it or refuses it: no spin sections that bring a day into its month
// or keep part of the old date.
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

// The editors of the program's grids by the type of the cell's edit value:
// DateCellEdit for dates, Qt's own for the rest. For a delegate's
// setItemEditorFactory; it lives as long as the program.
QItemEditorFactory* gridCellEditors();

} // namespace ui
