// Plan and budget law layouts: the actions of the multi-year plan (PPA) with
// their targets per plan year, the execution percentages of those targets
// (April, August and December, from the PPA execution register's side file),
// the parameters of the annual budget law (LOA) and the actions of the budget
// guidelines (LDO) with the targets of the guidelines' year.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PeriodSql.h"
#include "layouts/PlanInForce.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

// ---------------------------------------------------------------- PPA

// The fiscal years whose planning load sends every new plan law, whatever
// year it runs to; the other years only the plan in force (ANOFIM '2099').
const QString YearsOfEveryPlan = QStringLiteral("2014,2016,2020");

// The actions of the new plan law with their targets of plan year `k`.
QString ppaPlanYear(int k, bool onlyPlanInForce)
{
    const QString exercise =
        k == 1 ? QStringLiteral("C.ANOINI") : QStringLiteral("CAST(CAST(C.ANOINI AS INTEGER) + %1 AS VARCHAR(4))").arg(k - 1);
    return QStringLiteral(
               "SELECT A.EMPRESA, A.FUNCAO AS FN_CODIGO, A.SUBFUNCAO AS SFN_CODIGO, B.PROGRAMA AS PRG_CODIGO, "
               "A.PROJATIV AS PRAT_NUMERO, %1 AS PPA_EXERCICIO, "
               "SUM(COALESCE(A.ANO%2, 0)) AS PPA_VALORMETAFINANCEIRA, SUM(COALESCE(A.META%2, 0)) AS PPA_VALORMETAFISICA, "
               "C.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI "
               "FROM PPA_ACOES A "
               "INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
               "INNER JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI "
               "WHERE A.TIPO_LANC = 'NV' AND B.PPA = 'S' AND B.TIPO_LANC = 'NV' "
               "AND C.MODULO = 'PPA' AND C.TIPO_LANC = 'NV' ")
               .arg(exercise)
               .arg(k)
        + (onlyPlanInForce ? QStringLiteral("AND C.ANOFIM = '2099' ") : QString())
        + QStringLiteral("GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, C.ANOINI, C.LEI, C.DTLEI, A.PROJATIV");
}

QString ppaPlanning(const RunContext& c)
{
    const bool onlyPlanInForce = !onebased::occursIn(c.year, YearsOfEveryPlan);
    QStringList years;
    for (int k = 1; k <= 4; ++k)
        years << ppaPlanYear(k, onlyPlanInForce);
    // After the four keys of the file, the action, the year and the law keep
    // the order of equal keys fixed.
    return years.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 9, 10");
}

// The actions included in the plan by a law of the month, without targets.
QString ppaMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.EMPRESA, A.FUNCAO AS FN_CODIGO, A.SUBFUNCAO AS SFN_CODIGO, B.PROGRAMA AS PRG_CODIGO, "
               "A.PROJATIV AS PRAT_NUMERO, EXTRACT(YEAR FROM C.DTLEI) AS PPA_EXERCICIO, "
               "'0' AS PPA_VALORMETAFINANCEIRA, '0' AS PPA_VALORMETAFISICA, "
               "C.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI "
               "FROM PPA_ACOES A "
               "INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
               "INNER JOIN PPA_CADASTRO C ON C.CODLEI = A.CODLEI "
               "WHERE B.PPA = 'S' AND ")
        + inMonth(QStringLiteral("C.DTLEI"), c)
        + QStringLiteral(
              " AND A.TIPO_LANC = 'IN' "
              "GROUP BY A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, A.PROJATIV, C.ANOINI, C.LEI, C.DTLEI, A.TIPO_LANC "
              "ORDER BY 1, 2, 3, 4, 5, 6, 9, 10");
}

// The row's law; in the planning load a plan year without a financial or a
// physical target is not sent.
RowAction ppaRow(Row& r)
{
    const QString law = r.machinery().lawReference(QStringLiteral("PPA"), r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                   r.text("EMPRESA"), QStringLiteral("07"), true);
    r.set(LawNumber, Value(law));
    if (r.run().is(LoadType::Planning)
        && (r.decimal("PPA_VALORMETAFINANCEIRA").isZero() || r.decimal("PPA_VALORMETAFISICA").isZero()))
        return RowAction::Skip;
    return RowAction::Keep;
}

const LayoutDescription MultiYearPlanLayout{
    .name = "PPA",
    .sources = {{.loads = {LoadType::Planning}, .sql = ppaPlanning},
                {.loads = {LoadType::Monthly}, .sql = ppaMonthly}},
    .steps = {Step::routine(ppaRow)},
    .columns = {
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"PPA_Exercicio", text(4), col("PPA_EXERCICIO")},
        {"PRAT_NUMERO", text(5), zero("PRAT_NUMERO", 5)},
        {"PPA_ValorMetaFinanceira", text(17), asAmount(), col("PPA_VALORMETAFINANCEIRA")},
        {"PPA_ValorMetaFisica", text(17), asAmount(), col("PPA_VALORMETAFISICA")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

// ---------------------------------------------------------------- PPA_EXECUCAO

const QString MonthsOfPlanExecution = QStringLiteral("04,08,12");
const Check PlanExecutionMissing{
    LogStatus::Error, {}, "Não foi encontrado o PPA Execução cadastrado neste Periodo.",
    "Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado"};

// The side file of the PPA execution register, its rows of the chosen entity
// and month; none stops the layout with the same error as a missing file.
std::optional<SourceRows> planExecutionRows(LayoutMachinery& m, RunState& state)
{
    static const RowsFn sideFile = sidePacket(
        [](const RunContext& c) { return c.dataFolder + QStringLiteral("PPAExecucao.XML"); }, PlanExecutionMissing);
    std::optional<SourceRows> all = sideFile(m, state);
    if (!all)
        return std::nullopt;
    const int entity = all->requireIndex(QStringLiteral("Empresa"));
    const int month = all->requireIndex(QStringLiteral("PPA_Competencia"));
    std::vector<std::vector<Value>> kept;
    for (int r = 0; r < all->count(); ++r) {
        if (sourceText(all->value(r, entity)).trimmed() != m.run().entity
            || sourceText(all->value(r, month)) != m.run().monthCode)
            continue;
        std::vector<Value> values;
        for (int c = 0; c < all->columnCount(); ++c)
            values.push_back(all->value(r, c));
        kept.push_back(std::move(values));
    }
    if (kept.empty()) {
        m.addLogEntry(PlanExecutionMissing.status, PlanExecutionMissing.description.plain(),
                      PlanExecutionMissing.howToFix.plain(), 0);
        return std::nullopt;
    }
    return SourceRows(all->columns(), std::move(kept));
}

const LayoutDescription MultiYearPlanExecutionLayout{
    .name = "PPA_EXECUCAO",
    .sources = {{.entityFilter = false,
                 .rows = planExecutionRows,
                 .memo = QStringLiteral(" Os Resultados estão em XML de Lançamento MANUAL ")}},
    .columns = {
        {"FN_Codigo", text(2), col("FN_Codigo")},
        {"SFN_Codigo", text(3), col("SFN_Codigo")},
        {"PRG_Codigo", text(4), col("PRG_Codigo")},
        {"PRAT_Numero", text(5), zero("PRAT_Numero", 5)},
        {"PPA_Exercicio", text(4), col("PPA_Exercicio")},
        {"PPAEX_Competencia", integer(), asInteger(), [](const Row& r) { return Value(QString::number(r.run().monthCode.toInt())); }},
        {"PPAEX_PercMetaFinanceira", text(6), asAmount(), col("PPAEX_PercMetaFinanceira")},
        {"PPAEX_PercMetaFisica", text(6), asAmount(), col("PPAEX_PercMetaFisica")},
    },
    // Sent with the monthly loads of April, August and December only.
    .stopAfterBegin = [](LayoutMachinery& m, RunState&) {
        return !(m.run().is(LoadType::Monthly) && onebased::occursIn(m.run().monthCode, MonthsOfPlanExecution));
    },
};

// ---------------------------------------------------------------- LOA

QString budgetLawQuery(const RunContext& c)
{
    QString sql = QStringLiteral(
        "SELECT (SELECT CADCLI.MEXER FROM CADCLI) AS LOA_ANOEXERCICIO, 0 AS LOA_PERCARO, A.PERCE AS LOA_PERCCREDSUP, "
        "A.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI FROM PARAMORC A ");
    if (c.is(LoadType::Monthly))
        sql += QStringLiteral(
                   "WHERE EXTRACT(YEAR FROM A.DTVIGENCIA) || LPAD(EXTRACT(MONTH FROM A.DTVIGENCIA), 2, '0') = ")
            + sql::quotedStr(c.year + c.monthCode) + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY A.DTVIGENCIA, A.LEI, A.DTLEI");
}

RowAction loaLaw(Row& r)
{
    const QString law = r.machinery().lawReference(QStringLiteral("ORCAMENTO"), r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                   QString(), QStringLiteral("05"), true);
    r.set(LawNumber, Value(law));
    return RowAction::Keep;
}

const LayoutDescription BudgetLawLayout{
    .name = "LOA",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly}, .sql = budgetLawQuery, .entityFilter = false}},
    .steps = {Step::routine(loaLaw)},
    .columns = {
        {"LOA_AnoExercicio", text(4), col("LOA_ANOEXERCICIO")},
        {"LOA_PercARO", text(6), asAmount(), col("LOA_PERCARO")},
        {"LOA_PercCredSup", text(6), asAmount(), col("LOA_PERCCREDSUP")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

// ---------------------------------------------------------------- LDO

const QString PlanProgrammesMenu = QStringLiteral("PPA > Programas > Programas - Metas - Ações");
const StateKey<QString> GuidelinesLawText;

// The date the plan is read at: none in the planning load, the last day of
// the month in the monthly load.
QDate planDate(const RunContext& c)
{
    if (!c.is(LoadType::Monthly))
        return {};
    const QDate first(c.year.toInt(), c.monthCode.toInt(), 1);
    const QDate last(first.year(), first.month(), c.dayCode.toInt());
    return last.isValid() ? last : first.addMonths(1).addDays(-1);
}

// The guidelines' law, the same for every row: the new law first.
QString guidelinesLaw(LayoutMachinery& m)
{
    const SourceRows law = SourceRows::fetch(
        m.connection(),
        QStringLiteral("SELECT FIRST 1 LEI AS LEI_NUMERO, EXTRACT(YEAR FROM DTLEI) AS ANOLEI FROM PPA_CADASTRO "
                       "WHERE MODULO = 'LDO' ORDER BY CASE WHEN TIPO_LANC = 'NV' THEN 0 ELSE 1 END, CODLEI"));
    const QString number = law.count() > 0 ? sourceText(law.value(0, 0)) : QString();
    const QString year = law.count() > 0 ? sourceText(law.value(0, 1)) : QString();
    return m.lawReference(QStringLiteral("LDO"), number, year, m.run().entity, QStringLiteral("06"), true);
}

// The guidelines' actions of the chosen entity with the programme each
// belongs to and its targets of the guidelines' plan year. When that year is
// none of the plan's (or there is no plan law) the actions have no amounts to
// send: that is logged and the layout stops without a file.
std::optional<SourceRows> guidelinesRows(LayoutMachinery& m, RunState& state)
{
    const QDate date = planDate(m.run());
    const plan::PlanYear year = plan::guidelinesPlanYear(m.connection());
    const QList<plan::Programme> programmes = plan::programmesInForce(m.connection(), plan::Module::Ldo, date);
    const QList<plan::Action> actions = plan::actionsInForce(m.connection(), plan::Module::Ldo, date, year);
    state[GuidelinesLawText] = guidelinesLaw(m);

    QHash<qint64, QString> programmeCode;
    for (const plan::Programme& p : programmes)
        programmeCode.insert(p.programmeId, p.code);
    std::vector<std::vector<Value>> rows;
    for (const plan::Action& a : actions) {
        const int k = year.index - 1;
        const auto found = programmeCode.constFind(a.programmeId);
        rows.push_back({Value(std::int64_t(a.entity)), Value(std::int64_t(a.programmeId)), Value(a.programmeCode),
                        found == programmeCode.constEnd() ? Value() : Value(*found),
                        Value(found != programmeCode.constEnd()), Value(a.function), Value(a.subfunction),
                        Value(a.projectActivity), k >= 0 ? Value(a.final.financial[k]) : Value(),
                        k >= 0 ? Value(a.final.physical[k]) : Value()});
    }
    SourceRows out({"EMPRESA", "CODPROG", "PROGRAMA_ACAO", "PRG_CODIGO", "PROGRAMA_LDO", "FN_CODIGO", "SFN_CODIGO",
                    "PRAT_NUMERO", "LDO_VALORMETAFINANCEIRA", "LDO_VALORMETAFISICA"},
                   std::move(rows));
    out.filterByEntity(m.run().entity);
    if (out.count() > 0 && year.index == 0) {
        if (!year.planFound)
            m.logError(QStringLiteral("Lei do PPA não encontrada para o Ano da LDO (LDO: %1)").arg(year.guidelinesYear),
                       QStringLiteral("PPA > Lei do PPA > Campo Lei e Data da Lei"), 0);
        else
            m.logError(QStringLiteral("Ano da LDO fora dos anos do PPA (LDO: %1 - PPA: %2 a %3)")
                           .arg(year.guidelinesYear, year.planFirstYear, QString::number(year.planFirstYear.toInt() + 3)),
                       QStringLiteral("LDO > Lei da LDO > Campo Ano da LDO"), 0);
        return std::nullopt;
    }
    return out;
}

const LayoutDescription GuidelinesLawLayout{
    .name = "LDO",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly},
                 .rows = guidelinesRows}},
    .steps = {
        // An action whose programme is not among the guidelines' programmes
        // (excluded, or included by a law that does not apply yet) has no
        // programme to be sent under.
        Check{LogStatus::Warning, [](const Row& r) { return !r.value("PROGRAMA_LDO").asBool(); },
              "Programa da Ação não está entre os Programas da LDO; a Ação não será enviada "
              "(Programa: {PROGRAMA_ACAO} - Ação: {PRAT_NUMERO})",
              PlanProgrammesMenu, At::CurrentRow, RowAction::Skip},
    },
    .columns = {
        {"PRG_Codigo", text(4), raw(), col("PRG_CODIGO")},
        {"FN_Codigo", text(2), raw(), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), raw(), col("SFN_CODIGO")},
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"LDO_ValorMetaFinanceira", text(17), asAmount(), col("LDO_VALORMETAFINANCEIRA")},
        {"LDO_ValorMetaFisica", text(17), asAmount(), col("LDO_VALORMETAFISICA")},
        {"LEI_Numero", text(10), [](const Row& r) { return Value(r.state()[GuidelinesLawText]); }},
    },
};

const bool registered = registerLayouts({&MultiYearPlanLayout, &MultiYearPlanExecutionLayout, &BudgetLawLayout, &GuidelinesLawLayout});

} // namespace
} // namespace gen
