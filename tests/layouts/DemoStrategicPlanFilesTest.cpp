// On the demo municipality the planning load writes the nine strategic plan
// files with rows and the monthly load of December the three follow-ups, for
// every entity, without errors or warnings (the objectives' PDFs lie in the
// load-type folder of December); every other month the follow-ups have no
// rows.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StrategicPlanData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace gen;

using demorun::runLayouts;

namespace {

// The nine layouts that the planning load must write with rows for each entity.
const QStringList PlanningLayouts{"PLANO_ESTRATEGICO_PPA",       "PLANO_ESTRATEGICO_OBJETIVO",
                                  "PLANO_ESTRAT_OBJET_ORGAO",    "PLANO_ESTRATEGICO_INICIATIVA",
                                  "INICIATIVA_PROJETO_ATIVIDADE", "PLANO_ESTRATEGICO_META",
                                  "PLANO_ESTRATEGICO_INDICADOR", "PLANO_ESTRAT_INDIC_INIC",
                                  "PROGRAMA_CATEGORIA_ECONOMICA"};
// The three follow-ups, which are expected to have rows only in December.
const QStringList FollowUps{"PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
                            "PLANO_ESTRAT_INDIC_ACOMPANHAM"};

} // namespace

TEST(DemoMunicipalityStrategicPlan, PlanningLoadAndDecemberWriteEveryFileWithRows)
{
    const QString database = testsupport::demoDatabase("strategic-plan-demo");
    const QString folder = testsupport::tempDir("strategic-plan-demo");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));

    // Each entity gets its own planning folder and its own December folder, so no entity's files
    // overwrite another's.
    for (const char* entity : {"1", "2", "3"}) {
        SCOPED_TRACE(testing::Message() << "entity " << entity);
        RunContext planning = gentest::monthlyContext(folder);
        planning.entity = QString::fromLatin1(entity);
        planning.load = LoadType::Planning;
        planning.loadTypeLabel = loadTypeText(LoadType::Planning);
        // The planning load has no month item, and its month and day codes are "00".
        planning.monthItem.clear();
        planning.monthCode = planning.dayCode = QStringLiteral("00");
        planning.loadFolder = QStringLiteral("PEÇAS DE PLANEJAMENTO %1/").arg(entity);
        QDir().mkpath(planning.outputFolder());
        GenerationLog planningLog;
        // QMap::operator[] yields 0 for a layout missing from the result, so a layout that the run
        // left out fails the check below.
        const QMap<QString, int> planned = runLayouts(connection, planning, planningLog, PlanningLayouts);
        // Every logged entry counts as a failure, not only errors.
        for (const LogEntry& e : planningLog.entries())
            ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString();
        for (const QString& layout : PlanningLayouts)
            EXPECT_GT(planned[layout], 0) << layout.toStdString();

        // December's context is built on the entity's own subfolder, so entity 2 writes under
        // folder + "/2".
        RunContext december = gentest::monthlyContext(folder + "/" + entity);
        december.entity = QString::fromLatin1(entity);
        december.monthItem = QStringLiteral("12 - DEZEMBRO");
        december.monthCode = QStringLiteral("12");
        december.loadFolder = fixture::DecemberLoadFolder;
        // The objectives' PDFs are written into December's output folder before the run that looks
        // for them.
        fixture::writeDemoObjectivePdfs(database, december.outputFolder());
        GenerationLog decemberLog;
        // The December run is checked like the planning one: there must be no log entries, and all
        // three follow-ups must have rows.
        const QMap<QString, int> followed = runLayouts(connection, december, decemberLog, FollowUps);
        for (const LogEntry& e : decemberLog.entries())
            ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString();
        for (const QString& layout : FollowUps)
            EXPECT_GT(followed[layout], 0) << layout.toStdString();
    }

    // Months 1 to 11 run once each, on the base folder, with whatever entity monthlyContext gives.
    for (int month = 1; month <= 11; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext monthly = gentest::monthlyContext(folder);
        monthly.monthCode = QString::number(month).rightJustified(2, '0');
        // The day code is the month's last day in 2015, for example "28" for February.
        monthly.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
        monthly.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(monthly.monthCode);
        // With empty files switched on, the follow-ups are expected to be written as files with
        // zero rows.
        monthly.options.emptyFiles = true;
        QDir().mkpath(monthly.outputFolder());
        GenerationLog log;
        const QMap<QString, int> rows = runLayouts(connection, monthly, log, FollowUps);
        // In these months the whole log must be empty.
        EXPECT_TRUE(log.entries().empty());
        for (const QString& layout : FollowUps)
            EXPECT_EQ(rows[layout], 0) << layout.toStdString();
    }
}
