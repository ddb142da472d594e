// Withholding layouts: the amounts withheld from the payments of liquidated
// commitments (taxes, social security, consignments), how each withholding
// was settled (the revenue entry and the account credited) and the
// withholdings reversed. The kind of a withholding comes from the court
// account or revenue code of the revenue allocation it is credited to.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/BankAccounts.h"
#include "layouts/DescriptionLists.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/PaymentIdentification.h"
#include "layouts/PeriodSql.h"

namespace gen {
namespace {

using namespace expense;
using namespace payment;

// The columns every withholding file begins with: the commitment and the
// liquidation withheld from, where the withholding comes from and its kind.
const std::vector<Column> WithholdingKey{
    {"ORG_Codigo", text(2), col("ORG_CODIGO")},
    {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
    {"EMP_Numero", text(11), commitmentNumberOfYear("NEMPG", "ANOEMP")},
    {"LIQ_Numero", text(11), liquidationNumber("LIQ_NUMERO", "ANOLIQUIDACAO")},
    {"DLIQ_OrigemDesconto", text(1), col("DLIQ_ORIGEMDESCONTO")},
    {"TDBG_Codigo", text(2), col("TDBG_CODIGO")},
};

// The checks of the commitment and liquidation that key every withholding file.
const std::vector<Step> WithholdingKeyChecks{
    commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}),
    liquidationNumberRequired(),
};

// ---------------------------------------------------------------- DESCONTO_LIQUIDADO

QString liquidatedWithholdingQuery(const RunContext& c)
{
    // Sums every withheld value per commitment, liquidation, origin and kind, over the payment
    // orders paid in the month with a non-negative value and COMP 'S', and only for allocations
    // whose EXTRA is 'N'. The liquidation is reached through DESSUB's NUMLIQ into VIEWLIQ.
    // COALESCE sends 0 rather than null when the lines sum to nothing. The GROUP BY covers the
    // nine columns before DLIQ_VALOR, so two withholdings of one liquidation with the same origin
    // and kind come out as a single row.
    return QStringLiteral(
               "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, B.NEMPG, "
               "EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, A.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO, "
               "%1 AS DLIQ_ORIGEMDESCONTO, %2 AS TDBG_CODIGO, COALESCE(SUM(C.VALOR), 0) AS DLIQ_VALOR "
               "FROM DESCSUB C "
               "INNER JOIN SUBORD W ON W.PKEMP = C.PKEMP AND W.NUMSUB = C.NUMSUB "
               "INNER JOIN DESSUB H ON H.PKEMP = C.PKEMP AND H.NUMSUB = C.NUMSUB "
               "INNER JOIN ORDPAG Y ON Y.ORDPG = W.ORDPG "
               "INNER JOIN VIEWLIQ A ON A.PKEMP = C.PKEMP AND A.NUMSUB = H.NUMLIQ "
               "INNER JOIN DESPES B ON B.PKEMP = C.PKEMP "
               "LEFT JOIN DESDIS D ON D.FICHA = B.FICHA "
               "LEFT JOIN RECDIS E ON E.FICHA = C.FICHA "
               "WHERE Y.VALOR >= 0 AND D.EXTRA = 'N' AND %3 AND Y.COMP = 'S' "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 "
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9")
        .arg(withholdingOriginSql(QStringLiteral("B.ELEMENTO")),
             withholdingKindSql(QStringLiteral("E.BALCO_TCE"), QStringLiteral("E.CODRE"), PayrollDeposits::Kind05),
             inMonth(QStringLiteral("Y.DTPAG"), c));
}

// The kind 98 (another withholding) is described by a fixed text.
Value otherKindText(const Row& r)
{
    // The test is on the text, so only "98" gets the description; every other kind leaves
    // TDBG_Outro empty.
    return Value(r.text("TDBG_CODIGO") == QLatin1String("98") ? QStringLiteral("DESCONTO DE EMPENHO") : QString());
}

// Monthly only; the shared key columns come first, then the kind description and the amount, so
// the column order of the file follows that concatenation.
const LayoutDescription LiquidatedWithholdingLayout{
    .name = "DESCONTO_LIQUIDADO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidatedWithholdingQuery}},
    .steps = WithholdingKeyChecks,
    .columns = WithholdingKey + std::vector<Column>{
        {"TDBG_Outro", text(255), otherKindText},
        {"DLIQ_Valor", text(17), asAmount(), col("DLIQ_VALOR")},
    },
};

// ---------------------------------------------------------------- DESCONTO_LIQUIDADO_PAGO

QString paidWithholdingQuery(const RunContext& c)
{
    // One row per revenue entry (G.NLANC) that settled the withholding, with the payment date,
    // month and year of the order and the bank data of the entry's account (DESCON through
    // G.CONTA). The account column is named at run time by currentAccountKind. The document type
    // is '3' when that account's BALCO starts with 3111 and '5' otherwise. Besides allocations
    // with EXTRA 'N', extra-budget allocations whose BALCO starts with 3211 are taken. The GROUP
    // BY spans all 18 columns before the summed value; the ORDER BY puts the commitment year
    // before its number and the liquidation year before its number.
    return QStringLiteral(
               "SELECT F.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, E.NEMPG, EXTRACT(YEAR FROM E.DATAE) AS ANOEMP, "
               "I.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM I.DATAE) AS ANOLIQUIDACAO, %3 AS DLIQ_ORIGEMDESCONTO, "
               "%4 AS TDBG_CODIGO, G.NLANC AS DLP_NUMSEQUENCIAL, EXTRACT(YEAR FROM C.DTPAG) AS DLP_EXERCICIOREFERENCIA, "
               "EXTRACT(MONTH FROM C.DTPAG) AS DLP_MESREFERENCIA, C.DTPAG AS DLP_DATA, "
               "CASE WHEN J.BALCO LIKE '3111%' THEN '3' ELSE '5' END AS DLP_TIPODOCUMENTO, J.BANCO AS BCO_CODIGO, "
               "J.AGENCIA AS AGN_CODIGO, J.%5 AS CCBCO_NUMERO, %6 AS CCBCO_TIPO, SUM(A.VALOR) AS DLP_VALOR "
               "FROM DESCSUB A "
               "INNER JOIN SUBORD B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
               "INNER JOIN ORDPAG C ON C.ORDPG = B.ORDPG "
               "INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
               "INNER JOIN DESPES E ON E.PKEMP = B.PKEMP "
               "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
               "INNER JOIN RECEIT G ON G.PKEMP = A.PKEMP AND G.NUMSUB = A.NUMSUB AND G.FICHA = A.FICHA "
               "INNER JOIN DESSUB H ON H.PKEMP = A.PKEMP AND H.NUMSUB = A.NUMSUB "
               "INNER JOIN VIEWLIQ I ON I.PKEMP = H.PKEMP AND I.NUMSUB = H.NUMLIQ "
               "INNER JOIN DESCON J ON J.CONTA = G.CONTA "
               "WHERE C.COMP = 'S' AND C.VALOR >= 0 AND %7 AND (F.EXTRA = 'N' OR F.BALCO LIKE '3211%') "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 "
               "ORDER BY 1, 2, 3, 5, 4, 7, 6, 10, 9")
        .arg(reportedOrganSql(QStringLiteral("F"), QStringLiteral("E"), true), reportedUnitSql(QStringLiteral("F"), QStringLiteral("E")),
             withholdingOriginSql(QStringLiteral("E.ELEMENTO")),
             withholdingKindSql(QStringLiteral("D.BALCO_TCE"), QStringLiteral("D.CODRE"), PayrollDeposits::Kind05),
             c.currentAccountKind, bank::accountKindSql(QStringLiteral("J")), inMonth(QStringLiteral("C.DTPAG"), c));
}

// The bank columns belong to the documents paid through a bank.
bool throughBank(const Row& r)
{
    // The query writes only '3' or '5' as the document type, so in this file a row of type '5'
    // keeps its bank columns and a row of type '3' has them all emptied.
    static const QStringList BankDocuments{"1", "2", "4", "5"};
    return BankDocuments.contains(r.text("DLP_TIPODOCUMENTO"));
}

// Wraps a source column so that its value is written only for bank documents.
ValueFn bankColumn(const QString& column)
{
    // An empty Value, not the stored one, is returned otherwise, so a type '3' row sends empty
    // bank, agency and account columns even when the account has them.
    return [column](const Row& r) { return throughBank(r) ? r.value(column) : Value(); };
}

// Monthly only; after the shared key come the settling entry's number, reference year and month
// (zero-padded to two digits), date, amount, document type and the four bank columns.
const LayoutDescription PaidWithholdingLayout{
    .name = "DESCONTO_LIQUIDADO_PAGO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = paidWithholdingQuery}},
    .steps = WithholdingKeyChecks,
    .columns = WithholdingKey + std::vector<Column>{
        {"DLP_NumSequencial", integer(), asInteger(), col("DLP_NUMSEQUENCIAL")},
        {"DLP_ExercicioReferencia", text(4), col("DLP_EXERCICIOREFERENCIA")},
        {"DLP_MesReferencia", text(2), zero("DLP_MESREFERENCIA", 2)},
        {"DLP_Data", text(10), asDate(), col("DLP_DATA")},
        {"DLP_Valor", text(17), asAmount(), col("DLP_VALOR")},
        {"DLP_TipoDocumento", text(1), col("DLP_TIPODOCUMENTO")},
        {"BCO_Codigo", text(3), bankColumn("BCO_CODIGO")},
        {"AGN_Codigo", text(10), bankColumn("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), bankColumn("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), [](const Row& r) {
             // The SQL's account-kind text goes through bank::accountKind to give the
             // one-character code, and only for bank documents.
             return throughBank(r) ? Value(bank::accountKind(r.text("CCBCO_TIPO"))) : Value();
         }},
    },
};

// ---------------------------------------------------------------- ANULACAO_ESTORNO_DESC_LIQUIDAD

QString liquidatedWithholdingReversalQuery(const RunContext& c)
{
    // Takes the liquidations with a negative VADEM dated in the month and reports, as LIQ_NUMERO,
    // the DESSUB entry whose NUMSUBA is that liquidation. Besides allocations with EXTRA 'N',
    // extra-budget allocations whose BALCO starts with 3211 are taken. The summed withholding is
    // multiplied by -1: lines summing to -150.00 are sent as 150.00, and no lines give 0. The
    // fixed reason text is among the ten grouped columns, so it does not split rows. The kind uses
    // NoRule here, where the liquidated and paid files use Kind05.
    return QStringLiteral(
               "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, B.NEMPG, "
               "EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, G.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM G.DATAE) AS ANOLIQUIDACAO, "
               "%1 AS DLIQ_ORIGEMDESCONTO, %2 AS TDBG_CODIGO, 'ESTORNO DE DESCONTO LIQUIDADO' AS AEDLIQ_MOTIVO, "
               "COALESCE(SUM(C.VALOR), 0) * -1 AS AEDLIQ_VALOR "
               "FROM VIEWLIQ A "
               "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "INNER JOIN DESCSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
               "INNER JOIN DESDIS D ON D.FICHA = B.FICHA "
               "INNER JOIN RECDIS E ON E.FICHA = C.FICHA "
               "INNER JOIN DESSUB G ON G.PKEMP = A.PKEMP AND G.NUMSUBA = A.NUMSUB "
               "WHERE A.VADEM < 0 AND %3 AND (D.EXTRA = 'N' OR D.BALCO LIKE '3211%') "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
               "ORDER BY 1, 2, 3, 5, 4, 7, 6, 9")
        .arg(withholdingOriginSql(QStringLiteral("B.ELEMENTO")),
             withholdingKindSql(QStringLiteral("E.BALCO_TCE"), QStringLiteral("E.CODRE"), PayrollDeposits::NoRule),
             inMonth(QStringLiteral("A.DATAE"), c));
}

// Monthly only; after the shared key come the reason and amount taken from the query.
const LayoutDescription LiquidatedWithholdingAnnulmentLayout{
    .name = "ANULACAO_ESTORNO_DESC_LIQUIDAD",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidatedWithholdingReversalQuery}},
    .steps = WithholdingKeyChecks,
    .columns = WithholdingKey + std::vector<Column>{
        {"AEDLIQ_Motivo", text(255), col("AEDLIQ_MOTIVO")},
        {"AEDLIQ_Valor", text(17), asAmount(), col("AEDLIQ_VALOR")},
    },
};

// ---------------------------------------------------------------- ANULACAO_ESTORNO_DESC_LIQ_PAGO

QString paidWithholdingReversalQuery(const RunContext& c)
{
    // Takes the payment orders with a negative value paid in the month. Each DESCSUB line gives
    // its own row with no grouping, its value multiplied by -1. The revenue entry is looked up
    // under the DESSUB entry whose NUMSUBA is the withholding's NUMSUB, and that entry also gives
    // LIQ_NUMERO. reportedOrganSql gets false here, where the paid file passes true.
    return QStringLiteral(
               "SELECT F.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, E.NEMPG, EXTRACT(YEAR FROM E.DATAE) AS ANOEMP, "
               "I.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM I.DATAE) AS ANOLIQUIDACAO, %3 AS DLIQ_ORIGEMDESCONTO, "
               "%4 AS TDBG_CODIGO, G.NLANC AS DLP_NUMSEQUENCIAL, A.VALOR * -1 AS AEDLP_VALOR "
               "FROM DESCSUB A "
               "INNER JOIN SUBORD B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
               "INNER JOIN ORDPAG C ON C.ORDPG = B.ORDPG "
               "INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
               "INNER JOIN DESPES E ON E.PKEMP = B.PKEMP "
               "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
               "INNER JOIN DESSUB I ON I.PKEMP = A.PKEMP AND I.NUMSUBA = A.NUMSUB "
               "INNER JOIN RECEIT G ON G.PKEMP = I.PKEMP AND G.NUMSUB = I.NUMSUB AND G.FICHA = A.FICHA "
               "INNER JOIN DESCON J ON J.CONTA = G.CONTA "
               "WHERE C.COMP = 'S' AND C.VALOR < 0 AND %5 AND (F.EXTRA = 'N' OR F.BALCO LIKE '3211%') "
               // One row per withholding line, in a stable order.
               "ORDER BY C.DTPAG, C.ORDPG, A.PKEMP, A.NUMSUB, A.FICHA, G.NLANC")
        .arg(reportedOrganSql(QStringLiteral("F"), QStringLiteral("E"), false), reportedUnitSql(QStringLiteral("F"), QStringLiteral("E")),
             withholdingOriginSql(QStringLiteral("E.ELEMENTO")),
             withholdingKindSql(QStringLiteral("D.BALCO_TCE"), QStringLiteral("D.CODRE"), PayrollDeposits::NoRule),
             inMonth(QStringLiteral("C.DTPAG"), c));
}

// Monthly only; the reason is the fixed text rather than a query column, and the entry number ties
// the reversal to the paid withholding's DLP_NumSequencial.
const LayoutDescription PaidWithholdingAnnulmentLayout{
    .name = "ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = paidWithholdingReversalQuery}},
    .steps = WithholdingKeyChecks,
    .columns = WithholdingKey + std::vector<Column>{
        {"DLP_NumSequencial", integer(), asInteger(), col("DLP_NUMSEQUENCIAL")},
        {"AEDLP_Motivo", text(255), constant("ANULAÇÃO DE PAGAMENTO")},
        {"AEDLP_Valor", text(17), asAmount(), col("AEDLP_VALOR")},
    },
};

// The call runs while this file's namespace-scope constants are initialized, before main; the bool
// only exists to hold its result.
const bool registered = registerLayouts({&LiquidatedWithholdingLayout, &PaidWithholdingLayout, &LiquidatedWithholdingAnnulmentLayout,
                                         &PaidWithholdingAnnulmentLayout});

} // namespace
} // namespace gen
