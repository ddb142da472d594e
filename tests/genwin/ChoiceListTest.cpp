/*
 * Checks that the generation window's layout choice list follows the chosen load type and its two
 * check boxes: every item is listed, items that isIgnoredItem marks are disabled, the
 * ignored-items box hides or shows them, and the mark-all box ticks or unticks every selectable
 * item, also when a new load type rebuilds the list. The helper walks the list once, checks each
 * item's selectable and ticked state, and returns counts that the tests compare with the expected
 * lists. Each test builds its own window through WindowUnderTest with a default environment.
 */
#include "generator/LayoutLists.h"
#include "generator/ui/ChoiceList.h"
#include "tests/genwin/GenerationWindowSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace gen;
using genwintest::WindowUnderTest;

namespace {

// Counts from one pass over the list: all items, the ignored ones, and those actually ticked as
// the list reports them.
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
        // Selectability must be the exact inverse of being ignored; the item text is streamed so a
        // failure names the item.
        EXPECT_EQ(list.isSelectable(i), !ignored) << text.toStdString();
        // An ignored item is never ticked, and a selectable one is ticked exactly when mark-all is
        // expected to be on.
        EXPECT_EQ(list.isTicked(i), !ignored && markAll) << text.toStdString();
        ++t.items;
        t.disabled += ignored ? 1 : 0;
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
        w->ComboTIPO->setCurrentIndex(index);
        const QStringList expected = choiceItems(*loadTypeFromIndex(index));
        EXPECT_EQ(w->CheckXML->texts(), expected);
        const Tally t = checkItems(*w->CheckXML, true);
        // Each item is either ticked or disabled, so none is left selectable and unticked; for
        // example, 7 items with 2 ignored need 5 ticked.
        EXPECT_EQ(t.ticked + t.disabled, expected.size());
    }
}

TEST(GenerationWindowChoices, SpecialLoadsOfferTheirSingleLayout)
{
    WindowUnderTest w({});
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::SpecialPpa));
    EXPECT_EQ(w->CheckXML->texts(), QStringList{"DOCUMENTO_DIVERSO"});
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::SpecialJudgment));
    EXPECT_EQ(w->CheckXML->texts(), QStringList{"DECRETO_LEGISLATIVO"});
    // The initial load lists DECRETO_LEGISLATIVO although it does not produce it.
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Initial));
    EXPECT_TRUE(w->CheckXML->texts().contains("DECRETO_LEGISLATIVO"));
}

TEST(GenerationWindowChoices, HidingIgnoredItemsAndShowingThemAgain)
{
    WindowUnderTest w({});
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
    const QStringList all = choiceItems(LoadType::Monthly);

    // Unchecking the box hides ignored items, so the list equals visibleItems without them and
    // none is disabled.
    w->CheckIgnorados->setChecked(false);
    EXPECT_EQ(w->CheckXML->texts(), visibleItems(all, false));
    EXPECT_EQ(checkItems(*w->CheckXML, true).disabled, 0);
    // A change of load type keeps them hidden.
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    EXPECT_EQ(w->CheckXML->texts(), visibleItems(choiceItems(LoadType::Immediate), false));
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Monthly));

    w->CheckIgnorados->setChecked(true);
    EXPECT_EQ(w->CheckXML->texts(), all);
    const Tally t = checkItems(*w->CheckXML, true);
    EXPECT_GT(t.disabled, 0);
    // With the ignored items shown again, all the others are ticked; for example, 12 items with 3
    // disabled need 9 ticked.
    EXPECT_EQ(t.ticked, all.size() - t.disabled);
}

TEST(GenerationWindowChoices, MarkAllTicksAndUnticksEverySelectableItem)
{
    WindowUnderTest w({});
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    // Unchecking mark-all unticks every item in the current list.
    w->CheckBoxXML->setChecked(false);
    EXPECT_EQ(checkItems(*w->CheckXML, false).ticked, 0);
    // A rebuild follows the box: the list of a new load type comes unticked.
    w->ComboTIPO->setCurrentIndex(loadTypeIndex(LoadType::Planning));
    EXPECT_EQ(checkItems(*w->CheckXML, false).ticked, 0);

    w->CheckBoxXML->setChecked(true);
    const Tally t = checkItems(*w->CheckXML, true);
    EXPECT_EQ(t.ticked, t.items - t.disabled);

    // An ignored item cannot be ticked by hand either.
    const int vetoed = int(w->CheckXML->texts().indexOf("JUSTIFICATIVA_NAO_ENVIO_DOC (Vetado)"));
    // Stops the test if the item is absent, since a -1 index would otherwise be passed to
    // setTicked.
    ASSERT_GE(vetoed, 0);
    w->CheckXML->setTicked(vetoed, true);
    EXPECT_FALSE(w->CheckXML->isTicked(vetoed));
}
