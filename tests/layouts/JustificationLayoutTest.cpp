// The layout of the justification of documents not sent: the send kind of
// each load type, and the layout's columns as the fields of the window's file.
// Its run through the window is in tests/registers/justification/JustificationRunTest.cpp.

#include "core/JustificationFolders.h"
#include "layouts/JustificationLayout.h"

#include <gtest/gtest.h>

namespace {

namespace sj = gen::justification;
using gen::LoadType;

TEST(JustificationSendKinds, EachLoadTypeHasItsKind)
{
    EXPECT_EQ(sj::sendKindOf(LoadType::Initial), 0);
    EXPECT_EQ(sj::sendKindOf(LoadType::Planning), 1);
    EXPECT_EQ(sj::sendKindOf(LoadType::Monthly), 2);
    EXPECT_EQ(sj::sendKindOf(LoadType::Immediate), 3);
    EXPECT_EQ(sj::sendKindOf(LoadType::SpecialPpa), -1);
}

// The window writes the file the run reads: both speak of the same fields.
TEST(JustificationSendKinds, TheWindowsFileHasTheLayoutsColumns)
{
    const QList<data::FieldDef> layout = sj::layoutFields();
    const QList<data::FieldDef> file = ::justification::fields();
    ASSERT_EQ(layout.size(), file.size());
    for (qsizetype i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(layout[i].name, file[i].name);
        EXPECT_EQ(layout[i].kind, file[i].kind) << layout[i].name.toStdString();
        EXPECT_EQ(layout[i].size, file[i].size) << layout[i].name.toStdString();
    }
}

} // namespace
