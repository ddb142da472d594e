/*
 * Tests sortByColumn against FakeSource, a SortableSource that only records what is done to it.
 * Each sort replaces the source's index defs with an ascending and descending pair named
 * idx<field>Asc and idx<field>Dec, selects one of them and calls first(). The choice turns
 * descending when the source is already ordered ascending on that field, whether by its field
 * names, by its own index or by an earlier click. installGridSorting connects header clicks to the
 * same call through a column-to-field function.
 */
#include "platform/ui/GridSort.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// A record set as sortByColumn sees it.
struct FakeSource : SortableSource {
    // Active by default, with no order or index, as a freshly opened record set.
    bool active = true;
    QString fieldNames;
    QList<IndexDef> defs;
    QString selected;
    // Counts first() calls, one per sort that ran.
    int firsts = 0;

    bool isActive() const override { return active; }
    QString indexFieldNames() const override { return fieldNames; }
    QList<IndexDef> indexDefs() const override { return defs; }
    // Clearing the defs also drops the selected name.
    void clearIndexDefs() override { defs.clear(); selected.clear(); }
    void addIndexDef(const IndexDef& d) override { defs.append(d); }
    QString indexName() const override { return selected; }
    void setIndexName(const QString& n) override { selected = n; }
    void first() override { ++firsts; }
};

} // namespace

TEST(GridSort, ThreeClicksOnOneColumnGoAscendingDescendingAscending)
{
    FakeSource s;
    // With no current order on NOME, the first click selects ascending and adds both defs.
    sortByColumn(s, QStringLiteral("NOME"));
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEAsc"));
    ASSERT_EQ(s.defs.size(), 2);
    EXPECT_EQ(s.defs[0].fields, QStringLiteral("NOME"));
    EXPECT_FALSE(s.defs[0].descending);
    EXPECT_EQ(s.defs[1].name, QStringLiteral("idxNOMEDec"));
    EXPECT_TRUE(s.defs[1].descending);

    sortByColumn(s, QStringLiteral("NOME"));
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEDec"));
    sortByColumn(s, QStringLiteral("NOME"));
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEAsc"));
    EXPECT_EQ(s.firsts, 3);

    // Another column starts over ascending, with its own pair only.
    sortByColumn(s, QStringLiteral("CODIGO"));
    EXPECT_EQ(s.selected, QStringLiteral("idxCODIGOAsc"));
    // Only the CODIGO pair is left; NOME's pair was cleared.
    EXPECT_EQ(s.defs.size(), 2);
}

TEST(GridSort, ARecordSetAlreadyOrderedByTheFieldTurnsDescending)
{
    FakeSource s;
    s.fieldNames = QStringLiteral("CODIGO");
    // Field names already ordering by CODIGO count as ascending, so the click goes descending.
    sortByColumn(s, QStringLiteral("CODIGO"));
    EXPECT_EQ(s.selected, QStringLiteral("idxCODIGODec"));
}

TEST(GridSort, AnIndexOfTheRecordSetsOwnOnTheFieldTurnsRound)
{
    FakeSource s;
    // An ascending index on NOME, selected and defined by the source itself, is also treated as
    // the current order and is replaced by the pair.
    s.defs = {IndexDef{QStringLiteral("porNome"), QStringLiteral("NOME"), false}};
    s.selected = QStringLiteral("porNome");
    sortByColumn(s, QStringLiteral("NOME"));
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEDec"));
    ASSERT_EQ(s.defs.size(), 2);
}

TEST(GridSort, InactiveRecordSetIsLeftAlone)
{
    FakeSource s;
    s.active = false;
    // An inactive source gets no index defs and no call to first().
    sortByColumn(s, QStringLiteral("NOME"));
    EXPECT_TRUE(s.defs.isEmpty());
    EXPECT_EQ(s.firsts, 0);
}

TEST(GridSort, ClickingAColumnTitleSortsByItsField)
{
    QStandardItemModel model(3, 2);
    QTableView view;
    view.setModel(&model);
    FakeSource s;
    installGridSorting(&view, &s, [](int column) { return column == 0 ? QStringLiteral("CODIGO") : QStringLiteral("NOME"); });
    // Emitting the header signal directly stands for a click on column 1, which maps to NOME.
    emit view.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEAsc"));
    emit view.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(s.selected, QStringLiteral("idxNOMEDec"));
}
