// Asset register layouts: the real estate and the movable assets an entity
// acquired in the month, and the commitments that paid for them. The later
// asset layouts name an asset by the same 20-digit key (AssetRegister.h).

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AssetRegister.h"
#include "layouts/NumberWithYear.h"
#include "platform/text/OneBasedText.h"

namespace gen {
namespace {

using namespace assets;

// The fix path of the BENS_MOVEIS checks. Two of them append the {CODIGO} placeholder to it.
const QString AssetRegisterMenu = QStringLiteral("Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens");

// The sum of the acquisition movements of the asset A (null without one, which
// the amount formatter writes as 0.00).
const QString AcquisitionValueSql = QStringLiteral(
    "(SELECT SUM(Z.VALOR_MOV) FROM PT_MOVBEM Z WHERE Z.CODIGO_PAT_MOV = A.CODIGO_PAT AND Z.TIPO_MOV = 'A')");

// Donations (type 2, and 5, which the acquisition types never give) name
// their donor: the masked CPF/CNPJ and the name, or the name of the creditor
// with that CPF/CNPJ when the asset has none. Other types name nobody.
bool namesDonor(const QString& acquisitionType)
{
    return onebased::occursIn(acquisitionType, QStringLiteral("2,5"));
}

// For other types, both derivations return an empty text rather than no value, so the person
// columns are written empty.
std::vector<Derive> donor(const QString& typeColumn)
{
    // DOADOR_NOME reads the derived DOADOR_CPF_CNPJ, so the CPF/CNPJ entry must stay first in this
    // list and in the steps built from it.
    return {
        {"DOADOR_CPF_CNPJ", [typeColumn](Row& r) {
             return Value(namesDonor(r.text(typeColumn)) ? maskCnpjCpfCei(r.text("CPFCNPJ_DOACAO")) : QString());
         }},
        {"DOADOR_NOME", [typeColumn](Row& r) {
             if (!namesDonor(r.text(typeColumn)))
                 return Value(QString());
             // A stored donor name wins and is returned as the row holds it.
             if (!r.isEmpty("NOME_DOACAO"))
                 return r.value("NOME_DOACAO");
             // With no stored name, the name comes from supplierName for the masked CPF/CNPJ
             // derived above.
             return Value(r.machinery().supplierName(r.derivedText("DOADOR_CPF_CNPJ")));
         }},
    };
}

// A commitment as the expenditure files name it: the number as six digits,
// "/" and the year as the row gives it (000123/2015); no value without the
// number or the year.
ValueFn commitmentOfYear(const QString& number, const QString& year)
{
    return [number, year](const Row& r) {
        // A row missing either part gets a null value rather than a half-built number. The
        // layouts' numberPartsRequired steps look at the same two columns.
        if (!hasNumberAndYear(r.text(number), r.text(year)))
            return Value();
        // For example, number 123 and year 2015 give "000123/2015", which fills the eleven
        // characters of Emp_Numero that both commitment layouts write raw.
        return Value(formatValue(FormatKind::Text, Value(strZero(6, r.text(number))), 6, {}) + QLatin1Char('/')
                     + r.text(year));
    };
}

// The unit code of the asset commitment files: "0" before the unit as read.
ValueFn unitWithLeadingZero(const QString& column)
{
    // For example, unit "12" becomes "012", the three characters of UNOR_Codigo. An empty unit
    // gives "0", while the UNOR_CODIGO check still sees the empty column.
    return [column](const Row& r) { return Value(QLatin1Char('0') + r.text(column)); };
}

// ---------------------------------------------------------------- BENS_IMOVEIS

QString realEstateQuery(const RunContext& c)
{
    // DISTINCT collapses the copies that the join with PT_MOVBEM makes for an asset with several
    // movements, since the value comes from the acquisition subquery, not from D. LEI_PAT is split
    // at fixed places: characters 1 to 5 give the law number and 7 to 10 its year. ORDER BY 2, 1
    // sorts by the asset key, then by entity.
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA, %1 AS IMOV_MATRICULA, "
               "SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) AS IMOV_DESCRICAO, A.PROPRI_PAT AS IMOV_LOCALIZACAO, "
               "%2 AS VALOR, CAST(A.DATAE_PAT AS DATE) AS IMOV_DATAAQUISICAO, %3 AS IMOV_TIPOAQUISICAO, "
               "DF.NOME AS IMOV_CARTORIO, SUBSTRING(A.OBS_PAT FROM 1 FOR 120) AS IMOV_MOTIVO, "
               "A.CPFCNPJ_DOACAO_PAT AS CPFCNPJ_DOACAO, A.NOME_DOACAO_PAT AS NOME_DOACAO, "
               "SUBSTRING(A.LEI_PAT FROM 1 FOR 5) AS LEI_NUMERO, SUBSTRING(A.LEI_PAT FROM 7 FOR 4) AS ANOLEI "
               "FROM PT_CADPAT A "
               "INNER JOIN PT_MOVBEM D ON D.CODIGO_PAT_MOV = A.CODIGO_PAT "
               "%4 "
               "LEFT JOIN DESFOR DF ON DF.CODIF = A.CODIGO_CAR_PAT "
               "WHERE %5 AND A.CODIGO_CPL_PAT LIKE '%6' AND %7 AND %8 "
               "ORDER BY 2, 1")
        .arg(groupAndPlateSql("A"), AcquisitionValueSql, acquisitionTypeSql("A"),
             sectorAndDepartmentJoins("A", "B", "C"), inLoadMonth("A.DATAE_PAT", c), RealEstateAccounts,
             notWrittenOffBefore("A", c), notReceivedOnLoan("A"));
}

std::vector<Step> realEstateSteps()
{
    std::vector<Step> steps{
        // The law as "00123/2015", or nothing without number or year; the
        // register is asked but nothing is logged.
        Derive{"LEI", [](Row& r) {
             return Value(r.machinery().lawReference("PATRIMONIO", r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                     r.text("EMPRESA"), {}, false));
         }},
    };
    // The donor derivations follow LEI in their given order, CPF/CNPJ before name, and read the
    // real-estate acquisition type column.
    for (Derive& d : donor("IMOV_TIPOAQUISICAO"))
        steps.push_back(std::move(d));
    return steps;
}

// Used for monthly loads only. The columns combine selected columns, the values derived by
// realEstateSteps and the shared 20-digit key. A row with an empty location, or of acquisition
// type 4 without a motive, is logged as an error.
const LayoutDescription RealEstateLayout{
    .name = "BENS_IMOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = realEstateQuery}},
    .steps = realEstateSteps(),
    .columns = {
        {"IMOV_Matricula", text(20), assetKeyOf("IMOV_MATRICULA")},
        {"IMOV_Cartorio", text(50), col("IMOV_CARTORIO")},
        {"IMOV_Descricao", text(120), col("IMOV_DESCRICAO")},
        {"IMOV_Localizacao", text(120), col("IMOV_LOCALIZACAO")},
        {"IMOV_Valor", text(17), asAmount(), col("VALOR")},
        {"IMOV_DataAquisicao", text(10), asDate(), col("IMOV_DATAAQUISICAO")},
        {"IMOV_TipoAquisicao", integer(), asInteger(), col("IMOV_TIPOAQUISICAO")},
        {"IMOV_CPF_CNPJPessoa", text(20), derived("DOADOR_CPF_CNPJ")},
        {"IMOV_NomePessoa", text(60), derived("DOADOR_NOME")},
        {"LEI_Numero", text(10), derived("LEI")},
        {"IMOV_Motivo", text(120), col("IMOV_MOTIVO")},
        {"DVPB_NumSequencial", integer(), asText(1), constant("")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("IMOV_LOCALIZACAO"), "Localização do Bem não pode ser vazio (Grupo/Chapa: {IMOV_MATRICULA})",
         "Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Bens Imoveis > Campo Propriedade. "},
        {LogStatus::Error, equals("IMOV_TIPOAQUISICAO", "4") && isEmpty("IMOV_MOTIVO"),
         "Motivo da Incorporação do Bem não pode ser vazio (Grupo/Chapa: {IMOV_MATRICULA})",
         "Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Dados Cadastrais > Campo Observaçoes "
         "Complementares. "},
    },
};

// ---------------------------------------------------------------- BENS_MOVEIS

QString movableAssetQuery(const RunContext& c)
{
    // CODIGO names the asset in the messages; cut before the cast so that a
    // long plate cannot fail the statement.
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA, %1 AS MOV_NUMRP, "
               "CAST(SUBSTRING('GRUPO: ' || A.CODIGO_GRU_PAT || ' - CHAPA: ' || A.CHAPA_PAT FROM 1 FOR 40) AS VARCHAR(40)) "
               "AS CODIGO, "
               "SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) AS MOV_DESCRICAO, %2 AS VALOR, "
               "CAST(A.DATAE_PAT AS DATE) AS MOV_DATAAQUISICAO, %3 AS MOV_TIPOAQUISICAO, "
               "A.CPFCNPJ_DOACAO_PAT AS CPFCNPJ_DOACAO, A.NOME_DOACAO_PAT AS NOME_DOACAO, A.NOTA_PAT AS MOV_NUMNF "
               "FROM PT_CADPAT A "
               "INNER JOIN PT_MOVBEM D ON D.CODIGO_PAT_MOV = A.CODIGO_PAT "
               "%4 "
               "WHERE %5 AND D.CODIGO_CPL_MOV LIKE '%6' AND D.TIPO_MOV = 'A' AND %7 AND %8 "
               "ORDER BY 2, 1")
        .arg(groupAndPlateSql("A"), AcquisitionValueSql, acquisitionTypeSql("A"),
             sectorAndDepartmentJoins("A", "B", "C"), inLoadMonth("A.DATAE_PAT", c), MovableAccounts,
             notWrittenOffBefore("A", c), notReceivedOnLoan("A"));
}

// Purchases carry their invoice from this day on.
const QDate InvoiceRequiredFrom(2006, 1, 1);

// Unlike namesDonor for real estate, a movable asset names a donor only for type 2, so type 5 gets
// no donor here.
bool isPurchase(const Row& r) { return r.text("MOV_TIPOAQUISICAO") == QLatin1String("1"); }
bool isDonation(const Row& r) { return r.text("MOV_TIPOAQUISICAO") == QLatin1String("2"); }

// The invoice number is written only for purchases, and the motive only for type 4, as a fixed
// text. INV_NumPortaria and INV_DataInicio are always empty in this layout.
const LayoutDescription MovableAssetLayout{
    .name = "BENS_MOVEIS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = movableAssetQuery}},
    .steps = {
        Derive{"DOADOR_CPF_CNPJ", [](Row& r) {
             // The document is masked only for donations, so the donor checks below fire only for
             // type 2 rows without a document or name.
             return Value(isDonation(r) ? maskCnpjCpfCei(r.text("CPFCNPJ_DOACAO")) : QString());
         }},
        Derive{"DOADOR_NOME", [](Row& r) {
             if (!isDonation(r))
                 return Value(QString());
             if (!r.isEmpty("NOME_DOACAO"))
                 return r.value("NOME_DOACAO");
             // Same fallback as the real-estate donor: the creditor name found for the masked
             // document.
             return Value(r.machinery().supplierName(r.derivedText("DOADOR_CPF_CNPJ")));
         }},
    },
    .columns = {
        {"MOV_NumRP", text(20), assetKeyOf("MOV_NUMRP")},
        {"MOV_Descricao", text(120), col("MOV_DESCRICAO")},
        {"MOV_DataAquisicao", text(10), asDate(), col("MOV_DATAAQUISICAO")},
        {"MOV_ValAquisicao", text(17), asAmount(), col("VALOR")},
        {"MOV_TipoAquisicao", integer(), asInteger(), col("MOV_TIPOAQUISICAO")},
        {"INV_NumPortaria", text(16), constant("")},
        {"INV_DataInicio", text(10), constant("")},
        {"MOV_NumNF", text(10), [](const Row& r) { return isPurchase(r) ? r.value("MOV_NUMNF") : Value(); }},
        {"MOV_Motivo", text(120), [](const Row& r) {
             return Value(r.text("MOV_TIPOAQUISICAO") == QLatin1String("4") ? QStringLiteral("Incorporação de Balanço")
                                                                            : QString());
         }},
        {"MOV_CPF_CNPJPessoa", text(20), derived("DOADOR_CPF_CNPJ")},
        {"MOV_NomePessoa", text(60), derived("DOADOR_NOME")},
        {"DVPB_NumSequencial", integer(), asText(1), constant("")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("MOV_DESCRICAO"), "Descrição do Bem não pode ser vazio ({CODIGO})", AssetRegisterMenu},
        {LogStatus::Error, [](const Row& r) { return isDonation(r) && r.derivedText("DOADOR_CPF_CNPJ").isEmpty(); },
         "Número do CPF/CPNJ do Doador do Bem não pode ser vazio", AssetRegisterMenu + " ({CODIGO})"},
        {LogStatus::Error, [](const Row& r) { return isDonation(r) && r.derivedText("DOADOR_NOME").isEmpty(); },
         "Nome do Doador do Bem não pode ser vazio", AssetRegisterMenu + " ({CODIGO})"},
        // The acquisition day is compared as a date.
        {LogStatus::Error,
         [](const Row& r) {
             // Purchases dated before InvoiceRequiredFrom may lack the invoice. A purchase on that
             // day or later with an empty MOV_NUMNF is logged.
             return isPurchase(r) && r.date("MOV_DATAAQUISICAO") >= InvoiceRequiredFrom && r.isEmpty("MOV_NUMNF");
         },
         "Campo Nota Fiscal não pode ser vazio ({CODIGO})", AssetRegisterMenu},
    },
};

// ---------------------------------------------------------------- BENS_MOVEIS_EMPENHO

QString movableAssetCommitmentQuery(const RunContext& c)
{
    // The organ and unit of an extra-budgetary commitment come from the
    // commitment's former location code first; those of a budget one from
    // the asset's department first.
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA, %1 AS MOV_NUMRP, D.NEMPG_PTE AS EMP_NUMERO, "
               "D.ANOEMP_PTE AS ANOEMP, "
               "CASE WHEN E.EXTRA = 'S' THEN COALESCE(SUBSTRING(F.CODLO_ANT FROM 3 FOR 2), E.ORGAO, C.ORGAO_DES) "
               "ELSE COALESCE(C.ORGAO_DES, E.ORGAO) END AS ORG_CODIGO, "
               "CASE WHEN E.EXTRA = 'S' THEN COALESCE(SUBSTRING(F.CODLO_ANT FROM 5 FOR 2), E.UNIDADE, C.UNIDADE_DES) "
               "ELSE COALESCE(C.UNIDADE_DES, E.UNIDADE) END AS UNOR_CODIGO "
               "FROM PT_CADPAT A "
               "INNER JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = A.CODIGO_PAT "
               "%2 "
               "LEFT JOIN PT_CADPAT_EMPEN D ON D.CODIGO_PAT_PTE = A.CODIGO_PAT "
               "LEFT JOIN DESPES F ON COALESCE(F.PKEMP, F.NEMPG) = COALESCE(D.PKEMP_PTE, D.NEMPG_PTE) "
               "LEFT JOIN DESDIS E ON E.FICHA = F.FICHA "
               "WHERE %3 AND A.ORIG_PAT = 'C' AND M.CODIGO_CPL_MOV LIKE '%4' "
               "ORDER BY 2, 3, 1")
        .arg(groupAndPlateSql("A"), sectorAndDepartmentJoins("A", "B", "C"), inLoadMonth("A.DATAE_PAT", c),
             MovableAccounts);
}

// Shared fix text of the BENS_MOVEIS_EMPENHO step and checks. {MOV_NUMRP} names the asset whose
// commitment data is lacking.
const Text ChangeAssetInRegisterMenu = QStringLiteral(
    "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio Grupo/Chapa: {MOV_NUMRP}");

// Each asset gives one row per commitment. Because PT_CADPAT_EMPEN is left-joined, an asset
// without a commitment still yields a row with an empty EMP_NUMERO, which the first check logs,
// while the numberPartsRequired step applies only when EMP_NUMERO is filled. ORG_CODIGO and
// UNOR_CODIGO follow the CASE order of the query, and each empty one is logged.
const LayoutDescription MovableAssetCommitmentLayout{
    .name = "BENS_MOVEIS_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = movableAssetCommitmentQuery}},
    .steps = {
        // A row without the commitment number is logged by the first check below.
        numberPartsRequired("Número do Empenho", {"Empenho", "EMP_NUMERO"}, {"Ano", "ANOEMP"}, ChangeAssetInRegisterMenu,
                            !isEmpty("EMP_NUMERO")),
    },
    .columns = {
        {"MOV_NumRP", text(20), assetKeyOf("MOV_NUMRP")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), unitWithLeadingZero("UNOR_CODIGO")},
        {"Emp_Numero", text(11), raw(), commitmentOfYear("EMP_NUMERO", "ANOEMP")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("EMP_NUMERO"), "Número do Empenho não pode ser vazio", ChangeAssetInRegisterMenu},
        {LogStatus::Error, isEmpty("ORG_CODIGO"), "Código do Orgão não pode ser vazio", ChangeAssetInRegisterMenu},
        {LogStatus::Error, isEmpty("UNOR_CODIGO"), "Código da Unidade não pode ser vazio", ChangeAssetInRegisterMenu},
    },
};

// ---------------------------------------------------------------- BENS_IMOVEIS_EMPENHO

QString realEstateCommitmentQuery(const RunContext& c)
{
    // The commitment is looked for among the entity's own: commitment
    // numbers repeat from one entity to another.
    return QStringLiteral(
               "SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA, %1 AS IMOV_MATRICULA, A.NEMPG_PAT AS EMP_NUMERO, "
               "EXTRACT(YEAR FROM D.DATAE) AS ANOEMP, E.ORGAO AS ORG_CODIGO, E.UNIDADE AS UNOR_CODIGO "
               "FROM PT_CADPAT A "
               "LEFT JOIN DESPES D ON D.NEMPG = A.NEMPG_PAT AND D.EMPRESA = A.EMPRESA_PAT "
               "AND EXTRACT(YEAR FROM D.DATAE) = EXTRACT(YEAR FROM A.DATAE_PAT) AND D.VADEM > 0 AND D.TPEM <> 'EX' "
               "LEFT JOIN DESDIS E ON E.FICHA = D.FICHA AND E.EMPRESA = A.EMPRESA_PAT "
               "WHERE %2 AND A.CODIGO_CPL_PAT LIKE '%3' AND D.PKEMP IS NOT NULL "
               "ORDER BY 2, 3, 1")
        .arg(groupAndPlateSql("A"), inLoadMonth("A.DATAE_PAT", c), RealEstateAccounts);
}

// The query keeps only assets whose commitment was found (D.PKEMP IS NOT NULL). EMP_NUMERO comes
// from the asset, and ANOEMP is the year of the commitment date, which the join ties to the
// acquisition year. Here numberPartsRequired applies to every row, and no check looks at an empty
// organ or unit.
const LayoutDescription RealEstateCommitmentLayout{
    .name = "BENS_IMOVEIS_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = realEstateCommitmentQuery}},
    .steps = {
        numberPartsRequired("Número do Empenho", {"Empenho", "EMP_NUMERO"}, {"Ano", "ANOEMP"},
                            "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o imóvel: "
                            "{IMOV_MATRICULA}"),
    },
    .columns = {
        // The key of BENS_IMOVEIS, so that both files name the property alike.
        {"IMOV_Matricula", text(20), assetKeyOf("IMOV_MATRICULA")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), unitWithLeadingZero("UNOR_CODIGO")},
        {"Emp_Numero", text(11), raw(), commitmentOfYear("EMP_NUMERO", "ANOEMP")},
    },
};

// Initialising this constant runs registerLayouts while the file's statics are set up, so the four
// layouts need no explicit call. It is defined after them because objects in one file are
// initialised in order of definition, so the descriptions it points to are already built.
const bool registered = registerLayouts({&RealEstateLayout, &MovableAssetLayout, &MovableAssetCommitmentLayout, &RealEstateCommitmentLayout});

} // namespace
} // namespace gen
