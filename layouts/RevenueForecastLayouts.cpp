// Revenue forecast: the forecast of the year (planning) or of the month
// (monthly load) at every level of the court's revenue classification, per
// resource source, the deductions beside the revenues. Two producers write
// the one file: PREVISAO_RECEITA_NOVO takes the levels of a revenue from the
// level columns of the revenue table, PREVISAO_RECEITA (the earlier revenue
// version) cuts them out of the code.

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/RevenueRoutines.h"
#include "platform/text/Regional.h"
#include "platform/text/SqlLiteral.h"

#include <QSet>

namespace gen {
namespace {

using namespace revenues;

// The amount columns of the parts and their forecast kind, per load type.
struct ForecastColumns {
    bool planning = true;
    QString revenueAmount;
    QString deductionAmount = QStringLiteral("RD.VALOR");

    // 1 in the planning load; in the monthly load 3 for a negative amount, else 2.
    QString kindOf(const QString& amount) const
    {
        return planning ? QStringLiteral("'1'") : QStringLiteral("CASE WHEN %1 < 0 THEN '3' ELSE '2' END").arg(amount);
    }
};

ForecastColumns forecastColumns(const RunContext& c)
{
    if (c.is(LoadType::Planning))
        return {true, QStringLiteral("PR.TOTAL")};
    // The column of the load month: VJANEIRO .. VDEZEMBRO (March VMARCO).
    return {false, QStringLiteral("PR.V") + monthNameOf(c.monthCode).toUpper()};
}

// The columns every part selects after its level code, and its grouping.
QString partColumns(const QString& kind, const QString& amount)
{
    return QStringLiteral(", %1, %2 AS PVRC_TIPOPREVISAO, SUM(%3) AS VALOR, SUM(RO.TOTOR) AS TOTOR ")
        .arg(resourceSourceColumns(), kind, amount);
}

const QString Grouping = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7");

QString andCondition(const QString& condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
}

// The revenue parts: the forecast of the revenues that are no deductions, of
// the entity's budget, valid codes only.
LevelSelect revenuePart(const RunContext& c, const ForecastColumns& f)
{
    return [c, f](const QString& levelCode, const QString& levelCondition) {
        return QStringLiteral("SELECT ") + levelCode + QStringLiteral(" AS ESPRC_CODIGO")
            + partColumns(f.kindOf(f.revenueAmount), f.revenueAmount)
            + QStringLiteral("FROM PREREC PR INNER JOIN RECTAB RT ON RT.CODRE = PR.CODRE "
                             "LEFT JOIN RECORC RO ON RO.CODRE = PR.CODRE LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO "
                             "WHERE ")
            + deductionPrefixCondition(QStringLiteral("RO.CODRE"), c, true) + QStringLiteral(" AND RO.EMPRESA = ")
            + sql::quotedStr(c.entity) + QStringLiteral(" AND RT.VALIDO = 'S'") + andCondition(levelCondition)
            + Grouping;
    };
}

// The deduction parts: the deductions of the entity's revenue allocations at
// the levels of their court code.
LevelSelect deductionPart(const RunContext& c, const ForecastColumns& f, bool joinRevenueTable)
{
    return [c, f, joinRevenueTable](const QString& levelCode, const QString& levelCondition) {
        return QStringLiteral("SELECT ") + levelCode + QStringLiteral(" AS ESPRC_CODIGO")
            + partColumns(f.kindOf(f.deductionAmount), f.deductionAmount)
            + QStringLiteral("FROM RECORC_DEDUCOES RD INNER JOIN RECORC RO ON RO.FICHA = RD.FICHA "
                             "LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO ")
            + (joinRevenueTable ? QStringLiteral("LEFT JOIN RECTAB RT ON RT.CODRE = RD.COD_TCE ") : QString())
            + QStringLiteral("WHERE RO.EMPRESA = ") + sql::quotedStr(c.entity) + andCondition(levelCondition)
            + Grouping;
    };
}

const QString Ordering = QStringLiteral(" ORDER BY 1,2,3,4,5");

QString newForecastQuery(const RunContext& c)
{
    const ForecastColumns f = forecastColumns(c);
    return unionOf(levelSelects(levelColumns(QStringLiteral("RT")), revenuePart(c, f))
                       + levelSelects(leadingCharacters(QStringLiteral("RD.COD_TCE")), deductionPart(c, f, true)),
                   Merge::Distinct)
        + Ordering;
}

// The court merges these level-5 codes into their level 4.
RevenueLevels earlierLevels(const QString& codeExpression)
{
    return replacedAtLevel(leadingCharacters(codeExpression), 5,
                           {{"1121.99", "1121.00"}, {"1122.99", "1122.00"}, {"1911.99", "1911.00"}});
}

QString earlierForecastQuery(const RunContext& c)
{
    const ForecastColumns f = forecastColumns(c);
    return unionOf(levelSelects(earlierLevels(QStringLiteral("COALESCE(RT.CODRE_ORIGEM, RT.CODRE)")), revenuePart(c, f))
                       + levelSelects(earlierLevels(QStringLiteral("RD.COD_TCE")), deductionPart(c, f, false)),
                   Merge::All)
        + Ordering;
}

Decimal amountOf(const Row& r, const QString& column)
{
    const Value& v = r.value(column);
    return v.isNull() ? Decimal() : v.asDecimal();
}

const QStringList KeyColumns{"ESPRC_Codigo",  "PVRC_MesReferencia", "DRIDS_Codigo", "DRGRP_Codigo",
                             "DRESP_Codigo",  "DESTREC_Codigo",     "PVRC_TipoPrevisao"};

// Whether the row's key is already in the file: such a row is dropped by the
// engine after the checks, and the budget comparison leaves it alone.
const StateKey<QSet<QStringList>> WrittenKeys;

RowAction noteRepeatedKey(Row& r)
{
    QStringList key;
    for (const QString& column : KeyColumns)
        key << r.out(column);
    QSet<QStringList>& written = r.state()[WrittenKeys];
    const bool repeated = written.contains(key);
    if (!repeated)
        written.insert(key);
    r.set(QStringLiteral("ChaveRepetida"), Value(repeated));
    return RowAction::Keep;
}

// In the planning load the forecast of a code outside the deductions ("9")
// equals its budget.
bool forecastDiffersFromBudget(const Row& r)
{
    return r.run().is(LoadType::Planning) && !r.derived(QStringLiteral("ChaveRepetida")).asBool()
        && !r.derivedText(QStringLiteral("CodigoReceita")).startsWith(QLatin1Char('9'))
        && roundDecimal(amountOf(r, QStringLiteral("VALOR")), 2) != roundDecimal(amountOf(r, QStringLiteral("TOTOR")), 2);
}

QString divergence(const Row& r)
{
    const QString picture = QStringLiteral("#,##0.00");
    return QStringLiteral("Receita = ") + r.derivedText(QStringLiteral("CodigoReceita"))
        + QStringLiteral(" - PREV. RECEITA = ")
        + regional().formatFloat(picture, roundDecimal(amountOf(r, QStringLiteral("VALOR")), 2))
        + QStringLiteral(" - RECEITA ORÇAM. = ")
        + regional().formatFloat(picture, roundDecimal(amountOf(r, QStringLiteral("TOTOR")), 2));
}

LayoutDescription revenueForecast(const char* producer, std::function<QString(const RunContext&)> query)
{
    return {
        .name = producer,
        .file = "PREVISAO_RECEITA.XML",
        .sources = {{.loads = {LoadType::Planning, LoadType::Monthly}, .sql = std::move(query), .entityFilter = false}},
        .standardFiles = {CourtRevenueCodes},
        .whenEmpty = Check{LogStatus::Error, {}, "Previsão de Receita esta sem lançamento e é necessário.",
                           "Orçamento > Cronograma > Previsão de Arrecadação", At::NoRow},
        .steps = {
            Derive{"CodigoReceita", [](Row& r) { return Value(courtRevenueCode(r, r.text("ESPRC_CODIGO"))); }},
            Step::routine(noteRepeatedKey),
            Check{LogStatus::Error, forecastDiffersFromBudget,
                  "Receitas orçamentárias lançadas no periodo esta divergentes com a receita.", divergence},
        },
        .columns = {
            {"ESPRC_Codigo", text(16), raw(), derived("CodigoReceita")},
            {"PVRC_MesReferencia", text(2), raw(), [](const Row& r) {
                 return Value(r.run().is(LoadType::Planning) ? QStringLiteral("00") : r.run().monthCode);
             }},
            {"PVRC_Valor", text(17), asAmount(), [](const Row& r) {
                 const Value& v = r.value("VALOR");
                 return v.isNull() || !v.asDecimal().isNegative() ? v : Value(-v.asDecimal());
             }},
            {"PVRC_TipoPrevisao", integer(), asText(1), zero("PVRC_TIPOPREVISAO", 1)},
            {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
            {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
            {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
            {"DESTREC_Codigo", text(6), zero("DESTREC_CODIGO", 6)},
            {"DESTREC_OUTRO", text(60), col("DESTREC_OUTRO")},
        },
        .dropRepeatedKey = KeyDrop{KeyColumns, " Conta Ignorada duplicada - Conta: {@ESPRC_Codigo}"},
        .saveOrder = {"ESPRC_Codigo", "PVRC_MesReferencia", "DRIDS_Codigo", "DRGRP_Codigo", "DRESP_Codigo",
                      "DESTREC_Codigo", "PVRC_TipoPrevisao"},
        .hooks = {.beforeLoop = [](LayoutMachinery& m, const SourceRows&) { reportDeductionsWithoutCourtCode(m); }},
    };
}

const LayoutDescription NewRevenueForecastLayout = revenueForecast("PREVISAO_RECEITA_NOVO", newForecastQuery);
const LayoutDescription RevenueForecastLayout = revenueForecast("PREVISAO_RECEITA", earlierForecastQuery);

const bool registered = registerLayouts({&NewRevenueForecastLayout, &RevenueForecastLayout});

} // namespace
} // namespace gen
