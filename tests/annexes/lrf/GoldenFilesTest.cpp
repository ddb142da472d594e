// The bytes of every citizen LRF file for the first bimester of 2015 on a
// small seeded database, with every entity and with entities 1 and 3.

#include "tests/annexes/lrf/LrfTestSupport.h"

#include "annexes/lrf/FileWriter.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct Golden {
    const char* file;
    const char* content;
};

// Every entity: deductions with the opposite sign, the same deduction code on
// two allocations with the same month sums, a zero deduction without sign,
// codes beginning with 9 kept out of the revenue files, entries on the last day
// of the first month counted in month 1 only, DES_ORCD counting extra-budgetary
// allocations and the others not, health groups without allocation present.
const Golden AllEntities[] = {
    {"DED_ORCD.TXT",
     "9.7.2.1.01.11;-200,00;\r\n"
     "9.7.2.1.01.11;-50,50;\r\n"
     "9.7.2.2.01.01;0,00;\r\n"},
    {"DED_RZDA.TXT",
     "9.7.2.1.01.11;-100,00;-200,00;-20,00;-210,00;\r\n"
     "9.7.2.1.01.11;-100,00;-50,50;-20,00;-60,50;\r\n"},
    {"DES_ORCD.TXT",
     "3.1.90.11.00;12000,00;\r\n"
     "3.1.90.16.00;400,00;\r\n"
     "3.3.90.39.00;5700,00;\r\n"
     "4.4.90.52.00;3000,00;\r\n"},
    {"DES_RZDA.TXT",
     ";0,00;0,00;0,00;0,00;0,00;0,00;\r\n"
     "3.1.90.11.00;1750,00;800,00;1000,00;750,00;1000,00;-200,00;\r\n"
     "3.1.90.16.00;60,00;0,00;20,00;40,00;0,00;0,00;\r\n"
     "3.3.90.39.00;100,00;300,00;0,00;400,00;0,00;0,00;\r\n"
     "4.4.90.52.00;0,00;0,00;0,00;0,00;300,00;0,00;\r\n"},
    {"DFS_ORCD.TXT",
     "01;031;100,00;\r\n"
     "04;122;5000,00;\r\n"
     "10;301;12400,00;\r\n"
     "10;302;3000,00;\r\n"},
    {"DFS_RZDA.TXT",
     "01;031;0,00;0,00;100,00;0,00;0,00;100,00;\r\n"
     "04;122;100,00;0,00;5010,00;300,00;400,00;5010,00;\r\n"
     "10;301;1810,00;1020,00;13400,00;800,00;790,00;13200,00;\r\n"
     "10;302;0,00;0,00;3300,00;0,00;0,00;3300,00;\r\n"},
    {"DSO_ORCD.TXT",
     "1.11;12000,00;\r\n"
     "1.12;0,00;\r\n"
     "1.13;0,00;\r\n"
     "1.20;400,00;\r\n"
     "1.30;0,00;\r\n"
     "2.10;3000,00;\r\n"
     "2.20;0,00;\r\n"
     "2.30;0,00;\r\n"},
    // Group 1.20 tests the second month's liquidations on the commitment's
    // element (3.3.90.36 here), so its 40,00 of February is not counted.
    {"DSA_ORCD.TXT",
     "1.11;1000,00;13000,00;750,00;11800,00;\r\n"
     "1.12;0,00;0,00;0,00;0,00;\r\n"
     "1.13;0,00;0,00;0,00;0,00;\r\n"
     "1.20;20,00;400,00;0,00;400,00;\r\n"
     "1.30;0,00;0,00;0,00;0,00;\r\n"
     "2.10;0,00;3300,00;0,00;3000,00;\r\n"
     "2.20;0,00;0,00;0,00;0,00;\r\n"
     "2.30;0,00;0,00;0,00;0,00;\r\n"},
    {"REC_ORCD.TXT",
     "1.1.1.2.02.00;1500,00;\r\n"
     "1.7.2.1.01.02;3000,00;\r\n"},
    {"REC_RZDA.TXT",
     "1.1.1.2.02.00;150,00;1600,00;35,00;1570,00;\r\n"
     "1.7.2.1.01.02;0,00;3000,00;1234,56;3000,00;\r\n"},
};

// Entities 1 and 3: REC_RZDA keeps only their allocations and budgets while
// its monthly sums take the entries of every entity.
const Golden Entities1And3[] = {
    {"DED_ORCD.TXT",
     "9.7.2.1.01.11;-200,00;\r\n"
     "9.7.2.2.01.01;0,00;\r\n"},
    {"DED_RZDA.TXT", "9.7.2.1.01.11;-100,00;-200,00;0,00;-210,00;\r\n"},
    {"DSA_ORCD.TXT",
     "1.11;1000,00;11000,00;500,00;9800,00;\r\n"
     "1.12;0,00;0,00;0,00;0,00;\r\n"
     "1.13;0,00;0,00;0,00;0,00;\r\n"
     "1.20;20,00;400,00;0,00;400,00;\r\n"
     "1.30;0,00;0,00;0,00;0,00;\r\n"
     "2.10;0,00;3300,00;0,00;3000,00;\r\n"
     "2.20;0,00;0,00;0,00;0,00;\r\n"
     "2.30;0,00;0,00;0,00;0,00;\r\n"},
    {"REC_ORCD.TXT",
     "1.1.1.2.02.00;1000,00;\r\n"
     "1.7.2.1.01.02;3000,00;\r\n"},
    {"REC_RZDA.TXT",
     "1.1.1.2.02.00;150,00;1100,00;35,00;1070,00;\r\n"
     "1.7.2.1.01.02;0,00;3000,00;1234,56;3000,00;\r\n"},
};

class LrfGoldenFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        connection = new db::Connection;
        connection->open(testsupport::paramsFor(testsupport::freshDatabase("lrf-golden")));
        lrftest::seedSmallAccounts(*connection);
    }
    static void TearDownTestSuite()
    {
        delete connection;
        connection = nullptr;
    }

    // Runs every box for the first bimester of 2015 into a new folder.
    static QString runInto(const QString& name, QList<qint64> entities, QChar decimalSeparator = QLatin1Char(','))
    {
        lrf::RunSettings settings;
        settings.folder = testsupport::tempDir(name);
        settings.bimester = 0;
        settings.year = 2015;
        settings.entities = lrf::EntityFilter(std::move(entities));
        settings.tickedBoxes = lrftest::allBoxes();
        settings.decimalSeparator = decimalSeparator;
        lrftest::RecordingObserver observer;
        lrf::Exporter(*connection).run(settings, observer);
        return settings.folder;
    }

    static void expectFiles(const QString& folder, const Golden* begin, const Golden* end)
    {
        for (const Golden* g = begin; g != end; ++g)
            EXPECT_EQ(lrftest::readFile(QDir(folder).filePath(g->file)).toStdString(), std::string(g->content)) << g->file;
    }

    static db::Connection* connection;
};

db::Connection* LrfGoldenFiles::connection = nullptr;

TEST_F(LrfGoldenFiles, EveryEntity)
{
    const QString folder = runInto("lrf-golden-all", {});
    expectFiles(folder, std::begin(AllEntities), std::end(AllEntities));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 10);
}

TEST_F(LrfGoldenFiles, EntitiesOneAndThree)
{
    expectFiles(runInto("lrf-golden-1-3", {1, 3}), std::begin(Entities1And3), std::end(Entities1And3));
}

TEST_F(LrfGoldenFiles, AmountsTakeTheRegionalDecimalSeparator)
{
    const QString folder = runInto("lrf-golden-point", {}, QLatin1Char('.'));
    EXPECT_EQ(lrftest::readFile(QDir(folder).filePath("REC_RZDA.TXT")),
              QByteArray("1.1.1.2.02.00;150.00;1600.00;35.00;1570.00;\r\n"
                         "1.7.2.1.01.02;0.00;3000.00;1234.56;3000.00;\r\n"));
}

} // namespace
