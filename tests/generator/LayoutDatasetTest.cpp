#include "generator/LayoutDataset.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <gtest/gtest.h>

using gen::LayoutDataset;
using gen::LayoutField;

namespace {

LayoutDataset items()
{
    return LayoutDataset({{"ITE_Codigo", LayoutField::Kind::Integer, 0},
                          {"ITE_Nome", LayoutField::Kind::Text, 5},
                          {"ITE_Grupo", LayoutField::Kind::Text, 2}});
}

} // namespace

// The records as the file holds them: texts cut to their size, integers
// from their digits, empty texts of integer columns null; the same records
// reordered by the saved order (stable) and changed in place.
TEST(LayoutDataset, RecordsAsTheFileHoldsThem)
{
    LayoutDataset d = items();
    d.append({"3", "CADEIRAS", "B"});
    d.appendValues({Value(1), Value("MESA"), Value("A")});
    d.append({"", "SOFA", "B"});
    d.append({"2", "BANCO"});
    ASSERT_EQ(d.rowCount(), 4);
    EXPECT_EQ(d.text(0, 1), "CADEI");
    EXPECT_TRUE(d.value(2, 0).isNull());
    EXPECT_TRUE(d.value(3, 2).isNull());
    EXPECT_THROW(d.append({"x1"}), std::runtime_error);

    d.sortBy({"ite_grupo"});
    std::vector<QString> names;
    for (int r = 0; r < d.rowCount(); ++r)
        names.push_back(d.text(r, 1));
    EXPECT_EQ(names, (std::vector<QString>{"BANCO", "MESA", "CADEI", "SOFA"}));
    EXPECT_THROW(d.sortBy({"ITE_Valor"}), std::runtime_error);

    d.setText(1, 1, "MESAS GRANDES");
    EXPECT_EQ(d.text(1, 1), "MESAS");
    EXPECT_EQ(d.value(1, 0).asInt(), 1);

    // The file is written from these records as they are.
    const QByteArray bytes = data::Packet::toBytes(d.records(), data::Packet::Encoding::Utf8);
    EXPECT_TRUE(bytes.contains("<ROW ITE_Codigo=\"2\" ITE_Nome=\"BANCO\"/>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<ROW ITE_Codigo=\"1\" ITE_Nome=\"MESAS\" ITE_Grupo=\"A\"/>")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("RowState"));
    d.clear();
    EXPECT_EQ(d.rowCount(), 0);
}
