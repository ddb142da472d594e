#include "platform/ui/GridCellEditors.h"

#include "platform/text/Regional.h"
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

FloatCellEdit::FloatCellEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

QVariant FloatCellEdit::typedNumber() const
{
    return text();
}

void FloatCellEdit::setTypedNumber(const QVariant& number)
{
    setText(number.isValid() && !number.isNull() ? regional().floatToStr(number.toDouble()) : QString());
}

QItemEditorFactory* gridCellEditors()
{
    static QItemEditorFactory* const editors = [] {
        auto* factory = new QItemEditorFactory;   // falls back on Qt's default editors
        factory->registerEditor(QMetaType::QDate, new QItemEditorCreator<DateCellEdit>("typedDate"));
        factory->registerEditor(QMetaType::Double, new QItemEditorCreator<FloatCellEdit>("typedNumber"));
        return factory;
    }();
    return editors;
}

} // namespace ui
