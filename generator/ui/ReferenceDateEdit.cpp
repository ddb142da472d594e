#include "generator/ui/ReferenceDateEdit.h"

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
    if (digits.trimmed().isEmpty())
        return ReferenceDateEdit::emptyText();
    digits = digits.leftJustified(8, QLatin1Char('0')).replace(QLatin1Char(' '), QLatin1Char('0'));
    return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4, 4);
}

} // namespace

ReferenceDateEdit::ReferenceDateEdit(QWidget* parent)
    : QWidget(parent)
    , edit_(new QLineEdit(this))
    , button_(new QToolButton(this))
{
    setObjectName(QStringLiteral("EdDtTemp"));
    edit_->setInputMask(QStringLiteral("99/99/9999"));
    edit_->setText(emptyText());
    edit_->setMaximumWidth(110);
    button_->setText(QStringLiteral("..."));
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    layout->addStretch();
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, &ReferenceDateEdit::textChanged);
    connect(button_, &QToolButton::clicked, this, &ReferenceDateEdit::showCalendar);
}

QString ReferenceDateEdit::text() const
{
    return maskedText(edit_->displayText());
}

void ReferenceDateEdit::setText(const QString& text)
{
    edit_->setText(maskedText(text));
}

QDate ReferenceDateEdit::date() const
{
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void ReferenceDateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void ReferenceDateEdit::showCalendar()
{
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    auto* action = new QWidgetAction(&popup);
    action->setDefaultWidget(calendar);
    popup.addAction(action);
    connect(calendar, &QCalendarWidget::clicked, &popup, [this, &popup](const QDate& chosen) {
        setDate(chosen);
        popup.close();
    });
    popup.exec(edit_->mapToGlobal(QPoint(0, edit_->height())));
    edit_->setFocus();
}

} // namespace gen
