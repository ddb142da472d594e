/*
 * Line-edit editors for grid cells holding dates, date-times, times and doubles, and one shared
 * factory that maps those cell types to them. Each editor keeps a function that turns the model's
 * value into text. setTypedValue stores both the value and the text as shown. typedValue hands
 * back the stored value while that text is unchanged, and otherwise the raw text for the model to
 * parse.
 */
#include "platform/ui/GridCellEditors.h"

#include "platform/text/PlainFloat.h"
#include "platform/text/Regional.h"
#include "platform/text/TypedDate.h"

#include <QDate>
#include <QDateTime>
#include <QItemEditorFactory>
#include <QTime>

namespace ui {

namespace {

bool holds(const QVariant& value)
{
    // An invalid or null value shows as empty text in the float editor.
    return value.isValid() && !value.isNull();
}

QString dateShown(const QVariant& value)
{
    return typeddate::text(value.toDate());
}

QString dateTimeShown(const QVariant& value)
{
    return typeddate::dateTimeText(value.toDateTime());
}

QString timeShown(const QVariant& value)
{
    return typeddate::timeText(value.toTime());
}

QString floatShown(const QVariant& value)
{
    // The separators are read from the regional settings on each call.
    return holds(value) ? floatformat::plainFloatToStr(value.toDouble(), regional().separators()) : QString();
}

} // namespace

TypedCellEdit::TypedCellEdit(const QString& mask, Shown shown, QWidget* parent)
    : QLineEdit(parent)
    , m_shown(shown)
{
    // An empty mask means no input mask; the float editor is built this way.
    if (!mask.isEmpty())
        setInputMask(mask);
}

QVariant TypedCellEdit::typedValue() const
{
    // Opening a cell and leaving it returns m_value exactly. Any edit returns the text, unless the
    // text ends up as it was shown.
    return text() == m_shownText ? m_value : QVariant(text());
}

void TypedCellEdit::setTypedValue(const QVariant& value)
{
    m_value = value;
    setText(m_shown(value));
    // The mask may pad or change the text it is given, so comparing with m_shown's output would
    // count an untouched cell as edited.
    m_shownText = text();   // as the mask gives it back
}

DateCellEdit::DateCellEdit(QWidget* parent)
    : TypedCellEdit(typeddate::mask, &dateShown, parent)
{
}

DateTimeCellEdit::DateTimeCellEdit(QWidget* parent)
    : TypedCellEdit(typeddate::dateTimeMask, &dateTimeShown, parent)
{
}

TimeCellEdit::TimeCellEdit(QWidget* parent)
    : TypedCellEdit(typeddate::timeMask, &timeShown, parent)
{
}

FloatCellEdit::FloatCellEdit(QWidget* parent)
    : TypedCellEdit(QString(), &floatShown, parent)
{
}

QItemEditorFactory* gridCellEditors()
{
    // Built once and never deleted. "typedValue" names the user property through which the
    // delegate reads and writes each editor.
    static QItemEditorFactory* const editors = [] {
        auto* factory = new QItemEditorFactory;   // falls back on Qt's default editors
        factory->registerEditor(QMetaType::QDate, new QItemEditorCreator<DateCellEdit>("typedValue"));
        factory->registerEditor(QMetaType::QDateTime, new QItemEditorCreator<DateTimeCellEdit>("typedValue"));
        factory->registerEditor(QMetaType::QTime, new QItemEditorCreator<TimeCellEdit>("typedValue"));
        factory->registerEditor(QMetaType::Double, new QItemEditorCreator<FloatCellEdit>("typedValue"));
        return factory;
    }();
    return editors;
}

} // namespace ui
