// Sorting a grid over a record set by its column titles, as the register and
// settings windows install it.

#include "registers/common/RecordSetSorting.h"

#include "platform/data/RecordSet.h"
#include "platform/data/RecordSetModel.h"

#include <QHeaderView>
#include <QTableView>
#include <gtest/gtest.h>

using data::FieldDef;

namespace {

// Sends the header's sectionClicked signal directly, as a mouse click on a column title would, so
// the installed sorting reacts without the grid ever being shown.
void clickTitle(QTableView& grid, int column)
{
    emit grid.horizontalHeader()->sectionClicked(column);
}

// Reads NOME by record position, from 0 to recordCount() - 1, so the list shows the order of the
// record set itself and not only what the model displays.
QStringList namesInOrder(const data::RecordSet& rows)
{
    QStringList names;
    for (int row = 0; row < rows.recordCount(); ++row)
        names << rows.value(row, QStringLiteral("NOME")).asText();
    return names;
}

} // namespace

TEST(RecordSetSorting, ATitleSortsByItsFieldTurnsRoundOnASecondClickAndALookupTitleIsLeftAlone)
{
    data::RecordSet kinds({FieldDef::integer("TIPO"), FieldDef::text("DESCRICAO", 20)});
    kinds.appendRecord({1, "Zeta"});
    kinds.appendRecord({2, "Alfa"});
    data::RecordSet rows({FieldDef::integer("CODIGO"), FieldDef::text("NOME", 20), FieldDef::integer("TIPO")});
    // TIPO_NOME is filled from kinds by matching TIPO and showing DESCRICAO, so Bruno and Carla
    // show "Zeta" and Ana shows "Alfa"; its title, column 2, is the one sorting must leave alone.
    rows.addLookupField(FieldDef::lookupField("TIPO_NOME", data::FieldKind::Text, 20,
                                              {&kinds, QStringLiteral("TIPO"), QStringLiteral("TIPO"),
                                               QStringLiteral("DESCRICAO")}));
    rows.appendRecord({2, "Bruno", 1});
    rows.appendRecord({3, "Ana", 2});
    rows.appendRecord({1, "Carla", 1});
    data::RecordSetModel model(&rows);
    model.setColumns({"CODIGO", "NOME", "TIPO_NOME"});
    QTableView grid;
    grid.setModel(&model);
    const auto sort = reg::installModelGridSorting(&grid, model, rows, true);

    // The first click on the NOME title sorts ascending: Ana, Bruno, Carla.
    clickTitle(grid, 1);
    EXPECT_EQ(namesInOrder(rows), QStringList({"Ana", "Bruno", "Carla"}));
    EXPECT_EQ(rows.recNo(), 1);   // and the first row is the current one
    // A second click on the same title turns the order round.
    clickTitle(grid, 1);
    EXPECT_EQ(namesInOrder(rows), QStringList({"Carla", "Bruno", "Ana"}));
    // Sorting by CODIGO ascending gives codes 1, 2, 3, which belong to Carla, Bruno and Ana.
    clickTitle(grid, 0);
    EXPECT_EQ(namesInOrder(rows), QStringList({"Carla", "Bruno", "Ana"}));   // codes 1, 2, 3
    // Coming back to NOME from another column sorts ascending again. The click on the lookup title
    // that follows must leave that order as it is.
    clickTitle(grid, 1);
    clickTitle(grid, 2);   // a lookup column: left as it was
    EXPECT_EQ(namesInOrder(rows), QStringList({"Ana", "Bruno", "Carla"}));
}
