#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

// The wait window shown during slow actions: a small borderless,
// semi-transparent picture centred on the screen that reads "Aguarde...".
namespace ui {

class WaitWindow final : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    QLabel* background;
    QLabel* captionLabel;
    QProgressBar* progressBar;   // shown only when its maximum is not 1

    // Shows the window without blocking and paints it at once.
    void showAndPaint();

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the wait window for a scope and frees it at the end of the scope,
// also when the work in between fails.
class WaitWindowScope {
public:
    WaitWindowScope();
    ~WaitWindowScope();
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;

    WaitWindow* window() const { return m_window; }

private:
    QPointer<WaitWindow> m_window;
};

} // namespace ui
