// Strategic plan layouts: the strategic plan of the multi-year plan (PPA) law,
// its objectives (the plan's programmes) with their organs, the initiatives
// (the plan's actions) with their projects and activities, the targets and
// indicators (the plan's targets, PPA_METAS) and the initiatives they measure,
// the budget of each programme by economic category; and, in December, the
// follow-up of the targets, the objectives (with a PDF each) and the
// indicators. A row belongs to the entity of the budget line (DESORC) or of
// the allocation (DESDIS) it was joined to, so only programmes with a budget
// of the chosen entity are sent.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString FiscalYear = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// ---------------------------------------------------------------- PLANO_ESTRATEGICO_PPA

// The fiscal years whose planning load sends every new plan law, whatever
// year it runs to; the other years only the plan in force (ANOFIM '2099').
const QString YearsOfEveryPlan = QStringLiteral("2014,2016,2020");

QString planLawQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT PA.EMPRESA, PC.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI, "
               "'2' AS PLNEPPA_TIPO "
               "FROM PPA_CADASTRO PC LEFT JOIN PPA_ACOES PA ON PA.CODLEI = PC.CODLEI "
               "WHERE PC.MODULO = 'PPA' AND PC.TIPO_LANC = 'NV' ")
        + (onebased::occursIn(c.year, YearsOfEveryPlan) ? QString() : QStringLiteral(" and PC.ANOFIM = '2099' "))
        + QStringLiteral("ORDER BY 1, 2, 3");
}

RowAction planLaw(Row& r)
{
    const QString law = r.machinery().lawReference(QStringLiteral("PPA"), r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                   r.text("EMPRESA"), QStringLiteral("07"), true);
    r.set(LawNumber, Value(law));
    return RowAction::Keep;
}

const LayoutDescription StrategicPlanLayout{
    .name = "PLANO_ESTRATEGICO_PPA",
    .sources = {{.loads = {LoadType::Planning}, .sql = planLawQuery}},
    .steps = {Step::routine(planLaw)},
    .columns = {
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"PLNEPPA_Tipo", integer(), asInteger(), col("PLNEPPA_TIPO")},
    },
};

// ---------------------------------------------------------------- objectives

// The plan's programmes with their budget programme and its budget lines.
const QString ProgrammesWithBudget = QStringLiteral(
    "FROM PPA_PROGRAMA PP "
    "INNER JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA "
    "INNER JOIN DESORC DR ON DR.PROGRAMA = PP.PROGRAMA ");

QString objectiveQuery(const RunContext&)
{
    return QStringLiteral("SELECT DISTINCT DR.EMPRESA, PP.CODPROG AS OBJ_CODIGO, "
                          "SUBSTRING(TP.NOME FROM 1 FOR 255) AS OBJ_DESCRICAO, PP.PROGRAMA AS PRG_CODIGO ")
        + ProgrammesWithBudget + QStringLiteral("ORDER BY 1, 2, 3, 4");
}

const LayoutDescription StrategicObjectiveLayout{
    .name = "PLANO_ESTRATEGICO_OBJETIVO",
    .sources = {{.loads = {LoadType::Planning}, .sql = objectiveQuery}},
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"OBJ_Descricao", text(255), col("OBJ_DESCRICAO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
    },
};

QString objectiveOrganQuery(const RunContext&)
{
    return QStringLiteral("SELECT DISTINCT DR.EMPRESA, PP.CODPROG AS OBJ_CODIGO, DR.ORGAO AS ORG_CODIGO ")
        + ProgrammesWithBudget + QStringLiteral("ORDER BY 1, 2, 3");
}

const LayoutDescription StrategicObjectiveOrganLayout{
    .name = "PLANO_ESTRAT_OBJET_ORGAO",
    .sources = {{.loads = {LoadType::Planning}, .sql = objectiveOrganQuery}},
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
    },
};

// ---------------------------------------------------------------- initiatives

// The plan's actions under the programmes with a budget.
const QString ActionsWithBudget = QStringLiteral(
    "FROM PPA_ACOES PA "
    "INNER JOIN PPA_PROGRAMA PP ON PP.CODPROG = PA.CODPROG "
    "INNER JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA "
    "INNER JOIN DESORC DR ON DR.PROGRAMA = PP.PROGRAMA ");

QString initiativeQuery(const RunContext&)
{
    return QStringLiteral("SELECT DR.EMPRESA, PP.CODPROG AS OBJ_CODIGO, PA.CODACAO AS INIC_CODIGO, "
                          "SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS INIC_DESCRICAO ")
        + ActionsWithBudget + QStringLiteral("GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4");
}

const LayoutDescription StrategicInitiativeLayout{
    .name = "PLANO_ESTRATEGICO_INICIATIVA",
    .sources = {{.loads = {LoadType::Planning}, .sql = initiativeQuery}},
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"INIC_Codigo", text(4), col("INIC_CODIGO")},
        {"INIC_Descricao", text(255), col("INIC_DESCRICAO")},
        // No registration of the person in charge is kept with the plan.
        {"PESS_Matricula", text(10), constant("")},
    },
};

QString initiativeActivityQuery(const RunContext&)
{
    return QStringLiteral("SELECT DR.EMPRESA, PA.PROJATIV AS PRAT_NUMERO, PP.PROGRAMA AS PRG_CODIGO, "
                          "PP.CODPROG AS OBJ_CODIGO, PA.CODACAO AS INIC_CODIGO ")
        + ActionsWithBudget + QStringLiteral("GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3, 4, 5");
}

const LayoutDescription InitiativeActionLayout{
    .name = "INICIATIVA_PROJETO_ATIVIDADE",
    .sources = {{.loads = {LoadType::Planning}, .sql = initiativeActivityQuery}},
    .columns = {
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"INIC_Codigo", text(4), col("INIC_CODIGO")},
    },
};

// ---------------------------------------------------------------- targets and indicators

// The plan's targets under the programmes with a budget.
const QString TargetsWithBudget = QStringLiteral(
    "FROM PPA_METAS PM "
    "INNER JOIN PPA_PROGRAMA PP ON PP.CODPROG = PM.CODPROG "
    "INNER JOIN DESORC DR ON DR.PROGRAMA = PP.PROGRAMA ");

// The last day of the plan in force in the fiscal year, the new plan law
// that starts latest but not after the year (a plan starting in 2014 runs to
// 31/12/2017), however many new plan laws the table holds (an older plan, one
// approved ahead). When no plan starts by the year, the earliest plan gives it.
QString planFinalDateSql(const RunContext& c)
{
    const QString newPlans = QStringLiteral("FROM PPA_CADASTRO C WHERE C.TIPO_LANC = 'NV' AND C.MODULO = 'PPA'");
    return QStringLiteral("'31/12/' || CAST(COALESCE(CAST(COALESCE("
                          "(SELECT MAX(C.ANOINI) %1 AND C.ANOINI <= %2), (SELECT MIN(C.ANOINI) %1)) AS INTEGER), 0) "
                          "+ 3 AS VARCHAR(4))")
        .arg(newPlans, sql::quotedStr(c.year));
}

QString targetQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT DR.EMPRESA, PM.CODPROG AS OBJ_CODIGO, PM.CODMETA AS META_CODIGO, "
                          "SUBSTRING(PM.DESCRICAO FROM 1 FOR 255) AS META_DESCRICAO, %1 AS META_DATAFINAL, "
                          "PM.UNIDADE AS META_UNIDADEMEDIDA, PM.INDICEF AS META_QUANTIDADE ")
               .arg(planFinalDateSql(c))
        + TargetsWithBudget + QStringLiteral("ORDER BY 1, 2, 3, 4");
}

const LayoutDescription StrategicTargetLayout{
    .name = "PLANO_ESTRATEGICO_META",
    .sources = {{.loads = {LoadType::Planning}, .sql = targetQuery}},
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"META_Codigo", text(4), col("META_CODIGO")},
        {"META_Descricao", text(255), col("META_DESCRICAO")},
        {"META_DataFinal", text(10), asDate(), col("META_DATAFINAL")},
        {"META_UnidadeMedida", text(60), col("META_UNIDADEMEDIDA")},
        {"META_Quantidade", text(17), asAmount(), col("META_QUANTIDADE")},
        {"PESS_Matricula", text(10), constant("")},
    },
};

QString indicatorQuery(const RunContext&)
{
    return QStringLiteral("SELECT DISTINCT DR.EMPRESA, PP.PROGRAMA AS PRG_CODIGO, PM.CODMETA AS IND_CODIGO, "
                          "SUBSTRING(PM.DESCRICAO FROM 1 FOR 255) AS IND_DESCRICAO, PM.UNIDADE AS IND_UNIDADEMEDIDA, "
                          "PM.INDICER AS IND_INDICEINICIAL, PM.INDICEF AS IND_INDICEDESEJADO ")
        + TargetsWithBudget + QStringLiteral("ORDER BY 1, 2, 3, 4");
}

const LayoutDescription StrategicIndicatorLayout{
    .name = "PLANO_ESTRATEGICO_INDICADOR",
    .sources = {{.loads = {LoadType::Planning}, .sql = indicatorQuery}},
    .columns = {
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"IND_Codigo", text(4), col("IND_CODIGO")},
        {"IND_Descricao", text(255), col("IND_DESCRICAO")},
        {"IND_UnidadeMedida", text(60), col("IND_UNIDADEMEDIDA")},
        {"IND_IndiceInicial", text(17), asAmount(), col("IND_INDICEINICIAL")},
        {"IND_IndiceDesejado", text(17), asAmount(), col("IND_INDICEDESEJADO")},
    },
};

QString indicatorInitiativeQuery(const RunContext&)
{
    return QStringLiteral(
        "SELECT DISTINCT DR.EMPRESA, PP.PROGRAMA AS PRG_CODIGO, PM.CODMETA AS IND_CODIGO, PP.CODPROG AS OBJ_CODIGO, "
        "PA.CODACAO AS INIC_CODIGO "
        "FROM PPA_METAS PM "
        "INNER JOIN PPA_PROGRAMA PP ON PP.CODPROG = PM.CODPROG "
        "INNER JOIN PPA_ACOES PA ON PA.CODPROG = PP.CODPROG "
        "INNER JOIN DESORC DR ON DR.PROGRAMA = PP.PROGRAMA "
        "ORDER BY 1, 2, 3, 4, 5");
}

const LayoutDescription StrategicIndicatorInitiativeLayout{
    .name = "PLANO_ESTRAT_INDIC_INIC",
    .sources = {{.loads = {LoadType::Planning}, .sql = indicatorInitiativeQuery}},
    .columns = {
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"IND_Codigo", text(4), col("IND_CODIGO")},
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"INIC_Codigo", text(4), col("INIC_CODIGO")},
    },
};

// ---------------------------------------------------------------- PROGRAMA_CATEGORIA_ECONOMICA

// The year's budget of each programme by economic category. Only
// programmes of the budget's programme table count; each budget line is
// summed once, however many plan programmes name its programme.
QString programmeCategoryQuery(const RunContext& c)
{
    const QString year = sql::quotedStr(c.year);
    return QStringLiteral(
               "SELECT DR.EMPRESA, DR.PROGRAMA AS PRG_CODIGO, DR.CATEGORIA AS CTEC_CODIGO, "
               "%1 AS PRGCTEC_ANOREFERENCIAINICIO, %1 AS PRGCTEC_ANOREFERENCIAFIM, "
               "SUM(DR.DOTAC) AS PRGCTEC_VALOR "
               "FROM DESORC DR "
               "WHERE EXISTS (SELECT 1 FROM TABPROGRAMA TP WHERE TP.PROGRAMA = DR.PROGRAMA) "
               "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3")
        .arg(year);
}

const LayoutDescription ProgrammeEconomicCategoryLayout{
    .name = "PROGRAMA_CATEGORIA_ECONOMICA",
    .sources = {{.loads = {LoadType::Planning}, .sql = programmeCategoryQuery}},
    .columns = {
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"CTEC_Codigo", text(1), col("CTEC_CODIGO")},
        {"PRGCTEC_AnoReferenciaInicio", text(4), col("PRGCTEC_ANOREFERENCIAINICIO")},
        {"PRGCTEC_AnoReferenciaFim", text(4), col("PRGCTEC_ANOREFERENCIAFIM")},
        {"PRGCTEC_Valor", text(17), asAmount(), col("PRGCTEC_VALOR")},
    },
};

// ---------------------------------------------------------------- follow-ups of December

// The follow-ups are sent once a year, with the monthly load of December:
// the competence month is "12" then, and "99" (which selects nothing) in
// every other month.
QString followUpMonth(const RunContext& c)
{
    return sql::quotedStr(c.monthCode == QLatin1String("12") ? QStringLiteral("12") : QStringLiteral("99"));
}

// The allocations inserted in the fiscal year, in the follow-up's month.
QString followUpCondition(const RunContext& c)
{
    return QStringLiteral("EXTRACT(YEAR FROM DD.DT_INSERIR) = %1 AND %2 = '12' ").arg(FiscalYear, followUpMonth(c));
}

QString targetFollowUpQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT DD.EMPRESA, PM.CODPROG AS OBJ_CODIGO, PM.CODMETA AS META_CODIGO, "
               "%1 AS PEMA_MESCOMPETENCIA, PM.ANO1 AS PEMA_QTDEATUAL "
               "FROM PPA_METAS PM "
               "INNER JOIN PPA_PROGRAMA PP ON PP.CODPROG = PM.CODPROG "
               "INNER JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA "
               "WHERE PM.ANO1 > 0 AND ")
               .arg(followUpMonth(c))
        + followUpCondition(c) + QStringLiteral("ORDER BY 1, 2, 3");
}

const LayoutDescription StrategicTargetFollowUpLayout{
    .name = "PLANO_ESTRAT_META_ACOMPANHAM",
    .sources = {{.loads = {LoadType::Monthly}, .sql = targetFollowUpQuery}},
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"META_Codigo", text(4), col("META_CODIGO")},
        {"PEMA_MesCompetencia", integer(), asInteger(), col("PEMA_MESCOMPETENCIA")},
        {"PEMA_QtdeAtual", text(17), asAmount(), col("PEMA_QTDEATUAL")},
    },
};

QString objectiveFollowUpQuery(const RunContext& c)
{
    // The order fixes the record numbers that name the PDFs.
    return QStringLiteral(
               "SELECT DISTINCT DD.EMPRESA, PP.CODPROG AS OBJ_CODIGO, %1 AS PEOA_MESCOMPETENCIA "
               "FROM PPA_PROGRAMA PP "
               "INNER JOIN TABPROGRAMA TP ON TP.PROGRAMA = PP.PROGRAMA "
               "INNER JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA "
               "WHERE ")
               .arg(followUpMonth(c))
        + followUpCondition(c) + QStringLiteral("ORDER BY 1, 2");
}

QString objectiveAttachmentWarning(const Row& r)
{
    return QStringLiteral("Arquivo ") + r.run().outputFolder() + r.attachmentName()
        + QStringLiteral(" referente ao Plano Estrategico de Cada Objetivo ") + strZero(5, r.text("OBJ_CODIGO"))
        + QStringLiteral(" não encontrado");
}

const LayoutDescription StrategicObjectiveFollowUpLayout{
    .name = "PLANO_ESTRAT_OBJET_ACOMPANHAM",
    .sources = {{.loads = {LoadType::Monthly}, .sql = objectiveFollowUpQuery}},
    .attachment = AttachmentName{"PEOA_", byRecNo()},
    .steps = {
        Check{LogStatus::Warning, attachmentMissing(), objectiveAttachmentWarning, ""},
    },
    .columns = {
        {"OBJ_Codigo", text(4), col("OBJ_CODIGO")},
        {"PEOA_MesCompetencia", integer(), asInteger(), col("PEOA_MESCOMPETENCIA")},
        {"PEOA_NomeArqPDF", text(21), attachment()},
    },
};

QString indicatorFollowUpQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT DD.EMPRESA, PP.PROGRAMA AS PRG_CODIGO, PM.CODMETA AS IND_CODIGO, "
               "%1 AS PEIA_MESCOMPETENCIA, PM.INDICER AS PEIA_INDICEATUAL "
               "FROM PPA_METAS PM "
               "INNER JOIN PPA_PROGRAMA PP ON PP.CODPROG = PM.CODPROG "
               "INNER JOIN DESDIS DD ON DD.PROGRAMA = PP.PROGRAMA "
               "WHERE PM.INDICER > 0 AND ")
               .arg(followUpMonth(c))
        + followUpCondition(c) + QStringLiteral("ORDER BY 1, 2, 3");
}

const LayoutDescription StrategicIndicatorFollowUpLayout{
    .name = "PLANO_ESTRAT_INDIC_ACOMPANHAM",
    .sources = {{.loads = {LoadType::Monthly}, .sql = indicatorFollowUpQuery}},
    .columns = {
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"IND_Codigo", text(4), col("IND_CODIGO")},
        {"PEIA_MesCompetencia", integer(), asInteger(), col("PEIA_MESCOMPETENCIA")},
        {"PEIA_IndiceAtual", text(17), asAmount(), col("PEIA_INDICEATUAL")},
    },
};

const bool registered = registerLayouts(
    {&StrategicPlanLayout, &StrategicObjectiveLayout, &StrategicObjectiveOrganLayout, &StrategicInitiativeLayout,
     &InitiativeActionLayout, &StrategicTargetLayout, &StrategicIndicatorLayout, &StrategicIndicatorInitiativeLayout,
     &ProgrammeEconomicCategoryLayout, &StrategicTargetFollowUpLayout, &StrategicObjectiveFollowUpLayout,
     &StrategicIndicatorFollowUpLayout});

} // namespace
} // namespace gen
