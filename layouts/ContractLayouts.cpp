// Contract layouts: the contracts and their amendments of the month, the
// contractors and their certificates, the publications, the endorsements and
// the suspensions and rescissions. Contract numbers are those of the
// amendment numbering (AmendmentNumbering.h).

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/ContractAttachment.h"
#include "layouts/DescriptionLists.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"
#include "layouts/TenderNumber.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using namespace amendments;

// Menu path named in the log for contract fields the user must complete.
const QString ContractsMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos");
// Amendments tab of the contract register; the publication checks point here.
const QString ContractAmendmentsTabMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos > Aba Aditamentos");
// Annul button of the contract register; every suspension and rescission check points here.
const QString ContractAnnulButtonMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos > Botão Anula");
// Supplier certificate screen named by the contractor-certificate date checks.
const QString SupplierCertificateMenu = QStringLiteral(
    "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores > Certidão de Registro Cadastral do Fornecedor");
// Local name for the shared missing-PDF warning used by the CONTRATO, PUBLICACAO_CONTRATO and
// CONTRATO_APOSTILAMENTO checks.
const Text& AttachmentWarning = ContractAttachmentWarning;

// The court's contract type; an empty one stays empty (and is logged) instead
// of failing the query.
const QString ContractType = QStringLiteral("CAST(NULLIF(TRIM(CT.TIPOCO), '') AS INTEGER) AS CONT_TIPO");

// The columns every contract layout begins with, and the amendment columns.
QString contractColumns(const RunContext& c)
{
    // Company, contract number, year, the amendment expression for this run, and CONT_TIPO. The
    // contractor, certificate, publication, endorsement and stoppage queries all start with these
    // columns.
    return QStringLiteral("CT.EMPRESA, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, ") + contractAmendmentSql(c)
        + ContractType;
}

// Leading columns that are added to most contract layouts with +. The numbers are read from values
// derived by contractNumbering, so every layout using this list runs contractNumbering(true) among
// its steps.
const std::vector<Column> ContractKey{
    {"CONT_Numero", text(16), derived(ContractNumber)},
    {"CONT_NumAditivo", text(16), derived(ContractAmendmentNumber)},
    {"CONT_Tipo", integer(), asInteger(), col("CONT_TIPO")},
};

// ---------------------------------------------------------------- CONTRATO

// The agreement nature of an amendment (A) of an agreement (V).
QString agreementNature()
{
    // The first character of TIPOHIST wins when it is present. Otherwise the value and end date
    // are compared with the agreement's due date. A non-zero value ending after it gives '4'. A
    // zero value ending after it gives '3'. A non-zero value ending on it gives '2'. Anything else
    // gives '5'. For example, a value of 1000 ending exactly on CV.DTVENC gives '2'.
    return QStringLiteral(
        "CASE WHEN CA.TIPOHIST IS NOT NULL THEN SUBSTRING(CA.TIPOHIST FROM 1 FOR 1) "
        "WHEN CA.VALOR <> 0 AND CA.DATAENCERRAMENTO > CV.DTVENC THEN '4' "
        "WHEN CA.VALOR = 0 AND CA.DATAENCERRAMENTO > CV.DTVENC THEN '3' "
        "WHEN CA.VALOR <> 0 AND CA.DATAENCERRAMENTO = CV.DTVENC THEN '2' ELSE '5' END");
}

// The query has two halves joined by UNION. The first joins each contract or agreement amendment
// of the month to the contract whose code equals its number, so there is one row per amendment.
// The second cross-joins contracts signed in the month to a single all-null amendment row, but
// only for contracts with no amendment of either kind dated in the month. For example, a contract
// signed in the month with no amendment yields one row with CONT_NATUREZA '1' and empty agreement
// columns.
QString contractQuery(const RunContext& c)
{
    // The amendments of the month, of contracts and of agreements.
    const QString amendmentsOfMonth = QStringLiteral(
        "SELECT CAST('CONTRATO' AS VARCHAR(8)) AS TIPO, CAST(AD.CONTRATO AS VARCHAR(20)) AS NUMERO, AD.DTLAN AS DTINSCRICAO, "
        "CAST(COALESCE(AD.TERMO, '') AS VARCHAR(20)) AS NUMADITIVO, "
        "CAST(CASE WHEN SUBSTRING(AD.TIPOHIST FROM 1 FOR 1) IN ('2','3','4','5','6','7') "
        "THEN SUBSTRING(AD.TIPOHIST FROM 1 FOR 1) ELSE '99' END AS VARCHAR(20)) AS NATUREZA, "
        "AD.DATAENCERRAMENTO AS DATAVENCIMENTO, AD.VALOR AS VALOR_ADITIVO "
        "FROM CONTRATOSADITAMENTO AD WHERE %1 "
        "UNION ALL "
        "SELECT 'CONVENIO', CAST(CA.CONVENIO AS VARCHAR(20)), CA.DTLAN, CAST(COALESCE(CA.TERMO, '') AS VARCHAR(20)), "
        "CAST(CAST(CA.DTLAN AS VARCHAR(10)) || ';' || %2 AS VARCHAR(20)), CV.DTVENC, CA.VALOR "
        "FROM CADCONVADITAMENTO CA LEFT JOIN CADCONV CV ON CV.CONVENIO = CA.CONVENIO WHERE %3")
        .arg(inMonth(QStringLiteral("AD.DTLAN"), c), agreementNature(), inMonth(QStringLiteral("CA.DTLAN"), c));
    // Yields the wrapped expression only for agreement amendments. For contract amendments, and
    // for the null row (where CX.TIPO is null), it yields ''.
    const QString fromAgreement = QStringLiteral("CASE WHEN CX.TIPO = 'CONVENIO' THEN %1 ELSE '' END");
    // CONT_NATUREZA falls back to '1' when the row has no amendment. The due date falls back to
    // CT.VIGENF. The legal officer's name comes from the supplier whose INSMF is CT.CPFLEG, or
    // from CT.RESPON. The modality takes E.ESPECIETCE when it is set. Otherwise FLEGAL (dispensa
    // '08', inexigibilidade '09') is tested before MODALI, and the default is '08'.
    const QString columns = QStringLiteral(
               "SELECT CT.EMPRESA, SUBSTRING(CT.CODIGO FROM 1 FOR 4) AS CONTRATO, CT.CODIGO AS CONT_NUMERO, "
               "CT.ANO AS CONT_ANO, CX.NUMADITIVO AS CONT_NUMADITIVO, COALESCE(CX.NATUREZA, '1') AS CONT_NATUREZA, "
               "%1, CT.DTASSI AS CONT_DATAASSINATURA, COALESCE(CX.DATAVENCIMENTO, CT.VIGENF) AS CONT_DATAVENCIMENTO, "
               "CT.OBJETI AS CONT_OBJETIVO, COALESCE(B.NOME, CT.RESPON) AS CONT_NOMERESPJURIDICO, "
               "E.PARECERRESP AS CONT_NOMERESPJURIDICO1, E.PARECERRESPTPDOC AS TIPOOAB, E.PARECERRESPDOC AS CONT_NUMOAB, "
               "'1' AS TMO_CODIGO, CT.VALCON AS CONT_VALOR, CX.VALOR_ADITIVO, "
               "%2 AS CONV_NUMERO, %3 AS ANOCONVENIO, %4 AS CONV_NUMADITIVO, %5 AS CONV_NATUREZA, "
               "%6 AS PLIC_NUMERO, "
               "COALESCE(E.ESPECIETCE, CASE WHEN CT.FLEGAL LIKE 'DISPENSA%' THEN '08' "
               "WHEN CT.FLEGAL LIKE 'INEXIGIBILIDADE%' THEN '09' "
               "WHEN CT.MODALI LIKE 'MAT / SERV - CONVITE%' THEN '01' WHEN CT.MODALI LIKE 'OBRA CONVITE%' THEN '02' "
               "WHEN CT.MODALI LIKE 'MAT / SERV - TOMADA%' THEN '03' WHEN CT.MODALI LIKE 'OBRA TOMADA%' THEN '04' "
               "WHEN CT.MODALI LIKE 'MAT / SERV - CONCORRENCIA%' THEN '05' "
               "WHEN CT.MODALI LIKE 'OBRA CONCORRENCIA%' THEN '06' "
               "WHEN CT.MODALI LIKE 'PREGÃO PRESENCIAL%' THEN '12' WHEN CT.MODALI LIKE 'PREGÃO ELETRÔNICO%' THEN '13' "
               "ELSE '08' END) AS MLIC_CODIGO ")
        .arg(ContractType, fromAgreement.arg(QStringLiteral("CX.NUMERO")),
             fromAgreement.arg(QStringLiteral("CAST(EXTRACT(YEAR FROM CX.DTINSCRICAO) AS VARCHAR(4))")),
             fromAgreement.arg(QStringLiteral("CX.NUMADITIVO")), fromAgreement.arg(QStringLiteral("CX.NATUREZA")),
             tenderNumberSql(QStringLiteral("CT"), QStringLiteral("E.PROCLIC")));
    // Both halves of the union share these joins, so a contract gets the same legal officer and
    // tender data whether or not it has an amendment.
    const QString others = QStringLiteral(
        "LEFT JOIN DESFOR B ON B.INSMF = CT.CPFLEG "
        "LEFT JOIN CADLICITACAO I ON I.NLICITACAO = CT.NUMLIC "
        "LEFT JOIN CADLIC E ON E.NUMLIC = I.NUMLIC ");
    // No amendment of the month: the amendment columns are empty.
    const QString noAmendment = QStringLiteral(
        "(SELECT CAST(NULL AS VARCHAR(8)) AS TIPO, CAST(NULL AS VARCHAR(20)) AS NUMERO, "
        "CAST(NULL AS DATE) AS DTINSCRICAO, CAST(NULL AS VARCHAR(20)) AS NUMADITIVO, "
        "CAST(NULL AS VARCHAR(20)) AS NATUREZA, CAST(NULL AS DATE) AS DATAVENCIMENTO, "
        "CAST(NULL AS NUMERIC(15,2)) AS VALOR_ADITIVO FROM RDB$DATABASE)");
    // Each contract with each of its amendments of the month, and the
    // contracts signed in the month without one (the distinct rows of the
    // contracts left-joined to the amendments, read from the amendments'
    // side so that no contract scans them).
    return columns + QStringLiteral("FROM (%1) CX INNER JOIN CONTRATOS CT ON CT.CODIGO = CX.NUMERO ").arg(amendmentsOfMonth)
        + others + QStringLiteral("WHERE %1 OR %2 ").arg(inMonth(QStringLiteral("CT.DTASSI"), c),
                                                         inMonth(QStringLiteral("CX.DTINSCRICAO"), c))
        + QStringLiteral("UNION ") + columns + QStringLiteral("FROM CONTRATOS CT CROSS JOIN ") + noAmendment
        + QStringLiteral(" CX ") + others + QStringLiteral("WHERE ") + inMonth(QStringLiteral("CT.DTASSI"), c)
        + QStringLiteral(
              " AND NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO AD WHERE AD.CONTRATO = CT.CODIGO AND %1) "
              "AND NOT EXISTS (SELECT 1 FROM CADCONVADITAMENTO CA WHERE CAST(CA.CONVENIO AS VARCHAR(20)) = CT.CODIGO "
              "AND %2)")
              .arg(inMonth(QStringLiteral("AD.DTLAN"), c), inMonth(QStringLiteral("CA.DTLAN"), c));
}

// Nature '1' is the contract itself: the default when no amendment of the month exists.
bool natureIsOne(const Row& r)
{
    // This is an exact text comparison, so an agreement amendment's nature (its date, ';' and a
    // code) never counts as '1'.
    return r.text(QStringLiteral("CONT_NATUREZA")) == QLatin1String("1");
}

// The legal opinion's signer is a lawyer (document kind "O").
bool byLawyer(const Row& r)
{
    // An empty or null TIPOOAB gives false, so the name then comes from the supplier or the
    // contract's own responsible person.
    return toUpperAscii(allTrim(r.text(QStringLiteral("TIPOOAB")))) == QLatin1String("O");
}

// The PDF name is 'CONT_' followed by CONTRATO, the first four characters of the code. The tender
// number and year are required on every row, because no condition is passed.
const LayoutDescription ContractLayout{
    .name = "CONTRATO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractQuery}},
    .attachment = AttachmentName{"CONT_", byColumn("CONTRATO")},
    .steps = {
        contractNumbering(true),
        agreementNumbering(false),
        tenderNumberYearRequired(ContractsMenu),
        Derive{"Valor", [](Row& r) {
             // The contract's own row reports the contract's value.
             if (natureIsOne(r))
                 return r.value("CONT_VALOR");
             // Amendments of the natures listed in "2,4,6,7" report the amendment's value. Any
             // other nature, such as '3', leaves the column empty.
             return onebased::occursIn(r.text("CONT_NATUREZA"), "2,4,6,7") ? r.value("VALOR_ADITIVO") : Value();
         }},
    },
    .columns = {
        {"CONT_Numero", text(16), derived(ContractNumber)},
        {"CONT_NumAditivo", text(16), derived(ContractAmendmentNumber)},
        {"CONT_Tipo", integer(), asInteger(), col("CONT_TIPO")},
        {"CONT_Natureza", text(1), col("CONT_NATUREZA")},
        {"CONT_DataAssinatura", text(10), asDate(), col("CONT_DATAASSINATURA")},
        {"CONT_DataVencimento", text(10), raw(), [](const Row& r) {
             // The nature is padded to two characters first, so '2' and '5' both match and leave
             // no due date. The due-date check below exempts the same two natures.
             if (onebased::occursIn(strZero(2, r.text("CONT_NATUREZA")), "02,05"))
                 return Value(QString());
             // The layout and column names are passed to formatValue together with the date.
             return Value(formatValue(FormatKind::Date, r.value("CONT_DATAVENCIMENTO"), 10, {u"CONTRATO", u"CONT_DataVencimento"}));
         }},
        {"CONT_Objetivo", text(255), col("CONT_OBJETIVO")},
        {"CONT_NomeRespJuridico", text(50), [](const Row& r) {
             // A lawyer's opinion takes the signer registered on the tender (E). Otherwise the
             // supplier name or CT.RESPON chosen by the query is used.
             return r.value(byLawyer(r) ? "CONT_NOMERESPJURIDICO1" : "CONT_NOMERESPJURIDICO");
         }},
        {"CONT_NumOAB", text(10), [](const Row& r) {
             // Only a lawyer gets an OAB number. Its digits are kept and padded by strZero to ten,
             // so "MT 12.345" becomes "0000012345".
             return Value(byLawyer(r) ? strZero(10, onlyDigits(r.text("CONT_NUMOAB"))) : QString());
         }},
        {"CONT_PercCaucao", text(6), asAmount(), constant("")},
        {"TMO_Codigo", text(1), constant("1")},
        {"CONT_Valor", text(17), asAmount(), derived("Valor")},
        {"CONV_Numero", text(16), derived(AgreementNumber)},
        {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
        {"PLIC_Numero", text(16), col("PLIC_NUMERO")},
        {"MLIC_Codigo", text(2), zero("MLIC_CODIGO", 2)},
        {"CONT_NomeArqPDF", text(21), attachment()},
        {"CONT_NomeArqPDFFundamento", text(21), [](const Row& r) {
             // An amendment's legal-ground PDF has the same name as its attachment. The contract's
             // own row leaves it empty.
             return Value(natureIsOne(r) ? QString() : r.attachmentName());
         }},
        {"CONC_Numero", text(16), constant("")},
        {"CONC_Tipo", integer(), asText(1), constant("")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("CONT_DATAASSINATURA"),
         "Data de Assinatura do Contrato não pode ser vazia (Contrato: {VarContNumero})", ContractsMenu},
        {LogStatus::Error,
         [](const Row& r) {
             // Natures "2" and "5" are exempt, matching the empty due date the column writes for
             // them.
             return !QStringList{"2", "5"}.contains(r.text("CONT_NATUREZA")) && r.isEmpty("CONT_DATAVENCIMENTO");
         },
         "Data de Vencimento do Contrato não pode ser vazia (Contrato: {VarContNumero})", ContractsMenu},
        {LogStatus::Error, [](const Row& r) { return !byLawyer(r) && r.isEmpty("CONT_NOMERESPJURIDICO"); },
         "Nome do Responsável Juridico do Contrato não pode ser vazio (Contrato: {VarContNumero})", ContractsMenu},
        {LogStatus::Error, [](const Row& r) { return byLawyer(r) && r.isEmpty("CONT_NOMERESPJURIDICO1"); },
         "Nome do Responsável Juridico do Contrato não pode ser vazio (Contrato: {VarContNumero})",
         "Módulo Compras > 04 - Licitações > 04.01 - Abrir Licitação por Solicitação > Aba Parecer"},
        {LogStatus::Error, isEmpty("CONT_OBJETIVO"), "Objetivo do Contrato não pode ser vazio (Contrato: {VarContNumero})",
         ContractsMenu},
        // The attachment of an amendment is also its legal ground, tested first.
        {LogStatus::Warning, !Condition(natureIsOne) && attachmentMissing(), AttachmentWarning, "Contrato n.º {VarContNumero}"},
        {LogStatus::Warning, attachmentMissing(), AttachmentWarning, "Contrato n.º {VarContNumero}"},
    },
};

// ---------------------------------------------------------------- CONTRATADO, CONTRATADO_CERTIDAO

// Contracts signed in the month, or with an amendment registered in it.
QString signedOrAmended(const RunContext& c)
{
    // The two month tests are wrapped in parentheses so that callers can AND further terms after
    // them, as the certificate query does.
    return QStringLiteral("(%1 OR %2)").arg(inMonth(QStringLiteral("CT.DTASSI"), c), inMonth(QStringLiteral("CAD.DATAINSC"), c));
}

QString contractorQuery(const RunContext& c)
{
    // The left join repeats a contract once per amendment. DISTINCT collapses the repeated rows
    // that have equal values. The contractor is the supplier of CT.CODIF.
    return QStringLiteral(
               "SELECT DISTINCT %1, CT.CODIF, B.INSMF AS CG_IDENTIFICACAO "
               "FROM CONTRATOS CT INNER JOIN DESFOR B ON B.CODIF = CT.CODIF "
               "LEFT JOIN CONTRATOSADITAMENTO CAD ON CAD.CONTRATO = CT.CODIGO "
               "WHERE %2")
        .arg(contractColumns(c), signedOrAmended(c));
}

// Selects the certificates of each contractor registered with D.DATA_TCE in the month, for
// contracts signed or amended in the month.
QString contractorCertificateQuery(const RunContext& c)
{
    // Rows are sorted by the first eight selected columns, so the duplicate check below meets
    // repeated certificates in the same order on every run.
    return QStringLiteral(
               "SELECT DISTINCT %1, CT.CODIF, B.INSMF AS CG_IDENTIFICACAO, D.DOCNUMCRC AS CCERT_NUMERO, "
               "D.TIPOCERT_TCE AS TCERT_CODIGO, D.DATAEMICRC AS CCERT_DATAEMISSAO, D.DATAFIM AS CCERT_DATAVALIDADE "
               "FROM CONTRATOS CT INNER JOIN DESFOR B ON B.CODIF = CT.CODIF "
               "INNER JOIN DESFORCRC D ON D.CODIF = B.CODIF "
               "LEFT JOIN CONTRATOSADITAMENTO CAD ON CAD.CONTRATO = CT.CODIGO "
               "WHERE %2 AND %3 "
               "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")
        .arg(contractColumns(c), inMonth(QStringLiteral("D.DATA_TCE"), c), signedOrAmended(c));
}

// A single masking derivation shared as the first step of both contractor layouts, so both write
// the identifier in the same form.
const Derive MaskedIdentification = maskedIdentification();

// The message names the supplier code (CODIF), so the user can find a supplier with no CPF/CNPJ.
const Check EmptyIdentification{LogStatus::Error, [](const Row& r) { return r.personIdentifier().isEmpty(); },
                                "CPF/CNPJ do Contratado (Código: {CODIF}) não pode ser vazio", ContractsMenu};
// A blank TIPOCO becomes null through the NULLIF cast, so this check reports the blank instead of
// the query failing.
const Check EmptyContractType{LogStatus::Error, isEmpty("CONT_TIPO"), "Tipo do Contrato n.º {VarContNumero} não pode ser vazio",
                              ContractsMenu};

// This layout writes the same columns as ContractKey, followed by the masked identifier of the
// contract's supplier.
const LayoutDescription ContractorLayout{
    .name = "CONTRATADO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractorQuery}},
    .steps = {MaskedIdentification, contractNumbering(true)},
    .columns = {
        {"CONT_Numero", text(16), derived(ContractNumber)},
        {"CONT_NumAditivo", text(16), derived(ContractAmendmentNumber)},
        {"CONT_Tipo", integer(), asInteger(), col("CONT_TIPO")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
    },
    .checks = {EmptyContractType, EmptyIdentification},
};

// Certificate rows are checked for empty fields and date order. A row that duplicateOf flags on
// contract, amendment, type, identifier and certificate number is logged as a warning and skipped.
const LayoutDescription ContractorCertificateLayout{
    .name = "CONTRATADO_CERTIDAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractorCertificateQuery}},
    .steps = {MaskedIdentification, contractNumbering(true)},
    .columns = ContractKey + std::vector<Column>{
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CCERT_Numero", text(25), col("CCERT_NUMERO")},
        {"TCERT_Codigo", text(2), col("TCERT_CODIGO")},
        {"CCERT_DataEmissao", text(10), asDate(), col("CCERT_DATAEMISSAO")},
        {"CCERT_DataValidade", text(10), asDate(), col("CCERT_DATAVALIDADE")},
    },
    .checks = {
        EmptyIdentification,
        {LogStatus::Error, isEmpty("CCERT_NUMERO"), "O Código da Certidão do Contratado (Código: {CODIF}) não pode ser vazio",
         ContractsMenu},
        {LogStatus::Error, isEmpty("TCERT_CODIGO"), "Tipo de Certidão do Contratado (Código: {CODIF}) não pode ser vazio",
         "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores > Certidão de Regsitro Cadastral do Fornecedor"},
        EmptyContractType,
        {LogStatus::Error, isEmpty("CCERT_DATAEMISSAO"),
         "Data da Emissão da Certidão do Contratado (Código: {CODIF}) não pode ser vazio", SupplierCertificateMenu},
        {LogStatus::Error, isEmpty("CCERT_DATAVALIDADE"), "Data de Validade do Contratado (Código: {CODIF}) não pode ser vazio",
         SupplierCertificateMenu},
        {LogStatus::Error,
         [](const Row& r) {
             // This check runs only when both dates are present, so an empty date is reported only
             // by its own check.
             return !r.isEmpty("CCERT_DATAEMISSAO") && !r.isEmpty("CCERT_DATAVALIDADE")
                 && r.date("CCERT_DATAVALIDADE") < r.date("CCERT_DATAEMISSAO");
         },
         "A Data de Validade \"{CCERT_DATAVALIDADE}\" não pode ser Menor qua a Data de Emissão \"{CCERT_DATAEMISSAO}\" "
         "do Contratado (Código: {CODIF})",
         SupplierCertificateMenu},
        {LogStatus::Warning, duplicateOf({"CONT_Numero", "CONT_NumAditivo", "CONT_Tipo", "CG_Identificacao", "CCERT_Numero"}),
         "Numero do Documento \"{CCERT_NUMERO}\" duplicado para o CNPJ \"{VarCPFCNPJ}\". Observação: O registro foi "
         "considerado somente os Numeros, portanto procure o Código parecido com o citado ignorando letras e outros "
         "caracteres. (Contratado: {CODIF})",
         SupplierCertificateMenu, At::CurrentRow, RowAction::Skip},
    },
};

// ---------------------------------------------------------------- PUBLICACAO_CONTRATO

QString contractPublicationQuery(const RunContext& c)
{
    // Contracts published in the month, or with an amendment published in it. PCONT_TIPO is fixed
    // at '1'.
    return QStringLiteral(
               "SELECT DISTINCT %1, CT.DTPUBL AS PCONT_DATA, CAD.DTPUBLICACAO AS PCONT_DATAPUBL, '1' AS PCONT_TIPO, "
               "CT.VEICPUB AS PCONT_VEICCOMUNICACAO "
               "FROM CONTRATOS CT LEFT JOIN CONTRATOSADITAMENTO CAD ON CAD.CONTRATO = CT.CODIGO "
               "WHERE %2 OR %3")
        .arg(contractColumns(c), inMonth(QStringLiteral("CT.DTPUBL"), c), inMonth(QStringLiteral("CAD.DTPUBLICACAO"), c));
}

// The PDF name is 'PCONT_' followed by the contract number.
const LayoutDescription ContractPublicationLayout{
    .name = "PUBLICACAO_CONTRATO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractPublicationQuery}},
    .attachment = AttachmentName{"PCONT_", byColumn("CONT_NUMERO")},
    .steps = {contractNumbering(true)},
    .columns = ContractKey + std::vector<Column>{
        // An amendment's publication has a date of its own.
        {"PCONT_Data", text(10), asDate(), [](const Row& r) {
             // An amendment number whose first eleven characters are not all zeros takes the
             // amendment's publication date. A zero number, meaning the contract itself, takes
             // CT.DTPUBL.
             return r.value(r.derived(ContractAmendmentNumber).asText().left(11) != "00000000000" ? "PCONT_DATAPUBL" : "PCONT_DATA");
         }},
        {"PCONT_Tipo", text(1), col("PCONT_TIPO")},
        {"PCONT_VeicComunicacao", text(255), col("PCONT_VEICCOMUNICACAO")},
        {"PCONT_NomeArqPDF", text(22), attachment()},
    },
    .checks = {
        {LogStatus::Warning, attachmentMissing(), AttachmentWarning, "Contrato n.º {CONT_NUMERO}"},
        {LogStatus::Error, isEmpty("PCONT_VEICCOMUNICACAO"),
         "Veículo de Publicação do Contrato não foi informado (Contrato n.º {CONT_NUMERO})", ContractAmendmentsTabMenu},
    },
};

// ---------------------------------------------------------------- CONTRATO_APOSTILAMENTO

QString contractApostilleQuery(const RunContext& c)
{
    // The endorsement's month is matched to the run's month code, and the contract's signature
    // year to the exercise in CADCLI. CONTA_NUMERO pads the five-character term with six zeros and
    // adds the year. For example, term '00003' registered in 2015 gives "00000000003/2015", which
    // is sixteen characters and fills CONTA_Numero.
    return QStringLiteral(
               "SELECT %1, SUBSTRING(A.TERMO FROM 1 FOR 5) AS TERMO, "
               "'000000' || SUBSTRING(A.TERMO FROM 1 FOR 5) || '/' || EXTRACT(YEAR FROM A.DTLAN) AS CONTA_NUMERO, "
               "A.DTLAN AS CONTA_DATA, A.VALOR AS CONTA_VALOR "
               "FROM CONTRATOSAPOSTILAMENTO A INNER JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO "
               "WHERE EXTRACT(MONTH FROM A.DTLAN) = %2 "
               "AND EXTRACT(YEAR FROM CT.DTASSI) = (SELECT CADCLI.MEXER FROM CADCLI)")
        .arg(contractColumns(c), sql::quotedStr(c.monthCode));
}

// The PDF name is 'CONTA_' followed by the five-character term.
const LayoutDescription ContractEndorsementLayout{
    .name = "CONTRATO_APOSTILAMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = contractApostilleQuery}},
    .attachment = AttachmentName{"CONTA_", byColumn("TERMO")},
    .steps = {contractNumbering(true)},
    .columns = ContractKey + std::vector<Column>{
        {"CONTA_Numero", text(16), col("CONTA_NUMERO")},
        {"CONTA_Data", text(10), asDate(), col("CONTA_DATA")},
        {"CONTA_NomeArqPDF", text(22), attachment()},
        {"CONTA_Valor", text(17), asAmount(), col("CONTA_VALOR")},
    },
    .checks = {
        {LogStatus::Warning, attachmentMissing(), AttachmentWarning, "Contrato n.º {CONT_NUMERO}"},
    },
};

// ---------------------------------------------------------------- PARALISACAO_RESCISAO_CONTRATO

QString stoppageTerminationQuery(const RunContext& c)
{
    // Contracts annulled in the month. TIPOANU '1' or '2' gives '2' (rescission); every other
    // value gives '1' (suspension). The reason is cut to 120 characters to fit PRCONT_Motivo. The
    // term comes from CT.DTPUBANU.
    return QStringLiteral(
               "SELECT DISTINCT %1, CT.DTANULA AS PRCONT_DATA, SUBSTRING(CT.MOTIANU FROM 1 FOR 120) AS PRCONT_MOTIVO, "
               "CASE WHEN CT.TIPOANU IN ('1','2') THEN '2' ELSE '1' END AS PRCONT_TIPO, CT.DTPUBANU AS PRCONT_PRAZO "
               "FROM CONTRATOS CT WHERE %2")
        .arg(contractColumns(c), inMonth(QStringLiteral("CT.DTANULA"), c));
}

// A suspension (type "1") has a term; a rescission (type "2") has none.
bool isSuspension(const Row& r)
{
    // The type is padded before the test, so '1' becomes "01" and matches, while '2' becomes "02"
    // and does not.
    return onebased::occursIn(strZero(2, r.text(QStringLiteral("PRCONT_TIPO"))), QStringLiteral("01"));
}

// Only a suspension writes and requires a term. A rescission leaves PRCONT_Prazo empty, and its
// empty term is not reported.
const LayoutDescription ContractStoppageTerminationLayout{
    .name = "PARALISACAO_RESCISAO_CONTRATO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = stoppageTerminationQuery}},
    .steps = {contractNumbering(true)},
    .columns = ContractKey + std::vector<Column>{
        {"PRCONT_Data", text(10), asDate(), col("PRCONT_DATA")},
        {"PRCONT_Tipo", text(1), col("PRCONT_TIPO")},
        {"PRCONT_Motivo", text(120), col("PRCONT_MOTIVO")},
        {"PRCONT_Prazo", text(10), raw(), [](const Row& r) {
             // The layout and column names are passed to formatValue with the term date. A
             // rescission gets an empty string.
             return isSuspension(r) ? Value(formatValue(FormatKind::Date, r.value("PRCONT_PRAZO"), 10,
                                                        {u"PARALISACAO_RESCISAO_CONTRATO", u"PRCONT_Prazo"}))
                                    : Value(QString());
         }},
    },
    .checks = {
        {LogStatus::Error, isEmpty("PRCONT_DATA"), "Data de Anulação do Contrato não pode ser vazia (Contrato: {VarContNumero})",
         ContractAnnulButtonMenu},
        {LogStatus::Error, Condition(isSuspension) && isEmpty("PRCONT_PRAZO"),
         "Data de Prazo do Contrato não pode ser vazia (Contrato: {VarContNumero})", ContractAnnulButtonMenu},
        {LogStatus::Error, isEmpty("PRCONT_MOTIVO"),
         "Motivo de Rescisão/Paralisação do Contrato não pode ser vazio (Contrato: {VarContNumero})", ContractAnnulButtonMenu},
    },
};

// Registers the six contract layouts when the program starts. The bool only gives the call a place
// to run.
const bool registered = registerLayouts({&ContractorLayout, &ContractorCertificateLayout, &ContractLayout, &ContractEndorsementLayout,
                                         &ContractStoppageTerminationLayout, &ContractPublicationLayout});

} // namespace
} // namespace gen
