// Cash and bank movement layouts: the cash movement of the month and its
// balance (MOVIMENTO_CAIXA), the movement and balance of every bank account
// with entries (MOVIMENTO_BANCO), the transfers between the entity's bank
// accounts (TRANSFERENCIA_BANCARIA), the items that reconcile each bank
// account with its statement (CONCILIACAO_BANCARIA) and the financial
// transfers granted to and received from the other entities of the
// municipality (TRANSFERENCIA_FINANCEIRA_RLZD), whose December totals are
// compared with the ledger movement file of the same run.

#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "layouts/BankAccounts.h"
#include "layouts/BankReconciliation.h"
#include "layouts/DescriptionLists.h"
#include "layouts/PeriodSql.h"
#include "platform/os/FileLookup.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using bank::BankTable;

// Menu path given as the fix for the bank checks of MOVIMENTO_BANCO and TRANSFERENCIA_BANCARIA.
// One of those messages writes the same path out in full so that it can add the account number.
const QString CurrentAccountMenu = QStringLiteral("Módulo Contas > Conta Corrente > Manutenção");

// The month of the run's file: the month in the monthly load, "99" in the initial load.
Value referenceMonth(const Row& r)
{
    // MOVIMENTO_CAIXA and MOVIMENTO_BANCO both use this, so their month fields always agree within
    // one run.
    return Value(r.run().is(LoadType::Initial) ? QStringLiteral("99") : r.run().monthCode);
}

// The court's bank account kind of a kind text column of the row.
ValueFn kindOf(const QString& column)
{
    // The lambda captures the column name by value, so the returned function stays valid after the
    // caller's string is gone. Each call converts that row's kind text through bank::accountKind.
    return [column](const Row& r) { return Value(bank::accountKind(r.text(column))); };
}

// ---------------------------------------------------------------- MOVIMENTO_CAIXA

// The cash accounts of the court's chart.
const QString CashAccounts = QStringLiteral("'1111101%'");

// Monthly: the month's debits and credits of each entity's cash account, and
// its balance at the end of the month (the debits minus the credits of that
// account from the start of the year, the opening entries included).
// Initial: the opening balance of the cash accounts of the book, per entity.
QString cashMovementQuery(const RunContext& c)
{
    // Sums only the ORDCAI entries dated 01.01 of the run's year on accounts whose BALCO_TCE
    // matches the cash prefix, grouped per entity. Debit and credit go out as zero. The balance is
    // the credits minus the debits of those entries.
    if (c.is(LoadType::Initial))
        return QStringLiteral(
                   "SELECT B.EMPRESA, CAST(0 AS NUMERIC(15,2)) AS MOVBC_VALDEBITO, "
                   "CAST(0 AS NUMERIC(15,2)) AS MOVBC_VALCREDITO, "
                   "COALESCE(SUM(A.CREDI), 0) - COALESCE(SUM(A.DEBIT), 0) AS MOVBC_SALDO "
                   "FROM ORDCAI A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
                   "WHERE A.DTLAN = %1 AND B.BALCO_TCE LIKE %2 GROUP BY B.EMPRESA ORDER BY B.EMPRESA")
            .arg(sql::quotedStr(QStringLiteral("01.01.") + c.year), CashAccounts);
    // %1 is the quoted month code and %2 is the same month as a bare integer, so "03" becomes 3
    // for the <= test. The balance subquery covers the same UG and BALCO in the CADCLI.MEXER year
    // up to that month. Because the grouping is by UG and BALCO, an entity with several cash
    // accounts yields one row per account.
    return QStringLiteral(
               "SELECT A.UG AS EMPRESA, COALESCE(SUM(A.DEBIT), 0) AS MOVBC_VALDEBITO, "
               "COALESCE(SUM(A.CREDI), 0) AS MOVBC_VALCREDITO, "
               "(SELECT COALESCE(SUM(S.DEBIT), 0) - COALESCE(SUM(S.CREDI), 0) FROM CONDIA_TCE S "
               "WHERE S.UG = A.UG AND S.BALCO = A.BALCO "
               "AND EXTRACT(YEAR FROM S.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) "
               "AND EXTRACT(MONTH FROM S.DATAE) <= %2) AS MOVBC_SALDO "
               "FROM CONDIA_TCE A WHERE A.BALCO LIKE %3 AND EXTRACT(MONTH FROM A.DATAE) = %1 "
               "AND EXTRACT(YEAR FROM A.DATAE) <= (SELECT CADCLI.MEXER FROM CADCLI) "
               "GROUP BY A.UG, A.BALCO ORDER BY A.UG, A.BALCO")
        .arg(sql::quotedStr(c.monthCode), QString::number(c.monthCode.toInt()), CashAccounts);
}

// The rows of the entity; one record of zeros when it has none.
std::optional<SourceRows> cashMovementRows(LayoutMachinery& m, RunState&)
{
    // The query returns every entity. Only the rows of the run's entity are kept before the count
    // is tested.
    SourceRows rows = SourceRows::fetch(m.connection(), cashMovementQuery(m.run()));
    rows.filterByEntity(m.run().entity);
    // When the entity has no cash rows, nothing is fetched again. Instead a single row is built in
    // memory below.
    if (rows.count() > 0)
        return rows;
    // The synthetic row uses exactly the four column names the layout's columns read. It carries
    // the run's entity and Decimal(0, 2) amounts, so the file still gets one month record of
    // zeros.
    const Value zero(Decimal(0, 2));
    return SourceRows({QStringLiteral("EMPRESA"), QStringLiteral("MOVBC_VALDEBITO"), QStringLiteral("MOVBC_VALCREDITO"),
                       QStringLiteral("MOVBC_SALDO")},
                      {{Value(m.run().entity), zero, zero, zero}});
}

// Both loads read from one row source. Only the month column is computed from the run; the three
// amounts come from the fetched or synthetic row.
const LayoutDescription CashMovementLayout{
    .name = "MOVIMENTO_CAIXA",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly},
                 .rows = cashMovementRows,
                 .memo = " Movimento de Caixa (CONDIA_TCE / ORDCAI) "}},
    .columns = {
        {"MOVCX_MesReferencia", text(2), raw(), referenceMonth},
        {"MOVCX_ValDebito", text(17), asAmount(), col("MOVBC_VALDEBITO")},
        {"MOVCX_ValCredito", text(17), asAmount(), col("MOVBC_VALCREDITO")},
        {"MOVCX_Saldo", text(17), asAmount(), col("MOVBC_SALDO")},
    },
};

// ---------------------------------------------------------------- MOVIMENTO_BANCO

// The year and two-digit month of a date column, or the period key when null.
QString periodOf(const QString& column, const QString& key)
{
    // Builds text of four year digits followed by an LPAD month, so month 3 gives "03" and periods
    // compare correctly as strings against the key. A null date falls back to the key itself.
    return QStringLiteral("COALESCE(CAST(EXTRACT(YEAR FROM %1) AS VARCHAR(4)) || "
                          "LPAD(CAST(EXTRACT(MONTH FROM %1) AS VARCHAR(2)), 2, '0'), %2)")
        .arg(column, key);
}

QString bankMovementQuery(const RunContext& c)
{
    // In the initial load the key is the year followed by "01"; in the monthly load it is the year
    // followed by the run's month code, e.g. "07".
    const bool initial = c.is(LoadType::Initial);
    const QString key = sql::quotedStr(c.year + (initial ? QStringLiteral("01") : c.monthCode));
    // SQL for the account kind of alias B. It appears both in the output column and, through the
    // entries subqueries, as a match condition.
    const QString kind = bank::accountKindSql(QStringLiteral("B"));
    // The entries of the same account (and account kind text) that satisfy `when`.
    const auto entries = [](const QString& amount, const QString& when) {
        // A correlated subquery over the entries of the outer account B.CONTA whose kind
        // expression equals B's. COALESCE turns "no entries" into 0, and the cast keeps every
        // amount column NUMERIC(14,2).
        return QStringLiteral("CAST(COALESCE((SELECT %1 FROM ORDCAI AA INNER JOIN DESCON BB ON BB.CONTA = AA.CONTA "
                              "WHERE BB.CONTA = B.CONTA AND %2 = %3 AND %4), 0) AS NUMERIC(14,2))")
            .arg(amount, bank::accountKindSql(QStringLiteral("BB")), bank::accountKindSql(QStringLiteral("B")), when);
    };
    // The balance is credits minus debits, matching the sign of the initial cash balance.
    const QString balance = QStringLiteral("SUM(COALESCE(AA.CREDI, 0)) - SUM(COALESCE(AA.DEBIT, 0))");
    QString debit, credit, closingBalance;
    // Initial load: the debit column carries the opening balance of the entries dated 01.01, the
    // credit is a literal zero, and the closing balance repeats the debit expression.
    if (initial) {
        const QString opening = QStringLiteral("AA.DTLAN = ") + sql::quotedStr(QStringLiteral("01.01.") + c.year);
        debit = entries(balance, opening);
        credit = QStringLiteral("CAST(0 AS NUMERIC(14,2))");
        closingBalance = debit;
    } else {
        // Monthly load: debit and credit sum the entries of the run's month. The closing balance
        // covers every entry up to that month, with the month given as an integer.
        const QString month = QStringLiteral("EXTRACT(MONTH FROM AA.DTLAN) = ") + sql::quotedStr(c.monthCode);
        debit = entries(QStringLiteral("SUM(AA.DEBIT)"), month);
        credit = entries(QStringLiteral("SUM(AA.CREDI)"), month);
        closingBalance = entries(balance, QStringLiteral("EXTRACT(MONTH FROM AA.DTLAN) <= ") + QString::number(c.monthCode.toInt()));
    }
    // An account is listed while its closing period (the key when it is not closed) is at or after
    // the key. It must also have been opened before the key in the initial load, or up to the key
    // in the monthly load. So an account opened in January appears in January's monthly file but
    // not in the initial one. %1 is the account-number column chosen by the run context.
    return QStringLiteral(
               "SELECT DISTINCT B.EMPRESA, B.BANCO AS BCO_CODIGO, B.AGENCIA AS AGN_CODIGO, B.%1 AS CCBCO_NUMERO, "
               "%2 AS CCBCO_TIPO, %3 AS MOVBC_VALDEBITO, %4 AS MOVBC_VALCREDITO, %5 AS MOVBC_SALDO "
               "FROM ORDCAI A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
               "WHERE B.BALCO NOT LIKE '3111%' AND %6 >= %7 AND %8 %9 %7 "
               "GROUP BY B.EMPRESA, B.BANCO, B.AGENCIA, B.CONTA, B.%1, B.CLASSPI, B.BALCO ORDER BY 1, 4, 2, 3")
        .arg(c.currentAccountKind, kind, debit, credit, closingBalance, periodOf(QStringLiteral("B.DATA_ENCERRA"), key), key,
             periodOf(QStringLiteral("B.DTLAN"), key), initial ? QStringLiteral("<") : QStringLiteral("<="));
}

// The bank checks use bankChecks' default bank and branch columns. BankTable is the standard file
// they validate bank codes against.
const LayoutDescription BankMovementLayout{
    .name = "MOVIMENTO_BANCO",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = bankMovementQuery}},
    .standardFiles = {BankTable},
    .columns = {
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), kindOf("CCBCO_TIPO")},
        {"MOVBC_MesReferencia", text(2), raw(), referenceMonth},
        {"MOVBC_ValDebito", text(17), asAmount(), col("MOVBC_VALDEBITO")},
        {"MOVBC_ValCredito", text(17), asAmount(), col("MOVBC_VALCREDITO")},
        {"MOVBC_Saldo", text(17), asAmount(), col("MOVBC_SALDO")},
    },
    .checks = bank::bankChecks({
        .bankEmpty = "Codigo do Banco não pode ser vazio",
        .bankEmptyFix = CurrentAccountMenu,
        .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic",
        .bankUnknownFix = CurrentAccountMenu,
        .branchEmpty = "Codigo do Agência não pode ser vazio",
        .branchEmptyFix = CurrentAccountMenu,
    }),
};

// ---------------------------------------------------------------- TRANSFERENCIA_BANCARIA

QString bankTransferQuery(const RunContext& c)
{
    // Joins each transfer to DESCON twice, once as origin and once as destination. Transfers are
    // dropped when either side is a 3111 account, and only transfers in the run's month are kept.
    // Grouping on the first twelve columns sums the values of rows that share the number, both
    // accounts, the date and the fixed reason text.
    return QStringLiteral(
               "SELECT A.NTRANSF, ORIG.EMPRESA, ORIG.BANCO AS BCO_CODIGOORIGEM, ORIG.AGENCIA AS AGN_CODIGOORIGEM, "
               "ORIG.%1 AS CCBCO_NUMEROORIGEM, %2 AS CCBCO_TIPOORIGEM, DEST.BANCO AS BCO_CODIGODESTINO, "
               "DEST.AGENCIA AS AGN_CODIGODESTINO, DEST.%1 AS CCBCO_NUMERODESTINO, %3 AS CCBCO_TIPODESTINO, "
               "A.DTLAN AS TBANC_DATA, 'TRANSFERENCIA ENTRE CONTAS ' AS TBANC_MOTIVO, SUM(A.VALOR) AS TBANC_VALOR "
               "FROM TRANSFERENCIA A INNER JOIN DESCON DEST ON DEST.CONTA = A.CONTADESTINO "
               "INNER JOIN DESCON ORIG ON ORIG.CONTA = A.CONTAORIGEM "
               "WHERE ORIG.BALCO NOT LIKE '3111%' AND DEST.BALCO NOT LIKE '3111%' AND %4 "
               "GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12 ORDER BY 1,2,3,4,5,6,7,8,9,10,11,12")
        .arg(c.currentAccountKind, bank::accountKindSql(QStringLiteral("ORIG")),
             bank::accountKindSql(QStringLiteral("DEST")), inMonth(QStringLiteral("A.DTLAN"), c));
}

// The destination checks are appended to the origin checks, so each side of a transfer is checked
// separately. Both sides use the Digits branch test, and each message names the account of its own
// side.
const LayoutDescription BankTransferLayout{
    .name = "TRANSFERENCIA_BANCARIA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = bankTransferQuery}},
    .standardFiles = {BankTable},
    .columns = {
        {"BCO_CodigoOrigem", text(3), col("BCO_CODIGOORIGEM")},
        {"AGN_CodigoOrigem", text(10), col("AGN_CODIGOORIGEM")},
        {"CCBCO_NumeroOrigem", text(16), col("CCBCO_NUMEROORIGEM")},
        {"CCBCO_TipoOrigem", text(1), kindOf("CCBCO_TIPOORIGEM")},
        {"BCO_CodigoDestino", text(3), col("BCO_CODIGODESTINO")},
        {"AGN_CodigoDestino", text(10), col("AGN_CODIGODESTINO")},
        {"CCBCO_NumeroDestino", text(16), col("CCBCO_NUMERODESTINO")},
        {"CCBCO_TipoDestino", text(1), kindOf("CCBCO_TIPODESTINO")},
        {"TBANC_Data", text(10), col("TBANC_DATA")},
        {"TBANC_NumSequencial", integer(), raw(), col("NTRANSF")},
        {"TBANC_Valor", text(17), asAmount(), col("TBANC_VALOR")},
        {"TBANC_Motivo", text(255), col("TBANC_MOTIVO")},
    },
    .checks = bank::bankChecks({
                  .bankColumn = "BCO_CODIGOORIGEM",
                  .branchColumn = "AGN_CODIGOORIGEM",
                  .bankEmpty = "Codigo do Banco não pode ser vazio (Conta: {CCBCO_NUMEROORIGEM})",
                  .bankEmptyFix = CurrentAccountMenu,
                  .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic (Conta: {CCBCO_NUMEROORIGEM})",
                  .bankUnknownFix = CurrentAccountMenu,
                  .branchEmpty = "Codigo do Agência não pode ser vazio",
                  .branchEmptyFix = "Módulo Contas > Conta Corrente > Manutenção (Conta: {CCBCO_NUMEROORIGEM})",
                  .branchTest = bank::BranchTest::Digits,
              })
        + bank::bankChecks({
            .bankColumn = "BCO_CODIGODESTINO",
            .branchColumn = "AGN_CODIGODESTINO",
            .bankEmpty = "Codigo do Banco não pode ser vazio (Conta: {CCBCO_NUMERODESTINO})",
            .bankEmptyFix = CurrentAccountMenu,
            .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic (Conta: {CCBCO_NUMERODESTINO})",
            .bankUnknownFix = CurrentAccountMenu,
            .branchEmpty = "Codigo do Agência não pode ser vazio  (Conta: {CCBCO_NUMERODESTINO})",
            .branchEmptyFix = CurrentAccountMenu,
            .branchTest = bank::BranchTest::Digits,
        }),
};

// ---------------------------------------------------------------- CONCILIACAO_BANCARIA

// The reconciliation date as a quoted SQL literal: 01/01 of the year in the
// initial load, the last day of the month in the monthly load.
QString reconciliationDate(const RunContext& c)
{
    // Gives dd.mm.yyyy text: 01.01 of the year in the initial load; otherwise the run's day code,
    // month code and year. The same literal is passed to CONCILIA and bounds B.DTLAN.
    return sql::quotedStr(c.is(LoadType::Initial) ? QStringLiteral("01.01.") + c.year
                                                  : c.dayCode + QLatin1Char('.') + c.monthCode + QLatin1Char('.') + c.year);
}

// One part of the reconciliation: the items of some groups of CONCILIA at the
// date, with their value and date.
QString reconciliationPart(const RunContext& c, const QString& groups, const QString& value, const QString& date,
                           bool movementOnly)
{
    // Maps GRUPO 0 to 5 onto occurrence codes 1, 2, 4, 5, 3 and 6. For example, GRUPO 4 gives '3',
    // document kind '1' and CHEQN as the number, or '0' when CHEQN is null. Groups 0 and 5 get
    // empty document fields. Accounts closed in a month before the run's month are left out, as
    // are accounts opened after the reconciliation date. movementOnly drops items whose debit and
    // credit are both zero.
    return QStringLiteral(
               "SELECT B.EMPRESA, %1 AS CNBCO_DATA, "
               "CAST(CASE A.GRUPO WHEN 0 THEN '1' WHEN 1 THEN '2' WHEN 2 THEN '4' WHEN 3 THEN '5' WHEN 4 THEN '3' "
               "WHEN 5 THEN '6' END AS VARCHAR(1)) AS CNBCO_TIPOOCORRENCIA, "
               "CASE WHEN A.GRUPO BETWEEN 1 AND 4 THEN CAST('1' AS VARCHAR(1)) ELSE CAST('' AS VARCHAR(1)) END "
               "AS CNBCO_TIPODOCUMENTO, "
               "CAST(CASE WHEN A.GRUPO BETWEEN 1 AND 4 THEN COALESCE(A.CHEQN, '0') ELSE '' END AS VARCHAR(20)) "
               "AS CNBCO_NUMERODOCUMENTO, "
               "CAST(%2 AS NUMERIC(18,2)) AS CNBCO_VALOR, B.BANCO AS BCO_CODIGO, B.AGENCIA AS AGN_CODIGO, "
               "B.%3 AS CCBCO_NUMERO, %4 AS CCBCO_TIPO, A.NOME AS CNBCO_DESCRICAO "
               "FROM CONCILIA(%5) A INNER JOIN DESCON B ON B.CONTA = A.CONTA "
               "WHERE B.BALCO NOT LIKE '3111%' "
               "AND (B.DATA_ENCERRA IS NULL OR EXTRACT(MONTH FROM B.DATA_ENCERRA) >= %6) "
               "AND B.DTLAN <= %5 AND A.GRUPO IN (%7)%8")
        .arg(date, value, c.currentAccountKind, bank::accountKindSql(QStringLiteral("B")), reconciliationDate(c),
             sql::quotedStr(c.monthCode), groups,
             movementOnly ? QStringLiteral(" AND (COALESCE(A.DEBIT, 0) <> 0 OR COALESCE(A.CREDI, 0) <> 0)") : QString());
}

QString reconciliationQuery(const RunContext& c)
{
    // The value of the bank-side groups 2, 3, 0 and 5. Groups 1 and 4 use the opposite sign below.
    const QString debitMinusCredit = QStringLiteral("COALESCE(A.DEBIT, 0) - COALESCE(A.CREDI, 0)");
    // A balance of an earlier year is dated on a day before the year (only
    // the order of the items reads it).
    const QString earlier = c.is(LoadType::Initial) ? QStringLiteral("01.01.") + c.year
                                                    : QStringLiteral("31.01.") + QString::number(c.year.toInt() - 1);
    // Entries dated in the CADCLI.MEXER year keep their own date. Any other entry takes the
    // earlier date, as a SQL DATE cast from the dd.mm.yyyy text.
    const QString balanceDate =
        QStringLiteral("CASE WHEN EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) THEN A.DTLAN "
                       "ELSE CAST(%1 AS DATE) END")
            .arg(sql::quotedStr(earlier));
    // Four selects joined by UNION ALL, so duplicate rows all survive. The last one lists groups 0
    // and 5 again, this time with their SALDO and the adjusted date. It also keeps items without
    // movement, and the third part already covers the movements of those same groups. Ordinals 9,
    // 3, 2, 1, 5, 6, 11 are account number, occurrence, date, entity, document number, value and
    // description.
    return QStringList{
               reconciliationPart(c, QStringLiteral("1, 4"), QStringLiteral("COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0)"),
                                  QStringLiteral("A.DTLAN"), true),
               reconciliationPart(c, QStringLiteral("2, 3"), debitMinusCredit, QStringLiteral("A.DTLAN"), true),
               reconciliationPart(c, QStringLiteral("0, 5"), debitMinusCredit, QStringLiteral("A.DTLAN"), true),
               reconciliationPart(c, QStringLiteral("0, 5"), QStringLiteral("COALESCE(A.SALDO, 0)"), balanceDate, false),
           }
               .join(QStringLiteral(" UNION ALL "))
        // Account number, occurrence kind and date; the rest only so that
        // the record numbers, and so the sequence numbers, stay the same
        // from run to run.
        + QStringLiteral(" ORDER BY 9,3,2,1,5,6,11");
}

QString itemDate(const Row& r)
{
    // The occurrence code is trimmed before the call. How the written date depends on the
    // occurrence, the load and the run's month, year and day is decided in
    // reconciliation::writtenDate.
    return reconciliation::writtenDate(r.text("CNBCO_TIPOOCORRENCIA").trimmed(), r.date("CNBCO_DATA"),
                                       r.run().is(LoadType::Initial), r.run().monthCode, r.run().year, r.run().dayCode);
}

// Fix path shown with both document errors of CONCILIACAO_BANCARIA.
const QString BankReconciliationMenu = QStringLiteral("Contas > Conta Corrente > 4 - Conciliação Bancária");

// There is no entity filter override here and no per-row step. Besides the columns, only the two
// document checks run on each row.
const LayoutDescription BankReconciliationLayout{
    .name = "CONCILIACAO_BANCARIA",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = reconciliationQuery}},
    .columns = {
        {"CNBCO_Data", text(10), raw(), [](const Row& r) { return Value(itemDate(r)); }},
        {"CNBCO_Sequencial", integer(), raw(), [](const Row& r) {
             // Derived from the record number and the month. Changing the query's ORDER BY
             // therefore renumbers every item of the month.
             return Value(std::int64_t(reconciliation::sequenceNumber(r.recNo(), r.run().monthCode)));
         }},
        {"CNBCO_TipoOcorrencia", text(1), col("CNBCO_TIPOOCORRENCIA")},
        {"CNBCO_TipoDocumento", text(1), col("CNBCO_TIPODOCUMENTO")},
        {"CNBCO_NumeroDocumento", text(20), col("CNBCO_NUMERODOCUMENTO")},
        {"CNBCO_Valor", text(17), asAmount(), col("CNBCO_VALOR")},
        {"CNBCO_Descricao", text(50), col("CNBCO_DESCRICAO")},
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), kindOf("CCBCO_TIPO")},
    },
    .checks = {
        {LogStatus::Error,
         [](const Row& r) {
             // An occurrence that needs a document is an error when its document kind is empty.
             // The message names the item's date and account number.
             return reconciliation::needsDocument(r.text("CNBCO_TIPOOCORRENCIA")) && r.isEmpty("CNBCO_TIPODOCUMENTO");
         },
         [](const Row& r) { return reconciliation::documentKindMissing(r.text("CNBCO_DATA"), r.text("CCBCO_NUMERO")); },
         BankReconciliationMenu},
        {LogStatus::Error,
         [](const Row& r) {
             // Same rule for the document number. The query writes '0' when CHEQN is null for
             // groups 1 to 4, so this fires only on an empty CHEQN or for other occurrence codes
             // that need a document.
             return reconciliation::needsDocument(r.text("CNBCO_TIPOOCORRENCIA")) && r.isEmpty("CNBCO_NUMERODOCUMENTO");
         },
         [](const Row& r) { return reconciliation::documentNumberMissing(r.text("CNBCO_DATA"), r.text("CCBCO_NUMERO")); },
         BankReconciliationMenu},
    },
};

// ---------------------------------------------------------------- TRANSFERENCIA_FINANCEIRA_RLZD

QString transferPass(int kind, const QString& entityColumn, const QString& courtCode, const RunContext& c)
{
    // The separate .arg(kind) fills %1 first. The string .arg then fills the lowest remaining
    // markers, %2 to %4, in order. The entity code comes from the other side's TABEMPRESA, and the
    // run's entity is matched through a ? parameter on the given side. The competence is year, '/'
    // and a two-digit month, e.g. a March transfer gives the year followed by "/03".
    return QStringLiteral(
               "SELECT A.ENTIDADEORIGEM, A.ENTIDADEDESTINO, CAST(%1 AS INTEGER) AS TTRF_TIPO, A.DTLAN AS TRFREAL_DATA, "
               "%2 AS TRFREAL_COD_ENTIDADE, A.TRANSFENTIDADE AS TRFREAL_NUMSEQUENCIAL, A.VALOR AS TRFREAL_VALOR, "
               "A.HISTO AS TRFREAL_FINALIDADE, CAST(CAST(EXTRACT(YEAR FROM A.DTLAN) AS VARCHAR(4)) || '/' || "
               "LPAD(CAST(EXTRACT(MONTH FROM A.DTLAN) AS VARCHAR(2)), 2, '0') AS VARCHAR(7)) AS TRFREAL_COMPETENCIA "
               "FROM TRANSFENTIDADE A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.ENTIDADEORIGEM "
               "INNER JOIN TABEMPRESA C ON C.EMPRESA = A.ENTIDADEDESTINO "
               "WHERE %3 AND %4 = ?")
        .arg(kind)
        .arg(courtCode, inMonth(QStringLiteral("A.DTLAN"), c), entityColumn);
}

QString financialTransferQuery(const RunContext& c)
{
    // Kind 1 rows have the run's entity as origin and carry the destination's court code. Kind 2
    // rows have it as destination and carry the origin's code. The two ? markers match the two
    // entity parameters of the source. Rows are ordered by kind, then number, then date.
    return transferPass(1, QStringLiteral("A.ENTIDADEORIGEM"), QStringLiteral("C.COD_TCE"), c)
        + QStringLiteral(" UNION ALL ")
        + transferPass(2, QStringLiteral("A.ENTIDADEDESTINO"), QStringLiteral("B.COD_TCE"), c)
        + QStringLiteral(" ORDER BY 3, 6, 4");
}

// Name, without extension, of the ledger output file read in December. The file is looked up in
// the run's output folder with ".XML" appended, ignoring case.
const QString LedgerMovementFile = QStringLiteral("MOVIMENTO_CONTA_CONTABIL_ZEVAZ");
// Compared as exact text with the ledger's ECTCE_Codigo; the granted account is summed on its
// debit column.
const QString GrantedAccount = QStringLiteral("35112000000");
// The received account is summed on the ledger's credit column.
const QString ReceivedAccount = QStringLiteral("45112000000");

// The totals of December: of the transfers in this file and of the ledger.
struct TransferTotals {
    // Kept in RunState under Totals. readLedgerTotals fills the ledger pair before the query,
    // addToTotals fills the file pair row by row, and the after-loop checks compare the pairs. All
    // four start at zero.
    Decimal grantedInFile{0, 4};
    Decimal receivedInFile{0, 4};
    Decimal grantedInLedger{0, 4};
    Decimal receivedInLedger{0, 4};
};
// The single key under which this layout's totals are stored in and read from RunState.
const StateKey<TransferTotals> Totals;

bool isDecember(const RunContext& c)
{
    // A text comparison, so only the exact code "12" counts as December.
    return c.monthCode == QLatin1String("12");
}

// An amount of the ledger file, written with a decimal point.
Decimal amountOfFile(const Value& v)
{
    // A value that is already decimal is used as it is. Text is trimmed and parsed with '.' as the
    // separator, and unparsable text counts as zero.
    if (v.kind() == Value::Kind::Decimal)
        return v.asDecimal();
    return Decimal::parse(sourceText(v).trimmed(), QLatin1Char('.')).value_or(Decimal(0, 2));
}

// The ledger's movement of an account of the monthly kind (TMC_Codigo 2):
// the sum of one amount column of its rows.
Decimal ledgerTotal(const SourceRows& rows, const QString& account, const QString& amountColumn)
{
    // requireIndex is used for all three columns. Only rows whose account text matches exactly and
    // whose TMC_Codigo is "2" are added.
    const int accountColumn = rows.requireIndex(QStringLiteral("ECTCE_Codigo"));
    const int kindColumn = rows.requireIndex(QStringLiteral("TMC_Codigo"));
    const int amount = rows.requireIndex(amountColumn);
    Decimal total(0, 4);
    for (int i = 0; i < rows.count(); ++i)
        if (sourceText(rows.value(i, accountColumn)) == account && sourceText(rows.value(i, kindColumn)) == QLatin1String("2"))
            total += amountOfFile(rows.value(i, amount));
    return total;
}

// In December the ledger's totals of the transfers are read back from the
// ledger movement file of this run, which has to be there.
void readLedgerTotals(LayoutMachinery& m, RunState& s)
{
    // Outside December nothing is read, and the ledger totals are left untouched.
    if (!isDecember(m.run()))
        return;
    // Takes the totals by reference, so the assignments below land in the shared state.
    TransferTotals& totals = s[Totals];
    // When the file is missing, the error is logged and the ledger totals stay zero. Both
    // after-loop checks then fail unless the file's totals are also zero.
    if (findFileCaseInsensitive(m.run().outputFolder(), LedgerMovementFile + QStringLiteral(".XML")).isEmpty()) {
        m.logError(QStringLiteral("Para Dezembro é necessário ter o xml \"") + LedgerMovementFile
                       + QStringLiteral("\" gerado para comparar o movimento devedor das Transferencias Financerias "
                                        "Concedidas e credor das Transferencias Financeiras Recebidas."),
                   QStringLiteral("Gere o Movimento_conta_contabil_ZEVAZ"), 0);
        return;
    }
    const SourceRows ledger = m.readLayoutFile(LedgerMovementFile);
    // Granted transfers are read from the debit column of the granted account, received ones from
    // the credit column of the received account.
    totals.grantedInLedger = ledgerTotal(ledger, GrantedAccount, QStringLiteral("MCC_ValorDebito"));
    totals.receivedInLedger = ledgerTotal(ledger, ReceivedAccount, QStringLiteral("MCC_ValorCredito"));
}

// A negative value is a transfer the other way: written positive with the
// other kind.
bool isNegativeTransfer(const Row& r)
{
    return r.decimal("TRFREAL_VALOR").isNegative();
}

QString transferKind(const Row& r)
{
    // A negative value flips the kind. For example, kind 2 with -150 is written as kind 1 with
    // 150. Any kind text other than "1" flips to "1".
    const QString kind = r.text("TTRF_TIPO");
    if (!isNegativeTransfer(r))
        return kind;
    return kind == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
}

// December: the row's value counts in the file's granted or received total.
RowAction addToTotals(Row& r)
{
    // Only December rows are added. The row is always kept, whether or not it is counted.
    if (!isDecember(r.run()))
        return RowAction::Keep;
    TransferTotals& totals = r.state()[Totals];
    // The absolute value goes into the total of the flipped kind, matching the kind and value
    // written to the file. So the kind 2 row of -150 adds 150 to grantedInFile.
    const Decimal value = r.decimal("TRFREAL_VALOR").abs();
    if (transferKind(r) == QLatin1String("1"))
        totals.grantedInFile += value;
    else
        totals.receivedInFile += value;
    return RowAction::Keep;
}

// The entity whose court code the row lacks: the destination of a granted
// transfer, the origin of a received one.
QString entityWithoutCourtCode(const Row& r)
{
    // Uses the query's kind, not the flipped one, because that kind decides which TABEMPRESA side
    // supplied the code.
    return r.text("TTRF_TIPO") == QLatin1String("2") ? r.text("ENTIDADEORIGEM") : r.text("ENTIDADEDESTINO");
}

// The entity filter is off because the run's entity is already bound through the two ? parameters.
// The court-code check runs before addToTotals, and the TTRF_Tipo and TRFREAL_Valor columns use
// the same flipped kind and absolute value that go into the totals.
const LayoutDescription RealizedFinancialTransferLayout{
    .name = "TRANSFERENCIA_FINANCEIRA_RLZD",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = financialTransferQuery,
                 .entityFilter = false,
                 .params = [](const RunContext& c) { return QList<Value>{Value(c.entity), Value(c.entity)}; }}},
    .steps = {
        Check{LogStatus::Error, isEmpty("TRFREAL_COD_ENTIDADE"),
              [](const Row& r) {
                  return QStringLiteral("Codigo da Entidade(TCE MT) não foi encontrado (Entidade KORV: ")
                      + entityWithoutCourtCode(r) + QLatin1Char(')');
              },
              "Módulo TCE-MT > Configurações > Entidade"},
        Step::routine(addToTotals),
    },
    .columns = {
        {"TTRF_Tipo", text(1), [](const Row& r) { return Value(transferKind(r)); }},
        {"TRFREAL_Data", text(10), asDate(), col("TRFREAL_DATA")},
        {"TRFREAL_Cod_Entidade", text(7), col("TRFREAL_COD_ENTIDADE")},
        {"TRFREAL_NumSequencial", integer(), asInteger(), col("TRFREAL_NUMSEQUENCIAL")},
        {"TRFREAL_Finalidade", text(255), col("TRFREAL_FINALIDADE")},
        {"TRFREAL_Valor", text(17), asAmount(), [](const Row& r) { return Value(r.decimal("TRFREAL_VALOR").abs()); }},
        {"TRFREAL_Competencia", text(7), col("TRFREAL_COMPETENCIA")},
    },
    .afterLoop = {
        {LogStatus::Error,
         [](const RunState& s, const RunContext& c) {
             // The totals are copied from the state, and Decimal equality decides the check.
             // Outside December the check never fires.
             const TransferTotals t = s[Totals];
             return isDecember(c) && t.grantedInLedger != t.grantedInFile;
         },
         QStringLiteral("O movimento contábil devedor de transferências financeiras concedidas (tabela "
                        "MOVIMENTO_CONTA_CONTABIL, contas 35112000000) deverá ser igual à soma das transferências "
                        "financeiras realizadas deste XML."),
         QStringLiteral("Verifique no Modulo Contas se foi concedidas transferencias de valores para outra entidade.")},
        {LogStatus::Error,
         [](const RunState& s, const RunContext& c) {
             // Same comparison for received transfers: the ledger's credit movement of the
             // received account against the file's received total.
             const TransferTotals t = s[Totals];
             return isDecember(c) && t.receivedInLedger != t.receivedInFile;
         },
         QStringLiteral("O movimento contábil devedor de transferências financeiras recebida (tabela "
                        "MOVIMENTO_CONTA_CONTABIL, contas 45112000000) deverá ser igual à soma das transferências "
                        "financeiras recebidas deste XML."),
         QStringLiteral("Verifique no Modulo Contas se foi recebida transferencias de valores de outras entidades.")},
    },
    .hooks = {.beforeQuery = readLedgerTotals},
};

// The bool exists only so that registerLayouts runs while this translation unit's namespace-scope
// variables are initialised, registering all five layouts.
const bool registered = registerLayouts(
    {&CashMovementLayout, &BankMovementLayout, &BankTransferLayout, &BankReconciliationLayout, &RealizedFinancialTransferLayout});

} // namespace
} // namespace gen
