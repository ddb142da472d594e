/*
 * Shows a dialog modally over a translucent backdrop that covers the screen's work area, with
 * backdrops stacked by level when a dialog opens another. FormBackShowModal takes the first free
 * slot of the shared backdrops array and builds a TFrmFundo on the stack. A LevelGuard holds that
 * slot while the backdrop's exec runs. Once the backdrop is shown or activated, its Timer1 waits
 * the level's delay and then runs the hosted dialog's exec inside the backdrop's own modal loop.
 * The backdrop then ends with the hosted dialog's result, which FormBackShowModal returns.
 */
#include "platform/ui/FormBackShowModal.h"

#include "platform/ui/Colors.h"
#include "platform/ui/ControlTag.h"
#include "platform/ui/MessageService.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace ui {

// One slot per level, at index level - 1; a non-null slot means the level is in use.
std::array<QPointer<TFrmFundo>, backdropLevels> backdrops;

namespace {

constexpr double backdropOpacity = 200.0 / 255.0;

enum class Start { OnShow, OnActivate };

struct LevelSetup {
    int intervalMs;
    Start start;
};

// Index 0 is level 1: the first three levels wait 100 ms from being shown, the next two wait 50 ms
// and also restart on activation.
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
    // Built once, on the first call; at() throws for a level outside 1..backdropLevels. Example:
    // level 4 reads index 3, so 50 ms, OnActivate.
    static const std::array<LevelSetup, backdropLevels> all = levels();
    return all.at(std::size_t(level - 1));
}

// A dialog closed without a result of its own (its border, Esc, reject())
// counts as cancelled, as modal windows do on Windows.
int modalResultOf(int dialogResult)
{
    // Every other result passes through unchanged: Accepted stays Accepted.
    return dialogResult == QDialog::Rejected ? int(msg::Cancel) : dialogResult;
}

// Frees the level when the backdrop's modal state ends, whatever ends it.
class LevelGuard {
public:
    // The slot is taken before exec begins, and the destructor frees it on any way out, an
    // exception included.
    LevelGuard(QPointer<TFrmFundo>& slot, TFrmFundo* backdrop) : slot_(slot) { slot_ = backdrop; }
    ~LevelGuard() { slot_.clear(); }
    LevelGuard(const LevelGuard&) = delete;
    LevelGuard& operator=(const LevelGuard&) = delete;

private:
    QPointer<TFrmFundo>& slot_;
};

} // namespace

TFrmFundo::TFrmFundo(int level, QDialog* hosted, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , level_(level)
    , hosted_(hosted)
{
    // Level 1 is "FrmFundo", level 3 is "FrmFundo3".
    setObjectName(level == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(level));
    setWindowOpacity(backdropOpacity);
    QPalette p = palette();
    p.setColor(QPalette::Window, fromWindowsColor(colors::backdrop));
    setPalette(p);
    setAutoFillBackground(true);
    Timer1.setInterval(setupOf(level).intervalMs);
    connect(&Timer1, &QTimer::timeout, this, &TFrmFundo::Timer1Timer);
    placeOverWorkArea();
}

void TFrmFundo::placeOverWorkArea()
{
    // Used when there is no primary screen.
    QRect area(0, 0, 800, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // The rectangle starts at 0,0 and reaches the work area's right and bottom edges. Example:
        // a work area from 0,0 to 1919,1039 gives 1920x1040; an invalid work area gives the whole
        // screen.
        area = work.isValid() ? QRect(0, 0, work.right() + 1, work.bottom() + 1) : screen->geometry();
    }
    setGeometry(area);
}

void TFrmFundo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Levels started by activation also start when shown, so that a platform
    // that never activates the backdrop cannot leave it waiting for ever.
    startTimer1();
}

bool TFrmFundo::event(QEvent* event)
{
    // Each activation restarts the timer, so the hosted dialog waits the full interval again.
    if (event->type() == QEvent::WindowActivate && setupOf(level_).start == Start::OnActivate)
        startTimer1();
    return QDialog::event(event);
}

void TFrmFundo::startTimer1()
{
    // Once the hosted dialog has had its turn, no show or activation starts the timer again.
    if (!hostedShown_)
        Timer1.start();
}

void TFrmFundo::Timer1Timer()
{
    // Stopped first, and hostedShown_ set before the nested exec, so that events handled in that
    // loop cannot run the dialog a second time.
    Timer1.stop();
    if (hostedShown_)
        return;
    hostedShown_ = true;
    // The hosted dialog was deleted before its turn: the backdrop ends as cancelled.
    if (!hosted_) {
        done(msg::Cancel);
        return;
    }
    // Checked again because the nested loop may delete the dialog.
    const int result = modalResultOf(hosted_->exec());
    if (hosted_)
        setTag(this, tagOf(hosted_));
    done(result);
}

int FormBackShowModal(QDialog* form)
{
    if (!form)
        return 0;
    // Returns 0 without showing the form when every level is taken.
    for (int level = 1; level <= backdropLevels; ++level) {
        QPointer<TFrmFundo>& slot = backdrops.at(std::size_t(level - 1));
        if (slot)
            continue;
        // The guard is destroyed before the backdrop, so the slot is cleared while the backdrop
        // still exists.
        TFrmFundo backdrop(level, form);
        LevelGuard guard(slot, &backdrop);
        return backdrop.exec();
    }
    return 0;
}

} // namespace ui
