// Commitment layouts: the commitments of the month, the split of the
// education sub-functions, the commitments that pay for public works and the
// annulments. The later expenditure layouts name a commitment by the same
// organ, unit and commitment number (000123/2015).

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"
#include "layouts/TenderNumber.h"

namespace gen {
namespace {

using namespace amendments;
using namespace expense;

// Menu path named in the log whenever a commitment row needs correcting; the tender-number step
// and the annulment note-number step also point the user here.
const QString CommitmentMenu = QStringLiteral("Módulo Contas > Despesa > 1 - Empenho");

// ---------------------------------------------------------------- EMPENHO

QString commitmentQuery(const RunContext& c)
{
    // Selects the month's commitments, leaving out rows whose allocation has B.EXTRA other than
    // 'N', rows of type 'RD' or 'AN' and rows whose value is not above zero. EMP_TIPO maps 'ES' to
    // '1', 'GL' to '2' and any other type to '3'. The ground keeps A.TIPO_FUNDMT when it is set;
    // otherwise it is read from the tender text in CASE order. For example, a null LICIT gives
    // '3', 'DISPENSA…' gives '2', and 'PREGÃO ELETRÔNICO' gives '1' with MLIC_CODIGO '13'. %1 is
    // the tender-number expression on alias A, %2 and %3 are the amendment expressions, and %4 is
    // the month filter on A.DATAE.
    return QStringLiteral(
               "SELECT B.EMPRESA, B.ORGAO AS ORG_CODIGO, B.UNIDADE AS UNOR_CODIGO, A.NEMPG, A.DATAE, "
               "B.FUNCAO AS FN_CODIGO, B.SUBFUNCAO AS SFN_CODIGO, B.PROGRAMA AS PRG_CODIGO, B.PROJATIV AS PRAT_NUMERO, "
               "A.CATEGORIA AS CTEC_CODIGO, A.GRUPO AS NDESP_CODIGO, A.MODALIDADE AS MDAP_CODIGO, "
               "A.ELEMENTO AS ELDE_CODIGO, A.DESDOBRO AS SELDE_CODIGO, "
               "CASE A.TPEM WHEN 'ES' THEN '1' WHEN 'GL' THEN '2' ELSE '3' END AS EMP_TIPO, "
               "A.VADEM AS EMP_VALOR, SUBSTRING(A.PRODU FROM 1 FOR 255) AS EMP_DESCRICAO, "
               "COALESCE(LPAD(B.FONRO, 6, '0'), '000000') AS DESTREC_CODIGO, "
               "B.FONINDUSO, B.FONGRUPO, B.FONCODIGO, A.CODIF, "
               "CASE WHEN A.CATEC LIKE '3.1%' OR A.LICIT = '' OR A.LICIT IS NULL OR A.LICIT LIKE 'DISPENSA%' "
               "OR A.LICIT LIKE 'INEX%' OR A.ELEMENTO = '11' THEN 'S' ELSE 'N' END AS EMP_COMPRADIRETAPROCESSO, "
               "COALESCE(A.TIPO_FUNDMT, CASE WHEN A.CATEC LIKE '3.1%' THEN '2' WHEN A.LICIT = '' THEN '2' "
               "WHEN A.LICIT IS NULL OR A.LICIT LIKE '%24%' THEN '3' "
               "WHEN A.LICIT LIKE 'DISPENSA%' OR A.LICIT LIKE 'INEX%' THEN '2' WHEN A.ELEMENTO = '11' THEN '2' "
               "WHEN A.LICIT LIKE 'OUTRO NÃO APLICAVEL%' THEN '2' ELSE '1' END) AS EMP_FUNDAMENTOCOMPRADIRETA, "
               "C.INSMF AS CG_IDENTIFICACAO, "
               "%1 AS PLIC_NUMERO, "
               "COALESCE(G.ESPECIETCE, CASE WHEN A.LICIT = 'MAT / SERV - CONVITE' THEN '01' "
               "WHEN A.LICIT = 'OBRA CONVITE' THEN '02' WHEN A.LICIT = 'MAT / SERV - TOMADA' THEN '03' "
               "WHEN A.LICIT = 'OBRA TOMADA' THEN '04' WHEN A.LICIT = 'MAT / SERV - CONCORRENCIA' THEN '05' "
               "WHEN A.LICIT = 'OBRA CONCORRENCIA' THEN '06' WHEN A.LICIT LIKE 'LEIL%' THEN '07' "
               "WHEN A.LICIT LIKE 'DISPENSA%' THEN '08' WHEN A.LICIT LIKE 'INEX%' THEN '09' "
               "WHEN A.LICIT = 'PREGÃO PRESENCIAL' THEN '12' WHEN A.LICIT = 'PREGÃO ELETRÔNICO' THEN '13' "
               "ELSE '08' END) AS MLIC_CODIGO, "
               "CASE WHEN COALESCE(A.CONTRATO, '') <> '' THEN '1' ELSE '3' END AS EMP_INSTRUMENTOCONTRATO, "
               "A.CONTRATO AS CONT_NUMERO, CT.ANO AS CONT_ANO, CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, "
               "%2 %3 "
               "CASE WHEN F.ZEVAZ_TIPOENG = '03' THEN '2' WHEN F.ZEVAZ_TIPOENG IN ('01','02','04','05') THEN '1' "
               "END AS EMP_TIPOSERVICOENGENHARIA "
               "FROM DESPES A "
               "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
               "LEFT JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO "
               "LEFT JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO "
               "LEFT JOIN CADOBRA F ON F.NUMERO = A.CODOBRA "
               "LEFT JOIN CADLICITACAO I ON I.NLICITACAO = A.NUMLIC "
               "LEFT JOIN CADLIC G ON G.NUMLIC = I.NUMLIC "
               "WHERE B.EXTRA = 'N' AND A.TPEM NOT IN ('RD','AN') AND %4 AND A.VADEM > 0 "
               "ORDER BY A.NEMPG, A.DATAE")
        .arg(tenderNumberSql(QStringLiteral("A"), QStringLiteral("A.PROCLIC")), contractAmendmentSql(c),
             agreementAmendmentSql(c), inMonth(QStringLiteral("A.DATAE"), c));
}

// The direct-purchase ground of the row, without blanks.
QString ground(const Row& r)
{
    // Checks and derivations compare this trimmed text against '0'…'3', so padding in the source
    // value cannot hide a ground.
    return allTrim(r.text(QStringLiteral("EMP_FUNDAMENTOCOMPRADIRETA")));
}

// Natures of expense (element and sub-element) that are engineering services.
bool isEngineeringNature(const Row& r)
{
    // Four-character keys made from the element followed by the sub-element.
    static const QStringList Natures{"3606", "3622", "3905", "3916", "3921"};
    // Both codes pass through strZero(2, …) before they are joined, so element 39 with sub-element
    // 05 gives "3905".
    const QString nature = strZero(2, r.text(QStringLiteral("ELDE_CODIGO"))) + strZero(2, r.text(QStringLiteral("SELDE_CODIGO")));
    // Element 51 counts for any sub-element. For other elements, the joined pair must be one of
    // the listed keys.
    return allTrim(r.text(QStringLiteral("ELDE_CODIGO"))) == QLatin1String("51") || Natures.contains(nature);
}

// Steps run in order, and later steps read what earlier ones derive. CompraDiretaProcesso must
// come before Licitacao, and Licitacao must come before the tender-number requirement and the
// PLIC/MLIC columns. The contract routine sets ContractNumber, and the EMP_InstrumentoContrato
// column reads it afterwards.
const LayoutDescription CommitmentLayout{
    .name = "EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commitmentQuery}},
    .steps = {
        commitmentNumberRequired(),
        maskedIdentification(),
        agreementNumbering(false),
        Step::routine([](Row& r) {
            // The query sets '1' only when A.CONTRATO is non-empty, so only those rows take
            // contract numbering.
            if (r.text("EMP_INSTRUMENTOCONTRATO") == "1")
                return applyContractNumbers(r, r.text("CONT_NATUREZA"), true);
            // Clearing both numbers makes EMP_InstrumentoContrato come out as "3". It also keeps a
            // value left by an earlier step out of the contract columns.
            r.set(ContractNumber, QString());
            // The amendment number is cleared together with the contract number, so no amendment
            // is written without its contract.
            r.set(ContractAmendmentNumber, QString());
            // Rows without a contract are kept; only the contract numbers are emptied.
            return RowAction::Keep;
        }),
        Derive{"BenefAssistenciaSocial", [](Row& r) { return Value(allTrim(r.text("FN_CODIGO")) == "08" ? "2" : ""); }},
        Derive{"CompraDiretaProcesso", [](Row& r) {
             // For grounds '0', '1' and '2', the flag is left empty. Any other ground writes the
             // query's 'S'/'N' as one character. For example, a null LICIT gives ground '3' and
             // flag 'S'.
             return QStringList{"0", "1", "2"}.contains(ground(r))
                 ? Value(QString())
                 : Value(formatValue(FormatKind::Text, r.value("EMP_COMPRADIRETAPROCESSO"), 1, {}));
         }},
        Derive{"Licitacao", [](Row& r) {
             // The row counts as tendered unless its ground is '2' or '3' or its flag is 'N'.
             // Ground '1' leaves the flag empty, so it gives true, and PLIC_Numero and MLIC_Codigo
             // are then written. Ground '3' gives false, and both columns stay empty.
             return Value(ground(r) != "2" && ground(r) != "3" && r.derivedText("CompraDiretaProcesso") != "N");
         }},
        tenderNumberYearRequired(CommitmentMenu, [](const Row& r) { return r.derived("Licitacao").asBool(); }),
        Derive{"TipoServicoEngenharia", [](Row& r) {
             // The query's engineering type ('03' gives '2'; '01', '02', '04' and '05' give '1')
             // is reported only for engineering natures. Every other row gets an empty value.
             return isEngineeringNature(r) ? r.value("EMP_TIPOSERVICOENGENHARIA") : Value();
         }},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"PRG_Codigo", text(4), col("PRG_CODIGO")},
        {"PRAT_Numero", text(5), zero("PRAT_NUMERO", 5)},
        {"CTEC_Codigo", text(1), col("CTEC_CODIGO")},
        {"NDESP_Codigo", text(1), col("NDESP_CODIGO")},
        {"MDAP_Codigo", text(2), col("MDAP_CODIGO")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"EMP_BenefAssistenciaSocial", text(1), raw(), derived("BenefAssistenciaSocial")},
        {"EMP_Data", text(10), asDate(), col("DATAE")},
        {"EMP_Tipo", text(1), col("EMP_TIPO")},
        {"EMP_Valor", text(17), asAmount(), col("EMP_VALOR")},
        {"EMP_Descricao", text(255), col("EMP_DESCRICAO")},
        {"EMP_CompraDiretaProcesso", text(1), derived("CompraDiretaProcesso")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PLIC_Numero", text(16), [](const Row& r) { return r.derived("Licitacao").asBool() ? r.value("PLIC_NUMERO") : Value(); }},
        {"MLIC_Codigo", text(2), [](const Row& r) {
             // The modality is padded to two characters only for tendered rows. Rows without a
             // tender get an empty value.
             return r.derived("Licitacao").asBool() ? Value(strZero(2, r.text("MLIC_CODIGO"))) : Value();
         }},
        {"EMP_InstrumentoContrato", integer(), raw(), [](const Row& r) { return Value(r.derived(ContractNumber).asText().isEmpty() ? "3" : "1"); }},
        {"CONC_Numero", text(16), constant("")},
        {"CONC_Tipo", integer(), asText(1), constant("")},
        {"CONV_Numero", text(16), derived(AgreementNumber)},
        {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
        {"EMP_TipoDespesaRPPS", integer(), asText(1), constant("")},
        {"EMP_TipoServicoEngenharia", integer(), asText(2), derived("TipoServicoEngenharia")},
        {"EMP_FundamentoCompraDireta", integer(), asInteger(), col("EMP_FUNDAMENTOCOMPRADIRETA")},
        {"DRIDS_Codigo", text(1), zero("FONINDUSO", 1)},
        {"DRGRP_Codigo", text(1), zero("FONGRUPO", 1)},
        {"DRESP_Codigo", text(2), zero("FONCODIGO", 2)},
        {"DESTREC_CODIGO", text(6), zero("DESTREC_CODIGO", 6)},
    },
    .checks = {
        {LogStatus::Error, isEmpty("EMP_DESCRICAO"), "Histórico do Empenho não Informado (Empenho: {NEMPG})", CommitmentMenu},
        {LogStatus::Error, [](const Row& r) { return ground(r).isEmpty() || ground(r) == "0"; },
         "Tipo do Fundamento de Compra Direta \"{EMP_FUNDAMENTOCOMPRADIRETA}\" do Empenho não Informado ou esta "
         "inválida. (Empenho: {NEMPG})",
         CommitmentMenu},
        {LogStatus::Warning,
         [](const Row& r) {
             // This is only a warning, so a row with ground '1' or flag 'S' and no tender number
             // is still written.
             return (ground(r) == "1" || r.derivedText("CompraDiretaProcesso") == "S") && r.isEmpty("PLIC_NUMERO");
         },
         "Número da Licitação do Empenho é Obrigatório informar quando EMP_FundamentoCompraDireta = \"1\" ou "
         "EMP_CompraDiretaProcesso = \"S\" (Empenho: {NEMPG}) ",
         "Módulo Contas > Despesa > 1 - Empenho "},
    },
};

// ---------------------------------------------------------------- EMPENHO_SUBFUNCAO

QString commitmentSubfunctionQuery(const RunContext& c)
{
    // Only sub-functions 366 and 367 are selected, and annulments ('AN') are left out. EMPS_TIPO
    // is '1' for TIPO 'EF'. It is '3' only for 367 with 'EI', and '2' otherwise, so 366 with 'EI'
    // gives '2'.
    return QStringLiteral(
               "SELECT B.EMPRESA, B.ORGAO AS ORG_CODIGO, B.UNIDADE AS UNOR_CODIGO, A.NEMPG, A.DATAE, "
               "CASE WHEN B.TIPO = 'EF' THEN '1' WHEN B.SUBFUNCAO = 367 AND B.TIPO = 'EI' THEN '3' ELSE '2' END AS EMPS_TIPO, "
               "A.VADEM AS EMPS_VALOR "
               "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "WHERE B.SUBFUNCAO IN (366,367) AND A.TPEM <> 'AN' AND %1")
        .arg(inMonth(QStringLiteral("A.DATAE"), c));
}

// ORG, UNOR and EMP_Numero use the same widths and padding as EMPENHO, so each split row names a
// commitment of that file.
const LayoutDescription CommitmentSubfunctionLayout{
    .name = "EMPENHO_SUBFUNCAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commitmentSubfunctionQuery}},
    .steps = {commitmentNumberRequired()},
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"EMPS_Tipo", text(1), col("EMPS_TIPO")},
        {"EMPS_Valor", text(17), asAmount(), col("EMPS_VALOR")},
    },
};

// ---------------------------------------------------------------- EMPENHO_OBRA_PROJETO

QString commitmentWorkProjectQuery(const RunContext& c)
{
    // The inner join with CADOBRA, plus the non-null engineering type, limits the rows to
    // commitments tied to a public work. EMPOP_TIPO maps '03' to '2' as EMPENHO does, and every
    // other type to '1'. ANOEMP comes from the commitment date and feeds the year part of
    // EMP_Numero.
    return QStringLiteral(
               "SELECT B.EMPRESA, CASE WHEN C.ZEVAZ_TIPOENG = '03' THEN '2' ELSE '1' END AS EMPOP_TIPO, "
               "B.ORGAO AS ORG_CODIGO, B.UNIDADE AS UNOR_CODIGO, A.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANOEMP, "
               "C.COD_GEOOBRA AS EMPOP_CODIGO "
               "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "INNER JOIN CADOBRA C ON C.NUMERO = A.CODOBRA "
               "WHERE C.ZEVAZ_TIPOENG IS NOT NULL AND %1")
        .arg(inMonth(QStringLiteral("A.DATAE"), c));
}

// The number-required step is given the log labels and source columns (NEMPG, ANOEMP) that
// commitmentNumberOfYear also reads for EMP_Numero.
const LayoutDescription CommitmentWorkProjectLayout{
    .name = "EMPENHO_OBRA_PROJETO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commitmentWorkProjectQuery}},
    .steps = {commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"})},
    .columns = {
        {"EMPOP_Tipo", integer(), asInteger(), col("EMPOP_TIPO")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        // As in EMPENHO, so that the two files name the same unit.
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), raw(), commitmentNumberOfYear("NEMPG", "ANOEMP")},
        {"EMPOP_Codigo", text(20), col("EMPOP_CODIGO")},
    },
};

// ---------------------------------------------------------------- ANULACAO_EMPENHO

QString commitmentAnnulmentQuery(const RunContext& c)
{
    // Row A is the annulment ('AN' or 'DA') dated in the month. Row C is the commitment it annuls,
    // reached through A.PKEMPA = C.PKEMP. The number and the year (ANOEMP) come from C; the date,
    // value and reason come from A. The value has its sign flipped, so a stored -150.00 is written
    // as 150.00. The reason is cut to 120 characters, which fits ANUL_Motivo. The reason code is
    // fixed at 5.
    return QStringLiteral(
               "SELECT B.EMPRESA, B.ORGAO AS ORG_CODIGO, B.UNIDADE AS UNOR_CODIGO, C.NEMPG AS EMP_NUMERO, "
               "A.PKEMP AS ANUL_NUMNOTAANULACAO, EXTRACT(YEAR FROM C.DATAE) AS ANOEMP, A.DATAE AS ANUL_DATA, "
               "A.VADEM * -1 AS ANUL_VALOR, SUBSTRING(A.PRODU FROM 1 FOR 120) AS ANUL_MOTIVO, 5 AS ANUL_CODIGOMOTIVO "
               "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMPA "
               "WHERE A.TPEM IN ('AN','DA') AND %1 AND B.EXTRA = 'N' AND C.TPEM <> 'RD' "
               "ORDER BY A.DATAE, A.NEMPG")
        .arg(inMonth(QStringLiteral("A.DATAE"), c));
}

// Both the commitment number and the note number are built with ANOEMP, the year of the annulled
// commitment rather than the year of the annulment. The note-number requirement applies only when
// ANOEMP is not blank.
const LayoutDescription CommitmentAnnulmentLayout{
    .name = "ANULACAO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = commitmentAnnulmentQuery}},
    .steps = {
        commitmentNumberRequired({"Empenho", "EMP_NUMERO"}, {"Ano", "ANOEMP"}),
        numberPartsRequired("Número da Nota de Anulação", {"Nota de Anulação", "ANUL_NUMNOTAANULACAO"},
                            {"Ano do Empenho", "ANOEMP"}, CommitmentMenu, !isBlank("ANOEMP")),
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), raw(), commitmentNumberOfYear("EMP_NUMERO", "ANOEMP")},
        {"ANUL_NumNotaAnulacao", text(11), raw(), commitmentNumberOfYear("ANUL_NUMNOTAANULACAO", "ANOEMP")},
        {"ANUL_Data", text(10), asDate(), col("ANUL_DATA")},
        {"ANUL_Valor", text(17), asAmount(), col("ANUL_VALOR")},
        {"ANUL_Motivo", text(120), col("ANUL_MOTIVO")},
        {"ANUL_CodigoMotivo", integer(), asInteger(), col("ANUL_CODIGOMOTIVO")},
        {"ANUL_NumProcessoTCE", text(14), raw(), constant("")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("ANUL_MOTIVO"), "Histórico do Empenho de Anulação não pode ser vazio (Empenho: {@EMP_Numero})",
         CommitmentMenu},
    },
};

// Registers the four layouts when the program starts. The bool only gives the call a place to run.
const bool registered = registerLayouts({&CommitmentLayout, &CommitmentSubfunctionLayout, &CommitmentWorkProjectLayout, &CommitmentAnnulmentLayout});

} // namespace
} // namespace gen
