/*
 * Checks the layout choice list of the generation window. For every load type it must list that
 * type's choice items, keep ignored items unselectable and unticked, hide them while the
 * show-ignored box is cleared, and follow the mark-all box both when the box is toggled and on
 * each rebuild caused by a load type change. checkItems walks the list once, asserting per item,
 * and returns counts that each test compares with the expected list size.
 */
#include "generator/LayoutLists.h"
#include "generator/ui/ChoiceList.h"
#include "tests/generator/ui/GenerationWindowSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace gen;
using genwintest::WindowUnderTest;

namespace {

// Counts from one pass of checkItems. Ticked and disabled never overlap when the checks pass, so
// with mark-all on, ticked + disabled equals items.
struct Tally {
    int items = 0;
    int disabled = 0;
    int ticked = 0;
};

// Checks every item of the choice list against the rule and counts them.
Tally checkItems(const ChoiceList& list, bool markAll)
{
    Tally t;
    for (int i = 0; i < list.count(); ++i) {
        const QString text = list.texts().at(i);
        const bool ignored = isIgnoredItem(text);
        EXPECT_EQ(list.isSelectable(i), !ignored) << text.toStdString();
        // With markAll false every item must be unticked. With it true, only the selectable ones
        // are ticked: three items with one ignored should give two ticked.
        EXPECT_EQ(list.isTicked(i), !ignored && markAll) << text.toStdString();
        ++t.items;
        t.disabled += ignored ? 1 : 0;
        // Counts the real tick state rather than the expected one, so a wrong tick also shows up
        // in the caller's totals.
        t.ticked += list.isTicked(i) ? 1 : 0;
    }
    return t;
}

} // namespace

TEST(GenerationWindowChoices, EachLoadTypeListsItsLayoutsWithIgnoredItemsDisabled)
{
    WindowUnderTest w({});
    for (int index = 0; index < LoadTypeCount; ++index) {
        SCOPED_TRACE(index);
        w->loadTypeCombo->setCurrentIndex(index);
        const QStringList expected = choiceItems(*loadTypeFromIndex(index));
        EXPECT_EQ(w->layoutChoices->texts(), expected);
        const Tally t = checkItems(*w->layoutChoices, true);
        // Under mark-all every listed item is either ticked or disabled. A selectable item left
        // unticked would make the sum fall short of the expected size.
        EXPECT_EQ(t.ticked + t.disabled, expected.size());
    }
}

TEST(GenerationWindowChoices, SpecialLoadsOfferTheirSingleLayout)
{
    WindowUnderTest w({});
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::SpecialPpa));
    EXPECT_EQ(w->layoutChoices->texts(), QStringList{"DOCUMENTO_DIVERSO"});
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::SpecialJudgment));
    EXPECT_EQ(w->layoutChoices->texts(), QStringList{"DECRETO_LEGISLATIVO"});
    // The initial load lists DECRETO_LEGISLATIVO although it does not produce it.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Initial));
    EXPECT_TRUE(w->layoutChoices->texts().contains("DECRETO_LEGISLATIVO"));
}

TEST(GenerationWindowChoices, HidingIgnoredItemsAndShowingThemAgain)
{
    WindowUnderTest w({});
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
    const QStringList all = choiceItems(LoadType::Monthly);

    w->showIgnoredBox->setChecked(false);
    EXPECT_EQ(w->layoutChoices->texts(), visibleItems(all, false));
    // With ignored items hidden, none of the remaining rows may be disabled.
    EXPECT_EQ(checkItems(*w->layoutChoices, true).disabled, 0);
    // A change of load type keeps them hidden.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    EXPECT_EQ(w->layoutChoices->texts(), visibleItems(choiceItems(LoadType::Immediate), false));
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));

    w->showIgnoredBox->setChecked(true);
    EXPECT_EQ(w->layoutChoices->texts(), all);
    const Tally t = checkItems(*w->layoutChoices, true);
    EXPECT_GT(t.disabled, 0);
    // Shown again, the ignored items come back disabled, and all the others are still ticked
    // because mark-all is on.
    EXPECT_EQ(t.ticked, all.size() - t.disabled);
}

TEST(GenerationWindowChoices, MarkAllTicksAndUnticksEverySelectableItem)
{
    WindowUnderTest w({});
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    w->markAllBox->setChecked(false);
    EXPECT_EQ(checkItems(*w->layoutChoices, false).ticked, 0);
    // A rebuild follows the box: the list of a new load type comes unticked.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Planning));
    // The box was cleared before this rebuild, so the new list must also start with nothing
    // ticked.
    EXPECT_EQ(checkItems(*w->layoutChoices, false).ticked, 0);

    w->markAllBox->setChecked(true);
    const Tally t = checkItems(*w->layoutChoices, true);
    EXPECT_EQ(t.ticked, t.items - t.disabled);

    // An ignored item cannot be ticked by hand either.
    const int vetoed = int(w->layoutChoices->texts().indexOf("JUSTIFICATIVA_NAO_ENVIO_DOC (Vetado)"));
    ASSERT_GE(vetoed, 0);
    // The index points at an ignored item, so setTicked is expected to leave it unticked.
    w->layoutChoices->setTicked(vetoed, true);
    EXPECT_FALSE(w->layoutChoices->isTicked(vetoed));
}
