#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

// The wait window shown during slow actions: a small borderless,
// semi-transparent picture centred on the screen that reads "Aguarde...".
namespace ui {

class TfrmAguardeVista final : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);

    QLabel* Img;
    QLabel* lblCaption;
    QProgressBar* PROGRESS;   // shown only when its maximum is not 1

    // Shows the window without blocking and paints it at once.
    void showAndPaint();

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows the wait window for a scope and frees it at the end of the scope,
// also when the work in between fails.
class AguardeVista {
public:
    AguardeVista();
    ~AguardeVista();
    AguardeVista(const AguardeVista&) = delete;
    AguardeVista& operator=(const AguardeVista&) = delete;

    TfrmAguardeVista* window() const { return window_; }

private:
    QPointer<TfrmAguardeVista> window_;
};

} // namespace ui
