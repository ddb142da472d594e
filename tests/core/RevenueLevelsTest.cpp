/*
 * Checks how revenue codes get their seven ancestor levels from a child-to-parent chart. The first
 * test calls revenue::levelsOf directly with an in-memory lookup. The fixture tests run
 * MainDataModule::fixRevenueCodeLevels on a fresh database, where the chart is read from a
 * court-codes packet in the folder named by the LOCAL_APLIC field of the parameter file. Each test
 * writes only the files it wants, inserts RECTAB rows and reads back N1..N8 as pipe-joined text
 * with "-" for null. The last test checks that the demo database comes back unchanged after its
 * levels are cleared and rebuilt.
 */
#include "core/RevenueLevels.h"
#include "core/MainDataModule.h"
#include "fixtures/generator/RevenueChart.h"
#include "platform/data/Packet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// A small court revenue code table: code -> parent.
const QHash<QString, QString> Chart = {
    {QStringLiteral("1.0.0.0.00.00.00"), QString()},
    {QStringLiteral("1.1.0.0.00.00.00"), QStringLiteral("1.0.0.0.00.00.00")},
    {QStringLiteral("1.1.1.0.00.00.00"), QStringLiteral("1.1.0.0.00.00.00")},
    {QStringLiteral("1.1.1.2.00.00.00"), QStringLiteral("1110.00.00.00")},   // the parent in another notation
    {QStringLiteral("1.1.1.2.51.00.00"), QStringLiteral("1.1.1.2.00.00.00")},
    {QStringLiteral("1.1.1.3.05.00.00"), QStringLiteral("1.1.1.0.00.00.00")},   // level 4 skipped
};

// Joins the seven slots with spaces so that a whole result is compared as one string.
std::string joined(const std::array<QString, 7>& levels)
{
    QStringList l(levels.begin(), levels.end());
    return l.join(QLatin1Char(' ')).toStdString();
}

TEST(RevenueLevels, CodesGetTheirAncestorsBelowTheirOwnLevel)
{
    // Codes absent from the chart give nullopt. The root gives the null QString stored as its
    // parent, which ends the climb.
    const revenue::ParentOf parentOf = [](const QString& code) -> std::optional<QString> {
        if (!Chart.contains(code))
            return std::nullopt;
        return Chart.value(code);
    };
    // The level is the position of the deepest non-zero group, here the fifth. An all-zero code
    // still counts as level 1.
    EXPECT_EQ(revenue::codeLevel(QStringLiteral("1.1.1.2.51.00.00")), 5);
    EXPECT_EQ(revenue::codeLevel(QStringLiteral("0.0.0.0.00.00.00")), 1);

    // Ancestors fill slots 0 to 3, the code itself fills slot 4 and is repeated into slots 5 and
    // 6. Slot 2 shows "1.1.1.0.00.00.00", although the chart gives that parent as "1110.00.00.00",
    // so the court notation is read into level notation.
    const auto level5 = revenue::levelsOf(QStringLiteral("1.1.1.2.51.00.00"), parentOf);
    ASSERT_TRUE(level5);
    EXPECT_EQ(joined(*level5), "1.0.0.0.00.00.00 1.1.0.0.00.00.00 1.1.1.0.00.00.00 1.1.1.2.00.00.00 "
                               "1.1.1.2.51.00.00 1.1.1.2.51.00.00 1.1.1.2.51.00.00");
    // The parent sits at level 3, so the level-4 slot repeats the level-3 ancestor.
    const auto skipped = revenue::levelsOf(QStringLiteral("1.1.1.3.05.00.00"), parentOf);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(joined(*skipped), "1.0.0.0.00.00.00 1.1.0.0.00.00.00 1.1.1.0.00.00.00 1.1.1.0.00.00.00 "
                                "1.1.1.3.05.00.00 1.1.1.3.05.00.00 1.1.1.3.05.00.00");
    // A top-level code has no ancestors and fills every slot, the first and last checked here,
    // with itself.
    const auto top = revenue::levelsOf(QStringLiteral("1.0.0.0.00.00.00"), parentOf);
    ASSERT_TRUE(top);
    EXPECT_EQ((*top)[0], QStringLiteral("1.0.0.0.00.00.00"));
    EXPECT_EQ((*top)[6], QStringLiteral("1.0.0.0.00.00.00"));
    EXPECT_FALSE(revenue::levelsOf(QStringLiteral("1.9.9.9.99.00.00"), parentOf));
}

// The fix-up on the revenue table of a fresh fixture database.
class RevenueFixUpTest : public ::testing::Test {
protected:
    // Each test gets its own program folder and database, both named after the first 40 characters
    // of the test name. Both folder getters of the data module return the program folder, and
    // message boxes go to the scripted service through scope.
    void SetUp() override
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        program = testsupport::tempDir(QStringLiteral("codre-") + name.left(40)) + QLatin1Char('/');
        standard = program + QStringLiteral("TABDEF/MT/");
        QDir().mkpath(standard);
        dm = std::make_unique<MainDataModule>(MainDataModuleFolders{[this] { return program; }, [this] { return program; }});
        dm->connection.open(testsupport::paramsFor(testsupport::freshDatabase(name.left(40))));
    }

    void writeParameterFile()
    {
        // The parameter file names the standard folder in its one LOCAL_APLIC field and is saved
        // as UTF-8.
        data::RecordSet p({data::FieldDef::text(QStringLiteral("LOCAL_APLIC"), 255)});
        p.appendRecord({standard});
        data::Packet::save(p, program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), data::Packet::Encoding::Utf8);
    }

    void writeCourtCodes()
    {
        // Writes one record per chart entry: the code, a fixed description and the parent, as the
        // chart gives it.
        data::RecordSet codes({data::FieldDef::text(QStringLiteral("ESPRC_CODIGO"), 20),
                              data::FieldDef::text(QStringLiteral("ESPRC_DESCRICAO"), 100),
                              data::FieldDef::text(QStringLiteral("ESPRC_CONTA_PAI"), 20)});
        for (auto it = Chart.begin(); it != Chart.end(); ++it)
            codes.appendRecord({it.key(), QStringLiteral("Receita"), it.value()});
        // Named in capitals; the fix-up asks for "ESPECIFICACAO_RECEITA.xml".
        data::Packet::save(codes, standard + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
    }

    // N1 stays null unless a value is given. The tests use a filled N1 to mark a row that already
    // has its levels.
    void addRevenue(const QString& revenueCode, const QString& origin, const QString& valid, const QString& n1 = {})
    {
        dm->connection.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, N1) VALUES (?, 'R', ?, ?, ?)"),
                            {revenueCode, origin, valid, n1.isEmpty() ? Value() : Value(n1)});
    }

    // "N1|N2|...|N8" of a revenue code, "-" for null.
    std::string levels(const QString& revenueCode)
    {
        // EXPECT_TRUE on next makes an absent row a failure rather than an empty result.
        db::Query q(dm->connection);
        q.prepare(QStringLiteral("SELECT N1, N2, N3, N4, N5, N6, N7, N8 FROM RECTAB WHERE CODRE = ?"));
        q.execute({revenueCode});
        EXPECT_TRUE(q.next());
        QStringList out;
        for (int i = 0; i < 8; ++i)
            out << (q.isNull(i) ? QStringLiteral("-") : q.value(i).asText());
        return out.join(QLatin1Char('|')).toStdString();
    }

    // Rows that only the fixed corrections touch (their N1 is filled).
    void addCorrectedCodes()
    {
        // The filled N1 keeps the general pass away from these two rows, so any change to them
        // comes from the fixed corrections.
        addRevenue(QStringLiteral("951000000000"), QStringLiteral("9510.00.00.00.00"), QStringLiteral("S"),
                   QStringLiteral("velho"));
        addRevenue(QStringLiteral("721099010000"), QStringLiteral("7210.99.01.00.00"), QStringLiteral("S"),
                   QStringLiteral("velho"));
    }

    QString program;
    QString standard;
    std::unique_ptr<MainDataModule> dm;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
};

// Unlike the chart-based fill, which leaves N8 null, the corrections write all eight columns.
const char* const Corrected7210 = "7.0.0.0.00.00.00|7.2.0.0.00.00.00|7.2.1.0.00.00.00|7.2.1.0.00.00.00|"
                                  "7.2.1.0.00.00.00|7.2.1.0.99.01.00|7.2.1.0.99.01.00|7.2.1.0.99.01.00";
const char* const Corrected9510 = "9.0.0.0.00.00.00|9.5.0.0.00.00.00|9.5.1.0.00.00.00|9.5.1.0.00.00.00|"
                                  "9.5.1.0.00.00.00|9.5.1.0.00.00.00|9.5.1.0.00.00.00|9.5.1.0.00.00.00";

TEST_F(RevenueFixUpTest, CodesWithoutLevelsGetTheirAncestorsFromTheCourtCodes)
{
    writeParameterFile();
    writeCourtCodes();
    // A valid row with an empty N1 is filled from the chart.
    addRevenue(QStringLiteral("111251000000"), QStringLiteral("1112.51.00.00.00"), QStringLiteral("S"));
    addRevenue(QStringLiteral("111305000000"), QStringLiteral("1113.05.00.00.00"), QStringLiteral("N"));   // not valid: filled too
    addRevenue(QStringLiteral("199999000000"), QStringLiteral("1999.99.00.00.00"), QStringLiteral("S"));   // not in the chart
    // An N1 that is already filled is left as it is.
    addRevenue(QStringLiteral("111200000000"), QStringLiteral("1112.00.00.00.00"), QStringLiteral("S"),
               QStringLiteral("já feito"));
    addCorrectedCodes();

    dm->fixRevenueCodeLevels();

    // The chart-based fill writes N1 to N7 only, so N8 stays null.
    EXPECT_EQ(levels(QStringLiteral("111251000000")),
              "1.0.0.0.00.00.00|1.1.0.0.00.00.00|1.1.1.0.00.00.00|1.1.1.2.00.00.00|"
              "1.1.1.2.51.00.00|1.1.1.2.51.00.00|1.1.1.2.51.00.00|-");
    EXPECT_EQ(levels(QStringLiteral("111305000000")),
              "1.0.0.0.00.00.00|1.1.0.0.00.00.00|1.1.1.0.00.00.00|1.1.1.0.00.00.00|"
              "1.1.1.3.05.00.00|1.1.1.3.05.00.00|1.1.1.3.05.00.00|-");
    EXPECT_EQ(levels(QStringLiteral("199999000000")), "-|-|-|-|-|-|-|-");
    EXPECT_EQ(levels(QStringLiteral("111200000000")), "já feito|-|-|-|-|-|-|-");
    EXPECT_EQ(levels(QStringLiteral("951000000000")), Corrected9510);
    EXPECT_EQ(levels(QStringLiteral("721099010000")), Corrected7210);
    // The run must end with no refused changes, no open transaction and no message box.
    EXPECT_EQ(dm->refusedChanges, 0);
    EXPECT_FALSE(dm->connection.inTransaction());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(RevenueFixUpTest, WithNoCodeNeedingLevelsOnlyTheLastCorrectionRuns)
{
    // No parameter file at all: nothing needs it.
    addRevenue(QStringLiteral("111251000000"), QStringLiteral("1112.51.00.00.00"), QStringLiteral("S"),
               QStringLiteral("feito"));
    // No valid row here has an empty N1, so no code needs levels and the parameter file is never
    // read.
    addRevenue(QStringLiteral("199999000000"), QStringLiteral("1999.99.00.00.00"), QStringLiteral("N"));   // not valid: not counted
    addCorrectedCodes();

    dm->fixRevenueCodeLevels();

    // The 9510 correction runs only when some code needed levels, so its row keeps "velho".
    EXPECT_EQ(levels(QStringLiteral("951000000000")), "velho|-|-|-|-|-|-|-");
    EXPECT_EQ(levels(QStringLiteral("721099010000")), Corrected7210);
    // The invalid row is left empty here, while in the test above it was filled, because the chart
    // pass did not run.
    EXPECT_EQ(levels(QStringLiteral("199999000000")), "-|-|-|-|-|-|-|-");
}

TEST_F(RevenueFixUpTest, WithoutTheParameterFileOrTheCourtCodesOnlyTheCorrectionsRun)
{
    enum class Missing { ParameterFile, CourtCodes, UnreadableCourtCodes };
    // Each pass removes both files and empties RECTAB so that the three cases do not affect one
    // another.
    for (const Missing missing : {Missing::ParameterFile, Missing::CourtCodes, Missing::UnreadableCourtCodes}) {
        SCOPED_TRACE(int(missing));
        QFile::remove(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
        QFile::remove(standard + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
        dm->connection.execute(QStringLiteral("DELETE FROM RECTAB"));
        if (missing != Missing::ParameterFile)
            writeParameterFile();
        if (missing == Missing::UnreadableCourtCodes) {
            QFile bad(standard + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            // A truncated packet that cannot be parsed.
            bad.write("<?xml version=\"1.0\"?><DATAPACKET");
        }
        addRevenue(QStringLiteral("111251000000"), QStringLiteral("1112.51.00.00.00"), QStringLiteral("S"));
        addCorrectedCodes();

        // An absent or unreadable file must not throw. The row needing levels stays empty while
        // both corrections still apply.
        EXPECT_NO_THROW(dm->fixRevenueCodeLevels());

        EXPECT_EQ(levels(QStringLiteral("111251000000")), "-|-|-|-|-|-|-|-");
        EXPECT_EQ(levels(QStringLiteral("951000000000")), Corrected9510);
        EXPECT_EQ(levels(QStringLiteral("721099010000")), Corrected7210);
        EXPECT_FALSE(dm->connection.inTransaction());
    }
}

TEST(DemoRevenueLevels, FixUpRebuildsTheDemoLevelsFromTheDemoCourtCodes)
{
    // Here the court codes sit in program/MT/ rather than TABDEF/MT/, and the parameter file uses
    // the packet's default encoding.
    const QString program = testsupport::tempDir(QStringLiteral("codre-demo")) + QLatin1Char('/');
    const QString standard = program + QStringLiteral("MT/");
    QDir().mkpath(standard);
    QFile codes(standard + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
    ASSERT_TRUE(codes.open(QIODevice::WriteOnly));
    codes.write(fixture::courtRevenueCodesPacket());
    codes.close();
    data::RecordSet p({data::FieldDef::text(QStringLiteral("LOCAL_APLIC"), 255)});
    p.appendRecord({standard});
    data::Packet::save(p, program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));

    MainDataModule dm(MainDataModuleFolders{[&] { return program; }, [&] { return program; }});
    dm.connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("codre_demo"))));
    // Captures every RECTAB row, ordered by CODRE, with its code and N1..N8, so the whole table is
    // compared at once.
    const auto snapshot = [&] {
        db::Query q(dm.connection);
        q.prepare(QStringLiteral("SELECT CODRE, N1, N2, N3, N4, N5, N6, N7, N8 FROM RECTAB ORDER BY CODRE"));
        q.execute();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("-") : q.value(i).asText());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n')).toStdString();
    };
    const std::string before = snapshot();
    // Guards against an empty comparison: the demo data must already hold filled levels.
    ASSERT_NE(before.find("1.1.1.2.04.31.00"), std::string::npos);
    // Clears N1 to N7, the columns the chart pass writes, and leaves N8 as it was.
    dm.connection.execute(QStringLiteral("UPDATE RECTAB SET N1 = NULL, N2 = NULL, N3 = NULL, N4 = NULL, N5 = NULL, "
                                      "N6 = NULL, N7 = NULL"));

    dm.fixRevenueCodeLevels();

    EXPECT_EQ(snapshot(), before);
}

} // namespace
