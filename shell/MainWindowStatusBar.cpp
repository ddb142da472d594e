/*
 * Draws a scrolling line of text and builds the main window's status bar. ScrollingText moves its
 * text one pixel left on each tick of its own timer and starts again from the right once the text
 * has fully left the widget. The status bar adds its panes from left to right in the order they
 * are built here, and the client-name pane takes the spare width. A 100 ms timer refreshes the
 * date and time panes; the exercise, version and client-name panes are created empty.
 */
#include "shell/MainWindowStatusBar.h"

#include "platform/text/Regional.h"

#include <QPainter>

ScrollingText::ScrollingText(const QString& text, int delayMs, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &ScrollingText::step);
    // The timer starts in the constructor, so the text scrolls from the moment the widget is
    // created.
    m_timer.start();
}

QSize ScrollingText::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 40, fontMetrics().height() + 4};
}

void ScrollingText::step()
{
    // The span is the widget's width plus the text's width, so the offset runs from 0 to span-1.
    // For example, with a width of 260 and text 300 wide, span is 560 and offset 559 gives x =
    // -299, which is the last pixel of the text leaving on the left. A span of zero or less keeps
    // the offset at 0.
    const int span = width() + fontMetrics().horizontalAdvance(m_text);
    m_offset = span > 0 ? (m_offset + 1) % span : 0;
    update();
}

void ScrollingText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(0x80, 0x00, 0x00));
    // At offset 0 the text starts at the right edge, and each step moves it one pixel to the left.
    const int x = width() - m_offset;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_text) + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}

MainWindowStatusBar::MainWindowStatusBar(const QString& makerName, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // A delay of 50 ms moves the text about 20 pixels per second.
    m_scrollingText = new ScrollingText(QStringLiteral("Tribunal de Contas do Estado do Mato Grosso"), 50, this);
    m_scrollingText->setObjectName(QStringLiteral("Rolagem"));
    m_scrollingText->setMinimumWidth(260);
    addWidget(m_scrollingText);
    m_exercisePane = pane(QStringLiteral("Exerc"), 70);
    m_datePane = pane(QStringLiteral("Data"), 230);
    m_timePane = pane(QStringLiteral("Hora"), 70);
    m_versionPane = pane(QStringLiteral("Vrs"), 110);
    m_clientNamePane = new QLabel(this);
    m_clientNamePane->setObjectName(QStringLiteral("NomeCliente"));
    addWidget(m_clientNamePane, 1);
    m_maker = new QLabel(makerName, this);
    m_maker->setObjectName(QStringLiteral("Fabricante"));
    m_maker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addPermanentWidget(m_maker);

    // Ticking every 100 ms keeps the seconds pane close to the real clock.
    m_clock.setInterval(100);
    connect(&m_clock, &QTimer::timeout, this, [this] { showClock(QDateTime::currentDateTime()); });
    m_clock.start();
    // This call fills the date and time panes at once, instead of leaving them blank until the
    // first tick.
    showClock(QDateTime::currentDateTime());
}

QLabel* MainWindowStatusBar::pane(const QString& name, int minimumWidth)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setMinimumWidth(minimumWidth);
    label->setAlignment(Qt::AlignCenter);
    addWidget(label);
    return label;
}

void MainWindowStatusBar::showClock(const QDateTime& now)
{
    m_datePane->setText(longDate(now.date()));
    // "h:nn:ss": the hour without a leading zero.
    m_timePane->setText(now.time().toString(QStringLiteral("H:mm:ss")));
}

QString MainWindowStatusBar::longDate(const QDate& date)
{
    const Regional& r = regional();
    // The day and year are passed as integers, so the day has no leading zero; the weekday and
    // month names come from the regional settings.
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(r.longDayName(date.dayOfWeek()))
        .arg(date.day())
        .arg(r.longMonthName(date.month()))
        .arg(date.year());
}
