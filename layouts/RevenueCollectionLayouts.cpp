// Revenue collection: what the entity collected in the month into its bank
// accounts (per account and day) and into its cash accounts (per day), and
// the collections it annulled in each kind of account. Like the forecast,
// every amount is written at every level of the court's revenue
// classification; the levels come from the accounting code with a zero tail
// (zeroTailLevels).

#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/BankAccounts.h"
#include "layouts/PeriodSql.h"
#include "layouts/PreviousStatements.h"
#include "layouts/RevenueRoutines.h"
#include "platform/text/Regional.h"
#include "platform/text/SqlLiteral.h"

#include <QHash>
#include <QSet>

namespace gen {
namespace {

using namespace revenues;

// The court revenue code of a budget revenue: the court code of the revenue
// table when it has one, else the allocation's own code.
const QString RevenueCode = QStringLiteral("COALESCE(RT.CODRE_ORIGEM, B.CODRE)");

const QString BankAccountsOnly = QStringLiteral("NOT C.BALCO LIKE '3111%'");
const QString CashAccountsOnly = QStringLiteral("C.BALCO LIKE '3111%'");
const QString BudgetRevenue = QStringLiteral("B.EXTRA = 'N'");
// Collections are positive; a revenue of "9" (a deduction kept as revenue) collects negative amounts.
const QString CollectionSign = QStringLiteral(
    "((CAST(A.VAREC AS NUMERIC(14,2)) > 0 AND B.CODRE NOT LIKE '9%') or (b.codre like '9%' AND A.VAREC < 0))");
const QString NegativeOf1328 = QStringLiteral("(B.CODRE LIKE '1328%') AND (CAST(A.VAREC AS NUMERIC(14,2)) < 0)");

QString levelCode(const QString& code, int width)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(code).arg(width);
}

// Level rows the court does not take in these files.
bool isLevelLeftOut(const QString& levelCode)
{
    return levelCode == QLatin1String("1121.99.00.00") || levelCode == QLatin1String("1122.99.00.00")
        || levelCode == QLatin1String("1911.99.00.00");
}

Step skipLevelsLeftOut(const char* column)
{
    const QString name = QString::fromLatin1(column);
    return Step::routine([name](Row& r) { return isLevelLeftOut(r.text(name)) ? RowAction::Skip : RowAction::Keep; });
}

Derive courtCodeOf(const char* column)
{
    const QString name = QString::fromLatin1(column);
    return Derive{"CodigoReceita", [name](Row& r) { return Value(courtRevenueCode(r, r.text(name))); }};
}

ValueFn courtCode()
{
    return derived("CodigoReceita");
}

bool courtCodeIsDeduction(const Row& r)
{
    return r.derivedText(QStringLiteral("CodigoReceita")).startsWith(QLatin1Char('9'));
}

Decimal amountOf(const Row& r)
{
    const Value& v = r.value(QStringLiteral("RCARB_VALBANCO"));
    return v.isNull() ? Decimal() : v.asDecimal();
}

Value withoutSign(const Row& r)
{
    const Decimal amount = amountOf(r);
    return Value(amount.isNegative() ? -amount : amount);
}

// ---------------------------------------------------------------- RECEITA_ARRECADADA_BCO

// The parts of the bank collections form three groups: the revenues, the
// deductions and the negative collections of the revenues 1328.
enum PartGroup { Revenues = 1, Deductions = 2, Negative1328 = 3 };

QString bankCollectionSelect(const QString& level, const QString& sources, int part)
{
    return QStringLiteral("SELECT distinct B.EMPRESA, A.DTLAN AS RCARB_DATA, C.BANCO AS BCO_CODIGO, "
                          "C.AGENCIA AS AGN_CODIGO, C.CONTAC AS CCBCO_NUMERO, %1 AS CCBCO_Tipo, %2 AS ESPRC_Codigo, "
                          "%3, SUM(A.VAREC) AS RCARB_VALBANCO, %4 AS GRUPO ")
        .arg(bank::accountKindSql(QStringLiteral("C")), levelCode(level, 16), sources)
        .arg(part);
}

const QString BankCollectionGrouping = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");

// A budget revenue part: the revenue tables, the month, bank accounts only,
// budget revenues outside the deduction prefixes, and `conditions`.
QString bankRevenuePart(const RunContext& c, const QString& level, const QStringList& conditions, int group)
{
    return bankCollectionSelect(level, resourceSourceColumns(QStringLiteral("B")), group)
        + QStringLiteral("FROM RECEIT A INNER JOIN RECDIS B ON B.ficha = A.FICHA "
                         "INNER JOIN DESCON C ON C.CONTA = A.CONTA "
                         "LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE LEFT JOIN FONRO FO ON FO.FONRO = B.FONRO WHERE ")
        + allOf(QStringList{BankAccountsOnly, inMonth(QStringLiteral("A.DTLAN"), c), BudgetRevenue,
                            deductionPrefixCondition(QStringLiteral("B.CODRE"), c, true)}
                + conditions)
        + BankCollectionGrouping;
}

QString bankDeductionPart(const RunContext& c, const QString& level, const QString& levelCondition)
{
    return bankCollectionSelect(level, resourceSourceColumns(QStringLiteral("RO")), Deductions)
        + QStringLiteral("FROM RECEIT A INNER JOIN RECORC_DEDUCOES RD ON RD.ficha = A.fichadeduz "
                         "INNER JOIN RECDIS B ON B.ficha = RD.FICHA INNER JOIN DESCON C ON C.CONTA = A.CONTA "
                         "LEFT JOIN RECORC RO ON RO.ficha = B.ficha LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO WHERE ")
        + allOf({BankAccountsOnly, inMonth(QStringLiteral("A.DTLAN"), c),
                 QStringLiteral("B.EMPRESA = ") + sql::quotedStr(c.entity), levelCondition})
        + BankCollectionGrouping;
}

// The statement of earlier versions, one select per level: kept for the
// benchmark's side-by-side measure.
QString bankCollectionsPerLevel(const RunContext& c)
{
    QStringList parts = levelSelects(zeroTailLevels(RevenueCode), [&c](const QString& level, const QString& condition) {
        return bankRevenuePart(c, level, {CollectionSign, condition, QStringLiteral("NOT ( ") + NegativeOf1328 + ')'},
                               Revenues);
    });
    const QStringList deductions =
        levelSelects(zeroTailLevels(QStringLiteral("RD.COD_TCE")), [&c](const QString& level, const QString& condition) {
            return bankDeductionPart(c, level, condition);
        });
    // The negative collections of the revenues 1328 are reported as
    // deductions, right after the first three deduction levels.
    const char* const fixedCodes[] = {"'9000.00.00.00'", "'9300.00.00.00'", "'9320.00.00.00'"};
    for (int level = 0; level < deductions.size(); ++level) {
        parts << deductions[level];
        if (level < 3)
            parts << bankRevenuePart(c, QLatin1String(fixedCodes[level]),
                                     {QStringLiteral("( ") + NegativeOf1328 + QStringLiteral(" )")}, Negative1328);
    }
    // Rows the order leaves equal come by source and group.
    return unionOf(parts, Merge::All) + QStringLiteral(" ORDER BY 1,7,3,4,5,6,2,8,9,10,11,14");
}

// The columns every row of the bank collections is summed by, besides the code.
const QStringList BankCollectionColumns{"EMPRESA",      "RCARB_DATA",   "BCO_CODIGO",   "AGN_CODIGO",
                                        "CCBCO_NUMERO", "CCBCO_TIPO",   "DRIDS_CODIGO", "DRGRP_CODIGO",
                                        "DRESP_CODIGO", "DESTREC_CODIGO", "DESTREC_OUTRO"};

QString bankCollectionSums(const QString& code, const QString& sources)
{
    return QStringLiteral("SELECT B.EMPRESA, A.DTLAN AS RCARB_DATA, C.BANCO AS BCO_CODIGO, C.AGENCIA AS AGN_CODIGO, "
                          "C.CONTAC AS CCBCO_NUMERO, %1 AS CCBCO_TIPO, %2 AS CODIGO, %3, SUM(A.VAREC) AS VALOR ")
        .arg(bank::accountKindSql(QStringLiteral("C")), code, sources);
}

// The level rows of one group, in the columns of the file's rows.
QString bankCollectionGroup(const QString& sums, const RevenueLevels& levels, int group)
{
    return QStringLiteral("SELECT EMPRESA, RCARB_DATA, BCO_CODIGO, AGN_CODIGO, CCBCO_NUMERO, CCBCO_TIPO AS CCBCO_Tipo, "
                          "NIVEL_CODIGO AS ESPRC_Codigo, DRIDS_CODIGO, DRGRP_CODIGO, DRESP_CODIGO, DESTREC_CODIGO, "
                          "DESTREC_OUTRO, VALOR AS RCARB_VALBANCO, %1 AS GRUPO FROM (%2) G%1")
        .arg(group)
        .arg(rolledUp(sums, BankCollectionColumns, levels, 16));
}

// The collections of the month read once per group: the revenues, the
// deductions, and the negative collections of the revenues 1328 (reported as
// deductions under three fixed codes), each group's sums rolled up over the
// levels of its codes.
QString bankCollectionsQuery(const RunContext& c)
{
    const QString revenueTables = QStringLiteral(
        "FROM RECEIT A INNER JOIN RECDIS B ON B.ficha = A.FICHA INNER JOIN DESCON C ON C.CONTA = A.CONTA "
        "LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE LEFT JOIN FONRO FO ON FO.FONRO = B.FONRO WHERE ");
    const QStringList revenueConditions{BankAccountsOnly, inMonth(QStringLiteral("A.DTLAN"), c), BudgetRevenue,
                                        deductionPrefixCondition(QStringLiteral("B.CODRE"), c, true)};
    const QString grouping = QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
    const QString revenues =
        bankCollectionSums(RevenueCode, resourceSourceColumns(QStringLiteral("B"))) + revenueTables
        + allOf(revenueConditions + QStringList{CollectionSign, QStringLiteral("NOT ( ") + NegativeOf1328 + ')'})
        + grouping;
    const QString deductions =
        bankCollectionSums(QStringLiteral("RD.COD_TCE"), resourceSourceColumns(QStringLiteral("RO")))
        + QStringLiteral("FROM RECEIT A INNER JOIN RECORC_DEDUCOES RD ON RD.ficha = A.fichadeduz "
                         "INNER JOIN RECDIS B ON B.ficha = RD.FICHA INNER JOIN DESCON C ON C.CONTA = A.CONTA "
                         "LEFT JOIN RECORC RO ON RO.ficha = B.ficha LEFT JOIN FONRO FO ON FO.FONRO = RO.FONRO WHERE ")
        + allOf({BankAccountsOnly, inMonth(QStringLiteral("A.DTLAN"), c),
                 QStringLiteral("B.EMPRESA = ") + sql::quotedStr(c.entity)})
        + grouping;
    const QString negative1328 = bankCollectionSums(QStringLiteral("''"), resourceSourceColumns(QStringLiteral("B")))
        + revenueTables + allOf(revenueConditions + QStringList{QStringLiteral("( ") + NegativeOf1328 + QStringLiteral(" )")})
        + grouping;
    const RevenueLevels fixedCodes{3,
                                   [](int level) {
                                       const char* const codes[] = {"'9000.00.00.00'", "'9300.00.00.00'", "'9320.00.00.00'"};
                                       return QLatin1String(codes[level - 1]);
                                   },
                                   {}};
    return unionOf({bankCollectionGroup(revenues, zeroTailLevels(QStringLiteral("X.CODIGO")), Revenues),
                    bankCollectionGroup(deductions, zeroTailLevels(QStringLiteral("X.CODIGO")), Deductions),
                    bankCollectionGroup(negative1328, fixedCodes, Negative1328)},
                   Merge::All)
        + QStringLiteral(" ORDER BY 1,7,3,4,5,6,2,8,9,10,11,14");
}

const QStringList BankCollectionKey{"ESPRC_Codigo", "RCARB_Data",   "BCO_Codigo",   "AGN_Codigo",
                                    "CCBCO_Numero", "CCBCO_Tipo",   "DRIDS_Codigo", "DRGRP_Codigo",
                                    "DRESP_Codigo", "DESTREC_CODIGO"};

// The groups whose rows each key of the file took.
using KeyGroups = QHash<QStringList, QSet<int>>;
const StateKey<KeyGroups> CollectionGroups;

QStringList bankCollectionKey(const Row& r)
{
    QStringList key;
    for (const QString& column : BankCollectionKey)
        key << r.out(column);
    return key;
}

int groupOf(const Row& r)
{
    return int(r.integer(QStringLiteral("GRUPO")));
}

// The group of a row whose key is new to the file (the row is appended).
RowAction noteGroupOfNewKey(Row& r)
{
    KeyGroups& groups = r.state()[CollectionGroups];
    const QStringList key = bankCollectionKey(r);
    if (!groups.contains(key))
        groups.insert(key, {groupOf(r)});
    return RowAction::Keep;
}

// Within a group the same entries reach one level code twice where a code
// skips a level (7210.29.01.00 reaches 7210.00.00.00 at two levels): the
// repeated key is dropped. The groups hold different entries, so where two of
// them meet under one key (9000.00.00.00 from a deduction and from a negative
// 1328 collection of one day, account and source) the later row's amount is
// added to the record already written instead of being lost.
bool addOtherGroupUnderOneKey(LayoutDataset& dataset, int record, const Row& r)
{
    QSet<int>& groups = r.state()[CollectionGroups][bankCollectionKey(r)];
    if (groups.contains(groupOf(r)))
        return false;
    groups.insert(groupOf(r));
    const int field = dataset.indexOf(QStringLiteral("RCARB_ValBanco"));
    const Decimal written = Decimal::parse(dataset.text(record, field)).value_or(Decimal());
    dataset.setText(record, field,
                    formatValue(FormatKind::Amount, Value(written + withoutSign(r).asDecimal()), 2,
                                {u"RECEITA_ARRECADADA_BCO", u"RCARB_ValBanco"}));
    return true;
}

const QString NegativeCollectionHowToFix =
    QString::fromUtf8("Este valor sera incluido como positivo e feito uma devolução em outro xml.");

QString negativeCollection(const Row& r)
{
    return QString::fromUtf8("ADVERTÊNCIA: Cód. Receita \"") + r.derivedText(QStringLiteral("CodigoReceita"))
        + QStringLiteral("\" - Valor: \"") + regional().formatFloat(QStringLiteral("#,#00.00"), amountOf(r))
        + QStringLiteral("\" com valor Negativo.");
}

const LayoutDescription BankCollectedRevenueLayout{
    .name = "RECEITA_ARRECADADA_BCO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = bankCollectionsQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        skipLevelsLeftOut("ESPRC_Codigo"),
        courtCodeOf("ESPRC_Codigo"),
        Check{LogStatus::Warning, [](const Row& r) { return !courtCodeIsDeduction(r) && amountOf(r).isNegative(); },
              negativeCollection, NegativeCollectionHowToFix},
        Step::routine(noteGroupOfNewKey),
    },
    .columns = {
        {"ESPRC_Codigo", text(16), raw(), courtCode()},
        {"RCARB_Data", text(10), asDate(), col("RCARB_DATA")},
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), [](const Row& r) { return Value(bank::accountKind(r.text("CCBCO_Tipo"))); }},
        {"RCARB_ValBanco", text(17), asAmount(), withoutSign},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
        {"DESTREC_OUTRO", text(60), col("DESTREC_OUTRO")},
    },
    .dropRepeatedKey = KeyDrop{BankCollectionKey, {}, addOtherGroupUnderOneKey},
    .hooks = {.beforeQuery = [](LayoutMachinery& m, RunState&) { reportDeductionsWithoutCourtCode(m); }},
};

// ---------------------------------------------------------------- RECEITA_ARRECADADA_OUTROS

// The statement of earlier versions, one select per level.
QString cashCollectionsPerLevel(const RunContext& c)
{
    const RevenueLevels levels = zeroTailLevels(RevenueCode);
    QStringList parts;
    for (int level = 1; level <= levels.count; ++level)
        parts << QStringLiteral("SELECT distinct B.EMPRESA, %1 AS tipo, A.DTLAN AS RCARB_DATA, %2 AS CODRE, %3, "
                                "SUM(A.VAREC) AS RCARB_VALBANCO "
                                "FROM RECEIT A INNER JOIN RECDIS B ON B.ficha = A.FICHA "
                                "INNER JOIN DESCON C ON C.CONTA = A.CONTA INNER JOIN RECTAB RT ON RT.CODRE = B.CODRE "
                                "LEFT JOIN FONRO FO ON FO.FONRO = B.FONRO WHERE ")
                     .arg(level)
                     .arg(levelCode(levels.code(level), 23), resourceSourceColumns(QStringLiteral("B")))
            + allOf({BudgetRevenue, CashAccountsOnly, CollectionSign, inMonth(QStringLiteral("A.DTLAN"), c),
                     levels.condition(level)})
            + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
    // Rows the order leaves equal come by source.
    return unionOf(parts, Merge::All) + QStringLiteral(" ORDER BY 1,4,3,2,5,6,7,8 ");
}

// The cash collections of the month read once and rolled up over the levels;
// `tipo` is the lowest level that reached the code.
QString cashCollectionsQuery(const RunContext& c)
{
    const QString sums = QStringLiteral("SELECT B.EMPRESA, A.DTLAN AS RCARB_DATA, %1 AS CODIGO, %2, SUM(A.VAREC) AS VALOR "
                                        "FROM RECEIT A INNER JOIN RECDIS B ON B.ficha = A.FICHA "
                                        "INNER JOIN DESCON C ON C.CONTA = A.CONTA INNER JOIN RECTAB RT ON RT.CODRE = B.CODRE "
                                        "LEFT JOIN FONRO FO ON FO.FONRO = B.FONRO WHERE ")
                             .arg(RevenueCode, resourceSourceColumns(QStringLiteral("B")))
        + allOf({BudgetRevenue, CashAccountsOnly, CollectionSign, inMonth(QStringLiteral("A.DTLAN"), c)})
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    const QStringList keys{"EMPRESA", "RCARB_DATA", "DRIDS_CODIGO", "DRGRP_CODIGO", "DRESP_CODIGO", "DESTREC_CODIGO",
                           "DESTREC_OUTRO"};
    return QStringLiteral("SELECT EMPRESA, NIVEL AS tipo, RCARB_DATA, NIVEL_CODIGO AS CODRE, DRIDS_CODIGO, DRGRP_CODIGO, "
                          "DRESP_CODIGO, DESTREC_CODIGO, DESTREC_OUTRO, VALOR AS RCARB_VALBANCO FROM (%1) G "
                          "ORDER BY 1,4,3,2,5,6,7,8 ")
        .arg(rolledUp(sums, keys, zeroTailLevels(QStringLiteral("X.CODIGO")), 23));
}

const LayoutDescription OtherCollectedRevenueLayout{
    .name = "RECEITA_ARRECADADA_OUTROS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = cashCollectionsQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        skipLevelsLeftOut("CODRE"),
        courtCodeOf("CODRE"),
    },
    .columns = {
        {"ESPRC_Codigo", text(16), raw(), courtCode()},
        {"RCARO_Data", text(10), asDate(), col("RCARB_DATA")},
        {"RCARO_Tipo", integer(), raw(), constant("1")},
        {"RCARO_Valor", text(17), asAmount(), [](const Row& r) {
             return courtCodeIsDeduction(r) ? withoutSign(r) : r.value(QStringLiteral("RCARB_VALBANCO"));
         }},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
        {"DESTREC_Outro", text(60), col("DESTREC_OUTRO")},
    },
    .dropRepeatedKey = KeyDrop{{"ESPRC_Codigo", "RCARO_Data", "RCARO_Tipo", "DRIDS_Codigo", "DRGRP_Codigo",
                                "DRESP_Codigo", "DESTREC_CODIGO"},
                               {}},
};

// ---------------------------------------------------------------- annulments

// An annulment A of the month names the collection D it annuls; the row
// carries D's account C and date.
const QString AnnulmentTables = QStringLiteral(
    "FROM RECEIT A LEFT JOIN RECEIT D ON D.NLANC = A.NLANC_ANULA INNER JOIN DESCON C ON C.CONTA = D.CONTA "
    "INNER JOIN RECDIS B ON B.ficha = A.FICHA ");

// The statement of earlier versions, one select per level.
QString bankAnnulmentsPerLevel(const RunContext& c)
{
    const QStringList parts = levelSelects(zeroTailLevels(RevenueCode), [&c](const QString& level,
                                                                              const QString& condition) {
        return QStringLiteral("SELECT distinct B.EMPRESA, D.DTLAN AS RCARB_DATA, C.BANCO AS BCO_CODIGO, "
                              "C.BANCO AS BCO_CodigoCredora, C.AGENCIA AS AGN_CODIGO, C.AGENCIA AS AGN_CodigoCredora, "
                              "%1 AS CCBCO_TIPO, %1 AS CCBCO_TipoCredora, '1' AS AERAB_Tipo, "
                              "C.CONTAC AS CCBCO_NUMERO, C.CONTAC AS CCBCO_NumeroCredora, A.DTLAN AS AERAB_DATA, "
                              "A.NLanc AS AERAB_NumSequencial, A.HISTO AS AERAB_Motivo, %2 AS ESPRC_Codigo, %3, "
                              "SUM(A.VAREC) * -1 AS RCARB_VALBANCO ")
                   .arg(bank::accountKindSql(QStringLiteral("C")), levelCode(level, 16),
                        resourceSourceCodes(QStringLiteral("B")))
            + AnnulmentTables + QStringLiteral("INNER JOIN RECTAB RT ON RT.CODRE = B.CODRE WHERE ")
            + allOf({BudgetRevenue, BankAccountsOnly, QStringLiteral("A.VAREC < 0"),
                     QStringLiteral("A.NLanc_Anula is not null"), QStringLiteral("NOT ( ") + NegativeOf1328 + ')',
                     inMonth(QStringLiteral("A.DTLAN"), c), condition})
            + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19");
    });
    // Rows the order leaves equal come by branch, account, annulment and source.
    return unionOf(parts, Merge::All) + QStringLiteral(" ORDER BY 1,15,3,4,9,2,5,10,12,13,16,17,18,19");
}

// The bank annulments of the month read once and rolled up over the levels.
QString bankAnnulmentsQuery(const RunContext& c)
{
    const QString sums = QStringLiteral("SELECT B.EMPRESA, D.DTLAN AS RCARB_DATA, C.BANCO AS BCO_CODIGO, "
                                        "C.AGENCIA AS AGN_CODIGO, %1 AS CCBCO_TIPO, C.CONTAC AS CCBCO_NUMERO, "
                                        "A.DTLAN AS AERAB_DATA, A.NLanc AS AERAB_NumSequencial, A.HISTO AS AERAB_Motivo, "
                                        "%2 AS CODIGO, %3, SUM(A.VAREC) AS VALOR ")
                             .arg(bank::accountKindSql(QStringLiteral("C")), RevenueCode,
                                  resourceSourceCodes(QStringLiteral("B")))
        + AnnulmentTables + QStringLiteral("INNER JOIN RECTAB RT ON RT.CODRE = B.CODRE WHERE ")
        + allOf({BudgetRevenue, BankAccountsOnly, QStringLiteral("A.VAREC < 0"), QStringLiteral("A.NLanc_Anula is not null"),
                 QStringLiteral("NOT ( ") + NegativeOf1328 + ')', inMonth(QStringLiteral("A.DTLAN"), c)})
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14");
    const QStringList keys{"EMPRESA",     "RCARB_DATA",   "BCO_CODIGO",   "AGN_CODIGO",   "CCBCO_TIPO",
                           "CCBCO_NUMERO", "AERAB_DATA",  "AERAB_NumSequencial", "AERAB_Motivo", "DRIDS_CODIGO",
                           "DRGRP_CODIGO", "DRESP_CODIGO", "DESTREC_CODIGO"};
    return QStringLiteral("SELECT EMPRESA, RCARB_DATA, BCO_CODIGO, BCO_CODIGO AS BCO_CodigoCredora, AGN_CODIGO, "
                          "AGN_CODIGO AS AGN_CodigoCredora, CCBCO_TIPO, CCBCO_TIPO AS CCBCO_TipoCredora, "
                          "'1' AS AERAB_Tipo, CCBCO_NUMERO, CCBCO_NUMERO AS CCBCO_NumeroCredora, AERAB_DATA, "
                          "AERAB_NumSequencial, AERAB_Motivo, NIVEL_CODIGO AS ESPRC_Codigo, DRIDS_CODIGO, DRGRP_CODIGO, "
                          "DRESP_CODIGO, DESTREC_CODIGO, VALOR * -1 AS RCARB_VALBANCO FROM (%1) G "
                          "ORDER BY 1,15,3,4,9,2,5,10,12,13,16,17,18,19")
        .arg(rolledUp(sums, keys, zeroTailLevels(QStringLiteral("X.CODIGO")), 16));
}

const LayoutDescription BankCollectedRevenueAnnulmentLayout{
    .name = "ANULACAO_ESTORNO_REC_ARREC_BCO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = bankAnnulmentsQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        skipLevelsLeftOut("ESPRC_Codigo"),
        courtCodeOf("ESPRC_Codigo"),
    },
    .columns = {
        {"ESPRC_Codigo", text(16), raw(), courtCode()},
        {"RCARB_Data", text(10), asDate(), col("RCARB_DATA")},
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), [](const Row& r) { return Value(bank::accountKind(r.text("CCBCO_TIPO"))); }},
        {"AERAB_Tipo", text(1), col("AERAB_Tipo")},
        {"AERAB_Data", text(10), asDate(), col("AERAB_DATA")},
        {"AERAB_NumSequencial", integer(), asInteger(), col("AERAB_NumSequencial")},
        {"AERAB_Valor", text(17), asAmount(), col("RCARB_VALBANCO")},
        {"AERAB_Motivo", text(120), col("AERAB_Motivo")},
        // The annulments of the query are all of kind 1: no creditor account.
        {"BCO_CodigoCredora", text(3), raw(), constant("")},
        {"AGN_CodigoCredora", text(10), raw(), constant("")},
        {"CCBCO_NumeroCredora", text(16), raw(), constant("")},
        {"CCBCO_TipoCredora", text(1), constant("")},
        {"DRIDS_CODIGO", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_Codigo", text(6), zero("DESTREC_CODIGO", 6)},
    },
    .dropRepeatedKey = KeyDrop{{"ESPRC_Codigo", "RCARB_Data", "BCO_Codigo", "AGN_Codigo", "CCBCO_Numero",
                                "CCBCO_Tipo", "AERAB_Tipo", "AERAB_Data", "AERAB_NumSequencial"},
                               {}},
    .hooks = {.beforeQuery = [](LayoutMachinery& m, RunState&) { reportUnreferencedAnnulments(m, AccountKind::Bank); }},
};

// The statement of earlier versions, one select per level.
QString cashAnnulmentsPerLevel(const RunContext& c)
{
    const QStringList parts = levelSelects(zeroTailLevels(RevenueCode), [&c](const QString& level,
                                                                              const QString& condition) {
        return QStringLiteral("SELECT distinct B.EMPRESA, D.DTLAN AS RCARB_DATA, A.DTLAN AS AERAO_DATA, %1 AS CODRE, "
                              "%2, SUM(A.VAREC) * -1 AS RCARB_VALBANCO ")
                   .arg(levelCode(level, 16), resourceSourceCodes(QStringLiteral("B")))
            + AnnulmentTables + QStringLiteral("LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE WHERE ")
            + allOf({BudgetRevenue, CashAccountsOnly, QStringLiteral("A.NLANC_ANULA IS NOT NULL"),
                     inMonth(QStringLiteral("A.DTLAN"), c), condition})
            + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    });
    // Rows the order leaves equal come by code and source.
    return unionOf(parts, Merge::All) + QStringLiteral(" ORDER BY 1,2,3,4,5,6,7,8");
}

// The cash annulments of the month read once and rolled up over the levels.
// Every row is written, as the court's file of cash annulments has no key: a
// code that skips a level gives its level code once for each level.
QString cashAnnulmentsQuery(const RunContext& c)
{
    const QString sums = QStringLiteral("SELECT B.EMPRESA, D.DTLAN AS RCARB_DATA, A.DTLAN AS AERAO_DATA, %1 AS CODIGO, "
                                        "%2, SUM(A.VAREC) AS VALOR ")
                             .arg(RevenueCode, resourceSourceCodes(QStringLiteral("B")))
        + AnnulmentTables + QStringLiteral("LEFT JOIN RECTAB RT ON RT.CODRE = B.CODRE WHERE ")
        + allOf({BudgetRevenue, CashAccountsOnly, QStringLiteral("A.NLANC_ANULA IS NOT NULL"),
                 inMonth(QStringLiteral("A.DTLAN"), c)})
        + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    const QStringList keys{"EMPRESA", "RCARB_DATA", "AERAO_DATA", "DRIDS_CODIGO", "DRGRP_CODIGO", "DRESP_CODIGO",
                           "DESTREC_CODIGO"};
    return QStringLiteral("SELECT EMPRESA, RCARB_DATA, AERAO_DATA, NIVEL_CODIGO AS CODRE, DRIDS_CODIGO, DRGRP_CODIGO, "
                          "DRESP_CODIGO, DESTREC_CODIGO, VALOR * -1 AS RCARB_VALBANCO, NIVEL FROM (%1) G "
                          "ORDER BY 1,2,3,4,5,6,7,8,10")
        .arg(rolledUp(sums, keys, zeroTailLevels(QStringLiteral("X.CODIGO")), 16, LevelCodes::OnePerLevel));
}

const LayoutDescription OtherCollectedRevenueAnnulmentLayout{
    .name = "ANULACAO_ESTORNO_REC_ARREC_OTR",
    .sources = {{.loads = {LoadType::Monthly}, .sql = cashAnnulmentsQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {courtCodeOf("CODRE")},
    .columns = {
        {"ESPRC_Codigo", text(16), raw(), courtCode()},
        {"RCARO_Data", text(10), asDate(), col("RCARB_DATA")},
        {"RCARO_Tipo", integer(), raw(), constant("1")},
        {"AERAO_Tipo", text(1), raw(), constant("1")},
        {"AERAO_Data", text(10), asDate(), col("AERAO_DATA")},
        {"AERAO_Valor", text(17), asAmount(), col("RCARB_VALBANCO")},
        {"AERAO_Motivo", text(120), raw(), constant(QString::fromUtf8("ANULAÇÃO DE RECEITA NO CAIXA "))},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_Codigo", text(6), zero("DESTREC_CODIGO", 6)},
    },
    .hooks = {.beforeLoop = [](LayoutMachinery& m, const SourceRows&) { reportUnreferencedAnnulments(m, AccountKind::Cash); }},
};

const bool registered = registerLayouts({&BankCollectedRevenueLayout, &OtherCollectedRevenueLayout,
                                         &BankCollectedRevenueAnnulmentLayout, &OtherCollectedRevenueAnnulmentLayout})
    && registerPreviousStatement("RECEITA_ARRECADADA_BCO", bankCollectionsPerLevel)
    && registerPreviousStatement("RECEITA_ARRECADADA_OUTROS", cashCollectionsPerLevel)
    && registerPreviousStatement("ANULACAO_ESTORNO_REC_ARREC_BCO", bankAnnulmentsPerLevel)
    && registerPreviousStatement("ANULACAO_ESTORNO_REC_ARREC_OTR", cashAnnulmentsPerLevel);

} // namespace
} // namespace gen
