// The program's end after its connections are closed: an attachment let go
// after the engine found no memory keeps the client's shutdown, which would
// detach it, from running; the process ends with the program's status.

#include "platform/db/ClientLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ClientEnd, AnAbandonedAttachmentEndsTheProcessWithItsStatusAndANormalEndGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing abandoned: the program goes on to the client's shutdown.
    ASSERT_FALSE(db::attachmentAbandoned());
    db::endWithoutClientShutdownIfAbandoned(3);

    EXPECT_EXIT(
        {
            db::noteAbandonedAttachment();
            db::endWithoutClientShutdownIfAbandoned(3);
            std::exit(0);   // not reached
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            db::noteAbandonedAttachment();
            db::endWithoutClientShutdownIfAbandoned(0);
            std::exit(4);   // not reached
        },
        testing::ExitedWithCode(0), "");
}
