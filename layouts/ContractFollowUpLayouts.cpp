// Contract follow-up layouts: the budget allocations a contract or an
// amendment binds, the follow-up reports of the contracts with their PDF, the
// contract's inspector and the commitments made on a contract. Every row names
// its contract through the amendment numbering (AmendmentNumbering.h).

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/ContractAttachment.h"
#include "layouts/DescriptionLists.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/PeriodSql.h"

namespace gen {
namespace {

using namespace amendments;

const QString ContractFollowUpMenu =
    QStringLiteral("Configurações > Lançto. Manual > 15.00 Documentos > 15.05 Acompanhamento de Contrato");

// The court's contract type; an empty one stays empty instead of failing the query.
const QString ContractType = QStringLiteral("CAST(NULLIF(TRIM(CT.TIPOCO), '') AS INTEGER)");

const QString Exercise = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

const std::vector<Column> ContractKey{
    {"CONT_Numero", text(16), derived(ContractNumber)},
    {"CONT_NumAditivo", text(16), derived(ContractAmendmentNumber)},
    {"CONT_Tipo", integer(), asInteger(), col("CONT_TIPO")},
};

// ---------------------------------------------------------------- CONTRATO_DOTACAO

// One selection of allocations (A, of CONTRATOS_DOTACAO) with the codes cut
// from the allocation's text codes and the source of the budget's allocation (C).
QString allocationSelect(const QString& amendment, const QString& nature, const QString& from, const QString& where)
{
    return QStringLiteral(
               "SELECT CT.EMPRESA, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, "
               "CAST(%1 AS VARCHAR(10)) AS CONT_NUMADITIVO, CAST(%2 AS VARCHAR(1)) AS CONT_NATUREZA, "
               "%3 AS CONT_TIPO, "
               "SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORG_CODIGO, '0' || SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNOR_CODIGO, "
               "SUBSTRING(A.CFPRO FROM 1 FOR 2) AS FN_CODIGO, SUBSTRING(A.CFPRO FROM 4 FOR 3) AS SFN_CODIGO, "
               "SUBSTRING(A.CFPRO FROM 8 FOR 4) AS PRG_CODIGO, '0' || SUBSTRING(A.CFPRO FROM 13 FOR 4) AS PRAT_CODIGO, "
               "SUBSTRING(A.CATEC FROM 1 FOR 1) AS CTEC_CODIGO, SUBSTRING(A.CATEC FROM 3 FOR 1) AS NDESP_CODIGO, "
               "SUBSTRING(A.CATEC FROM 5 FOR 2) AS MDAP_CODIGO, SUBSTRING(A.CATEC FROM 8 FOR 2) AS ELDE_CODIGO, "
               "SUBSTRING(A.CATEC FROM 11 FOR 2) AS SELDE_CODIGO, "
               "C.FONINDUSO AS DRIDS_CODIGO, C.FONGRUPO AS DRGRP_CODIGO, C.FONCODIGO AS DRESP_CODIGO, "
               "COALESCE(C.FONRO, '0') AS DESTREC_CODIGO, '1' AS CONTD_NATUREZAVALOR, "
               "COALESCE(A.VALOR, 0) AS CONTD_VALOR "
               "FROM %4 WHERE %5")
        .arg(amendment, nature, ContractType, from, where);
}

QString contractAllocationQuery(const RunContext& c)
{
    // The allocations of the contracts signed in the month, and those of the
    // exercise of the contracts amended in the month.
    const QString signedInMonth = allocationSelect(
        QStringLiteral("''"), QStringLiteral("'1'"),
        QStringLiteral("CONTRATOS_DOTACAO A INNER JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO "
                       "INNER JOIN DESDIS C ON C.FICHA = A.FICHA"),
        inMonth(QStringLiteral("CT.DTASSI"), c));
    const QString amendedInMonth = allocationSelect(
        QStringLiteral("COALESCE(CAD.TERMO, '')"), QStringLiteral("SUBSTRING(CAD.TIPOHIST FROM 1 FOR 1)"),
        QStringLiteral("CONTRATOSADITAMENTO CAD INNER JOIN CONTRATOS_DOTACAO A ON A.CONTRATO = CAD.CONTRATO "
                       "INNER JOIN CONTRATOS CT ON CT.CODIGO = CAD.CONTRATO INNER JOIN DESDIS C ON C.FICHA = A.FICHA"),
        inMonth(QStringLiteral("CAD.DTLAN"), c) + QStringLiteral(" AND A.ANO_FICHA = ") + Exercise);
    // In the order of the contracts, their amendments and allocations, so
    // that the log's row numbers stay the same run after run.
    return signedInMonth + QStringLiteral(" UNION ") + amendedInMonth
        + QStringLiteral(" ORDER BY 2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 23");
}

const LayoutDescription ContractAllocationLayout{
    .name = "CONTRATO_DOTACAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractAllocationQuery}},
    .steps = {contractNumbering(true)},
    .columns = ContractKey + std::vector<Column>{
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), col("UNOR_CODIGO")},
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"PRAT_Numero", text(5), zero("PRAT_CODIGO", 5)},
        {"CTEC_Codigo", text(1), col("CTEC_CODIGO")},
        {"NDESP_Codigo", text(1), col("NDESP_CODIGO")},
        {"MDAP_Codigo", text(2), col("MDAP_CODIGO")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"CONTD_NaturezaValor", text(1), col("CONTD_NATUREZAVALOR")},
        {"CONTD_Valor", text(17), asAmount(), col("CONTD_VALOR")},
        {"DRIDS_Codigo", text(1), zero("DRIDS_CODIGO", 1)},
        {"DRGRP_Codigo", text(1), zero("DRGRP_CODIGO", 1)},
        {"DRESP_Codigo", text(2), zero("DRESP_CODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
    },
};

// ---------------------------------------------------------------- CONTRATO_ACOMPANHAMENTO

QString contractFollowUpQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT CT.EMPRESA, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, CAP.TERMO AS CONT_NUMADITIVO, "
               "%1 AS CONT_TIPO, CAP.DTLAN AS CONTAC_DATARELATORIO, CAP.ARQPDF AS CONTAC_NOMEARQPDF "
               "FROM CONTRATOSACOMPANHAMENTO CAP LEFT JOIN CONTRATOS CT ON CT.CODIGO = CAP.CONTRATO "
               "WHERE %2 AND %1 IN (2, 5, 6, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 21) "
               "ORDER BY CAP.DTLAN, CAP.CONTRATO, CAP.TERMO, CAP.ARQPDF")
        .arg(ContractType, inMonth(QStringLiteral("CAP.DTLAN"), c));
}

// The report's own term tells its nature: "00000..." is the contract itself.
Value reportNature(const Row& r)
{
    return Value(r.text(QStringLiteral("CONT_NUMADITIVO")).left(5) == QLatin1String("00000") ? QStringLiteral("1")
                                                                                              : QStringLiteral("2"));
}

// The report lay in the attachments folder and could not be copied (the
// failure is logged by the copy): it is not missing.
bool copyFailed(const Row& r)
{
    return !r.attachmentName().isEmpty() && r.text(QStringLiteral("NOTAS")).isEmpty();
}

const LayoutDescription ContractFollowUpLayout{
    .name = "CONTRATO_ACOMPANHAMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractFollowUpQuery}},
    .attachment = AttachmentName{.column = "CONTAC_NOMEARQPDF"},
    .steps = {
        Derive{"NaturezaRelatorio", reportNature},
        contractNumbering(true, QStringLiteral("NaturezaRelatorio")),
        // The register places the report in the attachments folder: it is copied
        // into the load-type folder whenever it lies there, over an older copy.
        copyFromNotes("NOTAS", always(), false, ContractFollowUpMenu),
        Check{LogStatus::Warning, attachmentMissing() && !Condition(copyFailed), ContractAttachmentWarning,
              "Contrato n.º {CONT_NUMERO}"},
        Check{LogStatus::Warning, !attachmentMissing() && !attachmentNameStartsWith("CONTAC"),
              "Nome do Arquivo PDF do Contrato de Acompanhamento não esta de acordo com o Layout do TCE-MT "
              "(Contrato Nº : {CONT_NUMERO})",
              ContractFollowUpMenu},
        Check{LogStatus::Warning, !attachmentMissing() && attachmentNameStartsWith("CONTAC") && equals("NOTAS", "False"),
              "Não foi encontrado no Caminho \"{NOTAS.Caminho}\" o Arquivo PDF do Acompanhamento do Contrato. "
              "(Contrato Nº: {CONT_NUMERO})",
              ContractFollowUpMenu},
    },
    .columns = ContractKey + std::vector<Column>{
        {"CONTAC_DataRelatorio", text(10), asDate(), col("CONTAC_DATARELATORIO")},
        {"CONTAC_NomeArqPDF", text(23), attachment()},
    },
};

// ---------------------------------------------------------------- CONTRATO_FISCAL

QString contractInspectorQuery(const RunContext& c)
{
    // In the initial load the month "99" selects no contract.
    return QStringLiteral(
               "SELECT CT.EMPRESA, CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, "
               "SUBSTRING(CT.CODIGO FROM 1 FOR 4) AS CONTRATO, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, "
               "%1%2%3 AS CONT_TIPO, CT.CPFLEG AS CG_IDENTIFICACAO, '1' AS CONTF_TIPOPERIODO, CT.DTASSI AS CONTF_DATA "
               "FROM CONTRATOS CT LEFT JOIN CADCONV CV ON CV.NUMERO = CT.CODIGO "
               "WHERE %4 ORDER BY CT.CODIGO")
        .arg(contractAmendmentSql(c), agreementAmendmentSql(c), ContractType, inMonth(QStringLiteral("CT.DTASSI"), c));
}

const LayoutDescription ContractInspectorLayout{
    .name = "CONTRATO_FISCAL",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = contractInspectorQuery}},
    .steps = {contractNumbering(true), agreementNumbering(false)},
    .columns = ContractKey + std::vector<Column>{
        {"CG_Identificacao", text(20), [](const Row& r) {
             return Value(maskCnpjCpfCei(onlyDigits(r.text("CG_IDENTIFICACAO"))));
         }},
        {"CONTF_TipoPeriodo", integer(), asInteger(), col("CONTF_TIPOPERIODO")},
        // The signature date as the program shows a date (dd/mm/yyyy).
        {"CONTF_Data", text(10), [](const Row& r) { return Value(r.text("CONTF_DATA")); }},
    },
    .checks = {
        {LogStatus::Error, isEmpty("CG_IDENTIFICACAO"), "CPF do Fiscal do Contrato não informado.",
         "Complete para o contrato: {CONT_NUMERO}"},
    },
};

// ---------------------------------------------------------------- CONTRATO_EMPENHO

QString contractCommitmentQuery(const RunContext& c)
{
    // Ordinary commitments of the month on contracts with allocations; in the
    // initial load the month "99" selects none.
    return QStringLiteral(
               "SELECT DISTINCT CT.EMPRESA, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, CV.NUMCONV AS CONV_NUMERO, "
               "CV.ANO AS ANOCONVENIO, %1%2%3 AS CONT_TIPO, DD.ORGAO AS ORG_CODIGO, '0' || DD.UNIDADE AS UNOR_CODIGO, "
               "DP.NEMPG AS EMP_NUMERO, EXTRACT(YEAR FROM DP.DATAE) AS ANOEMPENHO "
               "FROM CONTRATOS CT INNER JOIN CONTRATOS_DOTACAO CD ON CT.CODIGO = CD.CONTRATO "
               "INNER JOIN DESPES DP ON DP.CONTRATO = CT.CODIGO INNER JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
               "LEFT JOIN CADCONV CV ON CV.NUMERO = CT.CODIGO "
               "WHERE DP.TPEM = 'OR' AND %4 ORDER BY CONT_NUMERO, ANOEMPENHO, EMP_NUMERO")
        .arg(contractAmendmentSql(c), agreementAmendmentSql(c), ContractType, inMonth(QStringLiteral("DP.DATAE"), c));
}

const LayoutDescription ContractCommitmentLayout{
    .name = "CONTRATO_EMPENHO",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = contractCommitmentQuery}},
    .steps = {
        expense::commitmentNumberRequired({"Empenho", "EMP_NUMERO"}, {"Ano", "ANOEMPENHO"}),
        contractNumbering(true),
        agreementNumbering(false),
    },
    .columns = ContractKey + std::vector<Column>{
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), col("UNOR_CODIGO")},
        {"EMP_Numero", text(11), expense::commitmentNumberOfYear("EMP_NUMERO", "ANOEMPENHO")},
    },
};

const bool registered =
    registerLayouts({&ContractAllocationLayout, &ContractFollowUpLayout, &ContractInspectorLayout, &ContractCommitmentLayout});

} // namespace
} // namespace gen
