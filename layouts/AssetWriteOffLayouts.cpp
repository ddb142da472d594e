// Asset write-off, depreciation and revaluation layouts: what happened to the
// fixed assets in the month of the load. Write-offs of movable assets and of
// real estate, the depreciation runs ('R' movements of negative value) with
// their items, the revaluations ('R' movements of any value) with their items,
// and the commissions appointed in the month with their members. Assets are
// named by the key of the asset register files (AssetRegister.h), commissions
// by the number of their ordinance (AssetCommission.h).

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AssetCommission.h"
#include "layouts/AssetRegister.h"
#include "layouts/NumberWithYear.h"
#include "layouts/ResponsibleIdentification.h"
#include "platform/text/OneBasedText.h"

namespace gen {
namespace {

using namespace assets;

// ---------------------------------------------------------------- write-offs

// The tender of a sale, as the write-off files read it: the number from the
// tender register's LICITACAO with the client record's tender numbering "M",
// else from the movement's tender (six characters); the year of the tender's
// date, else "20" and characters 8-9 of the process; the court modality kept
// on the tender, else by the tender register's modality code.
const QString TenderNumberSql = QStringLiteral(
    "CASE WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' THEN SUBSTRING(F.LICITACAO FROM 1 FOR 10) "
    "ELSE SUBSTRING(CAST(A.NUMLIC_MOV AS VARCHAR(20)) FROM 1 FOR 6) END");
const QString TenderYearSql = QStringLiteral(
    "CASE WHEN D.DATAE IS NOT NULL THEN CAST(EXTRACT(YEAR FROM D.DATAE) AS VARCHAR(4)) "
    "WHEN TRIM(COALESCE(F.PROCLIC, '')) <> '' THEN '20' || SUBSTRING(F.PROCLIC FROM 8 FOR 2) END");
const QString TenderModalitySql = QStringLiteral(
    "CASE WHEN D.ESPECIETCE IS NOT NULL THEN D.ESPECIETCE "
    "WHEN F.MODLIC = 'CCO2' THEN '01' WHEN F.MODLIC = 'CCO5' THEN '02' "
    "WHEN F.MODLIC = 'TOM3' THEN '03' WHEN F.MODLIC = 'TOM6' THEN '04' "
    "WHEN F.MODLIC = 'CON4' THEN '05' WHEN F.MODLIC = 'CON7' THEN '06' "
    "WHEN F.MODLIC = 'LEIL' THEN '07' WHEN F.MODLIC = 'DI01' THEN '08' "
    "WHEN F.MODLIC = 'IN01' THEN '09' WHEN F.MODLIC = 'PP01' THEN '12' "
    "WHEN F.MODLIC = 'PE01' THEN '13' ELSE '08' END");

// The write-off movements of the month of the assets of `accounts`, with
// their kind's court modality; `movable` adds what only the movable-asset
// file reads (police report, administrative process, supplier).
QString writeOffQuery(const RunContext& c, const QString& accounts, bool movable)
{
    const QString movableColumns =
        movable ? QStringLiteral(", A.BOLETIM_OCORRENCIA_MOV AS BOLETIM, A.PROC_ADM_MOV AS PROC_ADM, E.INSMF AS INSMF")
                : QString();
    return QStringLiteral(
               "SELECT B.EMPRESA_PAT AS EMPRESA, B.CODIGO_GRU_PAT AS GRUPO, B.CHAPA_PAT AS CHAPA, %1 AS GRUPOCHAPA, "
               "A.DATA_MOV AS DATA, A.VALOR_MOV * -1 AS VALOR, C.CODIGO_TCE_BAI AS MODALIDADE, "
               "%2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, %4 AS MLIC_CODIGO, "
               "A.DOCUMENTO_MOV AS LEI_NUMERO, EXTRACT(YEAR FROM A.DATA_MOV) AS ANOLEI%5 "
               "FROM PT_MOVBEM A "
               "INNER JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_PAT_MOV "
               "INNER JOIN PT_CADBAI C ON C.CODIGO_BAI = A.CODIGO_BAI_MOV "
               "LEFT JOIN CADLICITACAO F ON F.NLICITACAO = A.NUMLIC_MOV "
               "LEFT JOIN CADLIC D ON D.NUMLIC = F.NUMLIC "
               "LEFT JOIN DESFOR E ON E.CODIF = B.CODIGO_FOR_PAT "
               "WHERE A.TIPO_MOV = 'B' AND %6 AND B.CODIGO_CPL_PAT LIKE '%7' "
               "ORDER BY A.DATA_MOV, B.CODIGO_GRU_PAT, B.CHAPA_PAT, A.CODIGO_MOV")
        .arg(groupAndPlateSql("B"), TenderNumberSql, TenderYearSql, TenderModalitySql, movableColumns,
             inLoadMonth("A.DATA_MOV", c), accounts);
}

// The law of the write-off (the movement's document in the year of the
// movement), checked against the law register; `logIt` logs what is wrong
// with it.
Derive writeOffLaw(bool logIt)
{
    return {"LEI", [logIt](Row& r) {
                const QString nature = QStringLiteral("Chapa: ") + r.text("GRUPO") + QLatin1Char('/') + r.text("CHAPA");
                return Value(r.machinery().lawReference("PATRIMONIO", r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                        r.text("EMPRESA"), nature, logIt));
            }};
}

const Check UnmappedWriteOffKind{
    LogStatus::Error, isEmpty("MODALIDADE"), "Tipo de Baixa da Modalidade não foi parametrizado.",
    "Entre no Menu Configurações > Lançto. Manual > 20.00 Tipo de Baixa e parametrize os códigos em vermelho."};

// The court modality of a movable write-off in two digits; empty when the
// kind is not mapped.
QString movableModality(const Row& r)
{
    return r.isEmpty("MODALIDADE") ? QString() : strZero(2, r.text("MODALIDADE"));
}
// Sales, donations and the other modalities that name who received the asset.
bool namesSupplier(const Row& r)
{
    const QString modality = movableModality(r);
    return !modality.isEmpty() && onebased::occursIn(modality, QStringLiteral("01,02,06,07"));
}
bool isSaleByTender(const Row& r) { return movableModality(r) == QLatin1String("01"); }
bool isTheft(const Row& r) { return movableModality(r) == QLatin1String("03"); }

// The value of a write-off column only for the modality that carries it.
ValueFn onlyWhen(bool (*applies)(const Row&), ValueFn value)
{
    return [applies, value](const Row& r) { return applies(r) ? value(r) : Value(QString()); };
}

const LayoutDescription MovableAssetWriteOffLayout{
    .name = "BAIXA_BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) { return writeOffQuery(c, MovableAccounts, true); }}},
    .steps = {
        writeOffLaw(false),
        UnmappedWriteOffKind,
        Derive{"CG_IDENTIFICACAO", [](Row& r) {
                   return Value(namesSupplier(r) ? maskCnpjCpfCei(r.text("INSMF")) : QString());
               }},
        Check{LogStatus::Warning, [](const Row& r) { return namesSupplier(r) && r.derivedText("CG_IDENTIFICACAO").isEmpty(); },
              "Identificação do Fornecedor não Encontrado no Cadastro do Patrimônio (Patrimônio n.º {GRUPOCHAPA})!!!",
              "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e informe o Fornecedor."},
        Check{LogStatus::Error, [](const Row& r) { return isSaleByTender(r) && r.isEmpty("PLIC_NUMERO"); },
              "Numero do Processo Licitatório não Encontrado no Cadastro do Patrimônio (Patrimônio n.º {GRUPOCHAPA}). "
              "Obrigatorio quando o tipo de baixa for \"1-Venda (com licitação)\"",
              "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens."},
        // The tender named without its year (an empty tender number is logged just above).
        numberPartsRequired("Número da Licitação", {"Processo", "PLIC_NUMERO"}, {"Ano", "ANOLICITACAO"},
                            "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens (Patrimônio n.º {GRUPOCHAPA}).",
                            Condition(isSaleByTender) && !isEmpty("PLIC_NUMERO")),
    },
    .columns = {
        {"MOV_NumRP", text(20), assetKeyOf("GRUPOCHAPA")},
        {"BXMOV_Data", text(10), asDate(), col("DATA")},
        {"BXMOV_Valor", text(17), asAmount(), col("VALOR")},
        {"BXMOV_ModalidadeBaixa", integer(), asText(2), col("MODALIDADE")},
        {"LEI_Numero", text(10), derived("LEI")},
        {"BXMOV_NumPortaria", text(16), constant("")},
        {"BXMOV_DataPortaria", text(10), constant("")},
        {"PLIC_Numero", text(16), asText(10), onlyWhen(isSaleByTender, numberWithYearOf(5, "PLIC_NUMERO", "ANOLICITACAO"))},
        {"MLIC_Codigo", text(2), onlyWhen(isSaleByTender, zero("MLIC_CODIGO", 2))},
        {"BXMOV_NumBoletimOcorrencia", text(20), onlyWhen(isTheft, col("BOLETIM"))},
        {"BXMOV_NumProcAdministrativo", text(16), onlyWhen(isTheft, col("PROC_ADM"))},
        {"CG_Identificacao", text(20), derived("CG_IDENTIFICACAO")},
    },
};

// Real estate is sold with a tender under the court modality 4, compared as
// the kind's modality reads.
bool isRealEstateSale(const Row& r) { return r.text("MODALIDADE") == QLatin1String("4"); }
bool hasTenderNumber(const Row& r) { return isRealEstateSale(r) && !r.isEmpty("PLIC_NUMERO"); }

const LayoutDescription RealEstateWriteOffLayout{
    .name = "BAIXA_BENS_IMOVEIS",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) { return writeOffQuery(c, RealEstateAccounts, false); }}},
    .steps = {
        writeOffLaw(true),
        UnmappedWriteOffKind,
        Check{LogStatus::Error, [](const Row& r) { return isRealEstateSale(r) && r.isEmpty("PLIC_NUMERO"); },
              [](const Row& r) {
                  return QStringLiteral("Número da Licitação não informado para o Imóvel n.º ")
                      + assetKey(r.text("GRUPOCHAPA")) + QLatin1Char(')');
              },
              "Módulo Patrimônio"},
        numberPartsRequired("Número da Licitação", {"Processo", "PLIC_NUMERO"}, {"Ano", "ANOLICITACAO"},
                            "Módulo Patrimônio", hasTenderNumber),
    },
    .columns = {
        {"IMOV_Matricula", text(20), assetKeyOf("GRUPOCHAPA")},
        // The day as the register shows it, not through the date formatter.
        {"BXIMOV_Data", text(10), [](const Row& r) { return Value(r.text("DATA")); }},
        {"BXIMOV_Valor", text(17), asAmount(), col("VALOR")},
        {"BXIMOV_ModalidadeBaixa", integer(), asText(2), col("MODALIDADE")},
        {"LEI_Numero", text(10), derived("LEI")},
        {"PLIC_Numero", text(16), onlyWhen(hasTenderNumber, numberWithYearOf(11, "PLIC_NUMERO", "ANOLICITACAO"))},
        {"MLIC_Codigo", text(2), onlyWhen(hasTenderNumber, zero("MLIC_CODIGO", 2))},
    },
};

// ---------------------------------------------------------------- depreciations

// The joins from the movements B of the commission A to their assets C and
// the assets' entities D.
const QString CommissionMovementJoins = QStringLiteral(
    "INNER JOIN PT_MOVBEM B ON B.CODIGO_COM_MOV = A.CODIGO_COM "
    "INNER JOIN PT_CADPAT C ON C.CODIGO_PAT = B.CODIGO_PAT_MOV "
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA_PAT ");

// The depreciation runs of the month of the assets of `accounts`: the
// commission and the day of each, and the entity's expense authoriser.
QString depreciationQuery(const RunContext& c, const QString& accounts)
{
    return QStringLiteral("SELECT DISTINCT C.EMPRESA_PAT AS EMPRESA, %1, A.DTPORTARIA_COM, B.DATA_MOV, "
                          "D.MATR_ORDENA "
                          "FROM PT_COMISSAO_REAV A %2"
                          "WHERE B.VALOR_MOV < 0 AND B.TIPO_MOV = 'R' AND C.CODIGO_CPL_PAT LIKE '%3' AND %4 "
                          "ORDER BY 5, 2, 3, 1")
        .arg(ordinanceColumnsSql("A"), CommissionMovementJoins, accounts, inLoadMonth("B.DATA_MOV", c));
}

struct DepreciationFile {
    QString name;
    QString prefix;             // DPIMOV, DPMOV
    QString accounts;
    int pdfNameSize;
    Check noAuthoriser;
};

LayoutDescription depreciation(const DepreciationFile& f)
{
    const QString accounts = f.accounts;
    return {
        .name = f.name,
        .sources = {{.loads = {LoadType::Monthly},
                     .sql = [accounts](const RunContext& c) { return depreciationQuery(c, accounts); }}},
        .steps = {ordinanceNumberRequired()},
        .columns = {
            {f.prefix + "_NumPortaria", text(16), ordinanceNumberOfRow()},
            {f.prefix + "_DataPortaria", text(10), asDate(), col("DTPORTARIA_COM")},
            {f.prefix + "_Data", text(10), asDate(), col("DATA_MOV")},
            {"PESS_Matricula", text(10), [](const Row& r) {
                 return Value(r.isEmpty("MATR_ORDENA") ? QString() : strZero(10, r.text("MATR_ORDENA")));
             }},
            {f.prefix + "_DataAutorizacao", text(10), asDate(), col("DTPORTARIA_COM")},
            {f.prefix + "_NomeArqPDF", text(f.pdfNameSize), constant("")},
        },
        .checks = {f.noAuthoriser},
    };
}

const LayoutDescription RealEstateDepreciationLayout = depreciation({
    "DEPRECIACAO_BENS_IMOVEIS", "DPIMOV", RealEstateAccounts, 23,
    {LogStatus::Error, isEmpty("MATR_ORDENA"), "Matricula do Ordenador de Despesa não Informado. Empresa: {EMPRESA}",
     "Módulo TCE-MT > Configurações > Entidade"},
});

const LayoutDescription MovableAssetDepreciationLayout = depreciation({
    "DEPRECIACAO_BENS_MOVEIS", "DPMOV", MovableAccounts, 22,
    {LogStatus::Error, isEmpty("MATR_ORDENA"), "Ordenador de Despesa que autorizou o lançamento contábil não encontrado.",
     "Configurações > Entidades > Aba Autorizador de Despesa > Campo Matricula."},
});

// The depreciations of the month of the assets of `accounts`, one row per
// entity, ordinance, day and asset with the sum of its movements made
// positive.
QString depreciationItemQuery(const RunContext& c, const QString& accounts)
{
    return QStringLiteral("SELECT C.EMPRESA_PAT AS EMPRESA, %1, A.DATA_MOV, %2 AS GRUPOCHAPA, "
                          "CASE WHEN SUM(A.VALOR_MOV) > 0 THEN SUM(A.VALOR_MOV) ELSE SUM(A.VALOR_MOV) * -1 END AS VALOR "
                          "FROM PT_MOVBEM A "
                          "INNER JOIN PT_CADPAT C ON C.CODIGO_PAT = A.CODIGO_PAT_MOV "
                          "INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA_PAT "
                          "INNER JOIN PT_COMISSAO_REAV D ON D.CODIGO_COM = A.CODIGO_COM_MOV "
                          "WHERE A.TIPO_MOV = 'R' AND A.VALOR_MOV < 0 AND C.CODIGO_CPL_PAT LIKE '%3' AND %4 "
                          "GROUP BY 1, 2, 3, 4, 5 "
                          "ORDER BY 4, 2, 3, 5, 1")
        .arg(ordinanceColumnsSql("D"), groupAndPlateSql("C"), accounts, inLoadMonth("A.DATA_MOV", c));
}

LayoutDescription depreciationItems(const QString& name, const QString& prefix, const QString& assetColumn,
                                    const QString& accounts)
{
    return {
        .name = name,
        .sources = {{.loads = {LoadType::Monthly},
                     .sql = [accounts](const RunContext& c) { return depreciationItemQuery(c, accounts); }}},
        .steps = {ordinanceNumberRequired()},
        .columns = {
            {prefix + "_NumPortaria", text(16), ordinanceNumberOfRow()},
            {assetColumn, text(20), assetKeyOf("GRUPOCHAPA")},
            {"I" + prefix + "_Valor", text(17), asAmount(), col("VALOR")},
            {prefix + "_Data", text(10), asDate(), col("DATA_MOV")},
        },
    };
}

const LayoutDescription RealEstateDepreciationItemLayout =
    depreciationItems("ITEM_DEPRECIACAO_BENS_IMOVEIS", "DPIMOV", "IMOV_Matricula", RealEstateAccounts);
const LayoutDescription MovableAssetDepreciationItemLayout =
    depreciationItems("ITEM_DEPRECIACAO_BENS_MOVEIS", "DPMOV", "MOV_NumRP", MovableAccounts);

// ---------------------------------------------------------------- revaluations

// The kind of a revaluation: "2" for movable assets, "1" for real estate.
QString revaluationKindSql(const QString& alias)
{
    return QStringLiteral("CASE WHEN %1.CODIGO_CPL_PAT LIKE '%2' THEN '2' ELSE '1' END").arg(alias, MovableAccounts);
}

// The revaluations (depreciations among them) of the month: each commission
// once per day and kind.
QString revaluationQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT C.EMPRESA_PAT AS EMPRESA, %1, B.DATA_MOV, %2 AS RVBENS_TIPO "
                          "FROM PT_COMISSAO_REAV A %3"
                          "WHERE B.TIPO_MOV = 'R' AND %4 "
                          "ORDER BY 4, 2, 3, 5, 1")
        .arg(ordinanceColumnsSql("A"), revaluationKindSql("C"), CommissionMovementJoins, inLoadMonth("B.DATA_MOV", c));
}

const LayoutDescription AssetRevaluationLayout{
    .name = "REAVALIACAO_BENS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = revaluationQuery}},
    .steps = {ordinanceNumberRequired()},
    .columns = {
        {"CMRVBENS_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"RVBENS_Data", text(10), asDate(), col("DATA_MOV")},
        {"RVBENS_Tipo", text(1), col("RVBENS_TIPO")},
        {"RVBENS_NomeArqPDF", text(23), constant("")},
    },
};

// Every revaluation movement of the month of the assets of `accounts`.
QString revaluationItemQuery(const RunContext& c, const QString& accounts)
{
    return QStringLiteral("SELECT B.EMPRESA_PAT AS EMPRESA, %1, %2 AS GRUPOCHAPA, A.DATA_MOV, A.VALOR_MOV "
                          "FROM PT_MOVBEM A "
                          "INNER JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_PAT_MOV "
                          "INNER JOIN PT_COMISSAO_REAV C ON C.CODIGO_COM = A.CODIGO_COM_MOV "
                          "INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA_PAT "
                          "WHERE A.TIPO_MOV = 'R' AND %3 AND B.CODIGO_CPL_PAT LIKE '%4' "
                          "ORDER BY A.DATA_MOV, C.PORTARIA_COM, B.CODIGO_GRU_PAT, B.CHAPA_PAT, A.CODIGO_MOV")
        .arg(ordinanceColumnsSql("C"), groupAndPlateSql("B"), inLoadMonth("A.DATA_MOV", c), accounts);
}

// The result of the evaluation: "1" a gain, "2" a loss, "3" no change.
QString evaluationResult(const Decimal& value)
{
    return value.isZero() ? QStringLiteral("3") : value.isNegative() ? QStringLiteral("2") : QStringLiteral("1");
}

LayoutDescription revaluationItems(const QString& name, const QString& prefix, const QString& assetColumn,
                                   const QString& accounts, const QString& kind)
{
    return {
        .name = name,
        .sources = {{.loads = {LoadType::Monthly},
                     .sql = [accounts](const RunContext& c) { return revaluationItemQuery(c, accounts); }}},
        .steps = {ordinanceNumberRequired()},
        .columns = {
            {"RVBENS_NumPortaria", text(16), ordinanceNumberOfRow()},
            {assetColumn, text(20), assetKeyOf("GRUPOCHAPA")},
            {"RVBENS_Data", text(10), asDate(), col("DATA_MOV")},
            {"RVBENS_Tipo", text(1), constant(kind)},
            {prefix + "_Valor", text(17), asAmount(), [](const Row& r) { return Value(r.decimal("VALOR_MOV").abs()); }},
            // The digit through the one-decimal amount format ("1.0"); the
            // one-character field keeps the digit.
            {prefix + "_ResultadoAvaliacao", text(1), asAmount(1),
             [](const Row& r) { return Value(evaluationResult(r.decimal("VALOR_MOV"))); }},
        },
    };
}

const LayoutDescription RealEstateRevaluationItemLayout =
    revaluationItems("ITEM_REAVALIACAO_BENS_IMOVEIS", "IRVIMOV", "IMOV_Matricula", RealEstateAccounts, "1");
const LayoutDescription MovableAssetRevaluationItemLayout =
    revaluationItems("ITEM_REAVALIACAO_BENS_MOVEIS", "IRVMOV", "MOV_NumRP", MovableAccounts, "2");

// ---------------------------------------------------------------- commissions

const LayoutDescription AssetRevaluationCommissionLayout{
    .name = "COMISSAO_REAVALIACAO_BENS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commissionsAppointedInMonthQuery, .entityFilter = false}},
    .steps = {ordinanceNumberRequired()},
    .columns = {
        {"CMRVBENS_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"CMRVBENS_DataPortaria", text(10), asDate(), col("DTPORTARIA_COM")},
        {"CMRVBENS_NomeArqPDF", text(25), constant("")},
    },
};

const LayoutDescription AssetRevaluationCommissionMemberLayout{
    .name = "MEMBRO_COMISSAO_REAVALIAC_BENS",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) {
                     return commissionMembersQuery(c, true, "RESP_IDENTIFICRESPONSAVEL", "RESP_IDENTIFICTIPO");
                 },
                 .entityFilter = false}},
    .steps = {
        ordinanceNumberRequired(),
        responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", CommissionOrigin),
        Check{LogStatus::Error, isEmpty("RESP_IDENTIFICTIPO"),
              [](const Row& r) {
                  return QStringLiteral("Identificação do Membro da Comissão não Informado. CPF/Matricula: ")
                      + r.text("RESP_IDENTIFICRESPONSAVEL");
              },
              "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão."},
    },
    .columns = {
        {"CMRVBENS_NumPortaria", text(16), ordinanceNumberOfRow()},
        {"CMRVBENS_IdentificBeneficiado", text(20), derived("RESP_IdentificResponsavel")},
        {"CMRVBENS_IdentificTipo", integer(), asText(1), col("RESP_IDENTIFICTIPO")},
    },
};

const bool registered = registerLayouts({
    &MovableAssetWriteOffLayout, &RealEstateWriteOffLayout, &RealEstateDepreciationLayout, &MovableAssetDepreciationLayout,
    &RealEstateDepreciationItemLayout, &MovableAssetDepreciationItemLayout, &AssetRevaluationLayout, &RealEstateRevaluationItemLayout,
    &MovableAssetRevaluationItemLayout, &AssetRevaluationCommissionLayout, &AssetRevaluationCommissionMemberLayout,
});

} // namespace
} // namespace gen
