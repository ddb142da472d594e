/*
 * Tests showModalOverBackdrop, which shows a dialog modally over a Backdrop held in the shared
 * table backdrops and returns the dialog's result. It returns 0 and shows nothing when every slot
 * is taken. The Nested dialog opens the next level from inside its own modal loop so that the
 * table fills up. levelsInUse counts the live entries, so the tests can check that every backdrop
 * is gone once the calls return.
 */
#include "tests/platform/ui/ModalDriver.h"

#include "platform/ui/Backdrop.h"
#include "platform/messages/MessageService.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace ui;

namespace {

// A QPointer turns null when its Backdrop is destroyed, so this counts only the backdrops still
// alive.
int levelsInUse()
{
    int n = 0;
    for (const QPointer<Backdrop>& backdrop : backdrops)
        n += backdrop.isNull() ? 0 : 1;
    return n;
}

// A window that, once shown, opens the next one over a backdrop of its own and
// then closes with OK.
class Nested : public QDialog {
public:
    Nested(int depth, int maxDepth, std::vector<int>& results, std::vector<int>& inUse)
        : m_depth(depth), m_maxDepth(maxDepth), m_results(results), m_inUse(inUse) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // A zero-delay timer runs once the modal loop has started, after this window and its
        // backdrop are up, so the count includes this level.
        QTimer::singleShot(0, this, [this] {
            m_inUse.push_back(levelsInUse());
            if (m_depth < m_maxDepth) {
                // next lives on this stack frame; the nested call runs its own modal loop and
                // returns before next goes out of scope.
                Nested next(m_depth + 1, m_maxDepth, m_results, m_inUse);
                m_results.push_back(showModalOverBackdrop(&next));
            }
            // Each level closes only after the one it opened has returned, so the levels close
            // innermost first.
            done(msg::Ok);
        });
    }

private:
    int m_depth, m_maxDepth;
    std::vector<int>& m_results;
    std::vector<int>& m_inUse;
};

} // namespace

TEST(ShowModalOverBackdrop, FiveLevelsStackAndASixthReturnsZero)
{
    std::vector<int> results, inUse;
    Nested first(1, 6, results, inUse);
    EXPECT_EQ(showModalOverBackdrop(&first), msg::Ok);
    // Windows 1 to 5 each got a level; the sixth call found none and showed nothing.
    EXPECT_EQ(inUse, (std::vector<int>{1, 2, 3, 4, 5}));
    // Results are pushed as the calls return, innermost first, so the sixth call's 0 comes first
    // and four OKs follow.
    EXPECT_EQ(results, (std::vector<int>{0, msg::Ok, msg::Ok, msg::Ok, msg::Ok}));
    EXPECT_EQ(levelsInUse(), 0);
}

TEST(ShowModalOverBackdrop, ReturnsTheHostedWindowsResult)
{
    QDialog hosted;
    QRect backdropArea;
    testui::whenVisible(&hosted, [&] {
        // The first level uses slot 0; it is read while the hosted dialog is still showing.
        backdropArea = backdrops[0] ? backdrops[0]->geometry() : QRect();
        hosted.done(msg::Ok);
    });
    EXPECT_EQ(showModalOverBackdrop(&hosted), msg::Ok);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The backdrop starts at the origin and reaches the right and bottom edges of the primary
    // screen's available area.
    EXPECT_EQ(backdropArea.topLeft(), QPoint(0, 0));
    EXPECT_EQ(backdropArea.right(), work.right());
    EXPECT_EQ(backdropArea.bottom(), work.bottom());
}

TEST(ShowModalOverBackdrop, ClosedByItsBorderGivesCancel)
{
    QDialog hosted;
    // Closing without done(), as the window border does, comes back as msg::Cancel.
    testui::whenVisible(&hosted, [&] { hosted.close(); });
    EXPECT_EQ(showModalOverBackdrop(&hosted), msg::Cancel);
    EXPECT_FALSE(hosted.isVisible());
    EXPECT_EQ(levelsInUse(), 0);
}

TEST(ShowModalOverBackdrop, AllLevelsBusyShowsNothing)
{
    std::vector<Backdrop*> held;
    for (QPointer<Backdrop>& backdrop : backdrops) {
        // Every slot gets a live Backdrop, numbered from 1, so the call finds no free level.
        held.push_back(new Backdrop(int(held.size()) + 1, nullptr));
        backdrop = held.back();
    }
    QDialog hosted;
    EXPECT_EQ(showModalOverBackdrop(&hosted), 0);
    EXPECT_FALSE(hosted.isVisible());
    // Deleting them nulls the QPointers, which leaves the table empty for later tests.
    for (Backdrop* f : held)
        delete f;
    EXPECT_EQ(levelsInUse(), 0);
}
