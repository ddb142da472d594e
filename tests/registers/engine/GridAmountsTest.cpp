/*
 * Opens each listed register window of the demo database, sets the amount column of every row in
 * its table to one value, and checks the grid shows that value formatted. The first open is only a
 * probe to learn which table the window reads. The probe is dropped before the UPDATE, so the
 * second open reads the changed rows.
 */
#include "platform/data/RecordSetModel.h"
#include "registers/engine/RegisterDescription.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The demo municipality, its register windows opened as the menu opens them.
class GridAmounts : public regtest::DemoWindowTest {
protected:
    void SetUp() override { openDemo({.prefix = QStringLiteral("amt-")}); }
};

// Every grid shows an amount with its thousands grouped and two decimals,
// also where the amount's edit names no picture of its own.
TEST_F(GridAmounts, AmountColumnsReadTheSameInEveryRegister)
{
    const char* const windows[] = {
        "TFrmPrevDespesa", "TFrmPrevFolha", "TFrmPrevRecurso",   // 06.03 to 06.05
        "TFrmRemResp", "TFrmRespDiv",                            // 11.02, 11.05
        "TFrmDividaSaldo",                                       // 12.02
        "TFrmLdoRisco",                                          // 13.00
        "TFrmRPPSReserva",
    };
    for (const char* windowClass : windows) {
        SCOPED_TRACE(windowClass);
        auto probe = open(windowClass);
        ASSERT_TRUE(probe);
        const reg::RegisterDescription& description = probe->controller().description();
        probe.reset();
        // The RPPS reserve table keeps its amount in VALORRESERVA; every other listed table uses
        // VALOR.
        const QString column = description.table == QLatin1String("ZEVAZ_RPPS_RESERVA") ? QStringLiteral("VALORRESERVA")
                                                                                        : QStringLiteral("VALOR");
        // Row 0 is read at the end, so each table must already hold demo rows.
        ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(description.table)).asInt(), 0);
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = 390891.27").arg(description.table, column));

        auto form = open(windowClass);
        const auto* model = qobject_cast<const data::RecordSetModel*>(form->grid()->model());
        ASSERT_TRUE(model);
        const int field = form->data().recordSet().fieldIndex(column);
        int shown = -1;
        // Grid columns need not match record-set fields one to one, so the field is mapped back to
        // the column that shows it. If several columns show it, the last one wins.
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c) == field)
                shown = c;
        ASSERT_GE(shown, 0);
        // 390891.27 reads as 390.891,27: a dot groups the thousands and a comma separates the two
        // decimals.
        EXPECT_EQ(model->data(model->index(0, shown)).toString(), QStringLiteral("390.891,27"));
    }
}

} // namespace
