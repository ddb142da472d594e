// Asset loan and inventory layouts. The loan-for-use terms under which the
// entity lends its assets to others or holds assets of others (one row per
// term, date and deadline) with their movable and real-estate items; the
// commissions appointed in the month to take inventory of the movable assets
// with their members; and the inventory itself: one row per run naming the
// latest commission appointed by the end of the month and the value of the
// chosen entity's assets at that day. Terms are named by LoanTerm.h,
// commissions by the number of their ordinance (AssetCommission.h).

#include "core/DateRoutines.h"
#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "generator/SourceRows.h"
#include "layouts/AssetCommission.h"
#include "layouts/AssetRegister.h"
#include "layouts/LoanTerm.h"
#include "layouts/PeriodSql.h"
#include "layouts/ResponsibleIdentification.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using namespace assets;

// ---------------------------------------------------------------- loans

// The columns of the term of the asset `alias`: its number as the law field
// keeps it (0 without one) and the year of its date.
QString termColumnsSql(const QString& alias)
{
    return QStringLiteral("COALESCE(SUBSTRING(%1.LEI_PAT FROM 1 FOR 5), '0') AS COMD_NUMTERMO, "
                          "EXTRACT(YEAR FROM %1.DATA_LEI_PAT) AS ANO")
        .arg(alias);
}

// Assets lent to others or held on loan.
const QString OnLoan = QStringLiteral("A.ORIG_PAT = 'O'");

QString termQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA, %1, A.DATA_LEI_PAT AS COMD_DATATERMO, "
                          "A.DTPRAZOCOM_PAT AS COMD_DATAPRAZO "
                          "FROM PT_CADPAT A "
                          "WHERE %2 AND %3 "
                          "ORDER BY 4, 2, 5, 1")
        .arg(termColumnsSql("A"), OnLoan, inLoadMonth("A.DATA_LEI_PAT", c));
}

const LayoutDescription AssetLoanLayout{
    .name = "COMODATO_BENS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = termQuery}},
    .steps = {loanTermOfRow()},
    .columns = {
        {"COMD_NumTermo", text(16), derived(LoanTermText)},
        {"COMD_DataTermo", text(10), asDate(), col("COMD_DATATERMO")},
        {"COMD_DataPrazo", text(10), asDate(), col("COMD_DATAPRAZO")},
    },
};

// The kind of loan of the asset A: '1' lent to others (origin kind beginning
// with 'C'), '2' received from others ('R'), else none.
const QString LoanKindSql = QStringLiteral(
    "CASE UPPER(SUBSTRING(A.ORIGTIPO_PAT FROM 1 FOR 1)) WHEN 'C' THEN '1' WHEN 'R' THEN '2' END");

// The assets on loan of `accounts` whose `dateColumn` lies in the month of
// the load: lent ones by their key, received ones by their description, with
// the sector that holds them and their acquisition value; `vehicles` adds the
// plate of the vehicle registered for the asset.
QString loanItemQuery(const RunContext& c, const QString& accounts, const QString& dateColumn, bool vehicles)
{
    return QStringLiteral(
               "SELECT A.EMPRESA_PAT AS EMPRESA, A.CODIGO_GRU_PAT AS GRUPO, A.CHAPA_PAT AS CHAPA, %1, "
               "A.CODIGO_PAT AS ICOMD_SEQUENCIAL, %2 AS ICOMD_TIPO, "
               "CASE WHEN %2 = '1' THEN %3 END AS ASSET_KEY, "
               "CASE WHEN %2 = '2' THEN SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) END AS ICOMD_DESCRICAO, "
               "B.NOSET_SET AS ICOMD_LOCAL, "
               "(SELECT SUM(Z.VALOR_MOV) FROM PT_MOVBEM Z WHERE Z.CODIGO_PAT_MOV = A.CODIGO_PAT AND Z.TIPO_MOV = 'A') "
               "AS ICOMD_VALOR%4 "
               "FROM PT_CADPAT A "
               "LEFT JOIN PT_CADPATS B ON B.CODIGO_SET = A.CODIGO_SET_PAT%5 "
               "WHERE A.CODIGO_CPL_PAT LIKE '%6' AND %7 AND %8 "
               "ORDER BY A.DATA_LEI_PAT, 4, A.CODIGO_PAT")
        .arg(termColumnsSql("A"), LoanKindSql, groupAndPlateSql("A"),
             vehicles ? QStringLiteral(", C.PLACA AS VEIC_IDENTIFICACAO") : QString(),
             vehicles ? QStringLiteral(" LEFT JOIN VEICULO C ON C.CODIGO_BEM_PAR = A.CODIGO_PAT") : QString(), accounts,
             OnLoan, inLoadMonth(dateColumn, c));
}

// The term of an item names its asset as group and plate.
const Step ItemTerm = loanTermOfRow([](const Row& r) { return r.text("GRUPO") + QLatin1Char('/') + r.text("CHAPA"); });

const Check NoLoanKind{LogStatus::Error, isEmpty("ICOMD_TIPO"), "Tipo do Comodato não pode ser vazio",
                       "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio Grupo: "
                       "{GRUPO} Chapa: {CHAPA}"};

// The key of a lent asset; none for one received.
Value lentAssetKey(const Row& r)
{
    return Value(r.isEmpty("ASSET_KEY") ? QString() : assetKey(r.text("ASSET_KEY")));
}

const LayoutDescription MovableAssetLoanItemLayout{
    .name = "ITEM_COMODATO_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) {
                     return loanItemQuery(c, MovableAccounts, QStringLiteral("A.DATA_LEI_PAT"), true);
                 }}},
    .steps = {ItemTerm, NoLoanKind},
    .columns = {
        {"COMD_NumTermo", text(16), derived(LoanTermText)},
        {"ICOMD_Sequencial", integer(), asInteger(), col("ICOMD_SEQUENCIAL")},
        {"ICOMD_Tipo", text(1), col("ICOMD_TIPO")},
        {"MOV_NumRP", text(20), lentAssetKey},
        {"ICOMD_Descricao", text(120), col("ICOMD_DESCRICAO")},
        {"ICOMD_Local", text(120), col("ICOMD_LOCAL")},
        {"ICOMD_Valor", text(17), asAmount(), col("ICOMD_VALOR")},
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
    },
};

// Real estate on loan is selected by the month it was acquired in, not by
// the term's date: a property acquired earlier under a term of the month has
// its term in COMODATO_BENS but no item here.
const LayoutDescription RealEstateLoanItemLayout{
    .name = "ITEM_COMODATO_BENS_IMOVEIS",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) {
                     return loanItemQuery(c, RealEstateAccounts, QStringLiteral("A.DATAE_PAT"), false);
                 }}},
    .steps = {ItemTerm, NoLoanKind},
    .columns = {
        {"COMD_NumTermo", text(16), derived(LoanTermText)},
        {"ICOMD_Sequencial", integer(), asInteger(), col("ICOMD_SEQUENCIAL")},
        {"ICOMD_Tipo", text(1), col("ICOMD_TIPO")},
        {"IMOV_Matricula", text(20), lentAssetKey},
        {"ICOMD_Descricao", text(120), col("ICOMD_DESCRICAO")},
        {"ICOMD_Local", text(120), col("ICOMD_LOCAL")},
        {"ICOMD_Valor", text(17), asAmount(), col("ICOMD_VALOR")},
    },
};

// ---------------------------------------------------------------- inventory commissions

const LayoutDescription MovableAssetInventoryCommissionLayout{
    .name = "COMISSAO_INV_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commissionsAppointedInMonthQuery, .entityFilter = false}},
    .steps = {ordinanceNumberRequired()},
    .columns = {
        {"CMINV_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"CMINV_DataPortaria", text(10), asDate(), col("DTPORTARIA_COM")},
        {"CMINV_NomeArqPDF", text(22), constant("")},
    },
};

const QString MemberIdentifier = QStringLiteral("MIBM_IDENTIFICMEMBRO");
const QString MemberType = QStringLiteral("MIBM_IDENTIFICTIPO");

QString memberQuery(const RunContext& c)
{
    return commissionMembersQuery(c, false, MemberIdentifier, MemberType);
}

// A member by registration number is judged as a responsible person; any
// other member is named by the masked digits of the CPF, unchecked.
const Derive CommissionMemberIdentifier{"MIBM_IDENTIFICACAO", [](Row& r) {
                                            if (r.text(MemberType) != QLatin1String("1"))
                                                return Value(maskCnpjCpfCei(r.text(MemberIdentifier)));
                                            const ResponsibleIdentifier id =
                                                judgeResponsibleIdentifier(r.text(MemberIdentifier), CommissionOrigin);
                                            if (id.finding)
                                                r.error(id.finding->description, id.finding->howToFix);
                                            return Value(id.value);
                                        }};

const LayoutDescription MovableAssetInventoryCommissionMemberLayout{
    .name = "MEMBRO_COM_INV_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = memberQuery, .entityFilter = false}},
    .steps = {ordinanceNumberRequired(), CommissionMemberIdentifier},
    .columns = {
        {"CMINV_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"MCIBM_IdentificMembro", text(20), derived("MIBM_IDENTIFICACAO")},
        {"MCIBM_IdentificTipo", integer(), asText(1), col(MemberType)},
    },
};

const LayoutDescription MovableAssetInventoryMemberLayout{
    .name = "MEMBRO_INVENTARIO_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = memberQuery, .entityFilter = false}},
    .steps = {
        ordinanceNumberRequired(),
        responsibleIdentifier(MemberIdentifier, CommissionOrigin),
        Check{LogStatus::Error, isEmpty(MemberType),
              [](const Row& r) {
                  return QStringLiteral("Identificação do Membro da Comissão não Informado. CPF/Matricula: ")
                      + r.text(MemberIdentifier);
              },
              "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão."},
    },
    .columns = {
        {"CMINV_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"MIBM_IdentificMembro", text(20), derived("RESP_IdentificResponsavel")},
        {"INV_DataInicio", text(10), asDate(), col("DTPORTARIA_COM")},
        {"MIBM_IdentificTipo", integer(), asText(1), col(MemberType)},
    },
};

// ---------------------------------------------------------------- inventory

// The last day of the month of the load as an SQL date literal ("31.05.2015").
QString monthEndLiteral(const RunContext& c)
{
    return lastDayText(c.monthCode, c.year) + QLatin1Char('.') + c.monthCode + QLatin1Char('.') + c.year;
}

const QString InventoryOrdinance = QStringLiteral("PORTARIA_COM");   // the query's column

// The inventory commission's ordinance and its year, found before the query.
const StateKey<QString> CommissionOrdinance;
const StateKey<QString> CommissionOrdinanceYear;

// The inventory commission: the latest appointed on or before the last day of
// the month (of two on one day, the one registered last); none leaves the
// ordinance and its year empty.
void findInventoryCommission(LayoutMachinery& m, RunState& state)
{
    const SourceRows rows = SourceRows::fetch(
        m.connection(),
        QStringLiteral("SELECT FIRST 1 PORTARIA_COM, EXTRACT(YEAR FROM DTPORTARIA_COM) AS ANO_PORTARIA "
                       "FROM PT_COMISSAO_REAV WHERE DTPORTARIA_COM <= %1 "
                       "ORDER BY DTPORTARIA_COM DESC, CODIGO_COM DESC")
            .arg(sql::quotedStr(monthEndLiteral(m.run()))));
    QString& ordinance = state[CommissionOrdinance];
    QString& year = state[CommissionOrdinanceYear];
    ordinance.clear();
    year.clear();
    if (rows.count() > 0) {
        ordinance = sourceText(rows.value(0, 0));
        year = sourceText(rows.value(0, 1));
    }
}

// One row: the commission found, the year's first and last day, and the
// value of the assets acquired by the end of the month (or in an earlier
// year) as their movements of the chosen entity up to that day give it,
// leaving out the kinds 'S' and 'C'. With every entity chosen ("0") the
// movements of all of them count.
QString inventoryQuery(const RunContext& c, const RunState& s)
{
    const QString entity = sql::quotedStr(c.entity);
    const QString monthEnd = sql::quotedStr(monthEndLiteral(c));
    const QString ofEntity =
        c.entity == QLatin1String("0") ? QString() : QStringLiteral(" AND M.EMPRESA_MOV = %1").arg(entity);
    return QStringLiteral(
               "SELECT %1 AS EMPRESA, %2 AS PORTARIA_COM, %3 AS ANO_PORTARIA, "
               "%4 AS INV_DATAINICIO, %5 AS INV_DATACONCLUSAO, "
               "(SELECT SUM(M.VALOR_MOV) FROM PT_MOVBEM M INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
               "WHERE (P.DATAE_PAT <= %6 OR EXTRACT(YEAR FROM P.DATAE_PAT) < (SELECT CADCLI.MEXER FROM CADCLI)) "
               "AND M.TIPO_MOV NOT IN ('S', 'C') AND M.DATA_MOV <= %6%7) AS INV_VALTOTAL "
               "FROM RDB$DATABASE")
        .arg(entity, sql::quotedStr(s[CommissionOrdinance]),
             sql::quotedStr(s[CommissionOrdinanceYear]), sql::quotedStr("01.01." + c.year),
             sql::quotedStr("31.12." + c.year), monthEnd, ofEntity);
}

// A day of the query as the file writes it: its points made slashes.
ValueFn dayWithSlashes(const QString& column)
{
    return [column](const Row& r) { return Value(r.text(column).replace(QLatin1Char('.'), QLatin1Char('/'))); };
}

const LayoutDescription MovableAssetInventoryLayout{
    .name = "INVENTARIO_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .statement = inventoryQuery}},
    .steps = {ordinanceNumberRequired(!isEmpty(InventoryOrdinance))},
    .columns = {
        // Without an ordinance the commission is not named at all.
        {"CMINV_NumPortaria", text(16), [](const Row& r) {
             return r.isEmpty(InventoryOrdinance) ? Value(QString()) : ordinanceNumberOfRow()(r);
         }},
        {"INV_DataInicio", text(10), raw(), dayWithSlashes("INV_DATAINICIO")},
        {"INV_DataConclusao", text(10), raw(), dayWithSlashes("INV_DATACONCLUSAO")},
        {"INV_ValTotal", text(17), asAmount(), col("INV_VALTOTAL")},
        // The ordinance's document; the file is not looked for.
        {"INV_NomeArqPDF", text(20), [](const Row& r) {
             return Value(QStringLiteral("INV_") + r.run().year + r.run().monthCode + QLatin1Char('_')
                          + strZero(5, r.text(InventoryOrdinance)) + QStringLiteral(".PDF"));
         }},
    },
    .checks = {
        {LogStatus::Error, isEmpty(InventoryOrdinance), "Numero da Portaria não pode ser vazia.",
         "Módulo Patrimonio > Menu Tabelas > Cadastro de Comissão > Deverá haver pelo menos uma comissão cadastrada "
         "com sua portaria. Caso ja tenha cadastrado, verifique tambem os registros de movimentação de bens se foi "
         "informado o código de comissão. (Necessário para todos os registros)"},
    },
    // The commission is looked up once the layout is begun and before its
    // statement is built, which carries it as constants.
    .hooks = {.beforeQuery = findInventoryCommission},
};

const bool registered = registerLayouts({
    &AssetLoanLayout, &MovableAssetLoanItemLayout, &RealEstateLoanItemLayout, &MovableAssetInventoryCommissionLayout,
    &MovableAssetInventoryCommissionMemberLayout, &MovableAssetInventoryMemberLayout, &MovableAssetInventoryLayout,
});

} // namespace
} // namespace gen
