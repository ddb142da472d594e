/*
 * Runs a dialog modally on top of a frameless, dimmed, semi-transparent window that covers the
 * primary screen's work area. showModalOverBackdrop takes the first free slot in backdrops and
 * runs exec on a stack Backdrop, and a LevelGuard clears the slot when exec returns. The
 * backdrop's timer starts when it is shown, and for levels 4 and 5 also on activation. When it
 * fires, it runs the hosted dialog's own exec from inside the backdrop's loop, then ends the
 * backdrop with that result and copies the dialog's tag onto it.
 */
#include "platform/ui/Backdrop.h"

#include "platform/ui/Colors.h"
#include "platform/ui/ControlTag.h"
#include "platform/messages/MessageService.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace ui {

std::array<QPointer<Backdrop>, backdropLevels> backdrops;

namespace {

constexpr double backdropOpacity = 200.0 / 255.0;

enum class Start { OnShow, OnActivate };

struct LevelSetup {
    int intervalMs;
    Start start;
};

std::array<LevelSetup, backdropLevels> levels()
{
    return {{
        {100, Start::OnShow},
        {100, Start::OnShow},
        {100, Start::OnShow},
        {50, Start::OnActivate},
        {50, Start::OnActivate},
    }};
}

const LevelSetup& setupOf(int level)
{
    static const std::array<LevelSetup, backdropLevels> all = levels();
    // Levels are 1-based, and at() throws std::out_of_range for a level outside 1..5.
    return all.at(std::size_t(level - 1));
}

// A dialog closed without a result of its own (its border, Esc, reject())
// counts as cancelled, as modal windows do on Windows.
int modalResultOf(int dialogResult)
{
    return dialogResult == QDialog::Rejected ? int(msg::Cancel) : dialogResult;
}

// Frees the level when the backdrop's modal state ends, whatever ends it.
class LevelGuard {
public:
    LevelGuard(QPointer<Backdrop>& slot, Backdrop* backdrop) : m_slot(slot) { m_slot = backdrop; }
    ~LevelGuard() { m_slot.clear(); }
    LevelGuard(const LevelGuard&) = delete;
    LevelGuard& operator=(const LevelGuard&) = delete;

private:
    QPointer<Backdrop>& m_slot;
};

} // namespace

Backdrop::Backdrop(int level, QDialog* hosted, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_level(level)
    , m_hosted(hosted)
{
    setObjectName(level == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(level));
    setWindowOpacity(backdropOpacity);
    QPalette p = palette();
    p.setColor(QPalette::Window, fromWindowsColor(colors::backdrop));
    setPalette(p);
    setAutoFillBackground(true);
    m_showTimer.setInterval(setupOf(level).intervalMs);
    connect(&m_showTimer, &QTimer::timeout, this, &Backdrop::showHosted);
    placeOverWorkArea();
}

void Backdrop::placeOverWorkArea()
{
    QRect area(0, 0, 800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // The area runs from the screen origin to the work area's bottom-right corner. For
        // example, work.right() 1919 and work.bottom() 1039 give 1920x1040. Without a screen the
        // size stays 800x600.
        area = work.isValid() ? QRect(0, 0, work.right() + 1, work.bottom() + 1) : screen->geometry();
    }
    setGeometry(area);
}

void Backdrop::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Levels started by activation also start when shown, so that a platform
    // that never activates the backdrop cannot leave it waiting for ever.
    startShowTimer();
}

bool Backdrop::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && setupOf(m_level).start == Start::OnActivate)
        startShowTimer();
    return QDialog::event(event);
}

void Backdrop::startShowTimer()
{
    // Once the hosted dialog has been run, later show or activate events no longer start the
    // timer.
    if (!m_hostedShown)
        m_showTimer.start();
}

void Backdrop::showHosted()
{
    m_showTimer.stop();
    // m_hostedShown is set before the nested exec, so the hosted dialog can run at most once per
    // backdrop.
    if (m_hostedShown)
        return;
    m_hostedShown = true;
    // If the hosted dialog was destroyed before the timer fired, its QPointer is null and the
    // backdrop ends with Cancel.
    if (!m_hosted) {
        done(msg::Cancel);
        return;
    }
    const int result = modalResultOf(m_hosted->exec());
    // The QPointer is checked again because the dialog may have been deleted during its own exec.
    if (m_hosted)
        setTag(this, tagOf(m_hosted));
    done(result);
}

int showModalOverBackdrop(QDialog* form)
{
    if (!form)
        return 0;
    for (int level = 1; level <= backdropLevels; ++level) {
        QPointer<Backdrop>& slot = backdrops.at(std::size_t(level - 1));
        if (slot)
            continue;
        // The guard is declared after the backdrop, so it is destroyed first and the slot is
        // cleared before the backdrop goes away.
        Backdrop backdrop(level, form);
        LevelGuard guard(slot, &backdrop);
        return backdrop.exec();
    }
    // Every level is occupied, so nothing is shown.
    return 0;
}

} // namespace ui
