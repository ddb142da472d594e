/*
 * Tests FormBackShowModal against the shared backdrops slots. Nested dialogs each take a level,
 * and a call with no free level returns 0 without showing its window. The backdrop spans the
 * primary screen's work area, and every level is free again once the calls return.
 */
#include "ModalDriver.h"

#include "platform/ui/FormBackShowModal.h"
#include "platform/ui/MessageService.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace ui;

namespace {

// A deleted backdrop nulls its QPointer, so this counts the live backdrops; 0 means every level
// was given back.
int levelsInUse()
{
    int n = 0;
    for (const QPointer<TFrmFundo>& backdrop : backdrops)
        n += backdrop.isNull() ? 0 : 1;
    return n;
}

// A window that, once shown, opens the next one over a backdrop of its own and
// then closes with OK.
class Nested : public QDialog {
public:
    Nested(int depth, int maxDepth, std::vector<int>& results, std::vector<int>& inUse)
        : depth_(depth), maxDepth_(maxDepth), results_(results), inUse_(inUse) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // Runs from the event loop after the show, so the next window opens inside this one's
        // modal loop. This window closes only after that nested call returns.
        QTimer::singleShot(0, this, [this] {
            inUse_.push_back(levelsInUse());
            if (depth_ < maxDepth_) {
                // When this window is depth 5, its call for depth 6 finds every level taken. That
                // call returns 0 and the sixth window's showEvent never runs, which leaves five
                // entries in inUse.
                Nested next(depth_ + 1, maxDepth_, results_, inUse_);
                results_.push_back(FormBackShowModal(&next));
            }
            done(msg::Ok);
        });
    }

private:
    int depth_, maxDepth_;
    std::vector<int>& results_;
    std::vector<int>& inUse_;
};

} // namespace

TEST(FormBackShowModal, FiveLevelsStackAndASixthReturnsZero)
{
    std::vector<int> results, inUse;
    Nested first(1, 6, results, inUse);
    EXPECT_EQ(FormBackShowModal(&first), msg::Ok);
    // Windows 1 to 5 each got a level; the sixth call found none and showed nothing.
    EXPECT_EQ(inUse, (std::vector<int>{1, 2, 3, 4, 5}));
    // Pushed innermost first: window 5 records the sixth call's 0, then windows 4 to 1 each record
    // the Ok of the window it opened.
    EXPECT_EQ(results, (std::vector<int>{0, msg::Ok, msg::Ok, msg::Ok, msg::Ok}));
    EXPECT_EQ(levelsInUse(), 0);
}

TEST(FormBackShowModal, ReturnsTheHostedWindowsResult)
{
    QDialog hosted;
    QRect backdropArea;
    testui::whenVisible(&hosted, [&] {
        backdropArea = backdrops[0] ? backdrops[0]->geometry() : QRect();
        hosted.done(msg::Ok);
    });
    EXPECT_EQ(FormBackShowModal(&hosted), msg::Ok);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(backdropArea.topLeft(), QPoint(0, 0));
    EXPECT_EQ(backdropArea.right(), work.right());
    EXPECT_EQ(backdropArea.bottom(), work.bottom());
}

TEST(FormBackShowModal, ClosedByItsBorderGivesCancel)
{
    QDialog hosted;
    testui::whenVisible(&hosted, [&] { hosted.close(); });
    EXPECT_EQ(FormBackShowModal(&hosted), msg::Cancel);
    EXPECT_FALSE(hosted.isVisible());
    EXPECT_EQ(levelsInUse(), 0);
}

TEST(FormBackShowModal, AllLevelsBusyShowsNothing)
{
    std::vector<TFrmFundo*> held;
    for (QPointer<TFrmFundo>& backdrop : backdrops) {
        held.push_back(new TFrmFundo(int(held.size()) + 1, nullptr));
        backdrop = held.back();
    }
    QDialog hosted;
    EXPECT_EQ(FormBackShowModal(&hosted), 0);
    EXPECT_FALSE(hosted.isVisible());
    // Deleting the held backdrops nulls their QPointers, which frees the slots for the check below
    // and for later tests.
    for (TFrmFundo* f : held)
        delete f;
    EXPECT_EQ(levelsInUse(), 0);
}
