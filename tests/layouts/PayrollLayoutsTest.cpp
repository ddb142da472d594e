// Placeholders, the payroll files they adjust, the layout without rows, and
// how every layout name of the lists resolves to its producer.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/LayoutIndex.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace gen;

namespace {

class Payroll : public ::testing::Test {
protected:
    Payroll()
        : db(QStringLiteral("payroll"))
        , folder(testsupport::tempDir(QStringLiteral("payroll")))
        , ctx(gentest::monthlyContext(folder))
    {
    }

    // A payroll file of temporary contracts as the payroll system leaves it.
    void writeContracts(const QString& fileName, const QList<Value>& attachments)
    {
        data::RecordSet rs({data::FieldDef::text("CONTP_Numero", 16), data::FieldDef::text("CONTP_NomeArqPDF", 22)});
        rs.setLogChanges(false);
        int n = 0;
        for (const Value& a : attachments)
            rs.appendRecord({QString::number(++n), a});
        data::Packet::save(rs, ctx.outputFolder() + fileName, data::Packet::Encoding::Ansi);
    }

    QStringList attachmentsIn(const QString& fileName)
    {
        data::RecordSet rs;
        data::Packet::load(ctx.outputFolder() + fileName, rs);
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << (rs.value(r, "CONTP_NomeArqPDF").isNull() ? QStringLiteral("<null>")
                                                            : rs.value(r, "CONTP_NomeArqPDF").asText());
        return out;
    }

    void runProducer(const QString& name, RunContext& run, bool cancelled)
    {
        GenerationLog log;
        LayoutMachinery m(run, log, view, db.connection(), gentest::packets());
        m.setSelection(LayoutSelection({{name, true}}));
        m.setTotalParts(10);
        if (cancelled)
            m.requestCancel();
        ProducerRegistry::instance().run(name, m);
        m.finishProducer();
        EXPECT_TRUE(log.isEmpty());
    }

    gentest::TestDb db;
    QString folder;
    RunContext ctx;
    gentest::RecordingView view;
};

} // namespace

// The attachment names of the previous year's period move to the run's year,
// whether the placeholder is ticked or the run was cancelled; nothing else of
// the run changes.
TEST_F(Payroll, PlaceholderMovesThePayrollAttachmentsToTheRunYear)
{
    writeContracts("CONTRATO_PESSOAL_TEMPORARIO.XML",
                   {"CONTP_201405_00001.PDF", "", Value(), "A2014B2014", "CONTP_201505_00002.PDF"});
    runProducer("CONTRATO_PESSOAL_TEMPORARIO", ctx, true);
    EXPECT_EQ(gentest::lines(attachmentsIn("CONTRATO_PESSOAL_TEMPORARIO.XML")),
              gentest::lines({"CONTP_201505_00001.PDF", "", "<null>", "A2015B2015", "CONTP_201505_00002.PDF"}));
    EXPECT_TRUE(view.rows.empty());          // no file-list row, no file of its own
    EXPECT_EQ(view.totalDone, 1);

    // The years are the run's: in 2016 the names of 2015 move.
    ctx.year = "2016";
    runProducer("CONTRATO_PESSOAL_TEMPORARIO", ctx, false);
    EXPECT_EQ(attachmentsIn("CONTRATO_PESSOAL_TEMPORARIO.XML").first(), "CONTP_201605_00001.PDF");
    // Only the year before the run's moves: a name of 2014 stays as the
    // payroll system wrote it (the literal rule "2014" to "2015" would
    // misname it in any year but 2015).
    writeContracts("CONTRATO_PESSOAL_TEMPORARIO.XML", {"CONTP_201505_00001.PDF", "CONTP_201405_00003.PDF"});
    runProducer("CONTRATO_PESSOAL_TEMPORARIO", ctx, true);
    EXPECT_EQ(gentest::lines(attachmentsIn("CONTRATO_PESSOAL_TEMPORARIO.XML")),
              gentest::lines({"CONTP_201605_00001.PDF", "CONTP_201405_00003.PDF"}));
    // The file is now the program's UTF-8 packet.
    EXPECT_TRUE(gentest::readFile(ctx.outputFolder() + "CONTRATO_PESSOAL_TEMPORARIO.XML").contains("UTF-8"));
}

TEST_F(Payroll, PerDiemPositionsFileIsFoundInAnyCaseAndAMissingFileIsNoError)
{
    data::RecordSet rs({data::FieldDef::text("CFPESSD_NomeArqPDF", 22)});
    rs.setLogChanges(false);
    rs.appendRecord({"CFPD_201403_00007.PDF"});
    data::Packet::save(rs, ctx.outputFolder() + "cargo_funcao_pessoal_diaria.xml", data::Packet::Encoding::Ansi);
    runProducer("CARGO_FUNCAO_PESSOAL_DIARIA", ctx, false);
    data::RecordSet back;
    data::Packet::load(ctx.outputFolder() + "cargo_funcao_pessoal_diaria.xml", back);
    EXPECT_EQ(back.value(0, 0).asText(), "CFPD_201503_00007.PDF");

    // Without the file nothing happens; other placeholders adjust nothing.
    writeContracts("NOTA_EXPLICATIVA.XML", {"X_201401_00001.PDF"});
    runProducer("CONTRATO_PESSOAL_TEMPORARIO", ctx, false);
    runProducer("NOTA_EXPLICATIVA", ctx, false);
    EXPECT_FALSE(QFileInfo::exists(ctx.outputFolder() + "CONTRATO_PESSOAL_TEMPORARIO.XML"));
    EXPECT_EQ(attachmentsIn("NOTA_EXPLICATIVA.XML").first(), "X_201401_00001.PDF");
}

// Its query selects no row: the file exists only when files without records
// are wanted, with the layout's columns.
TEST_F(Payroll, ContractEffectiveLayoutIsWrittenOnlyEmpty)
{
    db.addClientAndEntities();
    runProducer("PESSOAL_CONTRATO_EFETIVADO", ctx, false);
    ASSERT_NE(view.row("PESSOAL_CONTRATO_EFETIVADO.XML"), nullptr);
    EXPECT_EQ(view.row("PESSOAL_CONTRATO_EFETIVADO.XML")->result.records, 0);
    EXPECT_FALSE(QFileInfo::exists(ctx.outputFolder() + "PESSOAL_CONTRATO_EFETIVADO.XML"));

    ctx.options.emptyFiles = true;
    runProducer("PESSOAL_CONTRATO_EFETIVADO", ctx, false);
    data::RecordSet rs;
    data::Packet::load(ctx.outputFolder() + "PESSOAL_CONTRATO_EFETIVADO.XML", rs);
    EXPECT_EQ(rs.recordCount(), 0);
    QStringList fields;
    for (const data::FieldDef& f : rs.fields())
        fields << f.name;
    EXPECT_EQ(fields.join(","), "PESS_Matricula,CONTP_Numero,CONTP_NumAditivo,CONTE_DataEfetivacao,"
                                "CONTE_NumProtocoloTCE,CONTE_RegimePrevidencia,CONTE_NomeArqPDF");
}

// Every layout of the lists resolves: the placeholders to placeholder
// producers, the budget structure and payroll families to their producers;
// nothing is registered under a name that no list or driver order knows.
TEST(LayoutResolution, EveryListedLayoutResolvesToItsProducerOrPlaceholder)
{
    const ProducerRegistry& registry = ProducerRegistry::instance();
    for (const LayoutInfo& info : layoutIndex()) {
        const std::string name = info.name.toStdString();
        if (info.placeholder) {
            EXPECT_TRUE(registry.contains(info.name)) << name;
            EXPECT_EQ(registry.description(info.name), nullptr) << name << " is a placeholder, not a described layout";
        }
        if (info.family == LayoutFamily::BudgetStructure
            || (info.family == LayoutFamily::Placeholders && !info.placeholder)) {
            const LayoutDescription* spec = registry.description(info.name);
            ASSERT_NE(spec, nullptr) << name;
            // It serves each load whose list holds it.
            for (auto [flag, load] : {std::pair{InPlanning, LoadType::Planning}, {InInitial, LoadType::Initial},
                                      {InMonthly, LoadType::Monthly}, {InImmediate, LoadType::Immediate}}) {
                RunContext run;
                run.load = load;
                EXPECT_EQ(spec->sourceFor(run) != nullptr, (info.lists & flag) != 0) << name << " load " << int(load);
            }
        }
    }

    QSet<QString> known;
    for (const LayoutInfo& info : layoutIndex())
        known.insert(info.name);
    for (LoadType t : {LoadType::Planning, LoadType::Initial, LoadType::Monthly, LoadType::Immediate})
        for (const QString& producer : producerOrder(t, RevenueVersion::New) + producerOrder(t, RevenueVersion::Old))
            known.insert(producer);
    for (const QString& name : registry.names())
        EXPECT_TRUE(known.contains(name)) << name.toStdString() << " is registered but listed nowhere";
}
