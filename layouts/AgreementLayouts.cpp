// Agreement and consortium layouts: the agreements signed and the amendments
// launched in the month with the shares of the four spheres, the parties and
// their certificates, the accounts rendered on agreement payments, the
// publications and rescissions; and the municipality's entries into and exits
// from intermunicipal consortia. Every agreement row names its agreement
// through the amendment numbering (AmendmentNumbering.h).

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/BankAccounts.h"
#include "layouts/DescriptionLists.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/Regional.h"

#include <array>

namespace gen {
namespace {

using namespace amendments;

// Menu path attached to every error raised by the agreement layout's checks, both the `required()`
// ones and the shares-sum check.
const QString AgreementsMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 8 - Convênios");
// Menu path attached to the accountability layout's protocol-number step and its empty-origin
// check.
const QString GrantAccountabilityMenu = QStringLiteral(
    "Módulo Contas > Prestação de Contas > AUX/SUBVENÇÃO/CONTRIBUIÇÕES - CONCEDIDOS > Prestação de Contas ");

// The number, year and amendment columns every agreement query begins with.
QString agreementColumns(const RunContext& c)
{
    // Callers put their next column straight after this text with no comma of their own, so the
    // appended amendment SQL is where the separator must come from. It also supplies the amendment
    // number and nature columns that the agreement branch of `agreementQuery` writes out by hand
    // in the same positions.
    return QStringLiteral("CV.EMPRESA, CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, ") + agreementAmendmentSql(c);
}

// Both key values are filled by the `agreementNumbering` step that each agreement layout lists.
// The termination layout repeats them under upper-case column names instead of using this list.
const std::vector<Column> AgreementKey{
    {"CONV_Numero", text(16), derived(AgreementNumber)},
    {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
};

// ---------------------------------------------------------------- CONVENIO

// The shares of the four spheres (1 federal, 2 state, 3 municipal, 4
// non-governmental): each side of the agreement puts its percentage on the
// sphere its kind names by its first character.
using Shares = std::array<Decimal, 4>;

// Example: beneficiary kind "3 - ..." with 20 and grantor kind "1 - ..." with 80 give {80, 0, 20,
// 0}. Two kinds on the same sphere add up, so "3" with 40 and "3" with 60 give 100 in slot 3. A
// kind whose first character is not 1 to 4 lands nowhere, and the sum check then fails.
Shares sharesOf(const QString& beneficiaryKind, const Value& beneficiaryShare, const QString& grantorKind,
                const Value& grantorShare)
{
    // Value-initialised to zeros, though every slot is rewritten by the loop.
    Shares shares{};
    for (int k = 0; k < 4; ++k) {
        // The sphere as the text "1" to "4", so it can be compared with the first character of
        // each kind.
        const QString sphere = QString::number(k + 1);
        Decimal share;
        // The beneficiary's share is assigned rather than added because `share` starts fresh on
        // each pass. The grantor's share is then added on top.
        if (beneficiaryKind.left(1) == sphere)
            share = beneficiaryShare.asDecimal();
        // A null grantor share is skipped, so an agreement with no grantor percentage contributes
        // only the beneficiary's share.
        if (grantorKind.left(1) == sphere && !grantorShare.isNull())
            share += grantorShare.asDecimal();
        shares[size_t(k)] = share;
    }
    return shares;
}

// The shares must add up to exactly 100; the message shows the sum as the
// program writes a number (decimal comma, no trailing zeros).
QString sharesSumMessage(const QString& agreement, const Decimal& sum)
{
    // The agreement number appears in double quotes exactly as read from `CONV_NUMERO`.
    return QStringLiteral("A soma dos percentuais do convênio n.º \"") + agreement
        + QStringLiteral("\" deverá ser igual a 100 (calculado = ") + regional().floatToStr(sum)
        + QStringLiteral(") para as participações federal, estadual, municipal e não governamental");
}

// What an agreement row and an amendment row share: the columns between their
// own amendment number and nature and their own dates and value.
const QString AgreementTerms = QStringLiteral(
    "CAST(CASE WHEN SUBSTRING(CV.TIPO FROM 1 FOR 1) IN ('1','2','3') THEN '2' ELSE '1' END AS VARCHAR(1)) AS CONV_TIPO, "
    "SUBSTRING(CV.MODALIDADE FROM 1 FOR 1) AS CONV_MODALIDADE, CV.TIPOFAVOREC, CV.TIPOCONC, CV.PARTICFAVOR, "
    "CV.PARTICCONC, '1' AS TMO_CODIGO, "
    "CASE WHEN CV.MODALIDADE <> '2' THEN CV.NUMPARCELA END AS CONV_NUMPARCELA, "
    "SUBSTRING(CV.TIPOPRES FROM 1 FOR 2) AS CONV_TIPOPRESTACAOCONTAS, B.BANCO AS BCO_CODIGO, "
    "B.AGENCIA AS AGN_CODIGO, B.CONTAC AS CCBCO_NUMERO, %1 AS CCBCO_TIPO, CV.LEGISLACAONUM AS LEI_NUMERO, "
    "CAST(CASE WHEN CV.NUMOBRA IS NULL THEN 'N' ELSE 'S' END AS VARCHAR(1)) AS CONV_OBRA, "
    "CV.FUNCAO AS CONV_AREAAPLICACAO, CV.CONVENIO ");

// One `UNION ALL` of two selections whose columns must line up by position. The first yields one
// row per agreement signed in the month: amendment number "00000000000/" plus the year, nature
// '1', `ORDEM` 0. Its left join to the amendments only multiplies rows, which `DISTINCT`
// collapses. The second yields each amendment launched in the month (by `C.DTLAN`), whatever month
// the agreement was signed, with `ORDEM` 1. Its value kind is '1' for a positive value, '2' for a
// negative one and null for zero, and its publication date falls back to the launch date.
QString agreementQuery(const RunContext& c)
{
    // The terms' own %1 is filled before they are pasted into both selections. The account-kind
    // SQL reads the `DESCON` row joined as B in each branch.
    const QString terms = AgreementTerms.arg(bank::accountKindSql(QStringLiteral("B")));
    // The agreements signed in the month, then the amendments launched in it;
    // per agreement, the agreement itself before its amendments.
    return QStringLiteral(
               "SELECT * FROM ("
               "SELECT DISTINCT CV.EMPRESA, CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, "
               "CAST('00000000000/' || CV.ANO AS VARCHAR(20)) AS CONV_NUMADITIVO, "
               "CAST('1' AS VARCHAR(2)) AS CONV_NATUREZA, %1, 0 AS ORDEM, "
               "CV.DATA AS CONV_DATAASSINATURA, CV.DTVENC AS CONV_DATAVENCIMENTO, "
               "SUBSTRING(CV.ESPECIF FROM 1 FOR 255) AS CONV_OBJETIVO, CV.DTPUB AS CONV_DATAPUBLICACAO, "
               "CAST(NULL AS VARCHAR(1)) AS CONV_TIPOADITIVOVALOR, CV.VALOR AS CONV_VALOR "
               "FROM CADCONV CV LEFT JOIN DESCON B ON B.CONTA = CV.CONTA "
               "LEFT JOIN CADCONVADITAMENTO C ON C.CONVENIO = CV.CONVENIO "
               "WHERE %2 "
               "UNION ALL "
               "SELECT DISTINCT %3 %1, 1, "
               "C.DTLAN, C.DATAENCERRAMENTO, SUBSTRING(C.DESCRICAO FROM 1 FOR 255), COALESCE(C.DTPUBL, C.DTLAN), "
               "CASE WHEN C.VALOR > 0 THEN '1' WHEN C.VALOR < 0 THEN '2' END, C.VALOR "
               "FROM CADCONV CV LEFT JOIN DESCON B ON B.CONTA = CV.CONTA "
               "INNER JOIN CADCONVADITAMENTO C ON C.CONVENIO = CV.CONVENIO "
               "WHERE %4"
               ") X ORDER BY X.CONVENIO, X.ORDEM, X.CONV_DATAASSINATURA, X.CONV_NUMADITIVO")
        .arg(terms, inMonth(QStringLiteral("CV.DATA"), c), agreementColumns(c), inMonth(QStringLiteral("C.DTLAN"), c));
}

// The law of the agreement, "number-year" ("0-0" when there is none).
Value lawPart(const Row& r, int part)
{
    // Example: "12-2019" gives "12" for part 0 and "2019" for part 1. An empty law gives "0" and
    // "0". A law without a hyphen, such as "15", gives "15" and an empty year, since `section`
    // returns empty past the last separator.
    const QString law = r.isEmpty("LEI_NUMERO") ? QStringLiteral("0-0") : r.text("LEI_NUMERO");
    return Value(law.section(QLatin1Char('-'), part, part));
}

QString agreementNumberText(const Row& r)
{
    // The number as stored, not the derived `AgreementNumber`; it is used only inside log
    // messages.
    return r.text(QStringLiteral("CONV_NUMERO"));
}

// An error check that fires when the named column is empty. Its message is the given text followed
// by "(Convênio n.º <number>)". Amendment rows share these columns through `AgreementTerms`, so
// they are checked alike.
Check required(const char* column, const char* what)
{
    return {LogStatus::Error, isEmpty(QString::fromLatin1(column)),
            [what](const Row& r) {
                return QString::fromUtf8(what) + QStringLiteral(" (Convênio n.º ") + agreementNumberText(r)
                    + QLatin1Char(')');
            },
            AgreementsMenu};
}

// Step order matters. `LeiNumero` and `LeiAno` must precede the `LawNumber` step that reads them,
// and `SomaParticipacoes` must precede the sum check. That step also leaves `Participacao1` to
// `Participacao4` on the row for the share columns.
const LayoutDescription AgreementLayout{
    .name = "CONVENIO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = agreementQuery}},
    .steps = {
        Derive{"TipoContaBancaria", [](Row& r) { return Value(bank::accountKind(r.text("CCBCO_TIPO"))); }},
        Derive{"LeiNumero", [](Row& r) { return lawPart(r, 0); }},
        Derive{"LeiAno", [](Row& r) { return lawPart(r, 1); }},
        Derive{"SomaParticipacoes", [](Row& r) {
             // The two kinds and percentages come from `TIPOFAVOREC`/`PARTICFAVOR` and
             // `TIPOCONC`/`PARTICCONC`, selected through `AgreementTerms`.
             const Shares shares = sharesOf(r.text("TIPOFAVOREC"), r.value("PARTICFAVOR"), r.text("TIPOCONC"),
                                            r.value("PARTICCONC"));
             Decimal sum;
             for (size_t k = 0; k < shares.size(); ++k) {
                 // The names `Participacao1` to `Participacao4` are the ones the four
                 // `CONV_Partic` columns read, slot 1 being federal.
                 r.set(QStringLiteral("Participacao%1").arg(k + 1), Value(shares[k]));
                 sum += shares[k];
             }
             // The following check compares this sum with exactly 100, so 99.99 fails as much as
             // 60 does.
             return Value(sum);
         }},
        required("CONV_MODALIDADE", "Modalidade do Convênio não Informado"),
        required("CONV_DATAASSINATURA", "Data de Inicio não Informado"),
        required("CONV_DATAVENCIMENTO", "Data de Encerramento não Informado"),
        required("CONV_DATAPUBLICACAO", "Data de Publicação do Convênio não Informado"),
        required("CONV_OBJETIVO", "Objetivo do Convênio não Informado"),
        required("CONV_AREAAPLICACAO", "Área de Aplicação do Convênio não Informado"),
        Check{LogStatus::Error, [](const Row& r) { return r.derived("SomaParticipacoes").asDecimal() != Decimal(100, 0); },
              [](const Row& r) {
                  // The sum is re-read from the derived value, so the message shows what was
                  // compared.
                  return sharesSumMessage(agreementNumberText(r), r.derived("SomaParticipacoes").asDecimal());
              },
              AgreementsMenu},
        Derive{LawNumber, [](Row& r) {
                   // Reads the number and year split by the earlier `Derive` steps. The result
                   // becomes the `LEI_Numero` column, and lookup failures are logged at error
                   // level.
                   const QString law = r.machinery().lawReference("LEI", r.derivedText("LeiNumero"),
                                                                 r.derivedText("LeiAno"), r.text("EMPRESA"), "23",
                                                                 true, LogStatus::Error);
                   return Value(law);
               }},
        agreementNumbering(true),
    },
    .columns = AgreementKey + std::vector<Column>{
        {"CONV_Natureza", text(1), col("CONV_NATUREZA")},
        {"CONV_Tipo", text(1), col("CONV_TIPO")},
        {"CONV_Modalidade", text(1), col("CONV_MODALIDADE")},
        {"CONV_ParticFederal", text(6), asAmount(), derived("Participacao1")},
        {"CONV_ParticEstadual", text(6), asAmount(), derived("Participacao2")},
        {"CONV_ParticMunicipal", text(6), asAmount(), derived("Participacao3")},
        {"CONV_ParticNaoGovernamental", text(6), asAmount(), derived("Participacao4")},
        {"TMO_Codigo", text(1), constant("1")},
        {"CONV_DataAssinatura", text(10), asDate(), col("CONV_DATAASSINATURA")},
        // The due date belongs to the agreement and to the amendments that
        // change the term.
        {"CONV_DataVencimento", text(10), raw(), [](const Row& r) {
             // Natures other than 1, 3 and 4 get an empty field rather than a formatted date. The
             // agreement row itself has nature '1', so it always carries its due date.
             if (!onebased::occursIn(r.text("CONV_NATUREZA"), QStringLiteral("1,3,4")))
                 return Value(QString());
             return Value(formatValue(FormatKind::Date, r.value("CONV_DATAVENCIMENTO"), 10,
                                      {u"CONVENIO", u"CONV_DataVencimento"}));
         }},
        {"CONV_Objetivo", text(255), col("CONV_OBJETIVO")},
        {"CONV_DataPublicacao", text(10), asDate(), col("CONV_DATAPUBLICACAO")},
        {"CONV_TipoAditivoValor", text(1), col("CONV_TIPOADITIVOVALOR")},
        {"CONV_Valor", text(17), asAmount(), col("CONV_VALOR")},
        {"CONV_NumParcela", integer(), raw(), [](const Row& r) {
             // Modality '2' always gets an empty field. The query already nulls the count for that
             // modality, and this keeps the formatter from seeing it.
             if (r.text("CONV_MODALIDADE") == QLatin1String("2"))
                 return Value(QString());
             return Value(formatValue(FormatKind::Integer, r.value("CONV_NUMPARCELA"), 0,
                                      {u"CONVENIO", u"CONV_NumParcela"}));
         }},
        {"CONV_TipoPrestacaoContas", text(2), col("CONV_TIPOPRESTACAOCONTAS")},
        {"CONV_NomeArqPDF", text(21), constant("")},
        {"BCO_Codigo", text(3), col("BCO_CODIGO")},
        {"AGN_Codigo", text(10), col("AGN_CODIGO")},
        {"CCBCO_Numero", text(16), col("CCBCO_NUMERO")},
        {"CCBCO_Tipo", text(1), derived("TipoContaBancaria")},
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"CONV_Obra", text(1), col("CONV_OBRA")},
        {"CONV_AreaAplicacao", text(2), col("CONV_AREAAPLICACAO")},
    },
};

// ---------------------------------------------------------------- PARTICIPANTE_CONVENIO, ..._CERTIDAO

// One selection per party, the grantor's (SIDE 1) before the beneficiary's
// (SIDE 2): the party as creditor and its percentage.
struct Party {
    // Tag selected as `SIDE`, which orders all of the grantor rows before all of the beneficiary
    // rows.
    const char* side;
    // `CADCONV` column holding the party's code, joined to `DESFOR.CODIF`.
    const char* creditor;
    // `CADCONV` column holding the party's percentage, selected as `PCONV_PERCPARTICIP`.
    const char* percentage;
};
// The grantor comes first, matching the "1"/"2" sort on `SIDE`.
const Party Parties[] = {{"1", "CODIF_CONC", "PARTICCONC"}, {"2", "CODIF", "PARTICFAVOR"}};

// A party is listed when its agreement was signed in the month or has an amendment launched in it.
// The inner join to `DESFOR` drops a side whose code has no supplier row. The value is the
// agreement value times the percentage over 100, e.g. 50000 at 20 gives 10000. A null or zero
// value gives 0, and a null percentage counts as 0.
QString participantQuery(const RunContext& c)
{
    QStringList selections;
    for (const Party& p : Parties)
        selections << QStringLiteral(
                          "SELECT DISTINCT %1 %2 AS SIDE, CV.CONVENIO, F.CODIF, F.INSMF AS CG_IDENTIFICACAO, "
                          "SUBSTRING(CV.MODALIDADE FROM 1 FOR 1) AS MODALIDADE, "
                          "COALESCE(CV.%4, 0) AS PCONV_PERCPARTICIP, "
                          "CASE WHEN CV.VALOR IS NOT NULL AND CV.VALOR <> 0 "
                          "THEN CV.VALOR / 100 * COALESCE(CV.%4, 0) ELSE 0 END AS PCONV_VALORPARTICIP "
                          "FROM CADCONV CV INNER JOIN DESFOR F ON F.CODIF = CV.%3 "
                          "LEFT JOIN DESCON B ON B.CONTA = CV.CONTA "
                          "LEFT JOIN CADCONVADITAMENTO C ON C.CONVENIO = CV.CONVENIO "
                          "WHERE (%5 OR %6)")
                          .arg(agreementColumns(c), QString::fromLatin1(p.side), QString::fromLatin1(p.creditor),
                               QString::fromLatin1(p.percentage), inMonth(QStringLiteral("CV.DATA"), c),
                               inMonth(QStringLiteral("C.DTLAN"), c));
    // Sorted by side, then by agreement.
    return QStringLiteral("SELECT * FROM (") + selections.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") X ORDER BY X.SIDE, X.CONVENIO");
}

// One row per certificate held in `DESFORCRC` by each party, without `DISTINCT`. Unlike the
// participant query, only agreements signed in the month are included; amendments launched in it
// do not bring their agreement in.
QString participantCertificateQuery(const RunContext& c)
{
    QStringList selections;
    for (const Party& p : Parties)
        selections << QStringLiteral(
                          "SELECT %1 %2 AS SIDE, CV.CONVENIO, F.CODIF, F.INSMF AS CG_IDENTIFICACAO, "
                          "D.DOCNUMCRC AS PCONVC_NUMERO, D.TIPOCERT_TCE AS TCERT_CODIGO, "
                          "D.DATAEMICRC AS PCONVC_DATAEMISSAO, D.DATAFIM AS PCONVC_DATAVALIDADE "
                          "FROM CADCONV CV INNER JOIN DESFOR F ON F.CODIF = CV.%3 "
                          "INNER JOIN DESFORCRC D ON D.CODIF = F.CODIF "
                          "WHERE %4")
                          .arg(agreementColumns(c), QString::fromLatin1(p.side), QString::fromLatin1(p.creditor),
                               inMonth(QStringLiteral("CV.DATA"), c));
    // Within a party, certificates are ordered by number and then by certificate type.
    return QStringLiteral("SELECT * FROM (") + selections.join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(") X ORDER BY X.SIDE, X.CONVENIO, X.PCONVC_NUMERO, X.TCERT_CODIGO");
}

// Reads `MODALIDADE`, the first character of the agreement's modality as both participant queries
// select it.
bool notModalityTwo(const Row& r)
{
    return r.text(QStringLiteral("MODALIDADE")) != QLatin1String("2");
}

// One row per party of each selected agreement, carrying its identification, percentage and value.
const LayoutDescription AgreementParticipantLayout{
    .name = "PARTICIPANTE_CONVENIO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = participantQuery}},
    .steps = {maskedIdentification(), agreementNumbering(true)},
    .columns = AgreementKey + std::vector<Column>{
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PCONV_PercParticip", text(6), raw(), [](const Row& r) {
             // Modality '2' leaves both the percentage and the value empty. Otherwise both are
             // formatted as amounts with two decimals.
             return notModalityTwo(r) ? Value(formatValue(FormatKind::Amount, r.value("PCONV_PERCPARTICIP"), 2,
                                                          {u"PARTICIPANTE_CONVENIO", u"PCONV_PercParticip"}))
                                      : Value(QString());
         }},
        {"PCONV_ValorParticip", text(17), raw(), [](const Row& r) {
             return notModalityTwo(r) ? Value(formatValue(FormatKind::Amount, r.value("PCONV_VALORPARTICIP"), 2,
                                                          {u"PARTICIPANTE_CONVENIO", u"PCONV_ValorParticip"}))
                                      : Value(QString());
         }},
    },
};

// One row per certificate of each party, keyed by the agreement and the party's identification.
const LayoutDescription AgreementParticipantCertificateLayout{
    .name = "PARTICIPANTE_CONVENIO_CERTIDAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = participantCertificateQuery}},
    .steps = {maskedIdentification(), agreementNumbering(true)},
    .columns = AgreementKey + std::vector<Column>{
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PCONVC_Numero", text(25), col("PCONVC_NUMERO")},
        {"TCERT_Codigo", text(2), col("TCERT_CODIGO")},
        {"PCONVC_DataEmissao", text(10), asDate(), col("PCONVC_DATAEMISSAO")},
        {"PCONVC_DataValidade", text(10), asDate(), col("PCONVC_DATAVALIDADE")},
    },
};

// ---------------------------------------------------------------- PRESTACAO_CONTAS_CONVENIO

QString agreementAccountabilityQuery(const RunContext& c)
{
    // One row per accountability document. The chain runs from the agreement's expense commitments
    // (`DESPES`) to their sub-payments (`DESSUB`), the accountability records for each
    // sub-payment, and those records' documents. The month is taken from `DPP.DTPRESTACAO`, and a
    // missing origin defaults to '3'. Approval is always 'S', the letter fields are empty and the
    // yield is '0'.
    return QStringLiteral(
               "SELECT %1 DS.NUMSUB AS PCCONV_NUMPARCELA, DS.DTPAG AS PCCONV_DATA, "
               "COALESCE(DPPD.ORIGEM, '3') AS PCCONV_ORIGEMRECURSO, DPPD.DOCUM AS PCCONV_NUMPROTOCOLO, "
               "DPPD.TOTAL AS PCCONV_VALOR, '' AS PCCONV_NUMOFICIOENCAMIN, '' AS PCCONV_DATAOFICIOENCAMIN, "
               "'S' AS PCCONV_APROVADA, '' AS PCCONV_MOTIVONAOAPROVACAO, '' AS PCCONV_PROVIDENCIAS, "
               "'0' AS PCCONV_RENDIMENTOAPLICACAO "
               "FROM CADCONV CV LEFT JOIN DESCON DC ON DC.CONTA = CV.CONTA "
               "INNER JOIN DESPES DP ON DP.CONVENIO = CV.CONVENIO "
               "INNER JOIN DESSUB DS ON DS.PKEMP = DP.PKEMP "
               "INNER JOIN DESPESPRESTACAO DPP ON DPP.PKEMP = DS.PKEMP AND DPP.NUMSUB = DS.NUMSUB "
               "INNER JOIN DESPESPRESTACAODOC DPPD ON DPPD.PRESTACAO = DPP.PRESTACAO "
               "WHERE %2 "
               "ORDER BY DPP.DTPRESTACAO, DPP.PRESTACAO, DPPD.DOCUM, DS.NUMSUB")
        .arg(agreementColumns(c), inMonth(QStringLiteral("DPP.DTPRESTACAO"), c));
}

// Trimmed before comparing, so " N " also counts as not approved.
bool notApproved(const Row& r)
{
    return allTrim(r.text(QStringLiteral("PCCONV_APROVADA"))) == QLatin1String("N");
}

// The step requires both the protocol number and the agreement year, the two parts from which the
// protocol column is built.
const LayoutDescription AgreementAccountingLayout{
    .name = "PRESTACAO_CONTAS_CONVENIO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = agreementAccountabilityQuery}},
    .steps = {
        agreementNumbering(true),
        numberPartsRequired("Número do Protocolo da Prestação do Convênio", {"Protocolo", "PCCONV_NUMPROTOCOLO"},
                            {"Ano do Convênio", "ANOCONVENIO"}, GrantAccountabilityMenu),
    },
    .columns = AgreementKey + std::vector<Column>{
        {"PCCONV_NumParcela", integer(), asInteger(), col("PCCONV_NUMPARCELA")},
        {"PCCONV_Data", text(10), asDate(), col("PCCONV_DATA")},
        {"PCCONV_OrigemRecurso", text(1), col("PCCONV_ORIGEMRECURSO")},
        {"PCCONV_NumProtocolo", text(16), raw(), numberWithYearOf(11, "PCCONV_NUMPROTOCOLO", "ANOCONVENIO")},
        {"PCCONV_NumOficioEncamin", text(16), col("PCCONV_NUMOFICIOENCAMIN")},
        // The letter's date only when one is given.
        {"PCCONV_DataOficioEncamin", text(10), asDate(), [](const Row& r) {
             // Text with no digits at all, e.g. an empty string, gives a null value for the date
             // formatter instead of the raw text.
             return onlyDigits(r.text("PCCONV_DATAOFICIOENCAMIN")).isEmpty() ? Value()
                                                                              : r.value("PCCONV_DATAOFICIOENCAMIN");
         }},
        {"PCCONV_Valor", text(17), asAmount(), col("PCCONV_VALOR")},
        {"PCCONV_Aprovada", text(1), col("PCCONV_APROVADA")},
        {"PCCONV_MotivoNaoAprovacao", text(250), [](const Row& r) {
             // The reason is sent only when the row is marked not approved, and is blank
             // otherwise.
             return notApproved(r) ? r.value("PCCONV_MOTIVONAOAPROVACAO") : Value(QString());
         }},
        {"PCCONV_Providencias", text(250), [](const Row& r) {
             // Same rule as the reason: the measures are sent only when not approved.
             return notApproved(r) ? r.value("PCCONV_PROVIDENCIAS") : Value(QString());
         }},
        {"PCCONV_RendimentoAplicacao", text(17), asAmount(), col("PCCONV_RENDIMENTOAPLICACAO")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("PCCONV_ORIGEMRECURSO"),
         "Origem do Recurso do da Prestação do Convênio não pode ser vazia (Convênio n.º {CONV_NUMERO})",
         GrantAccountabilityMenu},
    },
};

// ---------------------------------------------------------------- PUBLICACAO_CONVENIO, RESCISAO_CONVENIO

QString publicationQuery(const RunContext& c)
{
    // Selects agreements whose publication date falls in the month, whatever month they were
    // signed. The type and the medium are fixed texts.
    return QStringLiteral(
               "SELECT %1 CV.DTPUB AS PCONV_DATA, '1' AS PCONV_TIPO, 'NÃO CONSTA' AS PCONV_VEICCOMUNICACAO "
               "FROM CADCONV CV WHERE %2 ORDER BY CV.DTPUB, CV.CONVENIO")
        .arg(agreementColumns(c), inMonth(QStringLiteral("CV.DTPUB"), c));
}

QString terminationQuery(const RunContext& c)
{
    // Selects agreements annulled in the month by `DATA_ANU`, with the reason and publication date
    // of the annulment.
    return QStringLiteral(
               "SELECT %1 CV.DATA_ANU AS RCONV_DATA, CV.MOTIVO_ANU AS RCONV_MOTIVO, "
               "CV.DATA_PUBL_ANU AS RCONV_DATAPUBLICACAO "
               "FROM CADCONV CV WHERE %2 ORDER BY CV.DATA_ANU, CV.CONVENIO")
        .arg(agreementColumns(c), inMonth(QStringLiteral("CV.DATA_ANU"), c));
}

const LayoutDescription AgreementPublicationLayout{
    .name = "PUBLICACAO_CONVENIO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = publicationQuery}},
    .steps = {agreementNumbering(true)},
    .columns = AgreementKey + std::vector<Column>{
        {"PCONV_Data", text(10), asDate(), col("PCONV_DATA")},
        {"PCONV_Tipo", text(1), col("PCONV_TIPO")},
        {"PCONV_VeicComunicacao", text(255), col("PCONV_VEICCOMUNICACAO")},
    },
};

// Same key values as `AgreementKey` but spelled in upper case, and no agreement-wide checks.
const LayoutDescription AgreementTerminationLayout{
    .name = "RESCISAO_CONVENIO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = terminationQuery}},
    .steps = {agreementNumbering(true)},
    .columns = {
        {"CONV_NUMERO", text(16), derived(AgreementNumber)},
        {"CONV_NUMADITIVO", text(16), derived(AgreementAmendmentNumber)},
        {"RCONV_DATA", text(10), asDate(), col("RCONV_DATA")},
        {"RCONV_MOTIVO", text(120), col("RCONV_MOTIVO")},
        {"RCONV_DATAPUBLICACAO", text(10), asDate(), col("RCONV_DATAPUBLICACAO")},
    },
};

// ---------------------------------------------------------------- CONSORCIO_MUNICIPIOS_INICIO, ..._FIM

QString consortiumQuery(const RunContext& c, const QString& dateColumn)
{
    // `dateColumn` is pasted as a bare column name into both the month filter and the sort.
    // Callers pass only `DATAINICIO` or `DATAFIM`. Both layouts select the same four columns.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGOMUNICIPIO AS CMI_CODIGOMUNICIPIO, A.DATAINICIO AS CMI_DATAINICIO, "
               "A.DATAFIM AS CMF_DATAFIM FROM ZEVAZ_CONSORCIO A WHERE %1 "
               "ORDER BY A.%2, A.CODIGOMUNICIPIO, A.EMPRESA")
        .arg(inMonth(QStringLiteral("A.") + dateColumn, c), dateColumn);
}

// The start layout sends just these two columns; the end layout appends the exit date after them.
const std::vector<Column> ConsortiumColumns{
    {"CMI_CodigoMunicipio", text(6), col("CMI_CODIGOMUNICIPIO")},
    {"CMI_DataInicio", text(10), asDate(), col("CMI_DATAINICIO")},
};

// Entries are the consortium rows whose start date falls in the month.
const LayoutDescription MunicipalConsortiumStartLayout{
    .name = "CONSORCIO_MUNICIPIOS_INICIO",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) { return consortiumQuery(c, QStringLiteral("DATAINICIO")); }}},
    .columns = ConsortiumColumns,
};

// Exits are the consortium rows whose end date falls in the month, still carrying their start
// date.
const LayoutDescription MunicipalConsortiumEndLayout{
    .name = "CONSORCIO_MUNICIPIOS_FIM",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) { return consortiumQuery(c, QStringLiteral("DATAFIM")); }}},
    .columns = ConsortiumColumns + std::vector<Column>{
        {"CMF_DataFim", text(10), asDate(), col("CMF_DATAFIM")},
    },
};

// The call runs while this file's statics are initialised. The bool exists only to hold its
// result, so every layout above is registered before any run.
const bool registered = registerLayouts({&AgreementLayout, &AgreementParticipantLayout, &AgreementParticipantCertificateLayout,
                                         &AgreementAccountingLayout, &AgreementPublicationLayout, &AgreementTerminationLayout,
                                         &MunicipalConsortiumStartLayout, &MunicipalConsortiumEndLayout});

} // namespace
} // namespace gen
