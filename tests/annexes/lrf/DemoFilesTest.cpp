// On the demo municipality every citizen LRF file is written with lines that
// carry amounts, for every entity and at both ends of the year.

#include "tests/annexes/lrf/LrfTestSupport.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(LrfDemoMunicipality, EveryFileHasAmountsForEveryEntityInTheFirstAndLastBimester)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("lrf-demo")));
    // Matches a field holding a nonzero amount, either an integer part with a nonzero digit as in
    // ";1234,50;" or a zero integer part with nonzero cents as in ";-0,05;"; the field ";0,00;"
    // matches neither branch.
    static const QRegularExpression nonZeroAmount(QStringLiteral(";-?[0-9]*[1-9][0-9]*,[0-9]{2};|;-?0,(0[1-9]|[1-9][0-9]);"));

    // Bimesters 0 and 5 are the first and last of the year, and each run takes a single entity
    // with every box ticked, so ten files are expected from every run.
    for (int bimester : {0, 5}) {
        for (qint64 entity : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "bimester " << bimester << ", entity " << entity);
            lrf::RunSettings settings;
            settings.folder = testsupport::tempDir("lrf-demo");
            settings.bimester = bimester;
            settings.year = 2015;
            settings.entities = lrf::EntityFilter({entity});
            settings.tickedBoxes = lrftest::allBoxes();
            lrftest::RecordingObserver observer;
            const lrf::RunResult result = lrf::Exporter(connection).run(settings, observer);
            EXPECT_EQ(result.created, 10);

            const QStringList files = QDir(settings.folder).entryList(QDir::Files);
            EXPECT_EQ(files.size(), 10);
            for (const QString& file : files) {
                const QString content = QString::fromLatin1(lrftest::readFile(QDir(settings.folder).filePath(file)));
                EXPECT_TRUE(content.contains(nonZeroAmount)) << qPrintable(file) << ":\n" << qPrintable(content);
            }
        }
    }
}

} // namespace
