// Fiscal-responsibility statements (LRF) of the monthly load: the liquidated
// expense and the collected revenue of the entities of types 7 and 9, the
// bimonthly revenue targets, the monthly disbursement schedule of the budget
// and the budget-impact estimates (also in the planning load). The public
// hearings and the publication of the annexes stand in the monthly list as
// vetoed: the generation window never lets them be ticked.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PeriodSql.h"
#include "layouts/RevenueRoutines.h"
#include "platform/text/Regional.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using namespace revenues;

const LoadSet MonthlyOnly{LoadType::Monthly};

// ---------------------------------------------------------------- UG_DESPESA

QString expenseUnitQuery(const RunContext& c)
{
    // Sums the liquidated amount of each entity of types 7 and 9 by court code, function,
    // subfunction, category, group, modality, element and month of liquidation, leaving out
    // distributions marked as extra. The nine grouped positions also order the rows, so each run
    // writes them in the same order.
    return QStringLiteral(
               "SELECT C.EMPRESA, C.COD_TCE AS UG_CODIGO, B.FUNCAO AS FN_CODIGO, B.SUBFUNCAO AS SFN_CODIGO, "
               "A.CATEGORIA AS CTEC_CODIGO, A.GRUPO AS NDESP_CODIGO, A.MODALIDADE AS MDAP_CODIGO, "
               "A.ELEMENTO AS ELDE_CODIGO, EXTRACT(MONTH FROM V.DATAE) AS UGDESP_MESREFERENCIA, "
               "SUM(V.VADEM) AS UGDESP_VALOR "
               "FROM VIEWLIQ V INNER JOIN DESPES A ON A.PKEMP = V.PKEMP "
               "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
               "WHERE B.EXTRA = 'N' AND C.TIPO IN (7,9) AND %1 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9")
        .arg(inMonth(QStringLiteral("V.DATAE"), c));
}

const LayoutDescription ManagingUnitExpenseLayout{
    .name = "UG_DESPESA",
    .sources = {{.loads = MonthlyOnly, .sql = expenseUnitQuery, .entityFilter = false}},
    .columns = {
        {"UG_Codigo", text(7), col("UG_CODIGO")},
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"CTEC_Codigo", text(1), col("CTEC_CODIGO")},
        {"NDESP_Codigo", text(1), col("NDESP_CODIGO")},
        {"MDAP_Codigo", text(2), col("MDAP_CODIGO")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        // The month as the database gives it: 5 for May.
        {"UGDESP_MesReferencia", text(2), col("UGDESP_MESREFERENCIA")},
        {"UGDESP_Valor", text(17), asAmount(), col("UGDESP_VALOR")},
        {"UGDESP_CodigoResumido", text(24), [](const Row& r) {
             // Reads the output values of the seven classification columns above, not the raw
             // query values. The widths 7+2+3+1+1+2+2 are 18 characters, and six dots make the 24
             // of this column, as in 1234567.04.122.3.3.90.39.
             QStringList parts;
             for (const char* column : {"UG_Codigo", "FN_Codigo", "SFN_Codigo", "CTEC_Codigo", "NDESP_Codigo",
                                        "MDAP_Codigo", "ELDE_Codigo"})
                 parts << r.out(QString::fromLatin1(column));
             return Value(parts.join(QLatin1Char('.')));
         }},
    },
};

// ---------------------------------------------------------------- UG_RECEITA

QString revenueUnitQuery(const RunContext& c)
{
    // The LEFT JOIN keeps a distribution code that has no row in the revenue table. COALESCE then
    // takes the code's origin when the table gives one, and the distribution's own code otherwise.
    return QStringLiteral(
               "SELECT C.EMPRESA, C.COD_TCE AS UG_CODIGO, COALESCE(RT.CODRE_ORIGEM, B.CODRE) AS ESPRC_CODIGO, "
               "EXTRACT(MONTH FROM A.DTLAN) AS UGREC_MESREFERENCIA, SUM(A.VAREC) AS UGREC_VALOR "
               "FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
               "LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE "
               "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
               "WHERE B.EXTRA = 'N' AND C.TIPO IN (7,9) AND %1 "
               "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
        .arg(inMonth(QStringLiteral("A.DTLAN"), c));
}

// Stores the court code worked out from ESPRC_CODIGO under the name CodigoReceita. Columns read it
// through derived("CodigoReceita") and checks through derivedText. Both layouts that run this step
// also list CourtRevenueCodes among their standard files.
const Derive CourtCode{"CodigoReceita", [](Row& r) { return Value(courtRevenueCode(r, r.text("ESPRC_CODIGO"))); }};

const LayoutDescription ManagingUnitRevenueLayout{
    .name = "UG_RECEITA",
    .sources = {{.loads = MonthlyOnly, .sql = revenueUnitQuery, .entityFilter = false}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {CourtCode},
    .columns = {
        {"UG_Codigo", text(7), col("UG_CODIGO")},
        {"ESPRC_Codigo", text(16), derived("CodigoReceita")},
        {"UGREC_MesReferencia", text(2), zero("UGREC_MESREFERENCIA", 2)},
        {"UGREC_Valor", text(17), asAmount(), col("UGREC_VALOR")},
    },
};

// ---------------------------------------------------------------- LRF_META_ARRECADACAO

// The forecast columns of each bimester.
const char* const BimesterMonths[6][2] = {{"VJANEIRO", "VFEVEREIRO"}, {"VMARCO", "VABRIL"},
                                          {"VMAIO", "VJUNHO"},         {"VJULHO", "VAGOSTO"},
                                          {"VSETEMBRO", "VOUTUBRO"},   {"VNOVEMBRO", "VDEZEMBRO"}};

// Lets a level without a condition add nothing to the SQL, so no dangling AND is left: "X" becomes
// " AND X" and an empty text stays empty.
QString andCondition(const QString& condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
}

// One select per level of the code and bimester, joined by UNION ALL.
QString levelsByBimester(const RevenueLevels& levels,
                         const std::function<QString(const QString&, const QString&, int)>& select)
{
    // Builds one select for each pair of level and bimester, level by level. Three levels give 18
    // selects. Merge::All keeps identical rows instead of folding them together.
    QStringList selects;
    for (int level = 1; level <= levels.count; ++level)
        for (int bimester = 1; bimester <= 6; ++bimester)
            selects << select(levels.code(level), levels.condition(level), bimester);
    return unionOf(selects, Merge::All);
}

QString bimesterColumns(const QString& levelCode, int bimester)
{
    // Sums the two forecast columns of the bimester and labels it with two characters. Bimester 3
    // gives '03' and VMAIO + VJUNHO. Prefixing "0" gives two characters only for 1 to 6, which is
    // the only range passed in.
    return QStringLiteral("SELECT %1, %2 AS ESPRC_CODIGO, '%3' AS BIMESTRE, SUM(A.%4) + SUM(A.%5) AS VALOR ")
        .arg(resourceSourceCodes(QStringLiteral("RO")), levelCode, QStringLiteral("0") + QString::number(bimester),
             QLatin1String(BimesterMonths[bimester - 1][0]), QLatin1String(BimesterMonths[bimester - 1][1]));
}

QString entityCondition(const RunContext& c)
{
    // The entity is quoted through sql::quotedStr, not pasted into the SQL as it stands.
    return QStringLiteral(" AND RO.EMPRESA = ") + sql::quotedStr(c.entity);
}

// The forecast of the entity's revenues at every level, outside January none.
QString targetForecastQuery(const RunContext& c)
{
    // Outside January the selects stay in the union with one more condition on A.CODRE, so the
    // query keeps its shape and its columns. With month code "01" no such condition is added.
    const QString filter = c.monthCode != QLatin1String("01") ? QStringLiteral(" AND A.CODRE = '-1' ") : QString();
    // Codes starting with 9999, 91 or 95 are kept out of the forecast. The levels are cut from the
    // origin code when RECTAB has one, and from the forecast's own code otherwise.
    return levelsByBimester(leadingCharacters(QStringLiteral("COALESCE(RT.CODRE_ORIGEM, A.CODRE)")),
                            [&](const QString& code, const QString& condition, int bimester) {
                                return bimesterColumns(code, bimester)
                                    + QStringLiteral(
                                          "FROM PREREC A INNER JOIN RECTAB RT ON RT.CODRE = A.CODRE "
                                          "LEFT JOIN RECORC RO ON RO.CODRE = RT.CODRE "
                                          "LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO "
                                          "WHERE ((A.CODRE NOT LIKE '9999%') and (A.CODRE NOT LIKE '91%') "
                                          "and (A.CODRE NOT LIKE '95%'))")
                                    + entityCondition(c) + andCondition(condition) + filter
                                    + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5");
                            })
        + QStringLiteral(" ORDER BY 5,6,1,2,3,4");
}

// The deductions of the entity at every level of their court code, with the
// forecast of "9" followed by the deduction's code; every month.
QString targetDeductionQuery(const RunContext& c)
{
    // Reads the forecast of a deduction from the PREREC row whose code is "9" followed by the
    // deduction's code: code 1112 reads row 91112. No condition depends on the month, unlike the
    // forecast query.
    return levelsByBimester(leadingCharacters(QStringLiteral("RD.COD_TCE")),
                            [&](const QString& code, const QString& condition, int bimester) {
                                return bimesterColumns(code, bimester)
                                    + QStringLiteral(
                                          "FROM RECORC_DEDUCOES RD INNER JOIN RECORC RO ON RO.FICHA = RD.FICHA "
                                          "LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO "
                                          "LEFT JOIN PREREC A ON A.CODRE = '9' || RD.CODRE WHERE ")
                                    + deductionPrefixCondition(QStringLiteral("RD.CODRE_REF"), c)
                                    + entityCondition(c) + andCondition(condition)
                                    + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6");
                            })
        + QStringLiteral(" ORDER BY 5,6,1,2,3,4");
}

// Names of the three values that targetRows appends to every fetched row, in the order they are
// appended.
const QString TargetMonth = QStringLiteral("PVRC_MESREFERENCIA");
const QString IsForecast = QStringLiteral("PREVISAO");

// The forecast rows (month of the load) followed by the deduction rows
// (month "00"), each numbered within its own query.
std::optional<SourceRows> targetRows(LayoutMachinery& m, RunState&)
{
    // Both queries go into one row set. The forecast rows come first, then the deduction rows.
    const RunContext& run = m.run();
    std::vector<std::vector<Value>> rows;
    QStringList columns;
    // Each call overwrites columns with the names of its own result. The final list labels every
    // row, so both queries must give the same columns in the same order.
    const auto take = [&](const QString& sql, const QString& month, bool forecast) {
        // The fetched values are copied one by one, then the month, the forecast flag and a row
        // number are appended. The row number starts again at 1 in each query.
        const SourceRows part = SourceRows::fetch(m.connection(), sql);
        columns = part.columns();
        for (int r = 0; r < part.count(); ++r) {
            std::vector<Value> values;
            for (int c = 0; c < part.columnCount(); ++c)
                values.push_back(part.value(r, c));
            // The log numbers each query's rows on their own.
            values.insert(values.end(), {Value(month), Value(forecast), Value(r + 1)});
            rows.push_back(std::move(values));
        }
    };
    // Forecast rows carry the load's month code and are flagged true. Deduction rows carry "00"
    // and are flagged false, which the skip step and the columns rely on.
    take(targetForecastQuery(run), run.monthCode, true);
    take(targetDeductionQuery(run), QStringLiteral("00"), false);
    // The three names follow the fetched columns in the same order the values were appended, so
    // every name lines up with its value.
    return SourceRows(columns << TargetMonth << IsForecast << LayoutMachinery::rowNumberColumn(), std::move(rows));
}

// The court merges the seven-character levels 1121.99, 1122.99 and 1911.99
// into the level above; their deeper levels are sent.
RowAction skipMergedLevels(Row& r)
{
    // Deduction rows are never skipped; only forecast rows are tested.
    if (!r.value(IsForecast).asBool())
        return RowAction::Keep;
    const QString code = r.text(QStringLiteral("ESPRC_CODIGO"));
    static const QStringList Merged{"1121.99", "1122.99", "1911.99"};
    // A code whose first seven characters are one of the listed levels is skipped only when
    // nothing stands at positions 8 and 9. "1121.99" is skipped, while "1121.99.01" has "01" there
    // and is kept.
    return Merged.contains(code.left(7)) && code.mid(8, 2).isEmpty() ? RowAction::Skip : RowAction::Keep;
}

// Warns of a negative value only when the court code does not start with '9', which keeps
// deduction rows out of the check.
bool negativeOutsideDeductions(const Row& r)
{
    return r.value("VALOR").asDecimal().isNegative() && !r.derivedText("CodigoReceita").startsWith(QLatin1Char('9'));
}

QString negativeTarget(const Row& r)
{
    const QChar quote = QLatin1Char('"');
    // Formats the value through the regional settings with the "#,#00.00" pattern. The code and
    // the value are each written between double quotes.
    return QStringLiteral("ADVERTÊNCIA: Cód. Prev. Receita ") + quote + r.derivedText("CodigoReceita") + quote
        + QStringLiteral(" - Valor: ") + quote
        + regional().formatFloat(QStringLiteral("#,#00.00"), r.value("VALOR").asDecimal()) + quote
        + QStringLiteral(" com valor Negativo.");
}

// The skip step runs first, so merged levels never get a court code or a check. CourtCode comes
// before the Check because negativeOutsideDeductions and negativeTarget both read CodigoReceita.
const LayoutDescription CollectionTargetLayout{
    .name = "LRF_META_ARRECADACAO",
    .sources = {{.loads = MonthlyOnly,
                 .entityFilter = false,
                 .rows = targetRows,
                 .memo = QStringLiteral(" Previsão de Arrecadação e Deduções por Bimestre ")}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        Step::routine(skipMergedLevels),
        CourtCode,
        Check{LogStatus::Warning, negativeOutsideDeductions, negativeTarget,
              "Este valor sera incluido como positivo no xml. Caso não seja, revise os lançamentos no Modulo "
              "Orçamento > COronograma > Previsão Arrecadação "},
    },
    .columns = {
        {"ESPRC_Codigo", text(16), derived("CodigoReceita")},
        {"PVRC_MesReferencia", text(2), col(TargetMonth)},
        {"LRFMA_BimestreReferencia", integer(), asInteger(), col("BIMESTRE")},
        {"LRFMA_Valor", text(17), asAmount(), [](const Row& r) {
             const Value& v = r.value("VALOR");
             // A null stays null and a non-negative value is kept as it is. A negative value is
             // sent with its sign turned, so -150.00 is written as 150.00, as the warning says.
             return v.isNull() || !v.asDecimal().isNegative() ? v : Value(-v.asDecimal());
         }},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
    },
    .saveOrder = {"ESPRC_Codigo", "PVRC_MesReferencia", "LRFMA_BimestreReferencia", "DRIDS_Codigo", "DRGRP_Codigo",
                  "DRESP_Codigo", "DESTREC_Codigo"},
};

// ---------------------------------------------------------------- LRF_CRONOGRAMA_DESEMBOLSO

// The approved budget per classification and source: the twelfth of its
// amount truncated to the cent by the database, December taking the rest.
// Outside January no line.
QString scheduleQuery(const RunContext& c)
{
    // With a budget of 1000.00, the twelfth is 83.33. December then gets 1000.00 - 12 * 83.33 +
    // 83.33 = 83.37, so eleven months of 83.33 plus December add up to 1000.00 again.
    const QString twelfth = QStringLiteral("CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2))");
    // Outside January, %3 becomes a WHERE clause on A.FICHA = -1, so the query keeps its columns
    // and the empty result yields no schedule rows. The LEFT JOIN to DESDIS only supplies the
    // resource-source columns, so budget rows without a distribution are still read.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.ORGAO AS ORG_CODIGO, '0' || A.UNIDADE AS UNOR_CODIGO, A.FUNCAO AS FN_CODIGO, "
               "A.SUBFUNCAO AS SFN_CODIGO, A.PROGRAMA AS PRG_CODIGO, A.PROJATIV AS PRAT_NUMERO, "
               "A.CATEGORIA AS CTEC_CODIGO, A.GRUPO AS NDESP_CODIGO, A.MODALIDADE AS MDAP_CODIGO, "
               "A.ELEMENTO AS ELDE_CODIGO, A.DESDOBRO AS SELDE_CODIGO, %1, "
               "CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) AS DOT_VALORORCADO, %2 AS VALOR_MENSAL, "
               "SUM(A.DOTAC) - 12 * %2 + %2 AS VALOR_DEZEMBRO "
               "FROM DESORC A LEFT JOIN DESDIS C ON C.FICHA = A.FICHA%3 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 "
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16")
        .arg(resourceSourceCodes(QStringLiteral("C")), twelfth,
             c.monthCode != QLatin1String("01") ? QStringLiteral(" WHERE A.FICHA = -1 ") : QString());
}

// Name of the month value, from 1 to 12, that scheduleRows appends to every copied budget line.
const QString ScheduleMonth = QStringLiteral("MES");

// Twelve rows per budget line, for the months 1 to 12.
std::optional<SourceRows> scheduleRows(LayoutMachinery& m, RunState&)
{
    // Each budget line is copied twelve times, with the month appended last. N lines give 12 × N
    // rows, ordered by line and then by month.
    const SourceRows lines = SourceRows::fetch(m.connection(), scheduleQuery(m.run()));
    std::vector<std::vector<Value>> rows;
    for (int r = 0; r < lines.count(); ++r)
        for (int month = 1; month <= 12; ++month) {
            const Value monthValue(month);
            std::vector<Value> values;
            for (int c = 0; c < lines.columnCount(); ++c)
                values.push_back(lines.value(r, c));
            values.push_back(monthValue);
            rows.push_back(std::move(values));
        }
    // The copied lines keep their own column names and add MES. The schedule columns read the
    // month under that name.
    return SourceRows(QStringList(lines.columns()) << ScheduleMonth, std::move(rows));
}

// Every copy of a line carries both VALOR_MENSAL and VALOR_DEZEMBRO, and the value column picks
// between them by month.
const LayoutDescription DisbursementScheduleLayout{
    .name = "LRF_CRONOGRAMA_DESEMBOLSO",
    .sources = {{.loads = MonthlyOnly, .rows = scheduleRows, .memo = QStringLiteral(" Orçamento aprovado em 12 meses ")}},
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), col("UNOR_CODIGO")},
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"CTEC_Codigo", text(1), col("CTEC_CODIGO")},
        {"NDESP_Codigo", text(1), col("NDESP_CODIGO")},
        {"MDAP_Codigo", text(2), col("MDAP_CODIGO")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"LRFCD_MesReferencia", text(2), raw(), [](const Row& r) { return Value(intZero(2, r.integer(ScheduleMonth))); }},
        {"LRFCD_Valor", text(17), asAmount(), [](const Row& r) {
             // Months 1 to 11 send the twelfth; month 12 sends the remainder, so the twelve values
             // add up to the budgeted amount.
             return r.integer(ScheduleMonth) == 12 ? r.value("VALOR_DEZEMBRO") : r.value("VALOR_MENSAL");
         }},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
    },
};

// ---------------------------------------------------------------- LRF_ESTIMATIVA_IMPACTO

// The planning load sends the estimates of the years before the fiscal year,
// the monthly load those of its month.
QString estimateQuery(const RunContext& c)
{
    // For the planning load, the year of the estimate must be less than MEXER from CADCLI. For the
    // monthly load, only the dates of the load's month pass.
    const QString period = c.is(LoadType::Planning)
        ? QStringLiteral("EXTRACT(YEAR FROM A.DATA) < (SELECT CADCLI.MEXER FROM CADCLI)")
        : inMonth(QStringLiteral("A.DATA"), c);
    return QStringLiteral("SELECT A.CODIGO, A.DATA, A.ENTIDADE AS EMPRESA, A.TIPO, A.DECLARACAO, A.ATO "
                          "FROM ZEVAZ_LRF_ESTIMATIVA A WHERE %1 ORDER BY A.DATA, A.CODIGO")
        .arg(period);
}

// The attachment name is built from the prefix "LRFEI_" and the CODIGO column of the row. When the
// attachment is not found, a warning is logged and the row still goes on.
const LayoutDescription ImpactEstimateLayout{
    .name = "LRF_ESTIMATIVA_IMPACTO",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly}, .sql = estimateQuery}},
    .attachment = AttachmentName{"LRFEI_", byColumn("CODIGO")},
    .steps = {
        Check{LogStatus::Warning, attachmentMissing(), "Indicativo: Crie ou altere Arquivo {VarArqPDF} confome solicitado pelo Aplic",
         ""},
    },
    .columns = {
        {"LRFEI_NumSequencial", integer(), asInteger(), col("CODIGO")},
        {"LRFEI_Data", text(10), asDate(), col("DATA")},
        {"TIMPLRF_Codigo", integer(), asInteger(), col("TIPO")},
        {"LRFEI_ExisteDeclaracao", text(1), col("DECLARACAO")},
        {"LRFEI_NomeArqPDF", text(22), attachment()},
        {"LRFEI_Ato", text(255), col("ATO")},
    },
};

// ---------------------------------------------------------------- vetoed layouts

// The registers of the month, of the entities of types 1 and 2.
QString monthRegisterQuery(const QString& table, const QString& columns, const RunContext& c)
{
    // MES is trimmed and padded on the left to two characters, so a stored "5" matches the month
    // code "05". Year and month are quoted as text, and only entities of types 1 and 2 are read.
    return QStringLiteral("SELECT A.EMPRESA, %1 FROM %2 A INNER JOIN TABEMPRESA T ON T.EMPRESA = A.EMPRESA "
                          "WHERE T.TIPO IN (1,2) AND A.ANO = %3 AND LPAD(TRIM(A.MES), 2, '0') = %4 "
                          "ORDER BY A.EMPRESA, A.CODIGO")
        .arg(columns, table, sql::quotedStr(c.year), sql::quotedStr(c.monthCode));
}

const LayoutDescription PublicHearingLayout{
    .name = "LRF_AUDIENCIA_PUBLICA",
    .sources = {{.loads = MonthlyOnly, .sql = [](const RunContext& c) {
                     // Reads the hearings of the month. The attachment name is made from the
                     // prefix "LRFAP_" and the record number, not from a column.
                     return monthRegisterQuery(QStringLiteral("ZEVAZ_LRF_AUDIENCIA"),
                                               QStringLiteral("A.CODIGO, A.DATA, A.EXERCICIO, A.QUADRIMESTRE"), c);
                 }}},
    .attachment = AttachmentName{"LRFAP_", byRecNo()},
    .steps = {
        Check{LogStatus::Warning, attachmentMissing(), "Indicativo: Arquivo {VarArqPDF} não encontrado", ""},
    },
    .columns = {
        {"LRFAP_Data", text(10), col("DATA")},
        {"LRFAP_Exercicio", text(4), col("EXERCICIO")},
        {"LRFAP_Quadrimestre", text(1), col("QUADRIMESTRE")},
        {"LRFAP_NomeArqPDF", text(22), attachment()},
    },
};

// The type is "1" only for the text "RREO"; any other text, empty included, gives "2". The
// simplified-version column is always sent empty.
const LayoutDescription AnnexPublicationLayout{
    .name = "LRF_PUBLICACAO_ANEXOS",
    .sources = {{.loads = MonthlyOnly, .sql = [](const RunContext& c) {
                     return monthRegisterQuery(QStringLiteral("ZEVAZ_LRF_ANEXOS"),
                                               QStringLiteral("A.CODIGO, A.EXERCICIO, A.TIPO, A.PERIODO, "
                                                              "A.PERIODICIDADE, A.DATA, A.VEICCOMUNICACAO"),
                                               c);
                 }}},
    .columns = {
        {"LRFPA_Exercicio", text(4), col("EXERCICIO")},
        {"LRFPA_Tipo", text(1), raw(), [](const Row& r) { return Value(r.text("TIPO") == "RREO" ? "1" : "2"); }},
        {"LRFPA_Periodo", text(1), col("PERIODO")},
        {"LRFPA_Periodicidade", text(1), raw(), [](const Row& r) {
             // Only the exact text "Quadrimestral" gives "1"; any other periodicity gives "2".
             return Value(r.text("PERIODICIDADE") == "Quadrimestral" ? "1" : "2");
         }},
        {"LRFPA_Data", text(10), asDate(), col("DATA")},
        {"LRFPA_VeicComunicacao", text(255), col("VEICCOMUNICACAO")},
        {"LRFPA_VersaoSimplificada", text(1), raw(), constant(QString())},
    },
};

// Registers the seven layouts while static objects are being set up. The bool only holds the
// result, so that the call can sit in a namespace-scope initializer.
const bool registered = registerLayouts({&ManagingUnitExpenseLayout, &ManagingUnitRevenueLayout, &CollectionTargetLayout, &DisbursementScheduleLayout,
                                         &ImpactEstimateLayout, &PublicHearingLayout, &AnnexPublicationLayout});

} // namespace
} // namespace gen
