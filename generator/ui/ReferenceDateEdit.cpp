/*
 * Wraps a masked line edit and a calendar button into one date field. Text goes through maskedText
 * both when it is set and when it is read, so callers always see "dd/mm/yyyy". The calendar is a
 * QMenu run modally by showCalendar, and m_calendar points at it only while it is open.
 */
#include "generator/ui/ReferenceDateEdit.h"

#include "core/DateRoutines.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace gen {

namespace {

// The text in the places of "dd/mm/yyyy": a text of that shape keeps its
// digits where they stand (a place without a digit reads 0); any other text
// gives its first eight digits in order. No digit at all is the empty date.
QString maskedText(const QString& text)
{
    // A text counts as shaped when it has slashes at positions 2 and 5. For example, "31/ 1/2024"
    // keeps its places, reading "31 12024" and then "31/01/2024". "1/2/2024" is not shaped, so it
    // gives "122024", padded to "12/20/2400".
    const bool shaped = text.size() >= 10 && text.at(2) == QLatin1Char('/') && text.at(5) == QLatin1Char('/');
    QString digits;
    if (shaped) {
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
            digits += text.at(i).isDigit() ? text.at(i) : QLatin1Char(' ');
    } else {
        for (const QChar c : text) {
            if (c.isDigit())
                digits += c;
        }
        digits = digits.left(8);
    }
    // Only blanks means no digit at all, which gives the empty date.
    if (digits.trimmed().isEmpty())
        return ReferenceDateEdit::emptyText();
    digits = digits.leftJustified(8, QLatin1Char('0')).replace(QLatin1Char(' '), QLatin1Char('0'));
    return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4, 4);
}

} // namespace

ReferenceDateEdit::ReferenceDateEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    setObjectName(QStringLiteral("EdDtTemp"));
    // With the mask, displayText keeps each unfilled place as a blank at its position, so text()
    // takes the shaped branch of maskedText.
    m_edit->setInputMask(QStringLiteral("99/99/9999"));
    m_edit->setText(emptyText());
    m_edit->setMaximumWidth(110);
    m_button->setText(QStringLiteral("..."));
    // The button never takes focus away from the edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    layout->addStretch();
    setFocusProxy(m_edit);
    // Typing and setText both reach the widget's own textChanged signal.
    connect(m_edit, &QLineEdit::textChanged, this, &ReferenceDateEdit::textChanged);
    connect(m_button, &QToolButton::clicked, this, &ReferenceDateEdit::showCalendar);
}

QString ReferenceDateEdit::text() const
{
    return maskedText(m_edit->displayText());
}

void ReferenceDateEdit::setText(const QString& text)
{
    m_edit->setText(maskedText(text));
}

QDate ReferenceDateEdit::date() const
{
    // "00/00/0000", or a day such as "31/02/2024", fails to parse and gives an invalid date.
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void ReferenceDateEdit::setDate(const QDate& date)
{
    // An invalid date becomes the empty date "00/00/0000".
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate ReferenceDateEdit::calendarStart() const
{
    // With no fiscal-year callback installed, 0 is passed.
    return calendarStartDay(date(), QDate::currentDate(), m_fiscalYear ? m_fiscalYear() : 0);
}

void ReferenceDateEdit::showCalendar()
{
    // The calendar and its action are children of the stack menu, so they are deleted when this
    // function returns.
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    m_calendar = calendar;
    const QDate start = calendarStart();
    calendar->setSelectedDate(start);
    calendar->setCurrentPage(start.year(), start.month());
    auto* action = new QWidgetAction(&popup);
    action->setDefaultWidget(calendar);
    popup.addAction(action);
    // Writes the clicked day through setDate, which emits textChanged, then closes the menu to end
    // exec.
    connect(calendar, &QCalendarWidget::clicked, &popup, [this, &popup](const QDate& chosen) {
        setDate(chosen);
        popup.close();
    });
    // Opens just under the edit; m_calendar is reset once exec returns.
    popup.exec(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    m_calendar = nullptr;
    m_edit->setFocus();
}

} // namespace gen
