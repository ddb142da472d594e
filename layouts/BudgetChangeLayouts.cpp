// Budget change layouts: the changes of the budget allocations entered in the
// month under decrees, and the actions that amending laws of the month
// included in or amended in the multi-year plan (PPA) and in the budget
// guidelines (LDO). The two plan files are twins, described once.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DecreeNumber.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString AllocationSettingsMenu = QStringLiteral("Configurações > Dotação");

// ---------------------------------------------------------------- ALTERACAO_LOA

// The change kind's first character; kinds 5 and 6 need no law and no decree.
const QString ChangeKind = QStringLiteral("SUBSTRING(A.TIPO_MS FROM 1 FOR 1)");

QString budgetLawChangeMonthly(const RunContext& c)
{
    const QString withoutAct = QStringLiteral("CASE WHEN ") + ChangeKind + QStringLiteral(" IN ('5','6') THEN '' ELSE ");
    return QStringLiteral(
               "SELECT C.EMPRESA, C.ORGAO AS ORG_CODIGO, C.UNIDADE AS UNOR_CODIGO, C.PROJATIV AS PRAT_NUMERO, "
               "C.CATEGORIA AS CTEC_CODIGO, C.GRUPO AS NDESP_CODIGO, C.MODALIDADE AS MDAP_CODIGO, "
               "C.ELEMENTO AS ELDE_CODIGO, C.DESDOBRO AS SELDE_CODIGO, C.FUNCAO AS FN_CODIGO, "
               "C.SUBFUNCAO AS SFN_CODIGO, C.PROGRAMA AS PRG_CODIGO, C.FONINDUSO AS DRIDS_CODIGO, "
               "C.FONGRUPO AS DRGRP_CODIGO, C.FONCODIGO AS DRESP_CODIGO, "
               "LPAD(COALESCE(C.FONRO, '0'), 6, '0') AS DESTREC_CODIGO, A.DTLAN AS AORC_DATA, ")
        + ChangeKind
        + QStringLiteral(" AS ALTLOA_TIPOALTERACAO, SUBSTRING(A.TIPO_RECURSO FROM 1 FOR 1) AS ALTLOA_TIPORECURSOS, ")
        + withoutAct + QStringLiteral("CAST(B.LEI AS VARCHAR(10)) END AS LEI_NUMERO, ")
        + withoutAct + QStringLiteral("CAST(EXTRACT(YEAR FROM B.DTLEI) AS VARCHAR(4)) END AS ANOLEI, ")
        + withoutAct + QStringLiteral("A.DECRETO END AS DECR_NUMERO, ")
        + withoutAct + QStringLiteral("CAST(EXTRACT(YEAR FROM B.DTLAN) AS VARCHAR(4)) END AS ANODECRETO, ")
        + QStringLiteral(
              "ABS(CAST(SUM(A.VALOR) AS NUMERIC(14,2))) AS ALTLOA_VALOR "
              "FROM DESALD A "
              "INNER JOIN CADDECRETO B ON B.DECRETO = A.DECRETO "
              "INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
              "WHERE ")
        + inMonth(QStringLiteral("A.DTLAN"), c)
        + QStringLiteral(
              " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 "
              "HAVING CAST(SUM(A.VALOR) AS NUMERIC(14,2)) <> 0 "
              // The classification and the kind, then the rest of the group,
              // so that equal classifications keep one order.
              "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 17, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23");
}

// The entry's date as the texts quote it.
QString quotedDate(const Row& r)
{
    return QLatin1Char('"') + r.text("AORC_DATA") + QLatin1Char('"');
}

bool withoutLawAndDecree(const Row& r)
{
    const QString kind = r.text("ALTLOA_TIPOALTERACAO").left(1);
    return kind == QLatin1String("5") || kind == QLatin1String("6");
}

// The law and decree of a change under a decree: the decree text, then the
// authorising law (a missing law logs nothing here; the check that follows
// names the decree).
RowAction lawAndDecree(Row& r)
{
    QString law;
    QString decree;
    if (!r.isEmpty("ALTLOA_TIPORECURSOS") && !r.isEmpty("ALTLOA_TIPOALTERACAO") && !withoutLawAndDecree(r)) {
        decree = decreeText(r.text("DECR_NUMERO"), r.text("ANODECRETO"));
        law = r.machinery().lawReference(QStringLiteral("CONTAS DOTACAO"), r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                         r.text("EMPRESA"), QStringLiteral("12"), true);
        if (onlyDigits(law).isEmpty())
            r.error(QStringLiteral("Numero da Lei não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4"),
                    QStringLiteral("Contas > Despesa > Manut. Dotação > Lançamento do Decreto: \"")
                        + r.text("DECR_NUMERO") + QStringLiteral("\" com data ") + quotedDate(r));
        if (onlyDigits(r.text("DECR_NUMERO")).isEmpty()) {
            r.error(QStringLiteral("Decreto não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4"),
                    QStringLiteral("Contas > Despesa > Manut. Dotação > Lançamento com data ") + quotedDate(r));
        } else if (decree.isEmpty()) {
            // A decree without the year of its date: no number is made up for it.
            r.error(incompleteNumberDescription(QStringLiteral("Número do Decreto"),
                                                QStringLiteral("Decreto: ") + r.text("DECR_NUMERO")
                                                    + QStringLiteral(", Ano: ") + r.text("ANODECRETO")),
                    QStringLiteral("Contas > Despesa > Manut. Dotação > Lançamento do Decreto: \"") + r.text("DECR_NUMERO")
                        + QStringLiteral("\" com data ") + quotedDate(r));
            return RowAction::Skip;
        }
    }
    r.set(LawNumber, Value(law));
    r.set(DecreeNumber, Value(decree));
    return RowAction::Keep;
}

const LayoutDescription BudgetLawChangeLayout{
    .name = "ALTERACAO_LOA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = budgetLawChangeMonthly}},
    .steps = {
        Check{LogStatus::Error, isEmpty("ALTLOA_TIPORECURSOS"),
              [](const Row& r) {
                  return "Tipo de Recurso do Registro de Dotação com data " + quotedDate(r)
                      + " não foi informado e é necessário.";
              },
              AllocationSettingsMenu},
        Check{LogStatus::Error, !isEmpty("ALTLOA_TIPORECURSOS") && isEmpty("ALTLOA_TIPOALTERACAO"),
              [](const Row& r) {
                  return "Tipo de Alteração do Registro de Dotação com data " + quotedDate(r)
                      + " não foi informado e é necessário.";
              },
              AllocationSettingsMenu},
        Step::routine(lawAndDecree),
    },
    .columns = {
        {"LOA_AnoExercicio", text(4), raw(), [](const Row& r) { return Value(r.run().year); }},
        {"ORG_Codigo", text(2), zero("ORG_CODIGO", 2)},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"CTEC_Codigo", text(1), zero("CTEC_CODIGO", 1)},
        {"NDESP_Codigo", text(1), zero("NDESP_CODIGO", 1)},
        {"MDAP_Codigo", text(2), zero("MDAP_CODIGO", 2)},
        {"ELDE_Codigo", text(2), zero("ELDE_CODIGO", 2)},
        {"SELDE_Codigo", text(2), zero("SELDE_CODIGO", 2)},
        {"FN_Codigo", text(2), zero("FN_CODIGO", 2)},
        {"SFN_Codigo", text(3), zero("SFN_CODIGO", 3)},
        {"PRG_Codigo", text(4), zero("PRG_CODIGO", 4)},
        {"AORC_Data", text(10), asDate(), col("AORC_DATA")},
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"DECR_Numero", text(10), derived(DecreeNumber)},
        {"ALTLOA_TipoAlteracao", text(1), col("ALTLOA_TIPOALTERACAO")},
        // A supplementary credit (kind 1) is always sent with resource kind 1.
        {"ALTLOA_TipoRecursos", text(1), raw(),
         [](const Row& r) {
             return Value(r.text("ALTLOA_TIPOALTERACAO") == QLatin1String("1")
                              ? QStringLiteral("1")
                              : formatValue(FormatKind::Text, r.value("ALTLOA_TIPORECURSOS"), 1, {}));
         }},
        {"ALTLOA_Valor", text(17), asAmount(), col("ALTLOA_VALOR")},
        {"DRIDS_CODIGO", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_CODIGO", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_CODIGO", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
    },
};

// ---------------------------------------------------------------- ALTERACAO_PPA, ALTERACAO_LDO

// What tells the plan's twin files apart.
struct PlanFile {
    QString programmeFlag;          // "D.PPA = 'S'"
    QString alteredLawJoin;         // the law of an amended action
    bool withExercise;              // PPA_EXERCICIO column
    QString module;                 // of the new law looked up for included actions
    QString nature;                 // of the law, for lawReference
    bool unchangedAmountEmpty;      // an amount of kind "0" is sent empty
    QString prefix;                 // of the amount columns: "ALTPPA_"
};

const PlanFile PpaFile{"D.PPA = 'S'", "C.CODLEI = B.codlei", true, "PPA", "14", false, "ALTPPA_"};
const PlanFile LdoFile{"D.LDO = 'S'", "C.CODLEI = A.codlei", false, "LDO", "13", true, "ALTLDO_"};

// The plan year `k` (1 to 4) of the new plan law that covers the fiscal year,
// as four characters. Only one plan can cover a year; should several new plan
// laws do, the latest is taken.
QString planYear(int k)
{
    return QStringLiteral(
               "(SELECT FIRST 1 CAST(CAST(Z.ANOINI AS INTEGER) + %1 AS VARCHAR(4)) FROM PPA_CADASTRO Z "
               "WHERE Z.MODULO = 'PPA' AND Z.TIPO_LANC = 'NV' "
               "AND CAST(Z.ANOINI AS INTEGER) <= %2 AND CAST(Z.ANOINI AS INTEGER) + 3 >= %2 "
               "ORDER BY CAST(Z.ANOINI AS INTEGER) DESC)")
        .arg(k - 1)
        .arg(QStringLiteral("(SELECT CAST(CADCLI.MEXER AS INTEGER) FROM CADCLI)"));
}

// One part of the query: the actions included (`included`) or amended in the
// month, with their targets of plan year `k`.
QString planPart(const RunContext& c, const PlanFile& f, int k, bool included)
{
    const QString amounts = included ? QStringLiteral("A") : QStringLiteral("B");
    QString sql = QStringLiteral(
                      "SELECT DISTINCT A.EMPRESA, A.FUNCAO AS FN_CODIGO, A.SUBFUNCAO AS SFN_CODIGO, "
                      "D.PROGRAMA AS PRG_CODIGO, C.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI, "
                      "A.PROJATIV AS PRAT_NUMERO, C.dtinialt AS %1Data, '%2' AS STATUS, ")
                      .arg(f.prefix, included ? QStringLiteral("INCLUIDO") : QStringLiteral("ALTERADO"));
    if (f.withExercise)
        sql += planYear(k) + QStringLiteral(" AS PPA_EXERCICIO, ");
    sql += QStringLiteral("SUM(COALESCE(%1.ANO%2, 0)) AS VALOR_FINANCEIRO, SUM(COALESCE(%1.META%2, 0)) AS VALOR_FISICO ")
               .arg(amounts)
               .arg(k);
    if (included)
        sql += QStringLiteral(
            "FROM PPA_ACOES A "
            "LEFT JOIN PPA_CADASTRO C ON C.CODLEI = A.codlei "
            "LEFT JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG "
            "WHERE A.TIPO_LANC = 'IN' AND ");
    else
        sql += QStringLiteral(
                   "FROM PPA_ACAOALT B "
                   "INNER JOIN PPA_ACOES A ON A.CODPROG = B.CODPROG AND A.CODACAO = B.CODACAO "
                   "LEFT JOIN PPA_CADASTRO C ON %1 "
                   "LEFT JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG "
                   "WHERE B.SITUACAO = 'AL' AND ")
                   .arg(f.alteredLawJoin);
    sql += f.programmeFlag
        + QStringLiteral(" AND EXTRACT(YEAR FROM C.DTINIALT) = %1 AND EXTRACT(MONTH FROM C.DTINIALT) = %2 ")
              .arg(sql::quotedStr(c.year), sql::quotedStr(c.monthCode));
    sql += f.withExercise ? QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
                          : QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    return sql;
}

QString planChangeQuery(const RunContext& c, const PlanFile& f)
{
    QStringList years;
    for (int k = 1; k <= 4; ++k)
        years << planPart(c, f, k, true) + QStringLiteral(" UNION ALL ") + planPart(c, f, k, false);
    // After the four keys of the file, the action, the year, the status and
    // the amounts keep the order of equal keys fixed.
    return years.join(QStringLiteral(" UNION ALL "))
        + (f.withExercise ? QStringLiteral(" ORDER BY 1,2,3,4 ASCENDING, 7, 10, 9, 8, 5, 11, 12")
                          : QStringLiteral(" ORDER BY 1,2,3,4 ASCENDING, 7, 9, 8, 5, 10, 11"));
}

// The kind of a target change: "2" lowered, "0" unchanged, "1" raised.
QString targetKind(const Decimal& amount)
{
    return amount < Decimal() ? QStringLiteral("2") : amount == Decimal() ? QStringLiteral("0") : QStringLiteral("1");
}

// The row's kinds, values and law; rows with nothing to send are left out.
std::function<RowAction(Row&)> planChange(const PlanFile& f)
{
    return [f](Row& r) {
        const Decimal financial = r.decimal("VALOR_FINANCEIRO");
        const Decimal physical = r.decimal("VALOR_FISICO");
        QString financialKind = targetKind(financial);
        QString physicalKind = targetKind(physical);
        // An included action whose law is not among the plan's new laws.
        if (r.text("STATUS") == QLatin1String("INCLUIDO") && !r.derived("LEI_NOVA").asBool())
            financialKind = physicalKind = QStringLiteral("4");
        const QString law = r.machinery().lawReference(QStringLiteral("PPA"), r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                       r.text("EMPRESA"), f.nature, true);
        r.set(LawNumber, Value(law));
        r.set(QStringLiteral("TipoFinanceira"), Value(financialKind));
        r.set(QStringLiteral("TipoFisica"), Value(physicalKind));
        r.set(QStringLiteral("ValorFinanceira"), Value(financial.abs()));
        r.set(QStringLiteral("ValorFisica"), Value(physical.abs()));
        const bool bothZero = financial == Decimal() && physical == Decimal();
        const bool sameKind = financialKind == physicalKind;
        if (bothZero && sameKind && (financialKind == QLatin1String("0") || financialKind == QLatin1String("4")))
            return RowAction::Skip;
        return RowAction::Keep;
    };
}

// An amount column: its value through V 2, or, where the file says so, empty
// when unchanged.
ValueFn planAmount(const PlanFile& f, const QString& value, const QString& kind)
{
    return [f, value, kind](const Row& r) {
        if (f.unchangedAmountEmpty && r.derivedText(kind) == QLatin1String("0"))
            return Value(QString());
        return Value(formatValue(FormatKind::Amount, r.derived(value), 2, {}));
    };
}

LayoutDescription planChangeLayout(const QString& name, const PlanFile& f)
{
    std::vector<Column> columns{
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
    };
    if (f.withExercise)
        columns.push_back({"PPA_Exercicio", text(4), col("PPA_EXERCICIO")});
    const std::vector<Column> rest{
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {f.prefix + "Data", text(10), col(f.prefix + "DATA")},
        {f.prefix + "TipoMetaFinanceira", text(1), derived("TipoFinanceira")},
        {f.prefix + "TipoMetaFisica", text(1), derived("TipoFisica")},
        {f.prefix + "ValorMetaFinanceira", text(17), raw(), planAmount(f, "ValorFinanceira", "TipoFinanceira")},
        {f.prefix + "ValorMetaFisica", text(17), raw(), planAmount(f, "ValorFisica", "TipoFisica")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return LayoutDescription{
        .name = name,
        .sources = {{.loads = {LoadType::Monthly},
                     .sql = [f](const RunContext& c) { return planChangeQuery(c, f); }}},
        .steps = {
            Step::lookup({.name = "LEI_NOVA",
                          .sql = "SELECT * FROM PPA_CADASTRO WHERE MODULO = '" + f.module
                              + "' AND TIPO_LANC = 'NV' AND LEI = ?",
                          .params = [](const Row& r) { return QList<Value>{r.value("LEI_NUMERO")}; }}),
            Step::routine(planChange(f)),
        },
        .columns = columns,
    };
}

const LayoutDescription MultiYearPlanChangeLayout = planChangeLayout("ALTERACAO_PPA", PpaFile);
const LayoutDescription GuidelinesLawChangeLayout = planChangeLayout("ALTERACAO_LDO", LdoFile);

const bool registered = registerLayouts({&BudgetLawChangeLayout, &MultiYearPlanChangeLayout, &GuidelinesLawChangeLayout});

} // namespace
} // namespace gen
