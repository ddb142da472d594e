// The plan and budget law layouts on a small seeded database: the bytes of
// the files of the planning load and of May 2015 and what they log, the
// plan's programmes and actions in force that the guidelines (LDO) send, and
// the stops of the plan's execution file.

#include "tests/layouts/LayoutRunSupport.h"

#include "generator/LoadType.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PlanInForce.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList PlanBudgetLawLayoutNames{"PPA", "PPA_EXECUCAO", "LOA", "LDO"};
const QString ExecutionMissing = "ERRO 0: Não foi encontrado o PPA Execução cadastrado neste Periodo. | "
                                 "Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado";

class PlanBudgetLawLayouts : public LayoutRun {
protected:
    PlanBudgetLawLayouts()
        : LayoutRun("plan-budget-law-layouts", PlanBudgetLawLayoutNames)
    {
        ctx.dataFolder = folder + "/dados/";
        QDir().mkpath(ctx.dataFolder);
        law(1, "01420", 2013, "07-PPA");
        law(1, "01450", 2014, "06-LDO");
        law(1, "01480", 2014, "05-LOA");
        law(1, "01490", 2015, "05-LOA");
        law(1, "01530", 2015, "14-ALTERAÇÃO DO PPA");
        law(2, "01420", 2013, "07-PPA");

        // The plan of 2014-2017 in force, its amending laws of May (applying
        // from the 6th) and of June, the guidelines of 2015.
        planLaw(1, "1420", "28.11.2013", Value(), "PPA", "NV", "2014", "2099");
        planLaw(2, "1530", "06.05.2015", date("06.05.2015"), "PPA", "AL", "2014", "2017");
        planLaw(3, "1450", "10.07.2014", Value(), "LDO", "NV", "2015", "2015");
        planLaw(4, "1540", "10.06.2015", date("10.06.2015"), "PPA", "AL", "2014", "2017");
        // Programmes: of the plan and the guidelines; of the plan only; one
        // the law of May excludes; one included by the law of June.
        programme(1, "0004", 1, "S", "S", "NV");
        programme(2, "0012", 1, "S", "N", "NV");
        programme(3, "0015", 1, "S", "S", "NV");
        programme(4, "0018", 4, "S", "S", "IN");
        db.exec("INSERT INTO PPA_PROGALT (CODPROG, CODLEI, SITUACAO) VALUES (3, 2, 'EX')");

        // Two action records of one action (merged); a physical target of 0
        // in the third year; an action of the plan only; the action of the
        // excluded programme; one included in May; one included in June; one
        // without targets in 2015 until the law of May raises them; one the
        // law of May excludes; one of entity 2.
        action({1, 1, 1, 1, "2004", "04", "122", "NV", 100000, 110000, 120000, 130000, 100, 100, 0, 100});
        action({2, 1, 1, 1, "2004", "04", "122", "NV", 5000, 5000.5, 5000, 5000, 10, 10, 0, 10});
        action({3, 2, 1, 1, "2012", "12", "361", "NV", 50000, 50000, 50000, 50000, 10, 10, 10, 10});
        action({4, 3, 1, 1, "1015", "15", "451", "NV", 7000, 7000, 7000, 7000, 1, 1, 1, 1});
        action({5, 1, 2, 1, "2005", "04", "122", "IN", 0, 5000, 5000, 5000, 0, 10, 10, 10});
        action({6, 4, 4, 1, "2018", "18", "541", "IN", 0, 9000, 9000, 9000, 0, 12, 12, 12});
        action({7, 1, 1, 1, "2007", "04", "122", "NV", 800, 0, 800, 800, 8, 0, 8, 8});
        action({8, 1, 1, 1, "2008", "04", "122", "NV", 600, 600, 600, 600, 6, 6, 6, 6});
        action({9, 1, 1, 2, "2001", "01", "031", "NV", 3000, 3000, 3000, 3000, 3, 3, 3, 3});
        amendment({1, 1, 2, "AL", 0, -1000, 0, 0, 0, 5, 0, 0});
        amendment({7, 1, 2, "AL", 0, 300, 0, 0, 0, 0, 0, 0});
        amendment({8, 1, 2, "EX", 0, 0, 0, 0, 0, 0, 0, 0});
        amendment({5, 1, 4, "AL", 0, 999, 0, 0, 0, 0, 0, 0});   // the law of June: not yet
        db.exec("INSERT INTO PPA_PARAMETRO (LDO_ZERO) VALUES ('N')");

        // The budget parameters: of the budget law, and from May 15 of its amending law.
        db.exec("INSERT INTO PARAMORC (LEI, DTLEI, DTVIGENCIA, PERCE) VALUES ('1480', '15.12.2014', '01.01.2015', 20)");
        db.exec("INSERT INTO PARAMORC (LEI, DTLEI, DTVIGENCIA, PERCE) VALUES ('1490', '14.05.2015', '15.05.2015', 25.5)");
    }

    void law(int entity, const char* number, int year, const char* nature)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA) VALUES (?, ?, ?, '3-Municipal', ?)",
                {entity, number, year, nature});
    }
    void planLaw(int code, const char* number, const char* lawDate, const Value& from, const char* module,
                 const char* kind, const char* firstYear, const char* lastYear)
    {
        db.exec("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTINIALT, MODULO, TIPO_LANC, ANOINI, ANOFIM) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {code, number, date(lawDate), from, module, kind, firstYear, lastYear});
    }
    void programme(int programmeCode, const char* code, int law, const char* ppa, const char* ldo, const char* kind)
    {
        db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, LDO, TIPO_LANC, JUSTIF, CODLEI_LDO) "
                "VALUES (?, ?, ?, ?, ?, ?, 'Justificativa', 3)",
                {programmeCode, code, law, ppa, ldo, kind});
    }
    // CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, ANO1..4, META1..4
    void action(const QList<Value>& v)
    {
        QList<Value> values = v.mid(0, 8);
        for (const Value& amount : v.mid(8))
            values << Decimal::fromDouble(amount.asDouble(), 2);
        db.exec("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PROJATIV, FUNCAO, SUBFUNCAO, "
                "TIPO_LANC, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    // CODACAO, CODPROG, CODLEI, SITUACAO, ANO1..4, META1..4
    void amendment(const QList<Value>& values)
    {
        db.exec("INSERT INTO PPA_ACAOALT (CODACAO, CODPROG, CODLEI, SITUACAO, ANO1, ANO2, ANO3, ANO4, META1, META2, "
                "META3, META4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }

    // The planning load of a fiscal year.
    gen::RunContext planning(const QString& year = "2015") const
    {
        gen::RunContext p = ctx;
        p.load = gen::LoadType::Planning;
        p.loadTypeLabel = gen::loadTypeText(gen::LoadType::Planning);
        p.monthCode = p.dayCode = "00";
        p.year = year;
        p.loadFolder = "PEÇAS DE PLANEJAMENTO/";
        QDir().mkpath(p.outputFolder());
        return p;
    }
    gen::RunContext month(const char* code, const char* lastDay) const
    {
        gen::RunContext c = ctx;
        c.monthCode = code;
        c.dayCode = lastDay;
        c.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(code);
        QDir().mkpath(c.outputFolder());
        return c;
    }

    // Runs a layout in another run; its file, when written, is copied beside
    // this run's files as `copy` (for the golden comparison).
    void runIn(const gen::RunContext& run, const QString& layout, const QString& copy = {})
    {
        gentest::RecordingView otherView;
        gen::LayoutMachinery other(run, log, otherView, db.connection(), gentest::packets());
        other.setSelection(gen::LayoutSelection::allOf(PlanBudgetLawLayoutNames));
        gen::ProducerRegistry::instance().run(layout, other);
        other.finishProducer();
        QFile::remove(outputPath(copy));
        if (!copy.isEmpty())
            QFile::copy(run.outputFolder() + layout + ".XML", outputPath(copy));
    }

    // The PPA execution register's side file.
    void writeExecution(const QList<QList<Value>>& rows)
    {
        data::RecordSet rs({data::FieldDef::integer("Empresa"), data::FieldDef::text("PPA_Competencia", 2),
                            data::FieldDef::text("FN_Codigo", 2), data::FieldDef::text("SFN_Codigo", 3),
                            data::FieldDef::text("PRG_Codigo", 4), data::FieldDef::text("PRAT_Numero", 5),
                            data::FieldDef::text("PPA_Exercicio", 4), data::FieldDef::float8("PPAEX_PercMetaFinanceira"),
                            data::FieldDef::float8("PPAEX_PercMetaFisica")});
        rs.setLogChanges(false);
        for (const QList<Value>& r : rows)
            rs.appendRecord(r);
        data::Packet::save(rs, ctx.dataFolder + "PPAExecucao.XML", data::Packet::Encoding::Ansi);
    }

    QStringList ldoRows(const gen::RunContext& run)
    {
        runIn(run, "LDO");
        const gen::SourceRows rows = gentest::packets().read(run.outputFolder() + "LDO.XML");
        QStringList out;
        for (int r = 0; r < rows.count(); ++r) {
            QStringList values;
            for (int c = 0; c < rows.columnCount(); ++c)
                values << gen::sourceText(rows.value(r, c));
            out << values.join(' ');
        }
        return out;
    }
};

} // namespace

// ---------------------------------------------------------------- PPA

TEST_F(PlanBudgetLawLayouts, PlanOfThePlanningLoadAndActionsIncludedInTheMonth)
{
    // The plan in force, by plan year: the third year of action 2004 has no
    // physical target and is not sent; the two records of 2004 are summed.
    runIn(planning(), "PPA", "PPA.planning.XML");
    expectGolden("PPA.planning.XML");
    EXPECT_TRUE(entries("PPA.XML").isEmpty()) << entries("PPA.XML").join('\n').toStdString();

    // A plan that runs to 2017: not sent in 2015, sent in 2016 (and in 2014
    // and 2020) whatever year it runs to.
    db.exec("UPDATE PPA_CADASTRO SET ANOFIM = '2017' WHERE CODLEI = 1");
    gen::RunContext of2015 = planning("2015");
    of2015.options.emptyFiles = true;
    runIn(of2015, "PPA", "PPA.planning-2015-closed.XML");
    expectGolden("PPA.planning-2015-closed.XML");
    runIn(planning("2016"), "PPA", "PPA.planning-2016-closed.XML");
    expectGolden("PPA.planning-2016-closed.XML");

    // May: the action included by the law of May, both targets "0.00"; the
    // amending law is not a plan law (nature 07) of the register.
    run("PPA");
    expectGolden("PPA.XML");
    EXPECT_EQ(entries("PPA.XML"),
              QStringList{"ADVERTENCIA 1: Lei não esta cadastrada na tabela de Leis (Lei: '1530' - Tipo: '07') | "
                          "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = "
                          "LOA, 06 = LDO, 07 = PPA)"});
}

// ---------------------------------------------------------------- PPA_EXECUCAO

TEST_F(PlanBudgetLawLayouts, PlanExecutionOfAprilFromTheSideFile)
{
    const gen::RunContext april = month("04", "30");
    // No side file: the error, no file.
    runIn(april, "PPA_EXECUCAO");
    EXPECT_FALSE(QFileInfo::exists(april.outputFolder() + "PPA_EXECUCAO.XML"));
    EXPECT_EQ(entries("PPA_EXECUCAO.XML"), QStringList{ExecutionMissing});

    // Rows of other entities or other months only: the same error.
    log.clear();
    writeExecution({{2, "04", "04", "122", "0004", "2004", "2015", 30.5, 25.0},
                    {1, "08", "04", "122", "0004", "2004", "2015", 60.0, 50.0}});
    runIn(april, "PPA_EXECUCAO");
    EXPECT_FALSE(QFileInfo::exists(april.outputFolder() + "PPA_EXECUCAO.XML"));
    EXPECT_EQ(entries("PPA_EXECUCAO.XML"), QStringList{ExecutionMissing});

    // The entity's rows of April.
    log.clear();
    writeExecution({{2, "04", "04", "122", "0004", "2004", "2015", 30.5, 25.0},
                    {1, "04", "04", "122", "0004", "2004", "2015", 33.33, 12.345},
                    {1, "08", "04", "122", "0004", "2004", "2015", 60.0, 50.0},
                    {1, "04", "12", "361", "0012", "12", "2015", 0.0, 100.0}});
    runIn(april, "PPA_EXECUCAO", "PPA_EXECUCAO.XML");
    expectGolden("PPA_EXECUCAO.XML");
    EXPECT_TRUE(entries("PPA_EXECUCAO.XML").isEmpty());

    // May, and the planning load: a silent stop, with the side file there.
    run("PPA_EXECUCAO");
    EXPECT_FALSE(exists("PPA_EXECUCAO.XML"));
    runIn(planning(), "PPA_EXECUCAO");
    EXPECT_FALSE(QFileInfo::exists(planning().outputFolder() + "PPA_EXECUCAO.XML"));
    EXPECT_TRUE(entries("PPA_EXECUCAO.XML").isEmpty());
}

// ---------------------------------------------------------------- LOA

TEST_F(PlanBudgetLawLayouts, BudgetParametersOfThePlanningLoadAndOfTheirMonth)
{
    runIn(planning(), "LOA", "LOA.planning.XML");
    expectGolden("LOA.planning.XML");
    run("LOA");                                    // from May 15
    expectGolden("LOA.XML");
    EXPECT_TRUE(entries("LOA.XML").isEmpty());
    runIn(month("06", "30"), "LOA");
    EXPECT_FALSE(QFileInfo::exists(month("06", "30").outputFolder() + "LOA.XML"));
}

// ---------------------------------------------------------------- LDO

// May 31: the two records of 2004 in one row, with the amendment of May;
// 2005 included in May; 2007 raised in 2015 by the law of May; 2008 excluded
// in May; 2018 included by the law of June; 1015 under the programme excluded
// in May, left out with a warning.
TEST_F(PlanBudgetLawLayouts, GuidelinesActionsInForceAtTheEndOfTheMonth)
{
    run("LDO");
    expectGolden("LDO.XML");
    EXPECT_EQ(entries("LDO.XML"),
              QStringList{"ADVERTENCIA 1: Programa da Ação não está entre os Programas da LDO; a Ação não será enviada "
                          "(Programa: 0015 - Ação: 1015) | PPA > Programas > Programas - Metas - Ações"});

    // The planning load: the actions entered with the plan, without
    // amendments or exclusions (2007 has no target in 2015).
    runIn(planning(), "LDO", "LDO.planning.XML");
    expectGolden("LDO.planning.XML");
}

TEST_F(PlanBudgetLawLayouts, GuidelinesWithEveryActionAtZeroAndInAnotherPlanYear)
{
    db.exec("UPDATE PPA_PARAMETRO SET LDO_ZERO = 'S'");
    run("LDO");
    QFile::rename(outputPath("LDO.XML"), outputPath("LDO.zero.XML"));
    expectGolden("LDO.zero.XML");

    // Guidelines of 2016, the plan's third year.
    db.exec("UPDATE PPA_PARAMETRO SET LDO_ZERO = 'N'");
    db.exec("UPDATE PPA_CADASTRO SET ANOINI = '2016' WHERE CODLEI = 3");
    run("LDO");
    QFile::rename(outputPath("LDO.XML"), outputPath("LDO.third-year.XML"));
    expectGolden("LDO.third-year.XML");
}

// Guidelines whose year is none of the plan's, or without a plan: nothing to
// send the amounts from. One error and no file.
TEST_F(PlanBudgetLawLayouts, GuidelinesOutsideThePlanWriteNoFile)
{
    db.exec("UPDATE PPA_CADASTRO SET ANOINI = '2018' WHERE CODLEI = 3");
    run("LDO");
    EXPECT_FALSE(exists("LDO.XML"));
    EXPECT_EQ(entries("LDO.XML"), QStringList{"ERRO 0: Ano da LDO fora dos anos do PPA (LDO: 2018 - PPA: 2014 a 2017) | "
                                              "LDO > Lei da LDO > Campo Ano da LDO"});

    log.clear();
    db.exec("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV'");
    run("LDO");
    EXPECT_FALSE(exists("LDO.XML"));
    EXPECT_EQ(entries("LDO.XML"), QStringList{"ERRO 0: Lei do PPA não encontrada para o Ano da LDO (LDO: 2018) | "
                                              "PPA > Lei do PPA > Campo Lei e Data da Lei"});
}

// ---------------------------------------------------------------- the routines

TEST_F(PlanBudgetLawLayouts, PlanYearOfTheGuidelines)
{
    struct Case {
        const char* guidelinesYear;
        const char* financial;
        const char* physical;
    };
    for (const Case& c : {Case{"2014", "ANO1", "META1"}, Case{"2015", "ANO2", "META2"}, Case{"2017", "ANO4", "META4"},
                          Case{"2013", "", ""}, Case{"2018", "", ""}}) {
        db.exec("UPDATE PPA_CADASTRO SET ANOINI = ? WHERE CODLEI = 3", {c.guidelinesYear});
        const gen::plan::PlanYear y = gen::plan::guidelinesPlanYear(db.connection());
        EXPECT_EQ(y.financialColumn(), c.financial) << c.guidelinesYear;
        EXPECT_EQ(y.physicalColumn(), c.physical) << c.guidelinesYear;
    }
    db.exec("DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO'");
    EXPECT_EQ(gen::plan::guidelinesPlanYear(db.connection()).guidelinesYear, "1900");
    db.exec("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA'");
    EXPECT_EQ(gen::plan::guidelinesPlanYear(db.connection()).financialColumn(), "0000");
    EXPECT_EQ(gen::plan::guidelinesPlanYear(db.connection()).physicalColumn(), "");
}

TEST_F(PlanBudgetLawLayouts, ProgrammesAndActionsInForceAtADate)
{
    using namespace gen::plan;
    auto programmes = [&](const QDate& d) {
        QStringList out;
        for (const Programme& p : programmesInForce(db.connection(), Module::Ldo, d))
            out << p.code;
        return out;
    };
    // Without a date the programmes entered with the plan; at a date less
    // the excluded ones, with the included ones whose law applies.
    EXPECT_EQ(programmes({}), (QStringList{"0004", "0015"}));
    EXPECT_EQ(programmes(date("05.05.2015")), (QStringList{"0004", "0015"}));
    EXPECT_EQ(programmes(date("31.05.2015")), (QStringList{"0004"}));
    EXPECT_EQ(programmes(date("10.06.2015")), (QStringList{"0004", "0018"}));

    const PlanYear year = guidelinesPlanYear(db.connection());
    auto actions = [&](const QDate& d) {
        QStringList out;
        for (const Action& a : actionsInForce(db.connection(), Module::Ldo, d, year))
            out << QStringLiteral("%1/%2:%3+%4").arg(a.projectActivity).arg(a.entity)
                       .arg(a.initial.financial[1].toString(), a.amended.financial[1].toString());
        return out;
    };
    struct Case {
        QDate date;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {"1015/1:7000.00+0", "2001/2:3000.00+0", "2004/1:115000.50+0", "2008/1:600.00+0"}},
        {date("05.05.2015"), {"1015/1:7000.00+0", "2001/2:3000.00+0", "2004/1:115000.50+0", "2008/1:600.00+0"}},
        {date("31.05.2015"),
         {"1015/1:7000.00+0", "2001/2:3000.00+0", "2004/1:115000.50+-1000.00", "2005/1:5000.00+0",
          "2007/1:0.00+300.00"}},
        {date("30.06.2015"),
         {"1015/1:7000.00+0", "2001/2:3000.00+0", "2004/1:115000.50+-1000.00", "2005/1:5000.00+999.00",
          "2007/1:0.00+300.00", "2018/1:9000.00+0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(actions(c.date), c.expected) << c.date.toString().toStdString();

    // LDO_ZERO "S": every action stays, every amount zero.
    db.exec("UPDATE PPA_PARAMETRO SET LDO_ZERO = 'S'");
    const QList<Action> zero = actionsInForce(db.connection(), Module::Ldo, {}, year);
    ASSERT_EQ(zero.size(), 5);
    for (const Action& a : zero)
        EXPECT_TRUE(a.final.financial[1].isZero() && a.final.physical[1].isZero() && a.initial.financial[0].isZero());
}
