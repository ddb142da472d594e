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

    QString text() const { return text_; }
    int delay() const { return timer_.interval(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QString text_;
    QTimer timer_;
    int offset_ = 0;
};

// The main window's status bar, from the left: the scrolling text, the
// fiscal year (Exerc), the long date, the time, the version (Vrs), the
// client's name (NomeCliente, the remaining width) and the maker's name.
class MainWindowStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    MainWindowStatusBar(const QString& makerName, QWidget* parent = nullptr);

    ScrollingText* scrollingText() const { return scrolling_; }
    QLabel* exerc() const { return exerc_; }
    QLabel* datePane() const { return date_; }
    QLabel* timePane() const { return time_; }
    QLabel* vrs() const { return vrs_; }
    QLabel* nomeCliente() const { return nomeCliente_; }
    QLabel* maker() const { return maker_; }

    // Shows the date and time of `now` in the clock panes.
    void showClock(const QDateTime& now);

    // The long date as the clock pane shows it: "sexta-feira, 6 de março de 2015".
    static QString longDate(const QDate& date);

private:
    QLabel* pane(const QString& name, int minimumWidth);

    ScrollingText* scrolling_;
    QLabel* exerc_;
    QLabel* date_;
    QLabel* time_;
    QLabel* vrs_;
    QLabel* nomeCliente_;
    QLabel* maker_;
    QTimer clock_;
};
