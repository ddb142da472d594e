// The strategic plan layouts on a small seeded database: the bytes of the
// nine files of the planning load and of the three follow-ups of December,
// what they log, the plan laws sent in each fiscal year with the final date of
// the targets (three new plan laws in the table), and the follow-ups of any
// other month, which have no rows.

#include "tests/layouts/LayoutRunSupport.h"

#include "generator/LoadType.h"
#include "generator/ProducerRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList StrategicPlanningLayouts{"PLANO_ESTRATEGICO_PPA",       "PLANO_ESTRATEGICO_OBJETIVO",
                                  "PLANO_ESTRAT_OBJET_ORGAO",    "PLANO_ESTRATEGICO_INICIATIVA",
                                  "INICIATIVA_PROJETO_ATIVIDADE", "PLANO_ESTRATEGICO_META",
                                  "PLANO_ESTRATEGICO_INDICADOR", "PLANO_ESTRAT_INDIC_INIC",
                                  "PROGRAMA_CATEGORIA_ECONOMICA"};
const QStringList StrategicFollowUps{"PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
                            "PLANO_ESTRAT_INDIC_ACOMPANHAM"};

class StrategicPlanLayouts : public LayoutRun {
protected:
    StrategicPlanLayouts()
        : LayoutRun("strategic-plan-layouts", StrategicPlanningLayouts + StrategicFollowUps)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA) "
                "VALUES (1, '01420', 2013, '3-Municipal', '07-PPA')");

        // Three new plan laws: the plan of 2010-2013, the plan in force
        // (2014-2017, running to '2099') and the plan of 2018-2021 approved
        // ahead; an amending law of the plan in force.
        planLaw(1, "1420", "28.11.2013", "NV", "2014", "2099");
        planLaw(2, "1530", "06.05.2015", "AL", "2014", "2017");
        planLaw(3, "1390", "30.11.2009", "NV", "2010", "2013");
        planLaw(4, "1800", "29.11.2017", "NV", "2018", "2021");

        // The budget programmes: 0004 with an objective longer than 255
        // characters; 0077 has a budget line but is no programme of the table.
        programmeTable("0004", "GESTÃO ADMINISTRATIVA", QString("Manter os serviços administrativos. ").repeated(8));
        programmeTable("0012", "EDUCAÇÃO DE QUALIDADE", "Melhorar o ensino fundamental.");
        programmeTable("0015", "CIDADE MELHOR", "Melhorar a infraestrutura urbana.");
        programmeTable("0099", "PROGRAMA ENCERRADO", "Programa do plano anterior.");

        // Plan programmes: three of the plan in force, 0004 again in the plan
        // of 2018, one of the old plan without a budget.
        planProgramme(1, "0004", 1);
        planProgramme(2, "0012", 1);
        planProgramme(3, "0015", 1);
        planProgramme(4, "0004", 4);
        planProgramme(5, "0099", 3);

        // Plan actions: project/activity 12 is sent as 00012; the action of
        // entity 2 under 0015 (budgeted by entity 2 only).
        planAction(1, 1, 1, 1, "12");
        planAction(2, 1, 1, 1, "2004");
        planAction(3, 2, 1, 1, "2012");
        planAction(4, 3, 1, 2, "1015");
        planAction(5, 5, 3, 1, "2099");
        planAction(6, 4, 4, 1, "2044");

        // Targets: a description longer than 255 characters; a new indicator
        // without a reference index; one without a quantity in the first year.
        target(1, 1, QString("Reduzir o tempo de atendimento ao cidadão. ").repeated(7), "PERCENTUAL", 10.5, 20,
               12.34);
        target(2, 1, "Implantar o protocolo eletrônico", "UNIDADE", 0, 50, 5);
        target(3, 2, "Alunos no ensino integral", "UNIDADE", 3, 8, 0);
        target(4, 3, "Vias pavimentadas", "METRO QUADRADO", 100, 400, 150);

        // The year's budget: 0004 in two organs and two categories, 0012 of
        // both entities, 0015 of entity 2 only, 0077 outside the table.
        budgetLine(1, 1, "03", "0004", "3", 1000);
        budgetLine(2, 1, "04", "0004", "3", 250.5);
        budgetLine(3, 1, "04", "0004", "4", 300);
        budgetLine(4, 1, "05", "0012", "3", 700);
        budgetLine(5, 2, "01", "0012", "3", 99);
        budgetLine(6, 2, "01", "0015", "3", 50);
        budgetLine(7, 1, "03", "0077", "3", 10);

        // Allocations: two of 0004 inserted in the year, one of 0012
        // inserted the year before, one of the old plan's programme.
        allocation(1, 1, "0004", "02.01.2015");
        allocation(2, 1, "0004", "03.01.2015");
        allocation(3, 1, "0012", "10.12.2014");
        allocation(4, 1, "0099", "05.03.2015");
        allocation(5, 2, "0015", "02.01.2015");
    }

    void planLaw(int code, const char* number, const char* lawDate, const char* kind, const char* firstYear,
                 const char* lastYear)
    {
        db.exec("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM) "
                "VALUES (?, ?, ?, 'PPA', ?, ?, ?)",
                {code, number, date(lawDate), kind, firstYear, lastYear});
    }
    void programmeTable(const char* code, const char* name, const QString& objective)
    {
        db.exec("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES (?, ?, ?)",
                {code, QString::fromUtf8(name), objective});
    }
    void planProgramme(int programmeCode, const char* code, int law)
    {
        db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, TIPO_LANC) VALUES (?, ?, ?, 'S', 'NV')",
                {programmeCode, code, law});
    }
    void planAction(int actionCode, int programmeCode, int law, int entity, const char* projectActivity)
    {
        db.exec("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, TIPO_LANC) "
                "VALUES (?, ?, ?, ?, ?, 'NV')",
                {actionCode, programmeCode, law, entity, projectActivity});
    }
    void target(int targetCode, int programmeCode, const QString& description, const char* unit, double reference,
                double sought, double firstYear)
    {
        db.exec("INSERT INTO PPA_METAS (CODMETA, CODPROG, DESCRICAO, UNIDADE, INDICER, INDICEF, ANO1) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {targetCode, programmeCode, description, unit, Decimal::fromDouble(reference, 2),
                 Decimal::fromDouble(sought, 2), Decimal::fromDouble(firstYear, 2)});
    }
    void budgetLine(int allocationNumber, int entity, const char* organ, const char* programme, const char* category,
                    double appropriation)
    {
        db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, PROGRAMA, CATEGORIA, DOTAC) VALUES (?, ?, ?, ?, ?, ?)",
                {allocationNumber, entity, organ, programme, category, Decimal::fromDouble(appropriation, 2)});
    }
    void allocation(int allocationNumber, int entity, const char* programme, const char* inserted)
    {
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, PROGRAMA, DT_INSERIR) VALUES (?, ?, ?, ?)",
                {allocationNumber, entity, programme, date(inserted)});
    }

    gen::RunContext planning(const QString& year = "2015") const
    {
        gen::RunContext p = ctx;
        p.load = gen::LoadType::Planning;
        p.loadTypeLabel = gen::loadTypeText(gen::LoadType::Planning);
        p.monthCode = p.dayCode = "00";
        p.year = year;
        p.loadFolder = "PEÇAS DE PLANEJAMENTO " + year + "/";
        QDir().mkpath(p.outputFolder());
        return p;
    }
    gen::RunContext december() const
    {
        gen::RunContext c = ctx;
        c.monthItem = "12 - DEZEMBRO";
        c.monthCode = "12";
        c.loadFolder = "CARGA MENSAL (12 - DEZEMBRO)/";
        QDir().mkpath(c.outputFolder());
        return c;
    }

    // Runs a layout in another run; its file, when written, is copied beside
    // this run's files as `copy` (for the golden comparison).
    void runIn(const gen::RunContext& run, const QString& layout, const QString& copy = {})
    {
        gentest::RecordingView otherView;
        gen::LayoutMachinery other(run, log, otherView, db.connection(), gentest::packets());
        other.setSelection(gen::LayoutSelection::allOf(StrategicPlanningLayouts + StrategicFollowUps));
        gen::ProducerRegistry::instance().run(layout, other);
        other.finishProducer();
        if (!copy.isEmpty()) {
            QFile::remove(outputPath(copy));
            QFile::copy(run.outputFolder() + layout + ".XML", outputPath(copy));
        }
    }
    QStringList columnIn(const gen::RunContext& run, const QString& layout, const QString& name)
    {
        const gen::SourceRows rows = gentest::packets().read(run.outputFolder() + layout + ".XML");
        QStringList out;
        for (int r = 0; r < rows.count(); ++r)
            out << gen::sourceText(rows.value(r, rows.requireIndex(name)));
        return out;
    }
};

} // namespace

// The nine files of the planning load of 2015, none logging anything. Three
// new plan laws in the table: the targets end with the plan in force.
TEST_F(StrategicPlanLayouts, PlanningLoadWritesTheNineFiles)
{
    const gen::RunContext run = planning();
    for (const QString& layout : StrategicPlanningLayouts) {
        SCOPED_TRACE(layout.toStdString());
        runIn(run, layout, layout + ".planning.XML");
        expectGolden(layout + ".planning.XML");
        EXPECT_TRUE(entries(layout + ".XML").isEmpty()) << entries(layout + ".XML").join('\n').toStdString();
    }
    EXPECT_EQ(columnIn(run, "PLANO_ESTRATEGICO_META", "META_DataFinal"),
              (QStringList{"31/12/2017", "31/12/2017", "31/12/2017"}));
    // Programme 0004 stands in two plan programmes: its budget is summed once.
    EXPECT_EQ(columnIn(run, "PROGRAMA_CATEGORIA_ECONOMICA", "PRGCTEC_Valor"),
              (QStringList{"1250.50", "300.00", "700.00"}));
    EXPECT_EQ(columnIn(run, "INICIATIVA_PROJETO_ATIVIDADE", "PRAT_Numero").first(), "00012");
}

// Fiscal years 2014, 2016 and 2020 send every new plan law, the others only
// the plan in force (ANOFIM '2099'); the targets end three years after the
// latest plan starting by the fiscal year (before the first plan: after the
// first plan's start).
TEST_F(StrategicPlanLayouts, PlanLawsAndTargetEndOverTheFiscalYears)
{
    const QStringList every{"01390/2009", "01420/2013", "01800/2017"};
    const QStringList inForce{"01420/2013"};
    const struct {
        const char* year;
        QStringList laws;
        const char* finalDate;
    } cases[] = {
        {"2009", inForce, "31/12/2013"}, {"2013", inForce, "31/12/2013"}, {"2014", every, "31/12/2017"},
        {"2015", inForce, "31/12/2017"}, {"2016", every, "31/12/2017"},   {"2017", inForce, "31/12/2017"},
        {"2018", inForce, "31/12/2021"}, {"2020", every, "31/12/2021"},   {"2021", inForce, "31/12/2021"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const gen::RunContext run = planning(c.year);
        runIn(run, "PLANO_ESTRATEGICO_PPA");
        EXPECT_EQ(columnIn(run, "PLANO_ESTRATEGICO_PPA", "LEI_Numero"), c.laws);
        runIn(run, "PLANO_ESTRATEGICO_META");
        EXPECT_EQ(columnIn(run, "PLANO_ESTRATEGICO_META", "META_DataFinal"),
                  QStringList(3, QString::fromLatin1(c.finalDate)));
    }
}

// In 2016 the two plan laws missing from the law register are sent with a
// warning each.
TEST_F(StrategicPlanLayouts, PlanLawsMissingFromTheRegisterAreWarned)
{
    runIn(planning("2016"), "PLANO_ESTRATEGICO_PPA", "PLANO_ESTRATEGICO_PPA.planning-2016.XML");
    expectGolden("PLANO_ESTRATEGICO_PPA.planning-2016.XML");
    const QString howToFix = "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: "
                             "05 = LOA, 06 = LDO, 07 = PPA)";
    const auto missing = [&](const char* row, const char* law) {
        return QString("ADVERTENCIA %1: Lei não esta cadastrada na tabela de Leis (Lei: '%2' - Tipo: '07') | ")
                   .arg(row, law)
            + howToFix;
    };
    EXPECT_EQ(entries("PLANO_ESTRATEGICO_PPA.XML"), (QStringList{missing("1", "1390"), missing("3", "1800")}));
}

// December: the follow-ups of the allocations inserted in the year. The
// target without a reference index is left out of the indicators' follow-up
// only; the third objective has no PDF.
TEST_F(StrategicPlanLayouts, FollowUpsOfDecember)
{
    const gen::RunContext run = december();
    for (const char* pdf : {"PEOA_201512_00001.PDF", "PEOA_201512_00002.PDF"})
        gentest::writeFile(run.outputFolder() + pdf, "%PDF-1.4");
    for (const QString& layout : StrategicFollowUps) {
        SCOPED_TRACE(layout.toStdString());
        runIn(run, layout, layout + ".december.XML");
        expectGolden(layout + ".december.XML");
    }
    EXPECT_EQ(columnIn(run, "PLANO_ESTRAT_INDIC_ACOMPANHAM", "IND_Codigo"), QStringList{"1"});
    EXPECT_EQ(columnIn(run, "PLANO_ESTRAT_META_ACOMPANHAM", "META_Codigo"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnIn(run, "PLANO_ESTRAT_OBJET_ACOMPANHAM", "PEOA_NomeArqPDF"),
              (QStringList{"PEOA_201512_00001.PDF", "PEOA_201512_00002.PDF", "PEOA_201512_00003.PDF"}));
    EXPECT_EQ(entries("PLANO_ESTRAT_OBJET_ACOMPANHAM.XML"),
              QStringList{"ADVERTENCIA 3: Arquivo " + run.outputFolder()
                          + "PEOA_201512_00003.PDF referente ao Plano Estrategico de Cada Objetivo 00005 "
                            "não encontrado | "});
    EXPECT_TRUE(entries("PLANO_ESTRAT_META_ACOMPANHAM.XML").isEmpty());
    EXPECT_TRUE(entries("PLANO_ESTRAT_INDIC_ACOMPANHAM.XML").isEmpty());
}

// Any other month: the follow-ups have no rows (a file without rows only when
// those are asked for).
TEST_F(StrategicPlanLayouts, FollowUpsOfOtherMonthsHaveNoRows)
{
    for (const QString& layout : StrategicFollowUps) {
        run(layout);
        EXPECT_FALSE(exists(layout + ".XML")) << layout.toStdString();
    }
    ctx.options.emptyFiles = true;
    for (const QString& layout : StrategicFollowUps) {
        runIn(ctx, layout);
        ASSERT_TRUE(exists(layout + ".XML")) << layout.toStdString();
        EXPECT_EQ(gentest::packets().read(outputPath(layout + ".XML")).count(), 0) << layout.toStdString();
    }
    EXPECT_TRUE(log.entries().empty());
}
