// Carried-over commitment layouts: which commitments of earlier years were
// inscribed as carried over (the initial load, and the year's inscriptions at
// the close of December), how they moved in the month (cancelled, liquidated,
// paid from cash or bank and the annulments), one item per liquidation of a
// carried-over commitment, and, beside them among the expenditure files, the
// revenue that reimbursed expenses. A carried-over commitment is reported
// under the organ, unit, function and classification of the year it was made
// in (CODLO_ANT, CFPRO_ANT, CATEC_ANT).

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/CarriedOverAllocation.h"
#include "layouts/DescriptionLists.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"

namespace gen {
namespace {

using namespace amendments;
using namespace expense;
using namespace carriedover;

const QString FiscalYear = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// The last day of the run's period as a date literal ('31.05.2015').
QString periodEndSql(const RunContext& c)
{
    return QStringLiteral("CAST('%1.%2.%3' AS DATE)").arg(c.dayCode, c.monthCode, c.year);
}

// ---------------------------------------------------------------- INSCRICAO_RESTO_PAGAR

// What the two inscription statements read differently.
struct InscriptionSource {
    QString entity;       // the entity column
    QString value;        // the amount inscribed
    QString functional;   // the functional classification (function 1-2, sub-function 4-6)
    QString sources;      // FONINDUSO, FONGRUPO, FONCODIGO and the source code
    QString sourceCode;   // the source the row reports
    QString from;         // FROM ... WHERE ...
};

// The select list both statements give. The description of the resource
// source is read for the source the row reports, so that code and
// description name the same source.
QString inscriptionSelect(const QString& kind, const InscriptionSource& s, const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT %1 AS EMPRESA, %2 AS ORG_CODIGO, %3 AS UNOR_CODIGO, A.PKEMP, A.NEMPG, A.DATAE, "
               "'%4' AS IRP_TIPO, %5 AS IRP_VALOR, B.INSMF AS CG_IDENTIFICACAO, "
               "SUBSTRING(%6 FROM 1 FOR 2) AS FN_CODIGO, SUBSTRING(%6 FROM 4 FOR 3) AS SFN_CODIGO, "
               "CV.NUMCONV AS CONV_NUMERO, CV.ANO AS ANOCONVENIO, %7 %8, LPAD(%9, 6, '0') AS DESTREC_CODIGO, "
               "CASE WHEN %9 = '999999' THEN COALESCE(FO.DESCRICAO, 'OUTROS') ELSE '' END AS DESTREC_OUTRO ")
               .arg(s.entity, formerOrganSql(QStringLiteral("A")), formerUnitSql(QStringLiteral("A")), kind, s.value,
                    s.functional, agreementAmendmentSql(c), s.sources, s.sourceCode)
        + s.from;
}

// The commitments of earlier years on carried-over allocations, processed and unprocessed.
QString initialInscriptionQuery(const RunContext& c)
{
    const auto part = [&c](const QString& kind, const QString& condition) {
        return inscriptionSelect(
            kind,
            {.entity = QStringLiteral("C.EMPRESA"),
             .value = QStringLiteral("A.VADEM"),
             .functional = QStringLiteral("A.CFPRO_ANT"),
             .sources = QStringLiteral("A.FRI AS FONINDUSO, A.FRG AS FONGRUPO, A.FRC AS FONCODIGO"),
             .sourceCode = QStringLiteral("A.FONRO"),
             .from = QStringLiteral("FROM DESPES A "
                                    "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                                    "LEFT JOIN DESDIS C ON C.FICHA = A.FICHA "
                                    "LEFT JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO "
                                    "LEFT JOIN VIEWLIQ V ON V.PKEMP = A.PKEMP "
                                    "LEFT JOIN FONRO FO ON FO.FONRO = A.FONRO "
                                    "WHERE EXTRACT(YEAR FROM A.DATAE) < %1 AND A.VADEM > 0 AND %2 AND %3")
                         .arg(FiscalYear, allocationSql(QStringLiteral("C")), condition)},
            c);
    };
    return part(ProcessedKind, processedSql(QStringLiteral("C"))) + QStringLiteral(" UNION ALL ")
        + part(UnprocessedKind, unprocessedSql(QStringLiteral("C"))) + QStringLiteral(" ORDER BY 6, 5, 7");
}

// The year's commitments inscribed at its close: a row for the processed and
// one for the unprocessed amount. The resource source is the commitment's of
// the year it was made in, else its allocation's.
QString yearEndInscriptionQuery(const RunContext& c)
{
    const auto part = [&c](const QString& kind, const QString& amount) {
        return inscriptionSelect(
            kind,
            {.entity = QStringLiteral("A.EMPRESA"),
             .value = QStringLiteral("A.") + amount,
             .functional = QStringLiteral("COALESCE(A.CFPRO_ANT, A.CFPRO)"),
             .sources = QStringLiteral("CASE WHEN D.FONRO IS NULL THEN C.FONINDUSO ELSE D.FRI END AS FONINDUSO, "
                                       "CASE WHEN D.FONRO IS NULL THEN C.FONGRUPO ELSE D.FRG END AS FONGRUPO, "
                                       "CASE WHEN D.FONRO IS NULL THEN C.FONCODIGO ELSE D.FRC END AS FONCODIGO"),
             .sourceCode = QStringLiteral("COALESCE(D.FONRO, C.FONRO)"),
             .from = QStringLiteral("FROM FRESPA A "
                                    "INNER JOIN DESFOR B ON B.CODIF = A.CODIF "
                                    "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
                                    "LEFT JOIN DESDIS C ON C.FICHA = D.FICHA "
                                    "LEFT JOIN CADCONV CV ON CV.CONVENIO = D.CONVENIO "
                                    "LEFT JOIN VIEWLIQ V ON V.PKEMP = D.PKEMP "
                                    "LEFT JOIN FONRO FO ON FO.FONRO = COALESCE(D.FONRO, C.FONRO) "
                                    "WHERE EXTRACT(YEAR FROM A.DATAE) = %1 AND A.%2 > 0")
                         .arg(FiscalYear, amount)},
            c);
    };
    return part(ProcessedKind, QStringLiteral("PROCESSADO")) + QStringLiteral(" UNION ALL ")
        + part(UnprocessedKind, QStringLiteral("NPROCESSADO")) + QStringLiteral(" ORDER BY 6, 5, 7 DESC");
}

// The monthly load reads the inscriptions in December only; in the other
// months the file is begun and closed without rows.
std::optional<SourceRows> monthlyInscriptions(LayoutMachinery& m, RunState&)
{
    if (m.run().monthCode != QLatin1String("12"))
        return SourceRows(QStringList{QStringLiteral("EMPRESA")}, {});
    return SourceRows::fetch(m.connection(), yearEndInscriptionQuery(m.run()));
}

// The date the processed commitment became due: its latest liquidation.
const QString LatestLiquidationSql = QStringLiteral("SELECT MAX(V.DATAE) AS DATAE FROM VIEWLIQ V WHERE V.PKEMP = ?");

bool isProcessed(const Row& r) { return r.text("IRP_TIPO") == ProcessedKind; }

QDate exigibility(const Row& r)
{
    return r.hasDerived("EXIGIBILIDADE.DATAE") ? r.derived("EXIGIBILIDADE.DATAE").asDate() : QDate();
}

const LayoutDescription CarriedOverInscriptionLayout{
    .name = "INSCRICAO_RESTO_PAGAR",
    .sources = {{.loads = {LoadType::Initial}, .sql = initialInscriptionQuery},
                {.loads = {LoadType::Monthly},
                 .rows = monthlyInscriptions}},
    .steps = {
        commitmentNumberRequired(),
        maskedIdentification(),
        agreementNumbering(false),
        Step::lookup({.name = "EXIGIBILIDADE",
                      .sql = LatestLiquidationSql,
                      .params = [](const Row& r) { return QList<Value>{r.value("PKEMP")}; }}),
        Check{LogStatus::Error, [](const Row& r) { return isProcessed(r) && !exigibility(r).isValid(); },
              [](const Row& r) {
                  return QStringLiteral("Informe da Data da Exigibilidade quando o Tipo for = 2 (Processado).  Empenho: ")
                      + strZero(6, r.text("NEMPG")) + QLatin1Char('/') + QString::number(r.date("DATAE").year());
              },
              " Sistema Contas > Empenho "},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"IRP_Tipo", text(1), col("IRP_TIPO")},
        {"IRP_Data", text(10), asDate(), col("DATAE")},
        {"IRP_Valor", text(17), asAmount(), col("IRP_VALOR")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"FN_Codigo", text(2), col("FN_CODIGO")},
        {"SFN_Codigo", text(3), col("SFN_CODIGO")},
        {"CONV_Numero", text(16), derived(AgreementNumber)},
        {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
        {"IRP_DataExigibilidade", text(10), [](const Row& r) {
             const QDate due = exigibility(r);
             return Value(isProcessed(r) && due.isValid() ? due.toString(QStringLiteral("dd/MM/yyyy")) : QString());
         }},
        {"IRP_DescricaoEmpenho", text(255), constant("")},
        {"DRIDS_Codigo", text(1), zero("FONINDUSO", 1)},
        {"DRGRP_Codigo", text(1), zero("FONGRUPO", 1)},
        {"DRESP_Codigo", text(2), zero("FONCODIGO", 2)},
        {"DESTREC_Codigo", text(6), zero("DESTREC_CODIGO", 6)},
        {"DESTREC_OUTRO", text(60), [](const Row& r) { return Value(r.text("DESTREC_OUTRO").left(60)); }},
    },
};

// ---------------------------------------------------------------- MOVIMENTO_RESTO_PAGAR

const QString CommitmentMenu = QStringLiteral("Módulo Contas > Despesa > Empenho");

// "Unidade Orçamentária Inválido (Empenho n.º 00123/2014)".
QString invalidUnitText(const Row& r)
{
    return QStringLiteral("Unidade Orçamentária Inválido (Empenho n.º ")
        + formatValue(FormatKind::Text, Value(strZero(5, r.text("NEMPG")) + QLatin1Char('/') + r.text("ANOEMP")), 11, {})
        + QLatin1Char(')');
}

// The organ and unit checks of the carried-over movements, one after the other.
const Check EmptyOrgan{LogStatus::Error, isEmpty("ORG_CODIGO"), invalidUnitText, CommitmentMenu};
const Check EmptyUnit{LogStatus::Error, isEmpty("UNOR_CODIGO"), invalidUnitText, CommitmentMenu};
const Check MovementNumber = commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"});

// The seven movements of the carried-over commitments in the month. Every
// select gives: entity, organ, unit, commitment number and year, kind, date,
// modality, motive, justification and value. With the dates at the period's
// end every select is dated on its last day and the payments are no longer
// grouped by their dates.
QString carriedOverMovementQuery(const RunContext& c)
{
    const bool atPeriodEnd = c.options.journalDatesAtPeriodEnd;
    const auto dateOf = [&](const char* column) {
        return atPeriodEnd ? periodEndSql(c) : QString::fromLatin1(column);
    };
    const QString none = QStringLiteral("CAST('' AS VARCHAR(255))");

    const QString cancellation =
        QStringLiteral("SELECT B.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, A.NEMPG, "
                       "EXTRACT(YEAR FROM D.DATAE) AS ANOEMP, %3 AS IRP_TIPO, %4 AS MOVRP_DATA, 1 AS MODALIDADE, "
                       "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS MOTIVO, %5 AS JUSTIFICATIVA, "
                       "SUM(A.VADEM) * -1 AS VALOR "
                       "FROM DESPES A "
                       "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                       "INNER JOIN DESPES D ON D.PKEMPA = A.PKEMP "
                       "WHERE A.VADEM < 0 AND %6 AND %7 "
                       "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
            .arg(formerOrganSql(QStringLiteral("A")), formerUnitSql(QStringLiteral("A")), kindSql(QStringLiteral("B")),
                 dateOf("A.DATAE"), none, allocationSql(QStringLiteral("B")), inMonth(QStringLiteral("A.DATAE"), c));

    const auto liquidation = [&](int modality, const QString& sign, const QString& value) {
        return QStringLiteral("SELECT B.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, A.NEMPG, "
                              "EXTRACT(YEAR FROM A.DATAE) AS ANOEMP, %3 AS IRP_TIPO, %4 AS MOVRP_DATA, %5 AS MODALIDADE, "
                              "%6 AS MOTIVO, %6 AS JUSTIFICATIVA, %7 AS VALOR "
                              "FROM VIEWLIQ V "
                              "INNER JOIN DESPES A ON A.PKEMP = V.PKEMP "
                              "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                              "WHERE V.VADEM %8 0 AND %9 AND %10 "
                              "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8")
            .arg(formerOrganSql(QStringLiteral("A")), formerUnitSql(QStringLiteral("A")), kindSql(QStringLiteral("B")),
                 dateOf("V.DATAE"), QString::number(modality), none, value, sign, allocationSql(QStringLiteral("B")))
            .arg(inMonth(QStringLiteral("V.DATAE"), c));
    };

    const auto payment = [&](const QString& modality, const QString& sign, const QString& value, const QString& account) {
        return QStringLiteral("SELECT D.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, C.NEMPG, "
                              "EXTRACT(YEAR FROM C.DATAE) AS ANOEMP, %3 AS IRP_TIPO, %4 AS MOVRP_DATA, %5 AS MODALIDADE, "
                              "%6 AS MOTIVO, CAST(SUBSTRING(C.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS JUSTIFICATIVA, "
                              "%7 AS VALOR "
                              "FROM RATEIO_PAGAMENTO A "
                              "INNER JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
                              "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
                              "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                              "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
                              "WHERE A.VALOR %8 0 AND %9 AND %10 AND %11 "
                              "GROUP BY D.EMPRESA, %1, %2, C.NEMPG, EXTRACT(YEAR FROM C.DATAE), %3, %12C.PRODU")
            .arg(formerOrganSql(QStringLiteral("C")), formerUnitSql(QStringLiteral("C")), kindSql(QStringLiteral("D")),
                 dateOf("A.DTLAN"), modality, none, value, sign, account)
            .arg(allocationSql(QStringLiteral("D")), inMonth(QStringLiteral("A.DTLAN"), c),
                 atPeriodEnd ? QString() : QStringLiteral("A.DTLAN, "));
    };
    // The modality follows the sign of the sum: positive, negative.
    const auto bySign = [](int positive, int negative) {
        return QStringLiteral("CASE WHEN SUM(A.VALOR) > 0 THEN %1 ELSE %2 END").arg(positive).arg(negative);
    };
    const QString cash = QStringLiteral("E.BALCO LIKE '3111%'");
    const QString bank = QStringLiteral("NOT E.BALCO LIKE '3111%'");
    const QString sum = QStringLiteral("SUM(A.VALOR)");
    const QString negated = QStringLiteral("SUM(A.VALOR) * -1");

    return QStringList{
               cancellation,
               liquidation(4, QStringLiteral(">"), QStringLiteral("SUM(V.VADEM)")),
               liquidation(9, QStringLiteral("<"), QStringLiteral("SUM(V.VADEM) * -1")),
               payment(bySign(3, 5), QStringLiteral(">"), sum, cash),
               payment(bySign(3, 7), QStringLiteral("<"), negated, cash),
               payment(bySign(2, 5), QStringLiteral(">"), sum, bank),
               payment(bySign(2, 5), QStringLiteral("<"), negated, bank),
           }
               .join(QStringLiteral(" UNION ALL "))
        + QStringLiteral(" ORDER BY 7, 5, 4, 8, 11");
}

// The columns a movement of a carried-over commitment and its items begin
// with: the commitment, its kind and the movement's date.
const std::vector<Column> MovementKey{
    {"ORG_Codigo", text(2), col("ORG_CODIGO")},
    {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
    {"EMP_Numero", text(11), commitmentNumberOfYear("NEMPG", "ANOEMP")},
    {"IRP_Tipo", text(1), col("IRP_TIPO")},
    {"MOVRP_Data", text(10), asDate(), col("MOVRP_DATA")},
};

const LayoutDescription CarriedOverMovementLayout{
    .name = "MOVIMENTO_RESTO_PAGAR",
    .sources = {{.loads = {LoadType::Monthly}, .sql = carriedOverMovementQuery}},
    .steps = {MovementNumber, EmptyOrgan, EmptyUnit},
    .columns = MovementKey + std::vector<Column>{
        {"TMOVRP_ModalidadeMovimento", integer(), asInteger(), col("MODALIDADE")},
        {"MOVRP_Valor", text(17), asAmount(), col("VALOR")},
        {"MOVRP_MotivoCancelamento", text(120), col("MOTIVO")},
        {"MOVRP_JustificativaForaOrdem", text(255), [](const Row& r) {
             const QString modality = r.text("MODALIDADE");
             return modality == "2" || modality == "3" ? r.value("JUSTIFICATIVA") : Value();
         }},
        {"LEI_Numero", text(10), constant("")},
        {"DECR_Numero", text(10), constant("")},
    },
};

// ---------------------------------------------------------------- ITEM_RESTO_PAGAR_NAO_PROCESSAD

// One item per liquidation of a carried-over commitment in the month, under
// the element and sub-element of the year the commitment was made in.
QString carriedOverItemQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT C.EMPRESA, %1 AS ORG_CODIGO, %2 AS UNOR_CODIGO, B.NEMPG, EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, "
               "%3 AS IRP_TIPO, A.DATAE AS MOVRP_DATA, SUBSTRING(B.CATEC_ANT FROM 8 FOR 2) AS ELDE_CODIGO, "
               "SUBSTRING(B.CATEC_ANT FROM 11 FOR 2) AS SELDE_CODIGO, ABS(SUM(A.VADEM)) AS IRP_VALOR "
               "FROM VIEWLIQ A "
               "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "WHERE C.BALCO LIKE '3211%' AND %4 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9 "
               "ORDER BY 7, 5, 4, 8, 9")
        .arg(formerOrganSql(QStringLiteral("B")), formerUnitSql(QStringLiteral("B")), kindSql(QStringLiteral("C")),
             inMonth(QStringLiteral("A.DATAE"), c));
}

const LayoutDescription UnprocessedCarriedOverItemLayout{
    .name = "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    .sources = {{.loads = {LoadType::Monthly}, .sql = carriedOverItemQuery}},
    .steps = {MovementNumber, EmptyOrgan, EmptyUnit},
    .columns = MovementKey + std::vector<Column>{
        {"TMOVRP_ModalidadeMovimento", integer(), asText(1), constant("4")},
        {"ELDE_Codigo", text(2), col("ELDE_CODIGO")},
        {"SELDE_Codigo", text(2), col("SELDE_CODIGO")},
        {"DELDE_Codigo", text(2), constant("00")},
        // The detail is always "00": no quantity, the unit "99".
        {"IRP_Quantidade", text(13), asAmount(), constant("")},
        {"IRP_UnidadeMedida", text(2), constant("99")},
        {"IRP_Valor", text(17), asAmount(), col("IRP_VALOR")},
    },
};

// ---------------------------------------------------------------- RECEITA_RESSARCIMENTO

// The journal's reimbursement revenue of the month (accounts 4192106... and
// 419329951...), per account, date and movement kind.
QString reimbursementRevenueQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.UG AS EMPRESA, A.BALCO, %1 AS MCC_DATA, "
               "CASE WHEN A.IE = 34 THEN '3' WHEN A.ESTORNO = 'S' THEN '6' ELSE '2' END AS TMC_CODIGO, "
               "'0' AS RR_NUMSEQUENCIAL, '3' AS RR_TIPORESSARCIMENTO, '' AS CG_IDENTIFICACAO, '' AS RR_NUMPROCESSO, "
               "CAST(COALESCE(SUM(A.CREDI), 0) AS NUMERIC(15,2)) AS RR_VALOR "
               "FROM CONDIA_TCE A "
               "WHERE A.IE IN (33,32,10,4,34) AND (A.BALCO LIKE '4192106%' OR A.BALCO LIKE '419329951%') AND %2 "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
               "ORDER BY 1, 2, 3, 4")
        .arg(c.options.journalDatesAtPeriodEnd ? QStringLiteral("'%1.%2.%3'").arg(c.dayCode, c.monthCode, c.year)
                                               : QStringLiteral("A.DATAE"),
             inMonth(QStringLiteral("A.DATAE"), c));
}

const LayoutDescription ReimbursementRevenueLayout{
    .name = "RECEITA_RESSARCIMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = reimbursementRevenueQuery}},
    // One name for every row of the month: the sequence number is always 0.
    .attachment = AttachmentName{"RR_", byColumn("RR_NUMSEQUENCIAL")},
    .steps = {
        Check{LogStatus::Warning, attachmentMissing(),
              "Indicativo: Crie ou altere Arquivo {@RR_NomeArqPDF} confome solicitado pelo Aplic",
              "Lançto n.º {RR_NUMSEQUENCIAL}"},
    },
    .columns = {
        {"ECTCE_Codigo", text(11), col("BALCO")},
        {"MCC_Data", text(10), raw(), [](const Row& r) {
             return Value(r.text("MCC_DATA").replace(QLatin1Char('.'), QLatin1Char('/')));
         }},
        {"TMC_Codigo", text(1), col("TMC_CODIGO")},
        {"RR_NumSequencial", integer(), asInteger(), col("RR_NUMSEQUENCIAL")},
        {"RR_TipoRessarcimento", integer(), asInteger(), col("RR_TIPORESSARCIMENTO")},
        {"CG_IDENTIFICACAO", text(20), constant("")},
        {"RR_NumProcesso", text(14), constant("")},
        {"RR_Valor", text(17), asAmount(), col("RR_VALOR")},
        {"RR_NomeArqPDF", text(19), attachment()},
    },
};

const bool registered = registerLayouts(
    {&CarriedOverInscriptionLayout, &CarriedOverMovementLayout, &UnprocessedCarriedOverItemLayout, &ReimbursementRevenueLayout});

} // namespace
} // namespace gen
