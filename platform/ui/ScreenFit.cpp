#include "platform/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {
namespace {

QRect& areaOverride()
{
    static QRect area;
    return area;
}

const QString scrollName = QStringLiteral("ScreenFitScroll");

// The frame the window system puts around a window; before it is known (the
// window not yet decorated) a title bar and thin borders are assumed.
QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    if (!known.isNull())
        return known;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    return {4, 30, 4, 4};
}

bool fitsWindows(const QWidget* w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// A row of buttons: buttons, labels and spacing only, with a button among them.
bool isButtonRow(QLayoutItem* item)
{
    if (QWidget* w = item->widget())
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QDialogButtonBox*>(w)
            || (w->layout() && isButtonRow(w->layout()));
    QLayout* layout = item->layout();
    if (!layout)
        return false;
    bool button = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* child = layout->itemAt(i);
        if (child->spacerItem())
            continue;
        QWidget* w = child->widget();
        if (!w)
            return false;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QDialogButtonBox*>(w))
            button = true;
        else if (!qobject_cast<QLabel*>(w))
            return false;
    }
    return button;
}

void collectWidgets(QLayout* layout, QList<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            out << w;
        else if (QLayout* l = item->layout())
            collectWidgets(l, out);
    }
}

// Puts the window's content in a scrolling area; the rows of buttons at the
// bottom of its layout stay below it. Returns the scrolling area.
QScrollArea* wrapInScrollArea(QWidget* window)
{
    QLayout* content = window->layout();
    const QMargins margins = content->contentsMargins();
    const int spacing = content->spacing();
    const QSize full = content->sizeHint().expandedTo(content->minimumSize());
    const QSize before = window->size();

    QList<QLayoutItem*> bottom;
    if (auto* box = qobject_cast<QBoxLayout*>(content);
        box && (box->direction() == QBoxLayout::TopToBottom)) {
        while (box->count() > 1 && isButtonRow(box->itemAt(box->count() - 1)))
            bottom.prepend(box->takeAt(box->count() - 1));
    }

    // Reparenting hides a widget: what showed before is shown again.
    QList<QWidget*> widgets;
    collectWidgets(content, widgets);
    QList<QPointer<QWidget>> shown;
    for (QWidget* w : widgets)
        if (!w->isHidden())
            shown << w;

    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("ScreenFitContent"));
    inner->setLayout(content);   // takes the layout and its widgets from the window
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, margins.bottom());
    outer->setSpacing(spacing);
    outer->addWidget(scroll, 1);
    for (QLayoutItem* item : bottom) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(margins.left(), 0, margins.right(), 0);
        if (QWidget* w = item->widget()) {
            row->addWidget(w);
            delete item;
        } else if (QLayout* l = item->layout()) {
            row->addLayout(l);
        }
        outer->addLayout(row);
    }
    inner->show();
    for (const QPointer<QWidget>& w : shown)
        if (w)
            w->show();
    outer->activate();

    // As large as it was and as the content wants, a vertical scroll bar
    // beside the content (the caller bounds it to the screen).
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    window->resize(QSize(full.width() + bar, full.height()).expandedTo(before));
    return scroll;
}

} // namespace

QRect availableAreaFor(const QWidget* window)
{
    if (!areaOverride().isEmpty())
        return areaOverride();
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void setAvailableAreaOverride(const QRect& area)
{
    areaOverride() = area;
}

QSize roomFor(const QWidget* window)
{
    return availableAreaFor(window).size().shrunkBy(frameOf(window));
}

bool contentScrolls(const QWidget* window)
{
    return window && window->findChild<QScrollArea*>(scrollName, Qt::FindDirectChildrenOnly);
}

void fitToScreen(QWidget* window)
{
    if (!fitsWindows(window))
        return;
    const QRect area = availableAreaFor(window);
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    if (room.isEmpty())
        return;

    // Content that cannot shrink into the room scrolls.
    QLayout* layout = window->layout();
    if (layout && !contentScrolls(window)) {
        layout->activate();
        const QSize least = layout->totalMinimumSize();
        if (least.height() > room.height() || least.width() > room.width())
            wrapInScrollArea(window);
    }

    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    QSize size = window->size().boundedTo(room);
    size = size.expandedTo(least.boundedTo(room));
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    if (window->isMaximized() || window->isFullScreen()) {
        // The window system places these.
    } else {
        if (size != window->size())
            window->resize(size);
        // The frame inside the area, as little moved as can be (a window's
        // position is its frame's).
        const QRect frameRect = window->frameGeometry();
        const QSize outer = frameRect.size() != window->size() ? frameRect.size() : window->size().grownBy(frame);
        const int x = std::clamp(frameRect.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
        const int y = std::clamp(frameRect.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
        if (x != frameRect.x() || y != frameRect.y())
            window->move(x, y);
    }
}

ScreenFit::ScreenFit(QObject* parent)
    : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
}

ScreenFit::~ScreenFit()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    // ShowToParent comes after the window's own show handling (which may
    // size it to its content).
    if (event->type() == QEvent::ShowToParent && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (fitsWindows(w))
            fitToScreen(w);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
