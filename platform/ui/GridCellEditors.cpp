#include "platform/ui/GridCellEditors.h"

#include "platform/text/TypedDate.h"

#include <QDate>
#include <QItemEditorFactory>

namespace ui {

DateCellEdit::DateCellEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(typeddate::mask);
}

QVariant DateCellEdit::typedDate() const
{
    return text();
}

void DateCellEdit::setTypedDate(const QVariant& date)
{
    setText(typeddate::text(date.toDate()));
}

QItemEditorFactory* gridCellEditors()
{
    static QItemEditorFactory* const editors = [] {
        auto* factory = new QItemEditorFactory;   // falls back on Qt's default editors
        factory->registerEditor(QMetaType::QDate, new QItemEditorCreator<DateCellEdit>("typedDate"));
        return factory;
    }();
    return editors;
}

} // namespace ui
