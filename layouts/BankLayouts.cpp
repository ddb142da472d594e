// Bank and account layouts: the branches of the entity's bank accounts, the
// accounts opened and closed in the month, the non-official banks a law
// authorises and the balance of the warehouse accounts. Cash accounts
// (balance code 3111...) are left out of the account files.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/BankAccounts.h"
#include "layouts/DescriptionLists.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using bank::BankTable;

// The fix hint shared by most checks of the account layouts. The unknown-bank check of
// CONTA_BANCARIA instead uses a hint that names the account.
const QString CurrentAccountMenu = QStringLiteral("Módulo Contas > Conta Corrente > Manutenção");

// Accounts registered on 01/01/2009 are never sent with the month.
const QString NotOfConversionDay = QStringLiteral("'01.01.2009'");

// The court's bank account kind of the row's account kind text.
ValueFn kindOfAccount()
{
    // Reads the kind text that the account queries build with accountKindSql, e.g. "0-3121"
    // becomes "4". CONTA_BANCARIA_INATIVA uses this as a column value, while CONTA_BANCARIA
    // derives the same kind as TipoConta in a step.
    return [](const Row& r) { return Value(bank::accountKind(r.text(QStringLiteral("CCBCO_TIPO")))); };
}

// ---------------------------------------------------------------- AGENCIA

QString bankBranchQuery(const RunContext& c)
{
    // Monthly load: branches of accounts registered in the load month, leaving out accounts of the
    // conversion day. Any other load: every account registered on or before 1 January of the run's
    // year ("01.01." followed by c.year, quoted).
    const QString period = c.is(LoadType::Monthly)
        ? QStringLiteral(" AND %1 AND B.DTLAN <> %2").arg(inMonth(QStringLiteral("B.DTLAN"), c), NotOfConversionDay)
        : QStringLiteral(" AND B.DTLAN <= %1").arg(sql::quotedStr(QStringLiteral("01.01.") + c.year));
    // DISTINCT, so a branch shared by several accounts of one entity and bank is sent once. Bank
    // "000" is left out. The period text starts with " AND", so it extends the WHERE clause.
    return QStringLiteral(
               "SELECT DISTINCT B.EMPRESA, B.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, "
               "SUBSTRING(A.NOMEAGENCIA FROM 1 FOR 50) AS AGN_NOME "
               "FROM AGENCIA A INNER JOIN DESCON B ON B.AGENCIA = A.AGENCIA "
               "WHERE B.BANCO <> '000'")
        + period;
}

// BankTable is listed among the standard files because bankChecks looks bank codes up in it.
const LayoutDescription BankBranchLayout{
    .name = "AGENCIA",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly}, .sql = bankBranchQuery}},
    .standardFiles = {BankTable},
    .columns = {
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"AGN_Nome", text(50), col("AGN_NOME")},
    },
    .checks = bank::bankChecks({
        .bankEmpty = "Codigo do Banco não pode ser vazio",
        .bankEmptyFix = CurrentAccountMenu,
        .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic - Agência:{AGN_CODIGO}",
        .bankUnknownFix = CurrentAccountMenu,
        .branchEmpty = "Codigo do Agência não pode ser vazio",
        .branchEmptyFix = CurrentAccountMenu,
    }),
};

// ---------------------------------------------------------------- CONTA_BANCARIA

// The nature of the resources of an account, by its account of the court's chart.
const QString ResourceNature = QStringLiteral(
    "CASE WHEN A.BALCO_TCE IN ('11112030301', '11113030301') THEN '1' "
    "WHEN A.BALCO_TCE IN ('11112030302', '11112030303', '11112030304', '11112030399') THEN '2' "
    "WHEN A.BALCO_TCE IN ('11113030302', '11113030303', '11113030304', '11113030399') THEN '2' "
    "WHEN A.BALCO_TCE LIKE '111120302%' THEN '3' "
    "WHEN A.BALCO_TCE LIKE '1111302%' THEN '3' "
    "WHEN A.BALCO_TCE LIKE '111120301%' THEN '4' "
    "WHEN A.BALCO_TCE = '11112010101' THEN '6' "
    "WHEN A.BALCO_TCE = '11112010102' THEN '7' "
    "WHEN A.BALCO_TCE = '11112010103' THEN '8' "
    "ELSE '5' END");

// Accounts opened in the load month. c.currentAccountKind is placed after "A." unquoted, so it
// must name a DESCON column; that column becomes the account number.
QString bankAccountQuery(const RunContext& c)
{
    // The entity's CGC is read as CG_IDENTIFICACAO and CB_CONTAUG is always 'S'. Cash accounts
    // (BALCO 3111...) and accounts registered on the conversion day are left out.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, A.%1 AS CCBCO_NUMERO, "
               "%2 AS CCBCO_TIPO, CAST(A.DTLAN AS DATE) AS CCBCO_DATAABERTURA, B.CGC AS CG_IDENTIFICACAO, "
               "'S' AS CB_CONTAUG, %3 AS CCBCO_NATUREZARECURSO, A.BALCO_TCE AS ECTCE_CODIGO "
               "FROM DESCON A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
               "WHERE NOT A.BALCO LIKE '3111%' AND %4 AND A.DTLAN <> %5")
        .arg(c.currentAccountKind, bank::accountKindSql(QStringLiteral("A")), ResourceNature,
             inMonth(QStringLiteral("A.DTLAN"), c), NotOfConversionDay);
}

// The columns read the two Derive results by name through derived(), so "TipoConta" and
// PersonIdentifier must match the names given in .steps. The entity check is listed before the
// three bank checks.
const LayoutDescription BankAccountLayout{
    .name = "CONTA_BANCARIA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = bankAccountQuery}},
    .standardFiles = {BankTable},
    .steps = {
        Derive{PersonIdentifier, [](Row& r) {
             // The entity's CGC is masked as a CNPJ/CPF/CEI before it is written to
             // CG_Identificacao.
             return Value(maskCnpjCpfCei(r.text("CG_IDENTIFICACAO")));
         }},
        Derive{"TipoConta", [](Row& r) { return Value(bank::accountKind(r.text("CCBCO_TIPO"))); }},
    },
    .columns = {
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), derived("TipoConta")},
        {"CCBCO_DataAbertura", text(10), asDate(), col("CCBCO_DATAABERTURA")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CB_ContaUG", text(1), col("CB_CONTAUG")},
        {"CCBCO_NaturezaRecurso", integer(), asText(1), col("CCBCO_NATUREZARECURSO")},
        {"ECTCE_Codigo", text(11), col("ECTCE_CODIGO")},
    },
    .checks = std::vector<Check>{
                  {LogStatus::Error, [](const Row& r) { return r.personIdentifier().isEmpty(); }, "CNPJ da Entidade não pode ser vazio (Conta: {CCBCO_NUMERO})",
                   CurrentAccountMenu},
              }
        + bank::bankChecks({
            .bankEmpty = "Codigo do Banco não pode ser vazio (Conta: {CCBCO_NUMERO})",
            .bankEmptyFix = CurrentAccountMenu,
            .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic",
            .bankUnknownFix = "Módulo Contas > Conta Corrente > Manutenção (Conta: {CCBCO_NUMERO})",
            .branchEmpty = "Codigo do Agência não pode ser vazio (Conta: {CCBCO_NUMERO})",
            .branchEmptyFix = CurrentAccountMenu,
        }),
};

// ---------------------------------------------------------------- CONTA_BANCARIA_INATIVA

QString inactiveBankAccountQuery(const RunContext& c)
{
    // Accounts closed in the load month, by DATA_ENCERRA. Unlike CONTA_BANCARIA, there is no
    // conversion-day exclusion and no join to TABEMPRESA. The reason is the fixed text "CONTA
    // DESATIVADA".
    return QStringLiteral(
               "SELECT A.EMPRESA, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, A.%1 AS CCBCO_NUMERO, "
               "%2 AS CCBCO_TIPO, CAST(A.DATA_ENCERRA AS DATE) AS CCBCOI_DATAINATIVACAO, "
               "CAST('CONTA DESATIVADA' AS VARCHAR(30)) AS CCBCOI_MOTIVOINATIVACAO "
               "FROM DESCON A "
               "WHERE NOT A.BALCO LIKE '3111%' AND %3")
        .arg(c.currentAccountKind, bank::accountKindSql(QStringLiteral("A")),
             inMonth(QStringLiteral("A.DATA_ENCERRA"), c));
}

// Monthly only. CCBCO_Tipo is computed directly in the column through kindOfAccount(), with no
// derive step.
const LayoutDescription InactiveBankAccountLayout{
    .name = "CONTA_BANCARIA_INATIVA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = inactiveBankAccountQuery}},
    .standardFiles = {BankTable},
    .columns = {
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), kindOfAccount()},
        {"CCBCOI_DataInativacao", text(10), asDate(), col("CCBCOI_DATAINATIVACAO")},
        {"CCBCOI_MotivoInativacao", text(120), col("CCBCOI_MOTIVOINATIVACAO")},
    },
    .checks = bank::bankChecks({
        .bankEmpty = "Codigo do Banco não pode ser vazio (Conta: {CCBCO_NUMERO})",
        .bankEmptyFix = CurrentAccountMenu,
        .bankUnknown = "Codigo do Banco não encontrado nas Tabela de Bancos do Aplic",
        .bankUnknownFix = CurrentAccountMenu,
        .branchEmpty = "Codigo do Agência não pode ser vazio (Conta: {CCBCO_NUMERO})",
        .branchEmptyFix = CurrentAccountMenu,
    }),
};

// ---------------------------------------------------------------- BANCO_NAO_OFICIAL

// The period of an authorisation: "mm/yyyy", "00/yyyy" in the planning load.
QString authorisationPeriod(const RunContext& c)
{
    // The planning load uses the month "00". For example, a monthly run with monthCode "03" gives
    // "03/" followed by c.year.
    return (c.is(LoadType::Planning) ? QStringLiteral("00") : c.monthCode) + QLatin1Char('/') + c.year;
}

QString unofficialBankQuery(const RunContext& c)
{
    // The period is quoted as a literal and compared exactly with MESANO, so the stored text must
    // have the same "mm/yyyy" form.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO_BANCO AS BCONOF_CODIGO, A.LEI_NUMERO, A.ANOLEI "
               "FROM ZEVAZ_BCONOF A WHERE A.MESANO = %1")
        .arg(sql::quotedStr(authorisationPeriod(c)));
}

// The bank is one of the non-official banks of the court's bank table
// (BCO_OFICIAL "N").
bool isNonOfficialBank(const Row& r, const QString& code)
{
    // Runs once for each layout row that is checked, scanning the whole bank table each time.
    const SourceRows& banks = r.standard(BankTable);
    const int codeColumn = banks.requireIndex(QStringLiteral("BCO_CODIGO"));
    const int officialColumn = banks.requireIndex(QStringLiteral("BCO_OFICIAL"));
    // Compares the text exactly, so a code "1" does not match a table code "001". A bank that is
    // in the table but official also returns false.
    for (int i = 0; i < banks.count(); ++i)
        if (sourceText(banks.value(i, officialColumn)) == QLatin1String("N")
            && sourceText(banks.value(i, codeColumn)) == code)
            return true;
    // An empty bank table or a code that is not found ends here, so the check below logs the row.
    return false;
}

// The law check runs as a step. The bank check runs afterwards and logs any code that is not a
// non-official bank of the court's table.
const LayoutDescription NonOfficialBankLayout{
    .name = "BANCO_NAO_OFICIAL",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly}, .sql = unofficialBankQuery}},
    .standardFiles = {BankTable},
    .steps = {
        numberPartsRequired("Número da Lei", {"Lei", "LEI_NUMERO"}, {"Ano", "ANOLEI"},
                            "Módulo ZEV/AZ > Lançamento Manual > 1 Bancos não Oficiais"),
    },
    .columns = {
        {"BCONOF_Codigo", text(3), col("BCONOF_CODIGO")},
        {"LEI_Numero", text(10), numberWithYearOf(5, "LEI_NUMERO", "ANOLEI")},
    },
    .checks = {
        {LogStatus::Error, [](const Row& r) { return !isNonOfficialBank(r, r.text("BCONOF_CODIGO")); },
         "Codigo do Banco ({BCONOF_CODIGO}) não encontrado nas Tabela de Bancos não Oficial do Aplic",
         "Módulo ZEV/AZ > Lançamento Manual > 1 Bancos não Oficiais"},
    },
};

// ---------------------------------------------------------------- ALMOXARIFADO

// One row: the absolute balance of the warehouse accounts (1156...) of the
// entity in the period, 0 without entries. The opening entries of the year
// make the initial load's balance.
QString storeroomQuery(const RunContext& c)
{
    // Starts empty and is appended after the WHERE clause. This layout turns off the generic
    // entity filter (.entityFilter = false), so the query filters UG itself. Entity "0" means no
    // UG restriction.
    QString filter;
    if (c.entity != QLatin1String("0"))
        filter += QStringLiteral(" AND UG = %1 ").arg(sql::quotedStr(c.entity));
    // Initial load: only the entries of 1 January of c.year, the opening entries. Other loads: the
    // month without a leading zero, e.g. monthCode "03" becomes '3'. The year comes from
    // CADCLI.MEXER, not from c.year.
    if (c.is(LoadType::Initial))
        filter += QStringLiteral(" AND DATAE = %1 ").arg(sql::quotedStr(QStringLiteral("01.01.") + c.year));
    else
        filter += QStringLiteral(" AND EXTRACT(MONTH FROM DATAE) = %1 "
                                 "AND EXTRACT(YEAR FROM DATAE) = (SELECT CADCLI.MEXER FROM CADCLI) ")
                      .arg(sql::quotedStr(QString::number(c.monthCode.toInt())));
    // COALESCE inside the sums makes a null debit or credit count as zero.
    const QString debit = QStringLiteral("SUM(COALESCE(DEBIT, 0))");
    const QString credit = QStringLiteral("SUM(COALESCE(CREDI, 0))");
    // %1 is the debit sum and %2 the credit sum. The CASE gives their absolute difference, e.g.
    // debit 500 and credit 800 give 300. Being an aggregate without GROUP BY, it always yields one
    // row. With no entries both sums are null, the CASE yields null, and the outer COALESCE gives
    // 0.
    return QStringLiteral(
               "SELECT COALESCE(CASE WHEN %2 < %1 THEN %1 - %2 ELSE %2 - %1 END, 0) AS SALDO "
               "FROM CONDIA_TCE WHERE BALCO LIKE '1156%'")
               .arg(debit, credit)
        + filter;
}

const LayoutDescription StoreroomLayout{
    .name = "ALMOXARIFADO",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = storeroomQuery, .entityFilter = false}},
    .columns = {
        {"ALMO_Exercicio", text(4), raw(), [](const Row& r) { return Value(r.run().year); }},
        {"ALMO_MesReferencia", text(2), raw(), [](const Row& r) {
             // The initial load is sent with the month reference "99". Other loads use the run's
             // month code. The year column comes from the run in both cases.
             return Value(r.run().is(LoadType::Initial) ? QStringLiteral("99") : r.run().monthCode);
         }},
        {"ALMO_Saldo", text(17), asAmount(), col("SALDO")},
    },
};

// Keeps the result so that registration runs during static initialisation of this file, adding
// these five layouts to the registry.
const bool registered =
    registerLayouts({&BankBranchLayout, &BankAccountLayout, &InactiveBankAccountLayout, &NonOfficialBankLayout, &StoreroomLayout});

} // namespace
} // namespace gen
