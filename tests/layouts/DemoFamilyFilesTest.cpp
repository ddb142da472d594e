// On the demo municipality every family of layouts is run in the loads that
// list it, and each load writes the family's files with rows and without
// errors. One table row per family: its loads (the months of the monthly load,
// the entities), the layouts each runs and which of them must have rows, the
// files the user has placed beside the run, and the checks of what the files
// hold that belong to that family alone. Each family is a suite of its own
// (DemoFamily/<Family>), so that ctest runs the families side by side.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/ContractFollowUpData.h"
#include "fixtures/generator/LiquidationData.h"
#include "fixtures/generator/LrfStatementData.h"
#include "fixtures/generator/PlanBudgetLawData.h"
#include "fixtures/generator/RevenueChart.h"
#include "fixtures/generator/StandardFilesData.h"
#include "fixtures/generator/StrategicPlanData.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutCatalogue.h"
#include "generator/LoadType.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// Named, not unnamed: the layout tests are compiled eight to a unit.
namespace demofamily {

using namespace gen;

enum class Load { May, Monthly, MonthlyToItsLastDay, Initial, Planning, Other };

// Files placed beside a run before it.
enum Placed : unsigned {
    StandardFiles = 1,        // the demo's standard files
    RevenueCodes = 2,         // the court's ESPECIFICACAO_RECEITA.XML among them
    DataFolder = 4,           // the year data folder "<folder>/dados/"
    DeductionPrefixes = 8,    // the deduction prefixes the driver reads from the chart
};

// The demo database of one family, its folder and its connection.
struct FamilyDemo {
    QString database;
    QString folder;
    db::Connection connection;
    prechecks::DeductionPrefixes prefixes;
};

// One run of a family's layouts and what it wrote.
struct Written {
    Load load;
    int month;   // 1-12 for the monthly loads, 0 otherwise
    QString entity;
    RunContext ctx;
    QMap<QString, int> rows;   // -1: no file
    std::vector<LogEntry> log;
};

// The runs of a family in one load.
struct FamilyRun {
    Load load;
    QStringList layouts;
    // The months of a monthly load (1-12), {0} for the other loads.
    std::vector<int> months = {0};
    // The layouts that must be written with rows: every one when not given.
    std::optional<QStringList> withRows = std::nullopt;
    // Layouts that must be written without rows / not written at all.
    QStringList withoutRows = {};
    QStringList notWritten = {};
    // The producers run, in order, when they are not the layouts themselves.
    QStringList producers = {};
    QStringList entities = {QStringLiteral("1")};
    unsigned placed = 0;
    // No entry at all in the log; or only warnings matching `warnings`.
    bool emptyLog = false;
    QString warnings = {};
    LoadType other = LoadType::Immediate;   // the load of Load::Other
    std::function<void(RunContext&, FamilyDemo&, int month)> adjust = {};
    std::function<void(const Written&)> check = {};
};

struct DemoFamily {
    QString name;
    std::vector<FamilyRun> runs;
    unsigned placed = 0;
    std::function<void(FamilyDemo&)> prepare = {};
    // Checks over every run of the family, once they are all done.
    std::function<void(const std::vector<Written>&)> after = {};
};

std::vector<int> monthsFrom(int first, int last)
{
    std::vector<int> months;
    for (int m = first; m <= last; ++m)
        months.push_back(m);
    return months;
}
const std::vector<int> EveryMonth = monthsFrom(1, 12);

// The context of a load of any type as the generation window computes it.
RunContext contextOfLoad(LoadType load, int month, const QString& folder)
{
    RunContext c = gentest::monthlyContext(folder);
    c.monthItem = load == LoadType::Monthly ? monthItem(month) : QString();
    c.dayCode.clear();
    gentest::switchLoad(c, load, load == LoadType::Immediate ? QStringLiteral("15.05.2015") : QString());
    return c;
}

RunContext contextOf(const FamilyRun& run, int month, const QString& folder)
{
    switch (run.load) {
    case Load::May: return gentest::monthlyContext(folder);
    case Load::Monthly: return demorun::monthlyLoad(folder, month);
    case Load::MonthlyToItsLastDay: return demorun::monthlyLoadToItsLastDay(folder, month);
    case Load::Initial: return demorun::initialLoad(folder);
    case Load::Planning: return demorun::planningLoad(folder);
    case Load::Other: return contextOfLoad(run.other, month, folder);
    }
    return {};
}

void expectLog(const FamilyRun& run, const std::vector<LogEntry>& log)
{
    const QRegularExpression warning(run.warnings);
    for (const LogEntry& e : log) {
        const std::string entry = e.file.toStdString() + ": " + e.description.toStdString() + " | " + e.howToFix.toStdString();
        if (run.emptyLog)
            ADD_FAILURE() << "logged " << entry;
        else if (run.warnings.isEmpty())
            EXPECT_NE(e.status, LogStatus::Error) << entry;
        else
            EXPECT_TRUE(e.status == LogStatus::Warning && warning.match(e.description).hasMatch()) << entry;
    }
}

std::vector<Written> runFamily(const DemoFamily& family)
{
    const QString key = QStringLiteral("demo-") + family.name.toLower();
    FamilyDemo demo;
    demo.database = testsupport::demoDatabase(key);
    demo.folder = testsupport::tempDir(key);
    demo.connection.open(testsupport::paramsFor(demo.database));
    demo.prefixes = prechecks::deductionPrefixes(demo.connection);
    if (family.prepare)
        family.prepare(demo);

    std::vector<Written> written;
    for (const FamilyRun& run : family.runs) {
        const unsigned placed = family.placed | run.placed;
        for (const QString& entity : run.entities) {
            for (const int month : run.months) {
                RunContext ctx = contextOf(run, month, demo.folder + QLatin1Char('/') + entity);
                ctx.entity = entity;
                if (placed & DataFolder)
                    ctx.dataFolder = demo.folder + QStringLiteral("/dados/");
                if (placed & DeductionPrefixes) {
                    ctx.deductionPrefix1 = demo.prefixes.first;
                    ctx.deductionPrefix2 = demo.prefixes.second;
                }
                if (run.adjust)
                    run.adjust(ctx, demo, month);
                QDir().mkpath(ctx.outputFolder());
                if (placed & StandardFiles)
                    fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
                if (placed & RevenueCodes)
                    gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
                SCOPED_TRACE((ctx.loadTypeLabel + " " + ctx.monthCode + " entity " + entity).toStdString());

                GenerationLog log;
                const QMap<QString, int> rows =
                    demorun::runProducers(demo.connection, ctx, log, run.producers.isEmpty() ? run.layouts : run.producers,
                                          run.layouts);
                expectLog(run, log.entries());
                for (const QString& layout : run.withRows.value_or(run.layouts))
                    EXPECT_GT(rows.value(layout, -1), 0) << layout.toStdString();
                for (const QString& layout : run.withoutRows)
                    EXPECT_EQ(rows.value(layout, -1), 0) << layout.toStdString();
                for (const QString& layout : run.notWritten)
                    EXPECT_EQ(rows.value(layout, -1), -1) << layout.toStdString();
                written.push_back({run.load, month, entity, ctx, rows, log.entries()});
                if (run.check)
                    run.check(written.back());
            }
        }
    }
    if (family.after)
        family.after(written);
    return written;
}

QStringList distinct(QStringList texts)
{
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

std::vector<Written> runsOf(const std::vector<Written>& all, Load load)
{
    std::vector<Written> out;
    for (const Written& w : all)
        if (w.load == load)
            out.push_back(w);
    return out;
}

// The layouts of `family` that the generation window lists for a load.
QStringList listedIn(WindowList list, const QStringList& family)
{
    const QStringList listed = windowListLayouts(list);
    QStringList out;
    for (const QString& layout : family)
        if (listed.contains(layout))
            out << layout;
    return out;
}

// The PDF files a run copied beside its files equal the attachments' bytes.
void expectCopiedPdfs(const RunContext& ctx, const QStringList& names, QByteArray (*original)(const QString&))
{
    for (const QString& pdf : names) {
        QFile file(ctx.outputFolder() + pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        EXPECT_EQ(file.readAll(), original(pdf)) << pdf.toStdString();
    }
}

// --- the families ----------------------------------------------------------------

DemoFamily activeDebt()
{
    const QStringList inscriptionsAndEnforcement{"INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                                                 "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT"};
    const QStringList writeOffs{"BAIXA_DIV_ATIVA_TRIBUT", "BAIXA_DIV_ATIVA_NAO_TRIBUT"};
    return {"ActiveDebt",
            {{.load = Load::Monthly, .layouts = inscriptionsAndEnforcement + writeOffs, .months = EveryMonth},
             {.load = Load::Initial,
              .layouts = inscriptionsAndEnforcement,
              .check =
                  [](const Written& w) {
                      for (const QString& year : demorun::columnOf(w.ctx, "INSCRICAO_DIV_ATIVA_TRIBUT", "IDVAT_AnoInscricao"))
                          EXPECT_LT(year.toInt(), 2015);
                      // The enforcement of the year before and those of the year.
                      EXPECT_GT(distinct(demorun::columnOf(w.ctx, "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EDAT_NumProtocolo")).size(), 12);
                  }}},
            RevenueCodes,
            {},
            [](const std::vector<Written>& all) {
                // Write-offs of modalities 1, 4 and 7 in turn.
                QStringList modalities;
                for (const Written& w : runsOf(all, Load::Monthly))
                    modalities << demorun::columnOf(w.ctx, "BAIXA_DIV_ATIVA_TRIBUT", "BXDVAT_ModalidadeBaixa");
                EXPECT_EQ(distinct(modalities), QStringList({"1", "4", "7"}));
            }};
}

DemoFamily advances()
{
    return {"Advances",
            {{.load = Load::MonthlyToItsLastDay,
              .layouts = {"ADIANTAMENTO", "DEVOLUCAO_ADIANTAMENTO", "PRESTACAO_CONTAS_ADIANTAMENTO",
                          "PRESTACAO_CONTAS_ADIANT_DOC", "DIARIA", "ANULACAO_ESTORNO_DIARIA", "PRESTACAO_CONTAS_DIARIA",
                          "SOLICITACAO"},
              .months = EveryMonth,
              .check =
                  [](const Written& w) {
                      // Accountability with documents and without; per diems by
                      // registration and by CPF; both kinds of request.
                      const QSet<QString> documents = demorun::valuesOf(w.ctx, "PRESTACAO_CONTAS_ADIANT_DOC", "PCADDOC_NumDocumento");
                      EXPECT_TRUE(documents.contains(QString()));
                      EXPECT_GT(documents.size(), 1);
                      EXPECT_EQ(demorun::valuesOf(w.ctx, "DIARIA", "DIAR_IdentificTipo"), QSet<QString>({"1", "2"}));
                      EXPECT_EQ(demorun::valuesOf(w.ctx, "SOLICITACAO", "SOLIC_Tipo"), QSet<QString>({"1", "2"}));
                  }}},
            StandardFiles};
}

DemoFamily agreements()
{
    return {"Agreements",
            {{.load = Load::May,
              .layouts = {"CONVENIO", "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO", "PRESTACAO_CONTAS_CONVENIO",
                          "PUBLICACAO_CONVENIO", "RESCISAO_CONVENIO", "CONSORCIO_MUNICIPIOS_INICIO",
                          "CONSORCIO_MUNICIPIOS_FIM"},
              .check =
                  [](const Written& w) {
                      // The agreement signed in May and its amendment of May, and an
                      // amendment of an older agreement.
                      const QStringList natures = demorun::columnOf(w.ctx, "CONVENIO", "CONV_Natureza");
                      EXPECT_TRUE(natures.contains("1") && natures.contains("4") && natures.contains("2"))
                          << natures.join(",").toStdString();
                  }}},
            DataFolder};
}

DemoFamily assets()
{
    return {"Assets",
            {{.load = Load::May,
              .layouts = {"BENS_IMOVEIS", "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO", "BENS_IMOVEIS_EMPENHO"},
              .check =
                  [](const Written& w) {
                      // The commitment files name each asset by the key of the asset files.
                      const auto keys = [&](const char* layout, const char* column) {
                          return demorun::valuesOf(w.ctx, layout, column);
                      };
                      EXPECT_TRUE(keys("BENS_MOVEIS", "MOV_NumRP").contains(keys("BENS_MOVEIS_EMPENHO", "MOV_NumRP")));
                      EXPECT_TRUE(keys("BENS_IMOVEIS", "IMOV_Matricula").contains(keys("BENS_IMOVEIS_EMPENHO", "IMOV_Matricula")));
                  }}}};
}

DemoFamily assetLoansAndInventory()
{
    return {"AssetLoansAndInventory",
            {{.load = Load::May,
              .layouts = {"COMODATO_BENS", "ITEM_COMODATO_BENS_MOVEIS", "ITEM_COMODATO_BENS_IMOVEIS",
                          "COMISSAO_INV_BENS_MOVEIS", "MEMBRO_COM_INV_BENS_MOVEIS", "MEMBRO_INVENTARIO_BENS_MOVEIS",
                          "INVENTARIO_BENS_MOVEIS"},
              .check =
                  [](const Written& w) {
                      const auto values = [&](const char* layout, const char* column) {
                          return demorun::valuesOf(w.ctx, layout, column);
                      };
                      // Every item is under a term of the month.
                      const QSet<QString> terms = values("COMODATO_BENS", "COMD_NumTermo");
                      EXPECT_TRUE(terms.contains(values("ITEM_COMODATO_BENS_MOVEIS", "COMD_NumTermo")));
                      EXPECT_TRUE(terms.contains(values("ITEM_COMODATO_BENS_IMOVEIS", "COMD_NumTermo")));
                      // Lent and received movable assets, a lent vehicle.
                      EXPECT_EQ(values("ITEM_COMODATO_BENS_MOVEIS", "ICOMD_Tipo"), QSet<QString>({"1", "2"}));
                      EXPECT_TRUE(values("ITEM_COMODATO_BENS_MOVEIS", "VEIC_Identificacao").size() >= 2);
                      // The members of the month's commissions, by registration and by
                      // CPF; the inventory under a commission of the month.
                      const QSet<QString> commissions = values("COMISSAO_INV_BENS_MOVEIS", "CMINV_NumPortaria");
                      EXPECT_TRUE(commissions.contains(values("MEMBRO_COM_INV_BENS_MOVEIS", "CMINV_NumPortaria")));
                      EXPECT_EQ(values("MEMBRO_INVENTARIO_BENS_MOVEIS", "MIBM_IdentificTipo"), QSet<QString>({"1", "2"}));
                      EXPECT_TRUE(commissions.contains(values("INVENTARIO_BENS_MOVEIS", "CMINV_NumPortaria")));
                      EXPECT_NE(values("INVENTARIO_BENS_MOVEIS", "INV_ValTotal"), QSet<QString>({"0.00"}));
                  }}}};
}

DemoFamily assetWriteOffs()
{
    return {"AssetWriteOffs",
            {{.load = Load::May,
              .layouts = {"BAIXA_BENS_MOVEIS", "BAIXA_BENS_IMOVEIS", "DEPRECIACAO_BENS_IMOVEIS", "DEPRECIACAO_BENS_MOVEIS",
                          "ITEM_DEPRECIACAO_BENS_IMOVEIS", "ITEM_DEPRECIACAO_BENS_MOVEIS", "REAVALIACAO_BENS",
                          "ITEM_REAVALIACAO_BENS_IMOVEIS", "ITEM_REAVALIACAO_BENS_MOVEIS", "COMISSAO_REAVALIACAO_BENS",
                          "MEMBRO_COMISSAO_REAVALIAC_BENS"},
              .check =
                  [](const Written& w) {
                      const auto values = [&](const char* layout, const char* column) {
                          return demorun::valuesOf(w.ctx, layout, column);
                      };
                      // Every ordinance of an item file is in its run file, every
                      // member's ordinance in the commission file.
                      EXPECT_TRUE(values("DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")
                                      .contains(values("ITEM_DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")));
                      EXPECT_TRUE(values("DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")
                                      .contains(values("ITEM_DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")));
                      const QSet<QString> revaluations = values("REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
                      EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_MOVEIS", "RVBENS_NumPortaria")));
                      EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_IMOVEIS", "RVBENS_NumPortaria")));
                      const QSet<QString> commissions = values("COMISSAO_REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
                      EXPECT_TRUE(commissions.contains(revaluations));
                      EXPECT_TRUE(commissions.contains(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_NumPortaria")));
                      // Members by registration and by CPF; write-offs under several modalities.
                      EXPECT_EQ(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_IdentificTipo"), QSet<QString>({"1", "2"}));
                      EXPECT_GE(values("BAIXA_BENS_MOVEIS", "BXMOV_ModalidadeBaixa").size(), 3);
                  }}}};
}

DemoFamily banks()
{
    // The layouts each load lists: planning 2, initial 1, monthly 5.
    const QStringList family{"AGENCIA", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA", "BANCO_NAO_OFICIAL", "ALMOXARIFADO"};
    const QStringList entities{"1", "2", "3"};
    return {"Banks",
            {{.load = Load::Planning, .layouts = listedIn(WindowList::Planning, family), .entities = entities},
             {.load = Load::Initial, .layouts = listedIn(WindowList::Initial, family), .entities = entities},
             {.load = Load::Monthly, .layouts = listedIn(WindowList::Monthly, family), .months = EveryMonth, .entities = entities}},
            StandardFiles,
            {},
            [](const std::vector<Written>& all) {
                int written = 0;
                for (const Written& w : all)
                    written += static_cast<int>(w.rows.size());
                EXPECT_EQ(written, 3 * (2 + 1 + 12 * 5));
            }};
}

DemoFamily carriedOver()
{
    const QStringList monthly{"MOVIMENTO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "RECEITA_RESSARCIMENTO"};
    const auto inscriptionKinds = [](const Written& w) {
        EXPECT_EQ(demorun::valuesOf(w.ctx, "INSCRICAO_RESTO_PAGAR", "IRP_Tipo"), QSet<QString>({"1", "2"}));
    };
    return {"CarriedOver",
            {{.load = Load::MonthlyToItsLastDay, .layouts = monthly, .months = monthsFrom(1, 11)},
             {.load = Load::MonthlyToItsLastDay,
              .layouts = monthly + QStringList{"INSCRICAO_RESTO_PAGAR"},
              .months = {12},
              .check = inscriptionKinds},
             {.load = Load::Initial, .layouts = {"INSCRICAO_RESTO_PAGAR"}, .check = inscriptionKinds}},
            StandardFiles,
            {},
            [](const std::vector<Written>& all) {
                QSet<QString> modalities;
                QSet<QString> movementKinds;
                for (const Written& w : runsOf(all, Load::MonthlyToItsLastDay)) {
                    modalities += demorun::valuesOf(w.ctx, "MOVIMENTO_RESTO_PAGAR", "TMOVRP_ModalidadeMovimento");
                    movementKinds += demorun::valuesOf(w.ctx, "RECEITA_RESSARCIMENTO", "TMC_Codigo");
                }
                EXPECT_EQ(modalities, QSet<QString>({"1", "2", "3", "4", "5", "7", "9"}));
                EXPECT_EQ(movementKinds, QSet<QString>({"2", "3", "6"}));
            }};
}

DemoFamily cashBankMovement()
{
    const QStringList entities{"1", "2", "3"};
    const QStringList monthly{"MOVIMENTO_CAIXA", "MOVIMENTO_BANCO", "TRANSFERENCIA_BANCARIA", "CONCILIACAO_BANCARIA",
                              "TRANSFERENCIA_FINANCEIRA_RLZD"};
    return {"CashBankMovement",
            {{.load = Load::Initial,
              .layouts = {"MOVIMENTO_CAIXA", "MOVIMENTO_BANCO", "CONCILIACAO_BANCARIA"},
              .entities = entities},
             {.load = Load::MonthlyToItsLastDay, .layouts = monthly, .months = monthsFrom(1, 11), .entities = entities},
             // In December the transfers between entities agree with the ledger
             // movement file, written first as the monthly load writes it.
             {.load = Load::MonthlyToItsLastDay,
              .layouts = monthly + QStringList{"MOVIMENTO_CONTA_CONTABIL_ZEVAZ"},
              .months = {12},
              .withRows = monthly,
              .producers = QStringList{"MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO"} + monthly,
              .entities = entities}},
            StandardFiles};
}

DemoFamily contracts()
{
    const QStringList layouts{"CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO",
                              "PARALISACAO_RESCISAO_CONTRATO", "PUBLICACAO_CONTRATO", "EMPENHO", "EMPENHO_SUBFUNCAO",
                              "EMPENHO_OBRA_PROJETO", "ANULACAO_EMPENHO"};
    return {"Contracts",
            {{.load = Load::May,
              .layouts = layouts,
              .check =
                  [layouts](const Written& w) {
                      // Every commitment file names its commitments in the form 000123/2015.
                      const QRegularExpression commitment("^\\d{6}/2015$");
                      for (const QString& layout : layouts) {
                          const SourceRows rows = demorun::rowsOf(w.ctx, layout);
                          const int c = rows.indexOf("EMP_Numero");
                          for (int r = 0; c >= 0 && r < rows.count(); ++r)
                              EXPECT_TRUE(commitment.match(sourceText(rows.value(r, c))).hasMatch())
                                  << layout.toStdString() << ": " << sourceText(rows.value(r, c)).toStdString();
                      }
                  }}}};
}

DemoFamily contractFollowUp()
{
    return {"ContractFollowUp",
            {{.load = Load::May,
              .layouts = {"CONTRATO_DOTACAO", "CONTRATO_ACOMPANHAMENTO", "CONTRATO_FISCAL", "CONTRATO_EMPENHO"},
              .adjust =
                  [](RunContext& ctx, FamilyDemo&, int) {
                      // An older copy of a report lies in the load-type folder.
                      QDir().mkpath(ctx.outputFolder());
                      gentest::writeFile(ctx.outputFolder() + "CONTAC_201505_00007.PDF", "%PDF copia antiga");
                  },
              .check =
                  [](const Written& w) {
                      // The follow-up reports lie beside the files, byte for byte.
                      const QStringList reports = demorun::columnOf(w.ctx, "CONTRATO_ACOMPANHAMENTO", "CONTAC_NomeArqPDF");
                      ASSERT_EQ(reports.size(), 2);
                      expectCopiedPdfs(w.ctx, reports, &fixture::demoFollowUpPdf);
                      // A contract signed in May with two allocations, and an amendment of May.
                      const QStringList amendments = demorun::columnOf(w.ctx, "CONTRATO_DOTACAO", "CONT_NumAditivo");
                      EXPECT_EQ(amendments.count("00000000000/2015"), 2);
                      EXPECT_GT(amendments.size(), 2);
                  }},
             // The initial load lists the inspector and commitment layouts without
             // rows: no file, or an empty one when empty files are asked for.
             {.load = Load::Initial,
              .layouts = {"CONTRATO_FISCAL", "CONTRATO_EMPENHO"},
              .withRows = QStringList{},
              .notWritten = {"CONTRATO_FISCAL", "CONTRATO_EMPENHO"},
              .emptyLog = true},
             {.load = Load::Initial,
              .layouts = {"CONTRATO_FISCAL", "CONTRATO_EMPENHO"},
              .withRows = QStringList{},
              .withoutRows = {"CONTRATO_FISCAL", "CONTRATO_EMPENHO"},
              .emptyLog = true,
              .adjust = [](RunContext& ctx, FamilyDemo&, int) { ctx.options.emptyFiles = true; }}},
            DataFolder,
            [](FamilyDemo& demo) { fixture::writeDemoFollowUpPdfs(demo.database, demo.folder + "/dados/NOTAS/"); }};
}

DemoFamily documents()
{
    std::vector<FamilyRun> runs;
    runs.push_back({.load = Load::Other, .layouts = {"DOCUMENTO_DIVERSO"}, .other = LoadType::Planning});
    for (const auto& [load, layout] : std::vector<std::pair<LoadType, const char*>>{
             {LoadType::Immediate, "DOCUMENTO_DIVERSO"},
             {LoadType::SpecialJudgment, "DECRETO_LEGISLATIVO"},
             {LoadType::SpecialGovernment, "DOCUMENTO_DIVERSO"},
             {LoadType::SpecialPpa, "DOCUMENTO_DIVERSO"},
             {LoadType::SpecialLdo, "DOCUMENTO_DIVERSO"},
             {LoadType::SpecialLoa, "DOCUMENTO_DIVERSO"}})
        runs.push_back({.load = Load::Other, .layouts = {QString::fromLatin1(layout)}, .other = load});
    runs.push_back({.load = Load::Other, .layouts = {"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO"},
                    .months = EveryMonth, .other = LoadType::Monthly});
    return {"Documents", runs};
}

DemoFamily legalActs()
{
    const QString attachments = "^Arquivo .*(LEI|DECR)_2015\\d\\d_\\d{5}\\.PDF referente (a Lei|ao Decreto) ";
    return {"LegalActs",
            {{.load = Load::Planning, .layouts = {"LEI", "LEI_ALTERADA"}, .warnings = attachments},
             {.load = Load::MonthlyToItsLastDay,
              .layouts = {"LEI", "LEI_ALTERADA", "DECRETO", "AUTORIZACAO_ABERTURA_CREDITO", "ALTERACAO_LOA", "ALTERACAO_PPA",
                          "ALTERACAO_LDO"},
              .months = EveryMonth,
              .warnings = attachments}}};
}

DemoFamily ledger()
{
    const QStringList entities{"1", "2", "3"};
    const QStringList files{"MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "LANCAMENTO_CONTABIL_DIARIO_TCE"};
    const QStringList producers{"MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", "LANCAMENTO_CONTABIL_DIARIO_TCE"};
    // December's movement carries the closing of the exercise; every month's the reversals.
    const auto movementKinds = [](const Written& w) {
        const QStringList kinds = demorun::columnOf(w.ctx, "MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "TMC_Codigo");
        EXPECT_EQ(kinds.contains("3"), w.ctx.monthCode == "12");
        if (w.ctx.is(LoadType::Monthly)) {
            EXPECT_TRUE(kinds.contains("6"));
        }
    };
    const auto movementDates = [](const char* kind) {
        return [kind](RunContext& ctx, FamilyDemo&, int) { ctx.movementDateKind = QString::fromLatin1(kind); };
    };
    return {"Ledger",
            {{.load = Load::Planning, .layouts = files, .producers = producers, .entities = entities, .emptyLog = true,
              .check = movementKinds},
             {.load = Load::Initial, .layouts = files, .producers = producers, .entities = entities, .emptyLog = true,
              .adjust = movementDates("INICIAL"), .check = movementKinds},
             {.load = Load::Initial, .layouts = files, .producers = producers, .entities = entities, .emptyLog = true,
              .adjust = movementDates("FINAL"), .check = movementKinds},
             {.load = Load::MonthlyToItsLastDay, .layouts = files, .months = EveryMonth, .producers = producers,
              .entities = entities, .emptyLog = true,
              .adjust = [](RunContext& ctx, FamilyDemo&, int month) { ctx.options.journalDatesAtPeriodEnd = month % 2 == 0; },
              .check = movementKinds}},
            StandardFiles | RevenueCodes};
}

DemoFamily liquidations()
{
    return {"Liquidations",
            {{.load = Load::Monthly,
              .layouts = {"LIQUIDACAO_EMPENHO", "ITEM_LIQUIDACAO_EMPENHO", "ANULACAO_LIQUIDACAO_EMPENHO", "NOTA_FISCAL"},
              .months = EveryMonth,
              .check =
                  [](const Written& w) {
                      // Invoices, receipts, other documents and elements without document.
                      EXPECT_EQ(demorun::valuesOf(w.ctx, "LIQUIDACAO_EMPENHO", "LIQ_TipoDocumentoHabil"),
                                QSet<QString>({"1", "2", "4", ""}));
                      // The invoice PDFs lie beside the files afterwards, byte for byte.
                      QStringList pdfs = demorun::columnOf(w.ctx, "NOTA_FISCAL", "NTFSC_NomeArqPDF");
                      pdfs.removeAll(QString());
                      EXPECT_GT(pdfs.size(), 0);
                      expectCopiedPdfs(w.ctx, pdfs, &fixture::demoInvoicePdf);
                  }}},
            StandardFiles | DataFolder,
            [](FamilyDemo& demo) { fixture::writeDemoInvoicePdfs(demo.database, demo.folder + "/dados/NOTAS/"); }};
}

DemoFamily lrfStatements()
{
    // The only warnings are the estimates' PDFs, which the user has not placed
    // in the load-type folder.
    const QString pdfs = "^Indicativo: Crie ou altere Arquivo LRFEI_2015\\d\\d_\\d{5}\\.PDF confome solicitado pelo Aplic$";
    const QStringList monthly{"UG_DESPESA", "UG_RECEITA", "LRF_META_ARRECADACAO", "LRF_CRONOGRAMA_DESEMBOLSO",
                              "LRF_ESTIMATIVA_IMPACTO"};
    const QStringList everyMonth{"UG_DESPESA", "UG_RECEITA", "LRF_META_ARRECADACAO", "LRF_ESTIMATIVA_IMPACTO"};
    return {"LrfStatements",
            {{.load = Load::Planning,
              .layouts = {"LRF_ESTIMATIVA_IMPACTO", "LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES",
                          "LDO_AMF_COMPENSACAO", "LDO_ARF_PASSIVO_RISCOS"},
              .warnings = pdfs,
              .check =
                  [](const Written& w) {
                      EXPECT_EQ(w.rows["LDO_AMF_META_FISCAL"], 45);
                      EXPECT_EQ(w.rows["LDO_AMF_RENUNCIA_REC_AUMEN_DES"], 4);
                      EXPECT_EQ(w.rows["LDO_AMF_COMPENSACAO"], 3);
                  }},
             // The disbursement schedule in January only.
             {.load = Load::MonthlyToItsLastDay, .layouts = monthly, .months = {1}, .placed = RevenueCodes | DeductionPrefixes,
              .warnings = pdfs},
             {.load = Load::MonthlyToItsLastDay, .layouts = monthly, .months = monthsFrom(2, 12), .withRows = everyMonth,
              .placed = RevenueCodes | DeductionPrefixes, .warnings = pdfs,
              .check = [](const Written& w) { EXPECT_LE(w.rows.value("LRF_CRONOGRAMA_DESEMBOLSO", -1), 0); }}},
            DataFolder,
            [](FamilyDemo& demo) { fixture::writeDemoRevenueWaivers(demo.folder + "/dados/"); }};
}

DemoFamily materialsAndFleet()
{
    return {"MaterialsAndFleet",
            {{.load = Load::May,
              .layouts = {"MOVIMENTO_MATERIAL", "MOVIMENTO_MATERIAL_REQUISICAO", "VEICULO", "USO_MENSAL_VEICULO",
                          "SEGURO_OBRIGATORIO_VEICULO"}},
             {.load = Load::Initial,
              .layouts = {"MOVIMENTO_MATERIAL"},
              .check =
                  [](const Written& w) {
                      // The opening stock of both entities: organ 01 of the chamber
                      // among those of the city hall.
                      const QStringList organs = distinct(demorun::columnOf(w.ctx, "MOVIMENTO_MATERIAL", "ORG_Codigo"));
                      EXPECT_GE(organs.size(), 2) << organs.join(',').toStdString();
                  }}}};
}

DemoFamily payments()
{
    return {"Payments",
            {{.load = Load::Monthly,
              .layouts = {"PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO",
                          "ANULACAO_PAGAMENTO_EMPENHO", "RECIBO_PAGTO_EVENTUAL", "CONSIGNACAO", "DESCONTO_LIQUIDADO",
                          "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD", "ANULACAO_ESTORNO_DESC_LIQ_PAGO"},
              .months = EveryMonth,
              .check =
                  [](const Written& w) {
                      // Cheques, transfers, cash and orders paid wholly by withholdings;
                      // the withholding kinds 05, 08 and 98 among the paid withholdings.
                      const char* documents = "PAGAMENTO_EMPENHO_DOCUMENTO";
                      EXPECT_EQ(demorun::valuesOf(w.ctx, documents, "PGTODOC_TipoDocumento"), QSet<QString>({"1", "3", "5"}));
                      EXPECT_TRUE(demorun::valuesOf(w.ctx, documents, "PGTODOC_Valor").contains("0.00"));
                      EXPECT_TRUE(demorun::valuesOf(w.ctx, "DESCONTO_LIQUIDADO_PAGO", "TDBG_Codigo")
                                      .contains(QSet<QString>({"05", "08", "98"})));
                  }}},
            StandardFiles};
}

DemoFamily planBudgetLaws()
{
    // The amending laws of the plan looked up as plan laws and, from October,
    // the action of the programme the plan's amending law of October excludes.
    const QString warnings =
        "^(Lei não esta cadastrada na tabela de Leis \\(Lei: '1[57]\\d\\d' - Tipo: '07'\\)"
        "|Programa da Ação não está entre os Programas da LDO; a Ação não será enviada \\(Programa: 0031 - Ação: 2031\\))$";
    const QStringList layouts{"PPA", "PPA_EXECUCAO", "LOA", "LDO"};
    // The budget law in January, when its parameters apply, and the plan's
    // execution in April, August and December from the side file of the year
    // data folder.
    std::vector<FamilyRun> runs{{.load = Load::Planning, .layouts = layouts, .withRows = QStringList{"PPA", "LOA", "LDO"},
                                 .emptyLog = true}};
    for (int month = 1; month <= 12; ++month) {
        QStringList withRows{"PPA", "LDO"};
        QStringList notWritten;
        (month == 1 ? withRows : notWritten) << "LOA";
        (month % 4 == 0 ? withRows : notWritten) << "PPA_EXECUCAO";
        runs.push_back({.load = Load::MonthlyToItsLastDay, .layouts = layouts, .months = {month}, .withRows = withRows,
                        .notWritten = notWritten, .warnings = warnings,
                        .check =
                            [month](const Written& w) {
                                int excludedProgramme = 0;
                                for (const LogEntry& e : w.log)
                                    excludedProgramme += e.file == "LDO.XML";
                                EXPECT_EQ(excludedProgramme, month >= 10 ? 1 : 0);
                            }});
    }
    return {"PlanBudgetLaws", runs, DataFolder,
            [](FamilyDemo& demo) { fixture::writeDemoPlanExecution(demo.database, demo.folder + "/dados/"); }};
}

DemoFamily publicDebt()
{
    const QStringList layouts{"DIVIDA_PUBLICA", "MOVIMENTO_DIVIDA_PUBLICA"};
    return {"PublicDebt",
            {// January's debt payment is committed on its last day and liquidated in February.
             {.load = Load::Monthly, .layouts = layouts, .months = {1}, .withRows = QStringList{"DIVIDA_PUBLICA"},
              .check =
                  [](const Written& w) {
                      EXPECT_TRUE(demorun::columnOf(w.ctx, "DIVIDA_PUBLICA", "DVPB_Data").contains("01/01/2015"));
                  }},
             {.load = Load::Monthly, .layouts = layouts, .months = monthsFrom(2, 12)},
             // The debts inscribed up to the first day of the year and their balances before it.
             {.load = Load::Initial,
              .layouts = {"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO"},
              .check =
                  [](const Written& w) {
                      const QStringList dates = demorun::columnOf(w.ctx, "DIVIDA_PUBLICA", "DVPB_Data");
                      EXPECT_TRUE(dates.contains("01/01/2015"));
                      for (const QString& d : dates)
                          EXPECT_TRUE(d.endsWith("2013") || d.endsWith("2014") || d == "01/01/2015") << d.toStdString();
                  }}},
            0,
            {},
            [](const std::vector<Written>& all) {
                QStringList types;
                QStringList flags;
                QStringList kinds;
                for (const Written& w : runsOf(all, Load::Monthly)) {
                    types << demorun::columnOf(w.ctx, "DIVIDA_PUBLICA", "TDVPB_Codigo");
                    flags << demorun::columnOf(w.ctx, "DIVIDA_PUBLICA", "DVPB_ContratoTitulo");
                    if (w.month > 1)
                        kinds << demorun::columnOf(w.ctx, "MOVIMENTO_DIVIDA_PUBLICA", "MDVPB_Tipo");
                }
                EXPECT_EQ(distinct(types), QStringList({"1", "11", "16", "2", "9"}));
                EXPECT_EQ(distinct(flags), QStringList({"", "1", "2"}));
                // Liquidations, annulments, payments and a reversal.
                EXPECT_EQ(distinct(kinds), QStringList({"10", "4", "6", "8"}));
            }};
}

DemoFamily responsiblePersons()
{
    const QStringList responsible{"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
                                  "REMUNERACAO_RESPONSAVEL", "CONTROLE_INTERNO_NORMAS", "CONTROLE_INTERNO_PLANO",
                                  "CONTROLE_INTERNO_SCI"};
    const QStringList councils{"CONSELHO_MUNICIPAL", "MEMBRO_CONSELHO_MUNICIPAL", "REUNIAO_CONSELHO_MUNICIPAL"};
    // The council of the demo year starts in May, so its files have rows in May only.
    return {"ResponsiblePersons",
            {{.load = Load::Monthly, .layouts = responsible + councils, .months = {5}},
             {.load = Load::Monthly, .layouts = responsible, .months = {1}}}};
}

DemoFamily revenueCollections()
{
    const QStringList layouts{"RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS", "ANULACAO_ESTORNO_REC_ARREC_BCO",
                              "ANULACAO_ESTORNO_REC_ARREC_OTR"};
    return {"RevenueCollections",
            {{.load = Load::Monthly,
              .layouts = layouts,
              .months = EveryMonth,
              .check =
                  [](const Written& w) {
                      // Collections into bank and cash accounts, deductions, the negative
                      // earnings of 1328 under the three deduction codes, and the
                      // destination 999999 with its description.
                      const QStringList codes = demorun::columnOf(w.ctx, "RECEITA_ARRECADADA_BCO", "ESPRC_Codigo");
                      for (const char* code : {"9.0.0.0.00.00.00", "9.3.0.0.00.00.00", "9.3.2.0.00.00.00", "9.5.1.7.21.01.02",
                                               "1.3.2.8.00.11.00", "2.4.2.2.01.00.00"})
                          EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
                      EXPECT_TRUE(demorun::columnOf(w.ctx, "RECEITA_ARRECADADA_BCO", "DESTREC_OUTRO").contains("OUTRAS FONTES DE RECURSOS"));
                      // The bank annulment of the month annuls a collection of the month
                      // before (January its own).
                      const QString before = QString::number(std::max(1, w.month - 1)).rightJustified(2, '0');
                      for (const QString& date : demorun::columnOf(w.ctx, "ANULACAO_ESTORNO_REC_ARREC_BCO", "RCARB_Data"))
                          EXPECT_EQ(date.mid(3, 2), before);
                      for (const QString& date : demorun::columnOf(w.ctx, "ANULACAO_ESTORNO_REC_ARREC_BCO", "AERAB_Data"))
                          EXPECT_EQ(date.mid(3, 2), w.ctx.monthCode);
                  }}},
            RevenueCodes | DeductionPrefixes};
}

DemoFamily revenueForecast()
{
    // Deductions of both prefixes, and the negative ISS of May as kind 3.
    const auto forecast = [](const Written& w) {
        const SourceRows rows = demorun::rowsOf(w.ctx, "PREVISAO_RECEITA");
        QStringList codes;
        for (int r = 0; r < rows.count(); ++r)
            codes << sourceText(rows.value(r, rows.requireIndex("ESPRC_Codigo"))) + ' '
                         + sourceText(rows.value(r, rows.requireIndex("PVRC_TipoPrevisao")));
        EXPECT_FALSE(codes.filter(QRegularExpression("^9\\.5\\.1\\.7\\.21\\.01\\.02 ")).isEmpty());
        EXPECT_FALSE(codes.filter(QRegularExpression("^9\\.6\\.1\\.7\\.24\\.01\\.00 ")).isEmpty());
        if (w.ctx.monthCode == "05") {
            EXPECT_TRUE(codes.contains("1.1.1.3.05.00.00 3"));
        }
    };
    // Both producers of the file, one after the other.
    std::vector<FamilyRun> runs;
    for (const char* producer : {"PREVISAO_RECEITA_NOVO", "PREVISAO_RECEITA"}) {
        runs.push_back({.load = Load::Planning, .layouts = {"PREVISAO_RECEITA"}, .producers = {QString::fromLatin1(producer)},
                        .emptyLog = true, .check = forecast});
        runs.push_back({.load = Load::Monthly, .layouts = {"PREVISAO_RECEITA"}, .months = EveryMonth,
                        .producers = {QString::fromLatin1(producer)}, .emptyLog = true, .check = forecast});
    }
    return {"RevenueForecast", runs, RevenueCodes | DeductionPrefixes,
            [](FamilyDemo& demo) { ASSERT_EQ(demo.prefixes.first + demo.prefixes.second, "9596"); }};
}

DemoFamily strategicPlan()
{
    const QStringList planning{"PLANO_ESTRATEGICO_PPA",        "PLANO_ESTRATEGICO_OBJETIVO", "PLANO_ESTRAT_OBJET_ORGAO",
                               "PLANO_ESTRATEGICO_INICIATIVA", "INICIATIVA_PROJETO_ATIVIDADE", "PLANO_ESTRATEGICO_META",
                               "PLANO_ESTRATEGICO_INDICADOR",  "PLANO_ESTRAT_INDIC_INIC",    "PROGRAMA_CATEGORIA_ECONOMICA"};
    const QStringList followUps{"PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
                                "PLANO_ESTRAT_INDIC_ACOMPANHAM"};
    const QStringList entities{"1", "2", "3"};
    // The planning load and December for every entity, without errors or
    // warnings (the objectives' PDFs lie in the load-type folder of December);
    // every other month the follow-ups have no rows.
    return {"StrategicPlan",
            {{.load = Load::Planning, .layouts = planning, .entities = entities, .emptyLog = true,
              .adjust = [](RunContext& ctx, FamilyDemo&, int) { ctx.monthItem.clear(); }},
             {.load = Load::May, .layouts = followUps, .entities = entities, .emptyLog = true,
              .adjust =
                  [](RunContext& ctx, FamilyDemo& demo, int) {
                      ctx.monthItem = QStringLiteral("12 - DEZEMBRO");
                      ctx.monthCode = QStringLiteral("12");
                      ctx.loadFolder = fixture::DecemberLoadFolder;
                      QDir().mkpath(ctx.outputFolder());
                      fixture::writeDemoObjectivePdfs(demo.database, ctx.outputFolder());
                  }},
             {.load = Load::MonthlyToItsLastDay, .layouts = followUps, .months = monthsFrom(1, 11),
              .withRows = QStringList{}, .withoutRows = followUps, .emptyLog = true,
              .adjust = [](RunContext& ctx, FamilyDemo&, int) { ctx.options.emptyFiles = true; }}}};
}

const std::vector<DemoFamily>& families()
{
    static const std::vector<DemoFamily> table{
        activeDebt(),     advances(),         agreements(),      assets(),           assetLoansAndInventory(),
        assetWriteOffs(), banks(),            carriedOver(),     cashBankMovement(), contracts(),
        contractFollowUp(), documents(),      legalActs(),       ledger(),           liquidations(),
        lrfStatements(),  materialsAndFleet(), payments(),       planBudgetLaws(),   publicDebt(),
        responsiblePersons(), revenueCollections(), revenueForecast(), strategicPlan(),
    };
    return table;
}

const DemoFamily* familyNamed(const std::string& name)
{
    for (const DemoFamily& f : families())
        if (f.name.toStdString() == name)
            return &f;
    return nullptr;
}

// The demo's journal, which the ledger files are written from: it covers
// every tag of the chart, each of its entries balances, and it agrees with the
// revenue and the commitments of the accounts on the opening day and in every
// month, as the driver's comparisons read them.
Decimal receivedTransfers(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity)
{
    // The transfers an entity received in the period: those of which it is the
    // destination, and those of negative value it granted.
    db::Query q(connection);
    q.prepare("SELECT COALESCE(SUM(CASE WHEN VALOR >= 0 AND ENTIDADEDESTINO = ? THEN VALOR "
              "WHEN VALOR < 0 AND ENTIDADEORIGEM = ? THEN -VALOR ELSE 0 END), 0) "
              "FROM TRANSFENTIDADE WHERE DTLAN >= ? AND DTLAN <= ?");
    q.execute({entity.toInt(), entity.toInt(), first, last});
    const Decimal total = q.next() ? q.value(0).asDecimal() : Decimal(0, 2);
    q.close();
    return total;
}

TEST(DemoLedgerJournal, CoversEveryTagBalancesAndAgreesWithTheAccounts)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("ledger-journal-demo")));
    db::Query tags(connection);
    tags.prepare("SELECT COUNT(DISTINCT B.TAG) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                 "WHERE B.TAG BETWEEN 1 AND 27");
    tags.execute();
    ASSERT_TRUE(tags.next());
    EXPECT_EQ(tags.value(0).asInt(), 27);
    tags.close();
    db::Query unbalanced(connection);
    unbalanced.prepare("SELECT SEQUENCIA FROM CONDIA_TCE GROUP BY SEQUENCIA "
                       "HAVING SUM(COALESCE(DEBIT, 0)) <> SUM(COALESCE(CREDI, 0)) OR SEQUENCIA IS NULL");
    unbalanced.execute();
    EXPECT_FALSE(unbalanced.next());
    unbalanced.close();
    for (const QString& entity : QStringList{"1", "2", "3"}) {
        const QDate opening(2015, 1, 1);
        const prechecks::Totals revenue = prechecks::revenueTotals(connection, opening, opening, entity);
        EXPECT_TRUE(revenue.accounts == revenue.journal) << "revenue on 01/01, entity " << entity.toStdString();
        const prechecks::Totals expense = prechecks::expenseTotals(connection, opening, opening, entity);
        EXPECT_TRUE(expense.accounts == expense.journal) << "expense on 01/01, entity " << entity.toStdString();
        for (int month = 1; month <= 12; ++month) {
            const QDate first(2015, month, 1);
            const QDate last = first.addMonths(1).addDays(-1);
            // The transfers the entity received from the others are revenue of
            // the journal (45112000000) that the accounts do not collect.
            const prechecks::Totals revenue = prechecks::revenueTotals(connection, first, last, entity);
            EXPECT_TRUE(revenue.accounts + receivedTransfers(connection, first, last, entity) == revenue.journal)
                << "revenue " << month << " entity " << entity.toStdString();
            const prechecks::Totals expense = prechecks::expenseTotals(connection, first, last, entity);
            EXPECT_TRUE(expense.accounts == expense.journal) << "expense " << month << " entity " << entity.toStdString();
        }
    }
    db::Query missingLevels(connection);
    missingLevels.prepare("SELECT B.BALCO FROM CONPLA_TCE B WHERE NOT EXISTS "
                          "(SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = B.N1) OR NOT EXISTS "
                          "(SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = B.N7)");
    missingLevels.execute();
    EXPECT_FALSE(missingLevels.next());
    missingLevels.close();
}

class DemoFamilyFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoFamilyFiles, EveryLoadWritesTheFamilysFilesWithRows)
{
    const DemoFamily* family = familyNamed(GetParam());
    ASSERT_TRUE(family) << GetParam();
    runFamily(*family);
}

// One suite per family, "<Family>/DemoFamilyFiles".
#define DEMO_FAMILY(Name) INSTANTIATE_TEST_SUITE_P(Name, DemoFamilyFiles, ::testing::Values(std::string(#Name)))
DEMO_FAMILY(ActiveDebt);
DEMO_FAMILY(Advances);
DEMO_FAMILY(Agreements);
DEMO_FAMILY(Assets);
DEMO_FAMILY(AssetLoansAndInventory);
DEMO_FAMILY(AssetWriteOffs);
DEMO_FAMILY(Banks);
DEMO_FAMILY(CarriedOver);
DEMO_FAMILY(CashBankMovement);
DEMO_FAMILY(Contracts);
DEMO_FAMILY(ContractFollowUp);
DEMO_FAMILY(Documents);
DEMO_FAMILY(LegalActs);
DEMO_FAMILY(Ledger);
DEMO_FAMILY(Liquidations);
DEMO_FAMILY(LrfStatements);
DEMO_FAMILY(MaterialsAndFleet);
DEMO_FAMILY(Payments);
DEMO_FAMILY(PlanBudgetLaws);
DEMO_FAMILY(PublicDebt);
DEMO_FAMILY(ResponsiblePersons);
DEMO_FAMILY(RevenueCollections);
DEMO_FAMILY(RevenueForecast);
DEMO_FAMILY(StrategicPlan);
#undef DEMO_FAMILY

// Every family of the table is run by a suite of its own.
TEST(DemoFamilyTable, EveryFamilyHasItsSuite)
{
    QSet<QString> suites;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
        suites.insert(QString::fromLatin1(tests.GetTestSuite(i)->name()));
    for (const DemoFamily& family : families())
        EXPECT_TRUE(suites.contains(family.name + QStringLiteral("/DemoFamilyFiles"))) << family.name.toStdString();
}

} // namespace demofamily
