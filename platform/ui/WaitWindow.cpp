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
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

} // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , Img(new QLabel(this))
    , lblCaption(new QLabel(this))
    , PROGRESS(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(windowWidth, windowHeight);
    setWindowOpacity(opacity);
    setAttribute(Qt::WA_ShowWithoutActivating);

    Img->setObjectName(QStringLiteral("Img"));
    Img->setGeometry(rect());
    Img->setPixmap(backgroundPicture());

    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(19);
    font.setBold(true);
    lblCaption->setFont(font);
    lblCaption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setGeometry(0, 0, windowWidth, windowHeight - 2);

    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setGeometry(0, windowHeight - 2, windowWidth, 2);
    PROGRESS->setTextVisible(false);
    PROGRESS->setRange(0, 1);
    PROGRESS->setValue(0);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmAguardeVista::showEvent(QShowEvent* event)
{
    lblCaption->setText(QStringLiteral("Aguarde..."));
    PROGRESS->setVisible(PROGRESS->maximum() != 1);
    QWidget::showEvent(event);
}

void TfrmAguardeVista::showAndPaint()
{
    show();
    Img->repaint();
    repaint();
}

AguardeVista::AguardeVista()
    : window_(new TfrmAguardeVista)
{
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->showAndPaint();
}

AguardeVista::~AguardeVista()
{
    delete window_.data();
}

} // namespace ui
