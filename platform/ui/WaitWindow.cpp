/*
 * Builds the wait window from three fixed-size children: a label holding a painted gradient
 * picture, a centred caption over all but the bottom two pixels, and a two-pixel progress bar
 * along the bottom edge. The caption text and the bar's visibility are set again on every show, so
 * a range given to the bar before showing decides whether it appears. WaitWindowScope creates one
 * window, shows and paints it at once, and deletes it when the scope ends.
 */
#include "platform/ui/WaitWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace ui {

namespace {

constexpr int windowWidth = 187;
constexpr int windowHeight = 45;
// About 0.86, so the window is mostly opaque.
constexpr double opacity = 220.0 / 255.0;

QPixmap backgroundPicture()
{
    QPixmap picture(windowWidth, windowHeight);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, windowHeight);
    gradient.setColorAt(0, QColor(0x3A, 0x5F, 0x8F));
    gradient.setColorAt(1, QColor(0x1C, 0x33, 0x55));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(0x9C, 0xB8, 0xD8));
    // A one-pixel pen outlines a rectangle one pixel wider and taller than the rectangle itself,
    // so shrinking by one keeps the border's right and bottom lines inside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

WaitWindow::WaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , background(new QLabel(this))
    , captionLabel(new QLabel(this))
    , progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(windowWidth, windowHeight);
    setWindowOpacity(opacity);
    // Showing the window does not take the focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    background->setObjectName(QStringLiteral("Img"));
    background->setGeometry(rect());
    background->setPixmap(backgroundPicture());

    captionLabel->setObjectName(QStringLiteral("lblCaption"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    captionLabel->setFont(font);
    captionLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    captionLabel->setAlignment(Qt::AlignCenter);
    captionLabel->setGeometry(0, 0, windowWidth, windowHeight - 2);

    progressBar->setObjectName(QStringLiteral("PROGRESS"));
    progressBar->setGeometry(0, windowHeight - 2, windowWidth, 2);
    progressBar->setTextVisible(false);
    progressBar->setRange(0, 1);
    progressBar->setValue(0);

    // Places the window's centre on the primary screen's centre: for a 1920×1080 screen, centre
    // (959,539) less rect centre (93,22) moves it to (866,517). Without a screen it keeps its
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void WaitWindow::showEvent(QShowEvent* event)
{
    captionLabel->setText(QStringLiteral("Aguarde..."));
    // The range set in the constructor is 0 to 1, so the bar stays hidden unless a caller changes
    // the maximum first.
    progressBar->setVisible(progressBar->maximum() != 1);
    QWidget::showEvent(event);
}

void WaitWindow::showAndPaint()
{
    show();
    // Both repaints paint at once rather than waiting for the event loop, which may not run during
    // the slow work that follows.
    background->repaint();
    repaint();
}

WaitWindowScope::WaitWindowScope()
    : m_window(new WaitWindow)
{
    // Closing the window does not delete it; the scope's destructor alone frees it.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->showAndPaint();
}

WaitWindowScope::~WaitWindowScope()
{
    // If the window was destroyed elsewhere, the QPointer reads null and the delete does nothing.
    delete m_window.data();
}

} // namespace ui
