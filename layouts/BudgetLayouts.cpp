// Budget structure layouts: the organs, their court types, the budget units,
// the programmes, the actions and their products, the allocations and the
// planned financial transfers.
//
// In the planning load most of them describe the budget as approved; in the
// monthly load only what was created during the month outside the approved
// budget (new organs, units, programmes, actions and allocations).

#include "core/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString ExpenseTableMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa");
const QString BudgetUnitMenu = QStringLiteral("Menu Lanç. Manual > 07 - Unidade Orçamentária");

// ---------------------------------------------------------------- shared conditions

// The entity-type condition of the organ layouts: court types 24 and 27 are
// left out for an entity of type "1". An organ without a court type is none
// of them: it stays, so that ORGAO lists it and ORGAO_TIPO reports its
// missing type (NOT IN alone would be unknown for it and drop the row unseen).
QString organTypeCondition(const RunContext& c)
{
    return c.entityType == QLatin1String("1")
        ? QStringLiteral(" AND (B.CODAUDESP IS NULL OR B.CODAUDESP not IN('24','27'))")
        : QString();
}

// The allocation A has an entry changing it in the month of the load.
QString hasEntryInMonth(const RunContext& c)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM DESALD C WHERE C.FICHA = A.FICHA AND ") + inMonth("C.DTLAN", c)
        + QStringLiteral(")");
}

// The court's kind of an action: "1" project, "2" activity, "9" any other.
const QString ActionKind = QStringLiteral(
    "CASE WHEN B.TIPO = '1' THEN '1' WHEN B.TIPO = '2' THEN '2' ELSE '9' END AS TPRAT_CODIGO");

// ---------------------------------------------------------------- ORGAO

// Monthly: organs created during the month outside the approved budget.
QString organMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME "
               "FROM DESDIS A "
               "INNER JOIN TABORGAO B ON B.ORGAO = A.ORGAO "
               "WHERE A.ORGAO NOT IN (SELECT DISTINCT Z.ORGAO FROM DESORC Z WHERE Z.EMPRESA = A.EMPRESA) "
               "AND A.DOTAC = 0 AND ")
        + hasEntryInMonth(c)
        + QStringLiteral(" AND Upper(Substring(B.NOME from 1 for 5)) <> 'EXTRA' AND A.Poder <> 99")
        + organTypeCondition(c);
}

// Planning and initial loads: the organs of the approved budget, with the
// exclusions of the monthly source.
QString organOfBudget(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.NOME AS ORG_NOME "
               "FROM DESORC A "
               "INNER JOIN TABORGAO B ON B.ORGAO = A.ORGAO "
               "WHERE Upper(Substring(B.NOME from 1 for 5)) <> 'EXTRA' AND B.PODER <> 99")
        + organTypeCondition(c);
}

const LayoutDescription OrganLayout{
    .name = "ORGAO",
    .sources = {
        {.loads = {LoadType::Monthly}, .sql = organMonthly},
        {.loads = {LoadType::Planning, LoadType::Initial}, .sql = organOfBudget},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"ORG_Nome", text(120), col("ORG_NOME")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("ORG_NOME"), "Nome do Orgão não pode ser vazio (Orgão:{ORG_CODIGO})", ExpenseTableMenu},
        {LogStatus::Error, longerThan("ORG_CODIGO", 2),
         "Código do Orgão não pode ser maior que 2 Digitos (Orgão:{ORG_CODIGO})", ExpenseTableMenu},
        {LogStatus::Error, duplicateOf({"ORG_Codigo"}),
         "Código do Orgão em Duplicidade (Entidade : {EMPRESA} - Orgão: {ORG_CODIGO})",
         "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa. (Só pode haver um orgão para cada entidade. "
         "Tente cadastrar um orgão diferente para cada entidade)"},
    },
};

// ---------------------------------------------------------------- ORGAO_TIPO

QString organTypeMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO "
               "FROM DESDIS A "
               "INNER JOIN TABORGAO B ON B.ORGAO = A.ORGAO "
               "WHERE A.ORGAO NOT IN (SELECT DISTINCT Z.ORGAO FROM DESORC Z WHERE Z.EMPRESA = A.EMPRESA) "
               "AND B.PODER <> 99 AND A.DOTAC = 0 AND ")
        + hasEntryInMonth(c) + organTypeCondition(c);
}

// Every entity's organs of the approved budget.
QString organTypePlanning(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, B.CODAUDESP AS ORG_TIPO "
               "FROM DESORC A "
               "INNER JOIN TABORGAO B ON B.ORGAO = A.ORGAO "
               "WHERE B.PODER <> 99")
        + organTypeCondition(c);
}

const LayoutDescription OrganTypeLayout{
    .name = "ORGAO_TIPO",
    .sources = {
        {.loads = {LoadType::Monthly}, .sql = organTypeMonthly},
        {.loads = {LoadType::Planning}, .sql = organTypePlanning, .entityFilter = false},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"ORG_Tipo", integer(), asInteger(), col("ORG_TIPO")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("ORG_TIPO"), "Tipo do Orgão não pode ser vazio (Orgao:{ORG_CODIGO})",
         "Módulo Aplic > Configurações > Tipo de Orgão"},
    },
};

// ---------------------------------------------------------------- UNIDADE_ORCAMENTARIA

// The year of the unit's creation law. A law number may stand in the law
// register for several years (and entities): one law is taken per unit, the
// one approved in the year of the unit's law date, else the entity's own,
// else the latest, so that no unit is listed twice. The register keeps the
// number in five digits; the unit's number is found in that form or as the
// unit holds it.
const QString UnitLawYear = QStringLiteral(
    "(SELECT FIRST 1 EXTRACT(YEAR FROM C.DATAAPROVACAO) FROM ZEVAZ_LEI C "
    "WHERE (C.LEI_NUMERO = LPAD(TRIM(B.LEI_NUMERO), 5, '0') OR C.LEI_NUMERO = B.LEI_NUMERO) "
    "ORDER BY IIF(EXTRACT(YEAR FROM C.DATAAPROVACAO) = EXTRACT(YEAR FROM B.DT_LEI), 0, 1), "
    "IIF(C.EMPRESA = A.EMPRESA, 0, 1), C.DATAAPROVACAO DESC NULLS LAST) AS ANOLEI");

// Monthly: units created during the month outside the approved budget.
QString unitMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, A.UNIDADE AS UNOR_CODIGO, B.NOME AS UNOR_NOME, "
               "B.LEI_NUMERO, ")
        + UnitLawYear
        + QStringLiteral(
              " FROM DESDIS A "
              "INNER JOIN TABUNIDADE B ON B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE "
              "WHERE A.ORGAO||A.UNIDADE NOT IN (SELECT Z.ORGAO||Z.UNIDADE FROM DESORC Z WHERE Z.EMPRESA = A.EMPRESA) "
              "AND A.DOTAC = 0 AND ")
        + hasEntryInMonth(c);
}

// Planning and initial loads: the units of the approved budget.
QString unitOfBudget(const RunContext&)
{
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA, A.ORGAO AS ORG_CODIGO, A.UNIDADE AS UNOR_CODIGO, B.NOME AS UNOR_NOME, "
               "B.LEI_NUMERO, ")
        + UnitLawYear
        + QStringLiteral(" FROM DESORC A INNER JOIN TABUNIDADE B ON B.ORGAO = A.ORGAO AND B.UNIDADE = A.UNIDADE");
}

// The unit in the texts: organ code, ".", the unit code in three digits.
QString unitText(const Row& r)
{
    return r.text("ORG_CODIGO") + QLatin1Char('.') + strZero(3, r.text("UNOR_CODIGO"));
}

// The unit's law, once its number and year are known to be there; otherwise
// no law text (the checks before this step have logged why).
Value unitLaw(Row& r)
{
    QString law;
    if (!r.isEmpty("LEI_NUMERO") && !r.isEmpty("ANOLEI"))
        law = r.machinery().lawReference("LEI", r.text("LEI_NUMERO"), r.text("ANOLEI"), r.text("EMPRESA"), {}, true);
    return Value(law);
}

const LayoutDescription BudgetUnitLayout{
    .name = "UNIDADE_ORCAMENTARIA",
    .sources = {
        {.loads = {LoadType::Monthly}, .sql = unitMonthly},
        {.loads = {LoadType::Planning, LoadType::Initial}, .sql = unitOfBudget},
    },
    .steps = {
        Check{LogStatus::Error, isEmpty("LEI_NUMERO"),
              [](const Row& r) {
                  return "Lei da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:" + unitText(r) + " - "
                      + r.text("UNOR_NOME") + ")";
              },
              BudgetUnitMenu},
        Check{LogStatus::Error, !isEmpty("LEI_NUMERO") && isEmpty("ANOLEI"),
              [](const Row& r) {
                  return "Data da Lei da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:" + unitText(r) + ")";
              },
              BudgetUnitMenu},
        Derive{LawNumber, unitLaw},
        Check{LogStatus::Error, isEmpty("UNOR_NOME"), "Nome do Orgão não pode ser vazio (Orgão:{ORG_CODIGO}.{@UNOR_Codigo})",
              ExpenseTableMenu},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"UNOR_Nome", text(120), col("UNOR_NOME")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

// ---------------------------------------------------------------- PROGRAMA

const QString ProgramColumns = QStringLiteral(
    "TP.NOME AS PRG_DESCRICAO, SUBSTRING(TP.OBJETIVO FROM 1 FOR 255) AS PRG_OBJETIVO, "
    "CASE WHEN TP.Classif = '1' THEN '1' ELSE '2' END AS TPRG_Codigo, "
    "PC.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM PC.DTLEI) AS ANOLEI, ");

// The programmes of the approved budget with their budgeted total.
QString programmePlanning(const RunContext&)
{
    return QStringLiteral("SELECT DR.EMPRESA, DR.PROGRAMA AS PRG_CODIGO, ") + ProgramColumns
        + QStringLiteral(
               "SUM(DR.DOTAC) AS PRG_ValorFinanceiro "
               "FROM DESORC DR "
               "INNER JOIN TABPROGRAMA TP ON TP.PROGRAMA = DR.PROGRAMA "
               "LEFT JOIN PPA_PROGRAMA PP ON PP.PROGRAMA = DR.PROGRAMA "
               "LEFT JOIN PPA_CADASTRO PC ON PC.CODLEI = PP.CODLEI "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7");
}

// The programmes of a plan law of the month whose allocations changed in the
// month: the budgeted total plus the changes. The budgeted total is the same
// on every changed allocation of the programme and counts once.
QString programmeMonthly(const RunContext& c)
{
    const QString first = QStringLiteral("01.") + c.monthCode + QLatin1Char('.') + c.year;
    const QString last = c.dayCode + QLatin1Char('.') + c.monthCode + QLatin1Char('.') + c.year;
    return QStringLiteral("SELECT DD.EMPRESA, DD.PROGRAMA AS PRG_CODIGO, ") + ProgramColumns
        + QStringLiteral(
              "MAX((SELECT COALESCE(SUM(Z.DOTAC), 0) FROM DESORC Z WHERE Z.PROGRAMA = DD.PROGRAMA "
              "AND Z.EMPRESA = DD.EMPRESA)) + SUM(DN.ALTDO) AS PRG_ValorFinanceiro "
              "FROM DESPESA_NIVEL(%1, %2) DN "
              "INNER JOIN DESDIS DD ON DD.FICHA = DN.FICHA "
              "INNER JOIN TABPROGRAMA TP ON TP.PROGRAMA = DD.PROGRAMA "
              "LEFT JOIN PPA_PROGRAMA PP ON PP.PROGRAMA = DD.PROGRAMA "
              "LEFT JOIN PPA_CADASTRO PC ON PC.CODLEI = PP.CODLEI "
              "WHERE DN.ALTDO <> 0 AND ")
              .arg(sql::quotedStr(first), sql::quotedStr(last))
        + inMonth("PC.DTLEI", c) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7");
}

// The programme's plan law (lawReference logs a missing one).
Value planLaw(Row& r)
{
    const QString law =
        r.machinery().lawReference("PPA", r.text("LEI_NUMERO"), r.text("ANOLEI"), r.text("EMPRESA"), {}, true);
    return Value(law);
}

const LayoutDescription ProgrammeLayout{
    .name = "PROGRAMA",
    .sources = {
        {.loads = {LoadType::Planning}, .sql = programmePlanning},
        {.loads = {LoadType::Monthly}, .sql = programmeMonthly},
    },
    .steps = {
        Check{LogStatus::Error, isEmpty("PRG_OBJETIVO"), "Objetivo do Programa não pode ser vazio",
              "Módulo Orçamento > Despesa > Metas e Indicadores "},
        Check{LogStatus::Error, isEmpty("PRG_DESCRICAO"), "Nome do Programa não pode ser vazio",
              "Módulo Orçamento > Despesa > Tabela da Despesa"},
        Derive{LawNumber, planLaw},
    },
    .columns = {
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"PRG_Descricao", text(120), col("PRG_DESCRICAO")},
        {"PRG_Objetivo", text(255), col("PRG_OBJETIVO")},
        {"PRG_ValorFinanceiro", text(17), asAmount(), col("PRG_ValorFinanceiro")},
        {"TPRG_Codigo", integer(), asInteger(), col("TPRG_Codigo")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

// ---------------------------------------------------------------- PROJETO_ATIVIDADE, PRODUTO_UNIDADE_MEDIDA

QString projectPlanning(const RunContext&)
{
    return QStringLiteral(
               "SELECT DISTINCT C.PROGRAMA AS PRG_CODIGO, A.ORGAO AS ORG_CODIGO, A.EMPRESA, A.PROJATIV AS PRAT_NUMERO, "
               "A.PROJATIV, ")
        + ActionKind
        + QStringLiteral(
               ", B.NOME AS PRAT_DESCRICAO, B.NOME AS PRAT_OBJETIVO "
               "FROM PPA_ACOES A "
               "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
               "INNER JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG");
}

// Actions entered in the month on allocations outside the approved budget.
QString projectMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.PROGRAMA AS PRG_CODIGO, A.ORGAO AS ORG_CODIGO, A.EMPRESA, A.PROJATIV AS PRAT_NUMERO, "
               "A.PROJATIV, ")
        + ActionKind
        + QStringLiteral(
              ", B.NOME AS PRAT_DESCRICAO, B.NOME AS PRAT_OBJETIVO "
              "FROM DESDIS A "
              "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
              "INNER JOIN DESALD C ON C.FICHA = A.FICHA "
              "WHERE A.FICHA NOT IN (SELECT C.FICHA FROM DESORC C) AND ")
        + inMonth("B.DT_INSERIR", c);
}

const LayoutDescription ActionLayout{
    .name = "PROJETO_ATIVIDADE",
    .sources = {
        {.loads = {LoadType::Planning}, .sql = projectPlanning},
        {.loads = {LoadType::Monthly}, .sql = projectMonthly},
    },
    .columns = {
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"TPRAT_Codigo", text(1), col("TPRAT_CODIGO")},
        {"PRAT_Descricao", text(120), col("PRAT_DESCRICAO")},
        {"PRAT_Objetivo", text(255), col("PRAT_OBJETIVO")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"PRUM_Codigo", text(10), col("PROJATIV")},
    },
    // Only the planning load requires actions: the plan must have some. (The
    // engine's empty-source check would apply to every load type.)
    .hooks = {.beforeLoop = [](LayoutMachinery& m, const SourceRows& rows) {
        if (rows.count() == 0 && m.run().is(LoadType::Planning))
            m.logError("Projeto Atividade esta sem lançamento e é necessário.",
                       "PPA > Programas > Programas - Metas - Ações", 0);
    }},
};

const QString ProductColumns = QStringLiteral(
    ", B.NOME AS PRAT_DESCRICAO, B.NOME AS PRAT_OBJETIVO, U.ZEVAZ_COD AS UNIDADE_MT, B.INDICADOR, "
    "A.PROJATIV AS PRUM_Codigo ");

QString productPlanning(const RunContext&)
{
    return QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROJATIV AS PRAT_NUMERO, ") + ActionKind + ProductColumns
        + QStringLiteral(
               "FROM PPA_ACOES A "
               "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
               "INNER JOIN PPA_PROGRAMA C ON C.CODPROG = A.CODPROG "
               "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = B.UNIDADE");
}

QString productMonthly(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT A.EMPRESA, A.PROJATIV AS PRAT_NUMERO, ") + ActionKind + ProductColumns
        + QStringLiteral(
              "FROM DESDIS A "
              "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
              "INNER JOIN DESALD C ON C.FICHA = A.FICHA "
              "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = B.UNIDADE "
              "WHERE A.FICHA NOT IN (SELECT C.FICHA FROM DESORC C) AND ")
        + inMonth("B.DT_INSERIR", c);
}

const LayoutDescription ProductMeasureUnitLayout{
    .name = "PRODUTO_UNIDADE_MEDIDA",
    .sources = {
        {.loads = {LoadType::Planning}, .sql = productPlanning},
        {.loads = {LoadType::Monthly}, .sql = productMonthly},
    },
    .columns = {
        {"PRUM_Codigo", text(10), col("PRUM_Codigo")},
        {"UNMED_Codigo", text(2), col("UNIDADE_MT")},
        {"PRUM_DescricaoProduto", text(255), col("INDICADOR")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("UNIDADE_MT"),
         "Unidade de Medida do ZEV/AZ do Indicador da Ação n.º {PRUM_Codigo} não Informado",
         "Módulo Conta > Cadastro Auxiliares > 12 - Produtos > Unidade de Medida de Produtos > Campo Unidade de "
         "Medida TCE."},
        {LogStatus::Error, isEmpty("INDICADOR"), "Indicador da Ação n.º {PRUM_Codigo} não Informado",
         "Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial"},
    },
};

// ---------------------------------------------------------------- DOTACAO

// The resource source in six digits ("000000" when there is none).
const QString PaddedSource = QStringLiteral("LPAD(COALESCE(A.FONRO, '0'), 6, '0')");

// The columns both sources select per budget line, the level of detail aside.
QString allocationColumns()
{
    return QStringLiteral(
               "A.EMPRESA, A.ORGAO, '0' || A.UNIDADE AS UNOR_CODIGO, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, A.PROJATIV, "
               "A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, ")
        + PaddedSource
        + QStringLiteral(
               " AS DESTREC_CODIGO, "
               "CASE WHEN A.FONRO = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO, "
               "A.ORGAO || '.' || '0' || A.UNIDADE || '.' || A.FUNCAO || '.' || A.SUBFUNCAO || '.' || A.PROGRAMA "
               "|| '.' || '0' || A.PROJATIV || '.' || A.CATEGORIA || '.' || A.GRUPO || '.' || A.MODALIDADE || '.' "
               "|| A.ELEMENTO || '.' || A.DESDOBRO || '.' || A.FONINDUSO || '.' || A.FONGRUPO || '.' || A.FONCODIGO "
               "|| '.' || ")
        + PaddedSource + QStringLiteral(" AS DOT_CODIGORESUMIDO, ");
}

const QString AllocationGroups =
    QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19");

// The client record's level of detail of the allocations ("M" or "E").
const QString DetailLevel = QStringLiteral("(SELECT CADCLI.ZEVAZ_NIVELDETALHA FROM CADCLI)");

QString allocationPlanning(const RunContext&)
{
    return QStringLiteral("SELECT ") + allocationColumns()
        + QStringLiteral(
               "CASE WHEN (SELECT CADCLI.ZEVAZ_NIVELDETALHA FROM CADCLI) = 'M' THEN '1' ELSE '2' END "
               "AS DOT_NIVELDETALHAMENTO, "
               "SUM(A.DOTAC) AS DOT_VALORORCADO "
               "FROM DESORC A "
               "LEFT JOIN DESDIS C ON C.FICHA = A.FICHA "
               "LEFT JOIN FONRO FO ON FO.FONRO = A.FONRO")
        + AllocationGroups;
}

// Budget lines outside the approved budget whose first entry lies in the
// month; they have no appropriation of their own.
QString allocationMonthly(const RunContext& c)
{
    return QStringLiteral("SELECT ") + allocationColumns()
        + QStringLiteral(
              "CASE WHEN A.DESDOBRO <> '00' AND (%1 <> 'M' OR %1 IS NULL) THEN '3' "
              "WHEN %1 = 'M' THEN '1' WHEN %1 = 'E' THEN '2' END "
              "AS DOT_NIVELDETALHAMENTO, "
              "SUM(A.DOTAC) AS DOT_VALORORCADO "
              "FROM DESDIS A "
              "LEFT JOIN FONRO FO ON FO.FONRO = A.FONRO "
              "INNER JOIN TABPROJATIV B ON B.PROJATIV = A.PROJATIV "
              "WHERE A.EXTRA = 'N' AND A.DOTAC = 0 AND A.FICHA NOT IN (SELECT Z.FICHA FROM DESORC Z) "
              "AND (SELECT FIRST 1 EXTRACT(MONTH FROM Z.DTLAN) FROM DESALD Z WHERE Z.FICHA = A.FICHA ORDER BY 1) = ")
              .arg(DetailLevel)
        + sql::quotedStr(c.monthCode) + AllocationGroups;
}

const LayoutDescription AllocationLayout{
    .name = "DOTACAO",
    .sources = {
        {.loads = {LoadType::Planning}, .sql = allocationPlanning},
        {.loads = {LoadType::Monthly}, .sql = allocationMonthly},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORGAO")},
        {"UNOR_Codigo", text(3), col("UNOR_CODIGO")},
        {"FN_Codigo", text(2), col("FUNCAO")},
        {"SFN_Codigo", text(3), col("SUBFUNCAO")},
        {"PRG_Codigo", text(4), col("PROGRAMA")},
        {"PRAT_Numero", text(5), zero("PROJATIV", 5)},
        {"CTEC_Codigo", text(1), col("CATEGORIA")},
        {"NDESP_Codigo", text(1), col("GRUPO")},
        {"MDAP_Codigo", text(2), col("MODALIDADE")},
        {"ELDE_Codigo", text(2), col("ELEMENTO")},
        {"SELDE_Codigo", text(2), col("DESDOBRO")},
        {"DOT_MesCriacao", text(2), raw(),
         [](const Row& r) { return r.run().is(LoadType::Planning) ? QStringLiteral("00") : r.run().monthCode; }},
        {"DOT_ValorOrcado", text(17), asAmount(), col("DOT_VALORORCADO")},
        {"DOT_CodigoResumido", text(51), col("DOT_CODIGORESUMIDO")},
        {"DOT_NivelDetalhamento", integer(), asInteger(), col("DOT_NIVELDETALHAMENTO")},
        {"DRIDS_Codigo", text(1), zero("FONINDUSO", 1)},
        {"DRGRP_Codigo", text(1), zero("FONGRUPO", 1)},
        {"DRESP_Codigo", text(2), zero("FONCODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
        {"DESTREC_OUTRO", text(60), col("DESTREC_OUTRO")},
    },
};

// ---------------------------------------------------------------- TRANSFERENCIA_FINANCEIRA_PRVST

// The schedule of transfers of every entity of the municipality.
QString transferPlanning(const RunContext&)
{
    return QStringLiteral(
        "SELECT A.EMPRESA, CASE WHEN A.STATUS = 'À REPASSAR' THEN 1 ELSE 2 END AS TTRF_TIPO, "
        "B.COD_TCE AS TRFPREV_COD_ENTIDADE, COALESCE(A.TOTAL, 0) AS TRFPREV_VALOR "
        "FROM CROTRAN A "
        "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
        "WHERE A.TOTAL > 0");
}

const LayoutDescription PlannedFinancialTransferLayout{
    .name = "TRANSFERENCIA_FINANCEIRA_PRVST",
    .sources = {{.loads = {LoadType::Planning}, .sql = transferPlanning, .entityFilter = false}},
    .whenEmpty = Check{LogStatus::Error, {}, "Transferencia Financeira Prevista esta sem lançamento e é necessário.",
                       "Orçamento > Cronograma > Cronograma de Transferencia Financeiras"},
    // The chosen entity's own transfers still to be passed on are not sent.
    .steps = {Step::routine([](Row& r) {
        const bool own = !r.isEmpty("TRFPREV_COD_ENTIDADE") && r.text("TRFPREV_COD_ENTIDADE") == r.run().codTce
            && r.text("TTRF_TIPO") == QLatin1String("1");
        return own ? RowAction::Skip : RowAction::Keep;
    })},
    .columns = {
        {"TTRF_Tipo", text(1), col("TTRF_TIPO")},
        {"TRFPREV_Cod_Entidade", text(7), col("TRFPREV_COD_ENTIDADE")},
        {"TRFPREV_Valor", text(17), asAmount(), col("TRFPREV_VALOR")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("TRFPREV_COD_ENTIDADE"),
         "Necessário parametrizar o Código de Entidade de Acordo com o APLIC.",
         "Menu Configurações > Entidade > Aba Dados Entidade > Campo Código ZEV/AZ (Verifique se todas as entidades "
         "tem o código informado neste campo).",
         At::NoRow},
    },
};

const bool registered = registerLayouts({&OrganLayout, &OrganTypeLayout, &BudgetUnitLayout, &ProgrammeLayout, &ActionLayout,
                                         &ProductMeasureUnitLayout, &AllocationLayout, &PlannedFinancialTransferLayout});

} // namespace
} // namespace gen
