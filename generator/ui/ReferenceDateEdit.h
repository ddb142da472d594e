#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

// The reference date edit `referenceDateEdit` of the immediate load: a masked
// dd/mm/yyyy edit with a drop-down calendar. The empty date reads
// "00/00/0000"; the text is kept as typed (it is saved to the settings as
// such), and date() tells whether it is a real day.
namespace gen {

class ReferenceDateEdit final : public QWidget {
    Q_OBJECT
public:
    static QString emptyText() { return QStringLiteral("00/00/0000"); }

    explicit ReferenceDateEdit(QWidget* parent = nullptr);

    // The text shown, "dd/mm/yyyy" ("00/00/0000" when empty).
    QString text() const;
    // Shows a text as the edit holds it: digits in the mask's places; an
    // empty text or one without digits shows the empty date.
    void setText(const QString& text);
    // The day typed; invalid when the text is no real day.
    QDate date() const;
    void setDate(const QDate& date);
    void clear() { setText(QString()); }

    // The fiscal year the calendar opens in (0 when unknown), asked each
    // time the calendar opens.
    void setFiscalYear(std::function<int()> fiscalYear) { m_fiscalYear = std::move(fiscalYear); }
    // The day the calendar opens on (calendarStartDay of the day typed,
    // today and the fiscal year).
    QDate calendarStart() const;
    // The calendar open over the edit (null when closed).
    QCalendarWidget* openCalendar() const { return m_calendar; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

signals:
    void textChanged(const QString& text);

private:
    void showCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QCalendarWidget* m_calendar = nullptr;
    std::function<int()> m_fiscalYear;
};

} // namespace gen
