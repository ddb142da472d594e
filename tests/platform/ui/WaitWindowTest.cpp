/*
 * Checks that a WaitWindowScope shows its window while the scope lives and deletes it when the
 * scope unwinds through an exception. A QPointer watches the window, and the pointer turns null
 * once the window is destroyed.
 */
#include "platform/ui/WaitWindow.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace ui;

TEST(WaitWindow, ShownDuringTheWorkAndFreedAfterItEvenWhenItFails)
{
    QPointer<WaitWindow> seen;
    try {
        WaitWindowScope wait;
        seen = wait.window();
        ASSERT_FALSE(seen.isNull());
        EXPECT_TRUE(seen->isVisible());
        EXPECT_EQ(seen->size(), QSize(187, 45));
        EXPECT_EQ(seen->captionLabel->text(), QStringLiteral("Aguarde..."));
        EXPECT_FALSE(seen->progressBar->isVisible());
        EXPECT_EQ(seen->progressBar->maximum(), 1);
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(seen.isNull());
}
