/*
 * Implements the main window's status bar: a ticker that scrolls its text leftwards on a timer,
 * fixed-width panes that the owner fills, and a clock that refreshes the date and time panes. The
 * panes are added in constructor order, which is their left-to-right order in the bar. The ticker
 * and the clock run on their own QTimers, started in the constructors.
 */
#include "app/MainWindowStatusBar.h"

#include "platform/text/Regional.h"

#include <QPainter>

ScrollingText::ScrollingText(const QString& text, int delayMs, QWidget* parent)
    : QWidget(parent)
    , text_(text)
{
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, &ScrollingText::step);
    timer_.start();
}

QSize ScrollingText::sizeHint() const
{
    // Text width plus 40 px of slack, and the font height plus 4 px.
    return {fontMetrics().horizontalAdvance(text_) + 40, fontMetrics().height() + 4};
}

void ScrollingText::step()
{
    // One cycle is the widget width plus the text width; for a 300 px widget and 200 px text the
    // offset runs 0..499 and then wraps to 0, by which point the text has fully left at the left
    // edge.
    const int span = width() + fontMetrics().horizontalAdvance(text_);
    // A zero span resets the offset instead of taking a modulo by zero.
    offset_ = span > 0 ? (offset_ + 1) % span : 0;
    update();
}

void ScrollingText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(0x80, 0x00, 0x00));
    // The text starts at the right edge and moves left one pixel per step as the offset grows.
    const int x = width() - offset_;
    p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(text_) + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text_);
}

MainWindowStatusBar::MainWindowStatusBar(const QString& makerName, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // 50 ms per pixel, so the ticker moves 20 pixels per second.
    scrolling_ = new ScrollingText(QStringLiteral("Tribunal de Contas do Estado do Mato Grosso"), 50, this);
    scrolling_->setObjectName(QStringLiteral("Rolagem"));
    scrolling_->setMinimumWidth(260);
    addWidget(scrolling_);
    exerc_ = pane(QStringLiteral("Exerc"), 70);
    date_ = pane(QStringLiteral("Data"), 230);
    time_ = pane(QStringLiteral("Hora"), 70);
    vrs_ = pane(QStringLiteral("Vrs"), 110);
    nomeCliente_ = new QLabel(this);
    nomeCliente_->setObjectName(QStringLiteral("NomeCliente"));
    // Stretch 1 gives the client name all the width left over by the fixed panes.
    addWidget(nomeCliente_, 1);
    maker_ = new QLabel(makerName, this);
    maker_->setObjectName(QStringLiteral("Fabricante"));
    maker_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addPermanentWidget(maker_);

    // Ten refreshes a second keep the seconds display within 100 ms of the real time.
    clock_.setInterval(100);
    connect(&clock_, &QTimer::timeout, this, [this] { showClock(QDateTime::currentDateTime()); });
    clock_.start();
    // Filled at once, so the panes are not empty until the first tick.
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
    date_->setText(longDate(now.date()));
    // "h:nn:ss": the hour without a leading zero.
    time_->setText(now.time().toString(QStringLiteral("H:mm:ss")));
}

QString MainWindowStatusBar::longDate(const QDate& date)
{
    const Regional& r = regional();
    // Day and month names come from the regional settings; the day and year print without padding.
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(r.longDayName(date.dayOfWeek()))
        .arg(date.day())
        .arg(r.longMonthName(date.month()))
        .arg(date.year());
}
