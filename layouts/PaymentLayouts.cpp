// Payment layouts: which payment orders paid the month's commitments, with
// which documents (cheque, transfer, cash) and from which accounts, which
// liquidation each order paid, the annulled payments, the receipts of
// occasional payments and the year's balances of the payroll consignment
// accounts. They name a payment as 00000000042/2015 (the order and the year of
// its payment date) and the commitment and liquidation as the commitment and
// liquidation layouts do.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/BankAccounts.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PaymentIdentification.h"
#include "layouts/PeriodSql.h"
#include "platform/money/Decimal.h"

#include <QHash>

namespace gen {
namespace {

using namespace amendments;
using namespace expense;
using namespace payment;

// A line of an apportionment that records a withholding, not money paid.
const QString NotWithholding = QStringLiteral("(A.CHEQN IS NULL OR A.CHEQN <> 'DESCONTO')");

// ---------------------------------------------------------------- PAGAMENTO_EMPENHO

// The payments of the month per order, date and agreement. The first part
// sums the money paid; the second gives 0 for the lines withheld in full, so
// that an order paid entirely by withholdings still has its row. The agreement
// columns are carried to the outer select, where the amendment of the
// agreement is read (the table expression stands for the agreement there).
QString commitmentPaymentQuery(const RunContext& c)
{
    // part is a template filled twice with a different value, filter and condition. Its GROUP BY
    // lists the eight non-aggregate select columns by position, so a new column must be added
    // there as well.
    const QString part = QStringLiteral(
        "SELECT D.EMPRESA, A.ORDPG, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, A.DTLAN, CV.NUMCONV AS CONV_NUMERO, "
        "CV.ANO, CV.CONVENIO, CV.DTVENC, %1 AS VALOR "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
        "LEFT JOIN CADCONV CV ON CV.CONVENIO = C.CONVENIO "
        "WHERE %2 AND C.TPEM NOT IN ('RD','AN','DA') AND D.EXTRA = 'N' AND A.VALOR >= 0 AND %3 "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");
    // Both parts share the same filter on the payment date for the run's period.
    const QString month = inMonth(QStringLiteral("A.DTLAN"), c);
    // The outer select groups again because one order can come from both parts. Its 0 row adds
    // nothing to the sum but keeps the group. agreementAmendmentSql's text lands just before
    // SUM(CV.VALOR), so it must end with its own comma or be empty.
    return QStringLiteral("WITH RECURSIVE TABPAGAMENTO AS (")
        + part.arg(QStringLiteral("SUM(A.VALOR)"), month, NotWithholding) + QStringLiteral(" UNION ")
        + part.arg(QStringLiteral("0"), month, QStringLiteral("A.DESCO = A.VALOR"))
        + QStringLiteral(
              ") SELECT CV.EMPRESA, CV.ORDPG, CV.ANOPAGAMENTO, CV.DTLAN, CV.CONV_NUMERO, CV.ANO AS ANOCONVENIO, %1 "
              "SUM(CV.VALOR) AS PGTO_VALOR "
              "FROM TABPAGAMENTO CV "
              "GROUP BY CV.EMPRESA, CV.ORDPG, CV.ANOPAGAMENTO, CV.DTLAN, CV.CONV_NUMERO, CV.ANO, CV.CONVENIO, CV.DTVENC "
              "ORDER BY CV.ANOPAGAMENTO, CV.ORDPG, CV.DTLAN, CV.CONV_NUMERO, CV.ANO")
              .arg(agreementAmendmentSql(c));
}

// The CONV columns read values derived by agreementNumbering, not query columns. PGTO_Numero is 16
// wide: eleven digits, "/" and a four-digit year.
const LayoutDescription PaymentLayout{
    .name = "PAGAMENTO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commitmentPaymentQuery}},
    .steps = {paymentNumberRequired(), agreementNumbering(false)},
    .columns = {
        {"PGTO_Numero", text(16), paymentNumberOf("ORDPG", "ANOPAGAMENTO")},
        {"PGTO_Data", text(10), asDate(), col("DTLAN")},
        {"PGTO_Valor", text(17), asAmount(), col("PGTO_VALOR")},
        {"CONV_Numero", text(16), derived(AgreementNumber)},
        {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
    },
};

// ---------------------------------------------------------------- PAGAMENTO_EMPENHO_DOCUMENTO

QString paymentDocumentQuery(const RunContext& c)
{
    // entity, order, year, document number, kind, bank, branch, account, account kind text; value
    const QString part = QStringLiteral(
        "SELECT F.EMPRESA, A.ORDPG, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, %1 AS PGTODOC_NUMDOCUMENTO, "
        "%2 AS PGTODOC_TIPODOCUMENTO, %3 AS BCO_CODIGO, %4 AS AGN_CODIGO, %5 AS CCBCO_NUMERO, %6 AS CCBCO_TIPO, "
        "%7 AS PGTODOC_VALOR "
        "FROM RATEIO_PAGAMENTO A "
        "INNER JOIN DESCON C ON C.CONTA = A.CONTA "
        "INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
        "%8"
        "WHERE E.TPEM NOT IN ('RD','AN','DA') AND F.EXTRA = 'N' AND A.VALOR > 0 AND %9 AND %10 "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9");
    // Nine arguments fill %1 to %9 in one pass; the single arg that follows fills the lowest
    // placeholder left, %10, with each part's own condition.
    const QString month = inMonth(QStringLiteral("A.DTLAN"), c);
    const QString kindText = bank::accountKindSql(QStringLiteral("C"));
    const QString none = QStringLiteral("CAST(NULL AS VARCHAR(20))");
    // Lines without a cheque number take the order as document number and kind '5'; lines with one
    // keep the cheque and kind '1'. %8 is empty because no extra join is needed. Accounts
    // beginning 3111 are left to cashPart.
    const QString bankPart =
        part.arg(QStringLiteral("CASE WHEN COALESCE(A.CHEQN, '') = '' THEN CAST(A.ORDPG AS VARCHAR(20)) ELSE A.CHEQN END"),
                 QStringLiteral("CASE WHEN COALESCE(A.CHEQN, '') = '' THEN '5' ELSE '1' END"), QStringLiteral("C.BANCO"),
                 QStringLiteral("C.AGENCIA"), QStringLiteral("C.") + c.currentAccountKind, kindText,
                 QStringLiteral("SUM(A.VALOR)"), QString(), month)
            .arg(QStringLiteral("NOT C.BALCO LIKE '3111%' AND ") + NotWithholding);
    // The 3111 accounts, split from bankPart by the opposite filter, become 'DINHEIRO' documents
    // of kind '3' with null bank columns. The nulls are cast so the UNION ALL branches agree in
    // type.
    const QString cashPart = part.arg(QStringLiteral("'DINHEIRO'"), QStringLiteral("'3'"), none, none, none, kindText,
                                      QStringLiteral("SUM(A.VALOR)"), QString(), month)
                                 .arg(QStringLiteral("C.BALCO LIKE '3111%' AND ") + NotWithholding);
    // Lines withheld in full, on orders whose own value is 0, give a 0-valued cash document so
    // that such an order still has one. Only this part joins ORDPAG, through %8.
    const QString withheldPart =
        part.arg(QStringLiteral("'DINHEIRO'"), QStringLiteral("'3'"), none, none, none, kindText, QStringLiteral("0"),
                 QStringLiteral("INNER JOIN ORDPAG O ON O.ORDPG = A.ORDPG "), month)
            .arg(QStringLiteral("A.DESCO = A.VALOR AND O.VALOR = 0"));
    // In the order of the payments, so that the first of two lines merged
    // into one document keeps its bank columns run after run.
    return bankPart + QStringLiteral(" UNION ALL ") + cashPart + QStringLiteral(" UNION ALL ") + withheldPart
        + QStringLiteral(" ORDER BY 3, 2, 4, 5, 6, 7, 8");
}

// A document number of only spaces counts as blank, which catches what the query's empty-string
// test lets through.
bool blankDocument(const Row& r) { return allTrim(r.text("PGTODOC_NUMDOCUMENTO")).isEmpty(); }
QString documentKindOf(const Row& r) { return blankDocument(r) ? QStringLiteral("5") : r.text("PGTODOC_TIPODOCUMENTO"); }
// Only kind '3' goes without bank columns; a blank document is kind '5' and keeps them.
bool withBank(const Row& r) { return documentKindOf(r) != QLatin1String("3"); }

// Output column names, looked up in the dataset by mergeDocuments, so they must match the names in
// PaymentDocumentLayout.
const QStringList DocumentKey{"PGTODOC_NumDocumento", "PGTODOC_TipoDocumento", "PGTO_Numero"};

// One record per document, kind and payment: the value of a later row with
// the same three columns is added to the first record, which keeps its bank
// columns. The values are added as exact decimals.
void mergeDocuments(LayoutMachinery&, LayoutDataset& dataset)
{
    QList<int> key;
    for (const QString& name : DocumentKey)
        key.append(dataset.indexOf(name));
    const int value = dataset.indexOf(QStringLiteral("PGTODOC_Valor"));
    const int fields = dataset.fieldCount();

    QList<QStringList> records;
    QList<Decimal> sums;
    QHash<QString, int> first;
    for (int row = 0; row < dataset.rowCount(); ++row) {
        QStringList keyTexts;
        for (int field : key)
            keyTexts.append(dataset.text(row, field));
        // The parts are joined with U+001F so that different splits of the same characters, such
        // as "1","23" and "12","3", give different keys.
        const QString k = keyTexts.join(QChar(0x1F));
        // A value that does not parse adds zero instead of stopping the merge.
        const Decimal amount = Decimal::parse(dataset.text(row, value)).value_or(Decimal());
        const auto found = first.constFind(k);
        // A repeated key only adds its amount to the first record's sum; its own bank columns are
        // dropped.
        if (found != first.constEnd()) {
            sums[*found] += amount;
            continue;
        }
        QStringList texts;
        for (int field = 0; field < fields; ++field)
            texts.append(dataset.text(row, field));
        // first maps each key to its record's position, kept in step with records and sums.
        first.insert(k, int(records.size()));
        records.append(texts);
        sums.append(amount);
    }
    // With no repeated key the dataset stays untouched, so its values keep their first formatting.
    if (records.size() == dataset.rowCount())
        return;
    // Rebuilt in first-seen order, so the query's ORDER BY decides whose bank columns survive.
    dataset.clear();
    for (int i = 0; i < records.size(); ++i) {
        // Each sum is written back as an amount with two decimals. For example, rows of 10.50 and
        // 4.25 for one document become one record formatted from 14.75.
        records[i][value] = formatValue(FormatKind::Amount, Value(sums[i]), 2, {});
        dataset.append(records[i]);
    }
}

const LayoutDescription PaymentDocumentLayout{
    .name = "PAGAMENTO_EMPENHO_DOCUMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = paymentDocumentQuery}},
    .steps = {paymentNumberRequired()},
    .columns = {
        {"PGTODOC_NumDocumento", text(20), [](const Row& r) {
             // A blank document falls back to the order number, in step with kind '5' from
             // documentKindOf.
             return blankDocument(r) ? r.value("ORDPG") : r.value("PGTODOC_NUMDOCUMENTO");
         }},
        {"PGTODOC_TipoDocumento", text(1), [](const Row& r) { return Value(documentKindOf(r)); }},
        {"PGTO_Numero", text(16), paymentNumberOf("ORDPG", "ANOPAGAMENTO")},
        {"PGTODOC_Valor", text(17), asAmount(), col("PGTODOC_VALOR")},
        {"BCO_Codigo", text(3), [](const Row& r) { return withBank(r) ? r.value("BCO_CODIGO") : Value(); }},
        {"AGN_Codigo", text(10), [](const Row& r) { return withBank(r) ? r.value("AGN_CODIGO") : Value(); }},
        {"CCBCO_Numero", text(16), [](const Row& r) { return withBank(r) ? r.value("CCBCO_NUMERO") : Value(); }},
        {"CCBCO_Tipo", text(1), [](const Row& r) {
             return withBank(r) ? Value(bank::accountKind(r.text("CCBCO_TIPO"))) : Value();
         }},
        {"BCO_CodigoCredor", text(3), constant("")},
        {"AGN_CodigoCredor", text(10), constant("")},
        {"CCBCO_NumeroCredor", text(16), constant("")},
        {"CCBCO_TipoCredor", text(1), constant("")},
    },
    .hooks = {.beforeClose = mergeDocuments},
};

// ---------------------------------------------------------------- PAGAMENTO_EMPENHO_LIQUIDACAO

QString liquidationPaymentQuery(const RunContext& c)
{
    // Each payment line is joined to the liquidation its sub-entry points at, giving one row per
    // order, commitment and liquidation. Rows are sorted by payment year and order, then organ,
    // unit, commitment and liquidation.
    return QStringLiteral(
               "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, C.NEMPG, "
               "EXTRACT(YEAR FROM C.DATAE) AS ANOEMP, E.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM E.DATAE) AS ANOLIQUIDACAO, "
               "A.ORDPG, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO "
               "FROM RATEIO_PAGAMENTO A "
               "INNER JOIN DESSUB F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB "
               "INNER JOIN VIEWLIQ E ON E.PKEMP = F.PKEMP AND E.NUMSUB = F.NUMLIQ "
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
               "WHERE %1 AND C.TPEM NOT IN ('RD','AN','DA') AND D.EXTRA = 'N' AND A.VALOR > 0 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 "
               "ORDER BY 9, 8, 2, 3, 5, 4, 7, 6")
        .arg(inMonth(QStringLiteral("A.DTLAN"), c));
}

// One check per number written; a row lacking a part of any of them is logged and left out.
const LayoutDescription PaymentLiquidationLayout{
    .name = "PAGAMENTO_EMPENHO_LIQUIDACAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidationPaymentQuery}},
    .steps = {
        commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}),
        liquidationNumberRequired(),
        paymentNumberRequired(),
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumberOfYear("NEMPG", "ANOEMP")},
        {"LIQ_Numero", text(11), liquidationNumber("LIQ_NUMERO", "ANOLIQUIDACAO")},
        {"PGTO_Numero", text(16), paymentNumberOf("ORDPG", "ANOPAGAMENTO")},
        {"PGTO_JustificativaForaOrdem", text(255), constant("")},
    },
};

// ---------------------------------------------------------------- ANULACAO_PAGAMENTO_EMPENHO

// The annulled order is found through the annulment's sub-entry (the order of
// the sub-entry it annuls) or through the commitment entry the annulment
// belongs to (the order of the entry that entry annuls).
QString paymentAnnulmentQuery(const RunContext& c)
{
    // Each COALESCE prefers the sub-entry path (E, G) to the entry path (L, I). The same order
    // fills both the payment number and the note number. Negative lines are summed and negated, so
    // lines of -30 and -20 give an ANUL_VALOR of 50.
    return QStringLiteral(
               "SELECT COALESCE(G.EMPRESA, I.EMPRESA) AS EMPRESA, COALESCE(E.ORDPG, L.ORDPG) AS PGTO_NUMERO, "
               "COALESCE(E.ORDPG, L.ORDPG) AS ANUL_NUMNOTAANULACAO, "
               "EXTRACT(YEAR FROM COALESCE(E.DTPAG, L.DTPAG)) AS ANOPAGAMENTO, "
               "EXTRACT(YEAR FROM A.DTLAN) AS ANOANULACAO, A.DTLAN AS ANUL_DATA, "
               "SUBSTRING(COALESCE(E.PRODU, L.PRODU) FROM 1 FOR 255) AS HISTORICO, SUM(A.VALOR) * -1 AS ANUL_VALOR "
               "FROM RATEIO_PAGAMENTO A "
               "LEFT JOIN DESSUB C ON C.PKEMP = A.PKEMP AND C.NUMSUB = A.NUMSUB "
               "LEFT JOIN SUBORD D ON D.PKEMP = C.PKEMP AND D.NUMSUB = COALESCE(C.NUMSUBA, 1) "
               "LEFT JOIN ORDPAG E ON E.ORDPG = D.ORDPG AND E.COMP = 'S' "
               "LEFT JOIN DESPES F ON F.PKEMP = C.PKEMP "
               "LEFT JOIN DESDIS G ON G.FICHA = F.FICHA "
               "LEFT JOIN DESPES H ON H.PKEMP = A.PKEMP "
               "LEFT JOIN DESDIS I ON I.FICHA = H.FICHA "
               "LEFT JOIN SUBORD K ON K.PKEMP = H.PKEMPA "
               "LEFT JOIN ORDPAG L ON L.ORDPG = K.ORDPG "
               "WHERE A.VALOR < 0 AND %1 AND (E.ORDPG > 0 OR L.ORDPG > 0) AND (I.EXTRA = 'N' OR G.EXTRA = 'N') "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7 "
               "ORDER BY 6, 2, 4, 1")
        .arg(inMonth(QStringLiteral("A.DTLAN"), c));
}

// Both numbers use the same order but different years and widths. Order 42, paid in 2015 and
// annulled in 2016, gives 00000000042/2015 and 000042/2016.
const LayoutDescription PaymentAnnulmentLayout{
    .name = "ANULACAO_PAGAMENTO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = paymentAnnulmentQuery}},
    .steps = {
        paymentNumberRequired({"Ordem de Pagamento", "PGTO_NUMERO"}, {"Ano do Pagamento", "ANOPAGAMENTO"}),
        numberPartsRequired("Número da Nota de Anulação", {"Nota de Anulação", "ANUL_NUMNOTAANULACAO"},
                            {"Ano da Anulação", "ANOANULACAO"}, PaymentOrderMenu),
    },
    .columns = {
        {"PGTO_Numero", text(16), paymentNumberOf("PGTO_NUMERO", "ANOPAGAMENTO")},
        {"ANUL_NumNotaAnulacao", text(11), numberWithYearOf(6, "ANUL_NUMNOTAANULACAO", "ANOANULACAO")},
        {"ANUL_Data", text(10), asDate(), col("ANUL_DATA")},
        {"ANUL_Valor", text(17), asAmount(), col("ANUL_VALOR")},
        {"ANUL_Motivo", text(120), raw(), constant("ANULAÇÃO DE PAGAMENTO")},
    },
};

// ---------------------------------------------------------------- RECIBO_PAGTO_EVENTUAL

QString occasionalPaymentReceiptQuery(const RunContext& c)
{
    // Only liquidations whose document contains RECIBO qualify, and the classification (CATEC plus
    // the sub-split, '00' when null) must match receiptClassifications. The entity goes in as a
    // number from toLongLong.
    return QStringLiteral(
               "SELECT DISTINCT D.EMPRESA, B.CATEC, O.ORDPGSEQ AS RPGPS_NUMERO, F.INSMF AS CG_IDENTIFICACAO, "
               "D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, B.NEMPG, L.NUMSUB AS LIQ_NUMERO, "
               "EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, EXTRACT(YEAR FROM L.DATAE) AS ANOLIQUIDACAO, "
               "V.DTPAG AS RCPGTOEV_DATAEMISSAO, SUBSTRING(T.NOME FROM 1 FOR 120) AS RCPGTOEV_DESCRICAO, V.VAPAG "
               "FROM VIEWVAPAG V "
               "INNER JOIN DESPES B ON B.PKEMP = V.PKEMP "
               "INNER JOIN DESSUB S ON S.PKEMP = V.PKEMP AND S.NUMSUB = V.NUMSUB "
               "INNER JOIN VIEWLIQ L ON L.PKEMP = B.PKEMP AND L.NUMSUB = S.NUMLIQ "
               "INNER JOIN DESFOR F ON F.CODIF = B.CODIF "
               "LEFT JOIN DESDIS D ON D.FICHA = B.FICHA "
               "LEFT JOIN SUBORD W ON W.PKEMP = S.PKEMP AND W.NUMSUB = S.NUMSUB "
               "LEFT JOIN ORDPAG O ON O.ORDPG = W.ORDPG "
               "LEFT JOIN TABCATEC T ON T.CATEC = B.CATEC OR T.CATEC = B.CATEC_ANT "
               "WHERE D.EMPRESA = %1 AND %2 AND D.EXTRA = 'N' AND L.DOC LIKE '%RECIBO%' AND %3 "
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13")
        .arg(QString::number(c.entity.toLongLong()), inMonth(QStringLiteral("L.DATAE"), c),
             containsAnySql(QStringLiteral("(B.CATEC || COALESCE(B.SUBDESDOBRO, '00'))"), receiptClassifications()));
}

// CG_Identificacao reads PersonIdentifier, the tax id masked by maskCnpjCpfCei, not the raw
// CG_IDENTIFICACAO.
const LayoutDescription CasualPaymentReceiptLayout{
    .name = "RECIBO_PAGTO_EVENTUAL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = occasionalPaymentReceiptQuery}},
    .steps = {
        commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}),
        liquidationNumberRequired(),
        Derive{PersonIdentifier, [](Row& r) { return Value(maskCnpjCpfCei(r.text("CG_IDENTIFICACAO"))); }},
    },
    .columns = {
        {"RPGPS_Numero", text(10), col("RPGPS_NUMERO")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumberOfYear("NEMPG", "ANOEMP")},
        {"LIQ_Numero", text(11), liquidationNumber("LIQ_NUMERO", "ANOLIQUIDACAO")},
        {"RCPGTOEV_DataEmissao", text(10), asDate(), col("RCPGTOEV_DATAEMISSAO")},
        {"RCPGTOEV_Descricao", text(120), col("RCPGTOEV_DESCRICAO")},
        {"RCPGTOEV_ValorBruto", text(17), asAmount(), col("VAPAG")},
        {"RCPGTOEV_ValorLiquido", text(17), asAmount(), col("VAPAG")},
    },
};

// ---------------------------------------------------------------- CONSIGNACAO

// The balances of the payroll consignment accounts (2188...) listed among the
// extra-budget accounts, as December holds them. In the order of the
// accounts, since the running number follows the rows.
QString consignationBalanceQuery(const RunContext&)
{
    // Month '12' is fixed and the RunContext goes unused, so every run reads the same December
    // balances. The subquery keeps only the 2188 accounts also listed in EXTRA.
    return QStringLiteral(
        "SELECT A.UG AS EMPRESA, A.BALCO, B.TITCO AS CONS_DESCRICAO, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO_FINAL "
        "FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
        "WHERE A.MES = '12' AND A.BALCO LIKE '2188%' AND A.BALCO IN (SELECT X.BALCO_TCE FROM EXTRA X) "
        "ORDER BY A.UG, A.BALCO");
}

// This layout has no checks, so every row is written. CONS_NumSequencial is the row's recNo, so
// the query's ORDER BY fixes each account's number.
const LayoutDescription ConsignmentLayout{
    .name = "CONSIGNACAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = consignationBalanceQuery}},
    .columns = {
        {"CONS_NumSequencial", integer(), asInteger(), [](const Row& r) { return Value(QString::number(r.recNo())); }},
        {"CONS_Descricao", text(255), col("CONS_DESCRICAO")},
        {"CONS_SaldoExercAnterior", text(17), asAmount(), col("SALDO_INICIAL")},
        {"CONS_InscricaoExercicio", text(17), asAmount(), col("CREDI")},
        {"CONS_PagamentoExercicio", text(17), asAmount(), col("DEBIT")},
        {"CONS_CancelamentoExercicio", text(17), asAmount(), col("SALDO_FINAL")},
    },
};

// registerLayouts runs while this file's statics are initialized; the bool exists only to make
// that call.
const bool registered = registerLayouts({&PaymentLayout, &PaymentDocumentLayout, &PaymentLiquidationLayout,
                                         &PaymentAnnulmentLayout, &CasualPaymentReceiptLayout, &ConsignmentLayout});

} // namespace
} // namespace gen
