#pragma once

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

// A line of text that scrolls from right to left, one pixel per step.
class ScrollingText final : public QWidget {
    Q_OBJECT
public:
    ScrollingText(const QString& text, int delayMs, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    int delay() const { return m_timer.interval(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QString m_text;
    QTimer m_timer;
    int m_offset = 0;
};

// The main window's status bar, from the left: the scrolling text, the
// fiscal year (Exerc), the long date, the time, the version (Vrs), the
// client's name (NomeCliente, the remaining width) and the maker's name.
class MainWindowStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    MainWindowStatusBar(const QString& makerName, QWidget* parent = nullptr);

    ScrollingText* scrollingText() const { return m_scrollingText; }
    QLabel* exercisePane() const { return m_exercisePane; }
    QLabel* datePane() const { return m_datePane; }
    QLabel* timePane() const { return m_timePane; }
    QLabel* versionPane() const { return m_versionPane; }
    QLabel* clientNamePane() const { return m_clientNamePane; }
    QLabel* maker() const { return m_maker; }

    // Shows the date and time of `now` in the clock panes.
    void showClock(const QDateTime& now);

    // The long date as the clock pane shows it: "sexta-feira, 6 de março de 2015".
    static QString longDate(const QDate& date);

private:
    QLabel* pane(const QString& name, int minimumWidth);

    ScrollingText* m_scrollingText;
    QLabel* m_exercisePane;
    QLabel* m_datePane;
    QLabel* m_timePane;
    QLabel* m_versionPane;
    QLabel* m_clientNamePane;
    QLabel* m_maker;
    QTimer m_clock;
};
