// Liquidation layouts: the liquidations of the month with the document behind
// each (invoice, receipt or another), one item line per liquidation and per
// annulment, the annulments of liquidations summed per annulment, and the
// invoices with their PDFs. They name the commitment as the commitment layouts
// do (organ, unit, 000123/2015) and add the liquidation number (000002/2015).

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"

namespace gen {
namespace {

using namespace amendments;
using namespace expense;

// How-to-fix text shared by the invoice layout's date check, its PDF name checks and the PDF copy;
// the NF-e number check names its own menu instead.
const QString InvoiceNumbersMenu = QStringLiteral("Módulo Contas > Despesa > Liquidação > Numero das Notas Fiscais");

// The run's month as statement parameter of the per-row lookups.
int monthOf(const Row& r) { return r.run().monthCode.toInt(); }
// The entity whose payments are looked for: the row's own, which is the run's
// entity when one is chosen, and still the right one in a run of all entities
// (code 0), where no payment has the entity 0.
Value entityOf(const Row& r) { return r.value("EMPRESA"); }

// The liquidation's month in the fiscal year of the database, for a statement
// prepared once (the month is its first parameter).
QString inMonthParameter(const QString& dateColumn)
{
    // %1 is replaced in both places. The month is the only marker, so a statement that uses this
    // must bind the month at this position among its "?" markers. The year is not a parameter: it
    // comes from CADCLI.MEXER, so the lookup stays in the database's fiscal year whatever the
    // run's year is.
    return QStringLiteral("EXTRACT(MONTH FROM %1) = ? AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
        .arg(dateColumn);
}

// ---------------------------------------------------------------- LIQUIDACAO_EMPENHO

QString liquidationQuery(const RunContext& c)
{
    // One row per positive liquidation (A.VADEM > 0) of the run's month, leaving out rows whose
    // EXTRA is not 'N' and commitments of kind RD, AN and DA. The two left joins keep a
    // liquidation that has no agreement, or no authorizer for its organ and unit. A missing
    // matriculation is then reported by the error check on PESS_MATRICULA rather than the row
    // being lost. agreementAmendmentSql(c) is spliced straight in front of the document-kind
    // expression in the select list.
    return QStringLiteral(
               "SELECT C.EMPRESA, C.ORGAO AS ORG_CODIGO, C.UNIDADE AS UNOR_CODIGO, B.NEMPG, B.DATAE, "
               "A.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO, A.DATAE AS LIQ_DATA, "
               "A.VADEM AS LIQ_VALOR, I.MATRICULA_TCE AS PESS_MATRICULA, CV.NUMCONV AS CONV_NUMERO, "
               "CV.ANO AS ANOCONVENIO, %1 %2 AS LIQ_TIPODOCUMENTOHABIL "
               "FROM VIEWLIQ A "
               "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
               "LEFT JOIN CADCONV CV ON CV.CONVENIO = B.CONVENIO "
               "LEFT JOIN TABAUTORIZADOR I ON I.PODER = C.PODER AND I.ORGAO = C.ORGAO AND I.UNIDADE = C.UNIDADE "
               "WHERE C.EXTRA = 'N' AND B.TPEM NOT IN ('RD', 'AN', 'DA') AND A.VADEM > 0 AND %3 "
               "ORDER BY A.DATAE, B.NEMPG, A.NUMSUB")
        .arg(agreementAmendmentSql(c), documentKindSql(QStringLiteral("B.ELEMENTO"), QStringLiteral("A.DOC")),
             inMonth(QStringLiteral("A.DATAE"), c));
}

// The payments of a liquidation: the paid sub-entries that pay it.
const QString PaymentsOfLiquidation = QStringLiteral(
    "FROM VIEWVAPAG VP "
    "INNER JOIN DESPES DP ON DP.PKEMP = VP.PKEMP "
    "INNER JOIN DESSUB DS ON DS.PKEMP = VP.PKEMP AND DS.NUMSUB = VP.NUMSUB "
    "INNER JOIN VIEWLIQ VL ON VL.PKEMP = DP.PKEMP AND VL.NUMSUB = DS.NUMLIQ ");

// The payment order's date of the first payment of the liquidation, for the
// check that a receipt is paid on the day it is liquidated. Parameters: the
// entity, the commitment and the liquidation number.
const QString PaymentDateSql = QStringLiteral("SELECT FIRST 1 OP.DATAE AS DATA_PAGAMENTO, ")
    + documentKindSql(QStringLiteral("DP.ELEMENTO"), QStringLiteral("VL.DOC")) + QStringLiteral(" AS TIPO_DOCUMENTO ")
    + PaymentsOfLiquidation
    + QStringLiteral(
          "INNER JOIN DESFOR DF ON DF.CODIF = DP.CODIF "
          "LEFT JOIN DESDIS DD ON DD.FICHA = DP.FICHA "
          "LEFT JOIN SUBORD SO ON SO.PKEMP = DS.PKEMP AND SO.NUMSUB = DS.NUMSUB "
          "LEFT JOIN ORDPAG OP ON OP.ORDPG = SO.ORDPG "
          "LEFT JOIN TABCATEC TC ON TC.CATEC = DP.CATEC OR TC.CATEC = DP.CATEC_ANT "
          "WHERE DD.EMPRESA = ? AND DP.NEMPG = ? AND VL.NUMSUB = ? AND DD.EXTRA = 'N' AND ")
    + containsAnySql(QStringLiteral("TC.CATEC"), {"3.3.90.35", "3.3.90.36", "3.3.90.39"})
    // The first payment: the earliest order, so that the check does not
    // depend on the order the database happens to return.
    + QStringLiteral(" ORDER BY OP.DATAE, OP.ORDPG, DS.NUMSUB");

// An invoice of the liquidation. Parameters: the month, organ, unit,
// commitment and liquidation number.
const QString InvoiceSql = QStringLiteral(
    "SELECT FIRST 1 A.NOTA FROM NOTA A "
    "INNER JOIN VIEWLIQ B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
    "INNER JOIN DESPES C ON C.PKEMP = B.PKEMP "
    "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
    "WHERE A.NOTA <> '000000000000' AND D.EXTRA = 'N' AND B.VADEM > 0 AND B.DOC LIKE '%NOTA FISCAL%' AND ")
    + inMonthParameter(QStringLiteral("B.DATAE"))
    + QStringLiteral(" AND D.ORGAO = ? AND D.UNIDADE = ? AND C.NEMPG = ? AND B.NUMSUB = ?");

// A payment of a receipt liquidation. Parameters: the entity, the month,
// organ, unit, commitment and liquidation number.
const QString ReceiptPaymentSql = QStringLiteral("SELECT FIRST 1 VP.PKEMP ") + PaymentsOfLiquidation
    + QStringLiteral("LEFT JOIN DESDIS DD ON DD.FICHA = DP.FICHA WHERE DD.EMPRESA = ? AND ")
    + inMonthParameter(QStringLiteral("VL.DATAE"))
    + QStringLiteral(" AND DD.EXTRA = 'N' AND VL.DOC LIKE '%RECIBO%' AND ")
    + containsAnySql(QStringLiteral("(DP.CATEC || COALESCE(DP.SUBDESDOBRO, '00'))"), receiptClassifications())
    + QStringLiteral(" AND DD.ORGAO = ? AND DD.UNIDADE = ? AND DP.NEMPG = ? AND VL.NUMSUB = ?");

// The liquidation's key in the order that the last four markers of InvoiceSql and
// ReceiptPaymentSql expect (organ, unit, commitment, liquidation number). Reordering it would make
// both lookups match another liquidation or none.
QList<Value> liquidationOfRow(const Row& r)
{
    return {r.value("ORG_CODIGO"), r.value("UNOR_CODIGO"), r.value("NEMPG"), r.value("LIQ_NUMERO")};
}

// The document code built by documentKindSql. The steps below treat "1" as an invoice and "2" as a
// receipt; any other code skips all three lookups and the checks that read them.
QString documentKind(const Row& r)
{
    return r.text("LIQ_TIPODOCUMENTOHABIL");
}

// A receipt must be paid on the day it is liquidated: the first payment of
// the liquidation, when its document is a receipt, has the liquidation's date.
bool receiptPaidOnAnotherDay(const Row& r)
{
    // True only when the DATA_PAGAMENTO lookup ran and found a payment whose own document code is
    // also "2", and whose order date differs, as text, from LIQ_DATA. A receipt with no payment
    // found is not warned about here; the PAGAMENTO_RECIBO error below reports it.
    return r.derived("DATA_PAGAMENTO").asBool() && r.derivedText("DATA_PAGAMENTO.TIPO_DOCUMENTO") == "2"
        && r.derivedText("DATA_PAGAMENTO.DATA_PAGAMENTO") != r.text("LIQ_DATA");
}

// Steps run in the listed order. Each lookup stores what it finds under its name, so it must come
// before the check that reads it. Each lookup runs only for the document code it serves, so an
// invoice liquidation never queries payments and a receipt never queries invoices.
const LayoutDescription LiquidationLayout{
    .name = "LIQUIDACAO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidationQuery}},
    .steps = {
        commitmentNumberRequired(),
        liquidationNumberRequired(),
        agreementNumbering(false),
        Step::lookup({.name = "DATA_PAGAMENTO",
                      .sql = PaymentDateSql,
                      .params = [](const Row& r) {
                          // Bound in the order of PaymentDateSql's markers: entity, commitment
                          // number, liquidation number. This lookup has no month, organ or unit
                          // marker.
                          return QList<Value>{entityOf(r), r.value("NEMPG"), r.value("LIQ_NUMERO")};
                      },
                      // Only a receipt liquidation is held to its payment's date.
                      .when = [](const Row& r) { return documentKind(r) == "2"; }}),
        Check{LogStatus::Warning, receiptPaidOnAnotherDay,
              "ADVERTÊNCIA: Para Liquidação de RECIBOS a Data precisa ser a mesma data da Liquidação.",
              "Módulo Contas > Ordem de Pagamento > Empenho: '{NEMPG}'"},
        Check{LogStatus::Error, isEmpty("PESS_MATRICULA"),
              "Matricula do Responsável pela Liquidação não Informado. Empresa/Orgao/Unidade: "
              "{EMPRESA}/{ORG_CODIGO}/{UNOR_CODIGO} EMP: {NEMPG}",
              "Módulo Contas > Cadastro Auxiliares > 10 - Autorizador de Despesa da Unidade Orçamentária"},
        Step::lookup({.name = "NOTA_FISCAL",
                      .sql = InvoiceSql,
                      .params = [](const Row& r) { return QList<Value>{monthOf(r)} + liquidationOfRow(r); },
                      // Only an invoice liquidation needs its invoice.
                      .when = [](const Row& r) { return documentKind(r) == "1"; }}),
        Check{LogStatus::Error, [](const Row& r) { return documentKind(r) == "1" && !r.derived("NOTA_FISCAL").asBool(); },
              "Para Liquidação do Tipo \"Nota Fiscal\" será necessário ter uma Nota Fiscal Cadastrada. Caso o "
              "lançamento não tenha Nota Fiscal, altere o tipo de documento para outro. Empenho/Liquidação: "
              "\"{NEMPG}/{LIQ_NUMERO}\"",
              "Módulo Contas > Despesas > Liquidação > Campo Tipo de Documento ou insira uma Nota no botão ao lado "
              "deste campo."},
        Step::lookup({.name = "PAGAMENTO_RECIBO",
                      .sql = ReceiptPaymentSql,
                      .params = [](const Row& r) {
                          // Entity comes first and month second because ReceiptPaymentSql tests
                          // DD.EMPRESA before the month; the four key values of liquidationOfRow
                          // follow.
                          return QList<Value>{entityOf(r), monthOf(r)} + liquidationOfRow(r);
                      },
                      // Only a receipt liquidation needs its payment.
                      .when = [](const Row& r) { return documentKind(r) == "2"; }}),
        Check{LogStatus::Error, [](const Row& r) { return documentKind(r) == "2" && !r.derived("PAGAMENTO_RECIBO").asBool(); },
              "Para Liquidação do Tipo \"Recibo\" será necessário ter um Lançamento de Pagamento Efetuado. Caso o "
              "lançamento não tenha Pagamento, altere o tipo de documento para outro. Empenho/Liquidação: "
              "\"{NEMPG}/{LIQ_NUMERO}\"",
              "Módulo Contas > Despesas > Liquidação > Campo Tipo de Documento."},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"LIQ_Numero", text(11), liquidationNumber()},
        {"LIQ_Data", text(10), asDate(), col("LIQ_DATA")},
        {"LIQ_Valor", text(17), asAmount(), col("LIQ_VALOR")},
        {"PESS_Matricula", text(10), [](const Row& r) {
             // An empty matriculation stays empty instead of becoming ten zeros. Otherwise it is
             // padded with zeros to ten characters, e.g. "4521" gives "0000004521".
             return Value(r.isEmpty("PESS_MATRICULA") ? QString() : strZero(10, r.text("PESS_MATRICULA")));
         }},
        {"LIQ_TipoDocumentoHabil", integer(), asText(1), col("LIQ_TIPODOCUMENTOHABIL")},
        {"CONV_Numero", text(16), derived(AgreementNumber)},
        {"CONV_NumAditivo", text(16), derived(AgreementAmendmentNumber)},
        {"LIQ_DataExigibilidade", text(10), constant("")},
    },
};

// ---------------------------------------------------------------- ITEM_LIQUIDACAO_EMPENHO

QString liquidationItemQuery(const RunContext& c)
{
    // A template filled twice below. %1 is the liquidation number expression, %2 the entry kind,
    // %3 the amount, %4 the month filter and %5 the rows taken. Quantity '1' and unit '09' are
    // constants, and the derived steps use them only when an item has a detail.
    const QString select = QStringLiteral(
        "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, B.NEMPG, B.DATAE, %1 AS LIQ_NUMERO, "
        "'%2' AS ILIQ_TIPOLANCAMENTO, %3 AS ILIQ_VALOR, B.ELEMENTO AS ELDE_CODIGO, B.DESDOBRO AS SELDE_CODIGO, "
        "COALESCE(B.SUBDESDOBRO, '00') AS DELDE_CODIGO, '1' AS ILIQ_QUANTIDADE, '09' AS ILIQ_UNIDADEMEDIDA, "
        "C.DATAE AS ILIQ_DATA, O.ZEVAZ_TIPOENG AS EMP_OBRATIPO, EXTRACT(YEAR FROM C.DATAE) AS ANOLIQUIDACAO "
        "FROM VIEWLIQ C "
        "INNER JOIN DESPES B ON B.PKEMP = C.PKEMP "
        "INNER JOIN DESDIS D ON D.FICHA = B.FICHA "
        "LEFT JOIN CADOBRA O ON O.NUMERO = B.CODOBRA "
        "WHERE D.EXTRA = 'N' AND %4 AND %5");
    // The first half takes positive liquidations as kind 2 under their own number. The second
    // takes annulments (negative VADEM) as kind 1 under the number of the liquidation they annul,
    // or 1 when NUMSUBA is null, negating the amount so it is written positive. ORDER BY 14, 4, 6,
    // 7 sorts by item date, commitment, liquidation number and kind. So on the same day an
    // annulment line comes before a liquidation line with the same number.
    const QString month = inMonth(QStringLiteral("C.DATAE"), c);
    // In the order of the liquidations, so that the log's row numbers stay the same run after run.
    return select.arg(QStringLiteral("C.NUMSUB"), QStringLiteral("2"), QStringLiteral("C.VADEM"), month,
                      QStringLiteral("B.TPEM NOT IN ('RD', 'AN', 'DA') AND C.VADEM > 0"))
        + QStringLiteral(" UNION ALL ")
        + select.arg(QStringLiteral("COALESCE(C.NUMSUBA, 1)"), QStringLiteral("1"), QStringLiteral("C.VADEM * -1"),
                     month, QStringLiteral("C.VADEM < 0"))
        + QStringLiteral(" ORDER BY 14, 4, 6, 7");
}

// Element and subelement pairs that make an item an engineering one besides element 51: 36/06,
// 36/22, 39/05, 39/16 and 39/21. These are the pairs named in the first engineering check's
// message.
const QStringList EngineeringNatures{"3606", "3622", "3905", "3916", "3921"};
// The natures of engineering services where the kind 04 (other services) belongs.
const QStringList OtherServicesNatures{"3622", "3916"};

QString element(const Row& r) { return r.derivedText("Elemento"); }
QString subElement(const Row& r) { return r.derivedText("SubElemento"); }
// The four-character key looked up in the nature lists, e.g. element "39" and subelement "16" give
// "3916". It relies on both derived values having two characters.
QString nature(const Row& r) { return element(r) + subElement(r); }
// The work kind read from CADOBRA through the commitment's work code. Whether it is empty, and its
// value, drive both engineering checks and the written kind.
QString workKind(const Row& r) { return r.text("EMP_OBRATIPO"); }

bool isEngineeringItem(const Row& r)
{
    // Reads the derived Elemento and SubElemento, so it only gives the right answer after those
    // Derive steps. For example, element 51 with any subelement qualifies, as does nature 3905,
    // while 3901 does not.
    return allTrim(element(r)) == "51" || EngineeringNatures.contains(nature(r));
}

bool isKindFour(const Row& r)
{
    bool number = false;
    // "04", "4" and " 4 " count as kind four after trimming; "", "4A" or "14" do not.
    return allTrim(workKind(r)).toInt(&number) == 4 && number;
}

QString text2(const Row& r, const QString& column)
{
    // Formats a source column as the two-character text used for the element, subelement, detail
    // and unit codes.
    return formatValue(FormatKind::Text, r.value(column), 2, {});
}

// How-to-fix text of both engineering checks, naming the row's commitment, element, subelement and
// work kind.
const Text ItemIdentification =
    " => Empenho: {@EMP_Numero} - Elemento: {Elemento} - SubElemento: {SubElemento} - Tipo de Obra: {EMP_OBRATIPO}";

// The Derive steps build on one another in order. SubElemento reads Elemento, Detalhe reads both,
// and Quantidade and UnidadeMedida read Detalhe. The checks and TipoServicoEngenharia read all of
// them, so a step moved above one it reads would see a value not yet derived.
const LayoutDescription LiquidationItemLayout{
    .name = "ITEM_LIQUIDACAO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidationItemQuery}},
    .standardFiles = {"SUBELEMENTO_DESPESA"},
    .steps = {
        commitmentNumberRequired(),
        liquidationNumberRequired(),
        Derive{"Elemento", [](Row& r) { return Value(text2(r, "ELDE_CODIGO")); }},
        Derive{"SubElemento", [](Row& r) {
                   // Only these elements keep their subelement; any other writes "00", e.g.
                   // element 33 with subelement 14 becomes 33/00.
                   static const QStringList WithSubElement{"30", "36", "39", "52"};
                   QString sub = WithSubElement.contains(allTrim(element(r))) ? text2(r, "SELDE_CODIGO")
                                                                              : QStringLiteral("00");
                   // Subelement 09 of element 30 is written as 99.
                   if (element(r) == "30" && sub == "09")
                       sub = QStringLiteral("99");
                   return Value(sub);
               }},
        Derive{"Detalhe", [](Row& r) {
                   // A detail is written only for 30/01 and 30/39. Since 30/09 has just become
                   // 30/99, it gets none, and every other item writes "00".
                   return Value(element(r) == "30" && (subElement(r) == "01" || subElement(r) == "39")
                                    ? text2(r, "DELDE_CODIGO")
                                    : QStringLiteral("00"));
               }},
        Derive{"Quantidade", [](Row& r) {
                   // The quantity is written only for an item with a detail; it is the query's
                   // constant 1, formatted as an amount with two decimals. Otherwise the column is
                   // empty.
                   return Value(r.derivedText("Detalhe") != "00"
                                    ? formatValue(FormatKind::Amount, r.value("ILIQ_QUANTIDADE"), 2, {})
                                    : QString());
               }},
        Derive{"UnidadeMedida", [](Row& r) {
                   // With a detail, the unit is the query's constant 09; without one, it is 99.
                   return Value(r.derivedText("Detalhe") != "00" ? text2(r, "ILIQ_UNIDADEMEDIDA") : QStringLiteral("99"));
               }},
        Check{LogStatus::Error, [](const Row& r) { return isEngineeringItem(r) && workKind(r).isEmpty(); },
              "O Campo ILIQ_TipoServicoEngenharia é Obrigatório informar quando o Elemento for 51, independentemente "
              "do SubElemento ou  o Elemento for 36 e SubElementos for 06 ou 22 ou o Elemento for 39 e SubElementos "
              "for 05 ou 16 ou 21.",
              ItemIdentification},
        Check{LogStatus::Error,
              [](const Row& r) {
                  // Rejects kind 04 outside 3622 and 3916. For example, 3905 with kind 04 is an
                  // error and 3916 with kind 04 passes; a non-engineering item with 04 is not
                  // checked at all.
                  return isEngineeringItem(r) && isKindFour(r) && !OtherServicesNatures.contains(nature(r));
              },
              "Para o Elemento e SubElemento Escolhido o Campo ILIQ_TipoServicoEngenharia (Tipo de Serviço "
              "Engenharia) não pode ser 04. OBSERVAÇÃO IMPORTANTE: Somente preencher este campo com o tipo 04 "
              "(Outros Serviços) quando o Elemento for 36 e o SubElemento for 22 ou  o Elemento for 39 e o "
              "SubElemento for 16. (vide layout Aplic)",
              ItemIdentification},
        // The kind 04 is written where it belongs (3622, 3916), as the second
        // check's own text asks; an empty kind or a 04 elsewhere stays empty.
        Derive{"TipoServicoEngenharia", [](Row& r) {
                   // The three early exits match the rows that the two checks log, so a row logged
                   // as an error writes no kind rather than a wrong one. Any other engineering
                   // item writes its kind formatted as a one-digit integer.
                   if (!isEngineeringItem(r) || workKind(r).isEmpty()
                       || (isKindFour(r) && !OtherServicesNatures.contains(nature(r))))
                       return Value(QString());
                   return Value(formatValue(FormatKind::Integer, r.value("EMP_OBRATIPO"), 1, {}));
               }},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"LIQ_Numero", text(11), liquidationNumber()},
        {"ELDE_Codigo", text(2), raw(), derived("Elemento")},
        {"SELDE_Codigo", text(2), raw(), derived("SubElemento")},
        {"DELDE_Codigo", text(2), raw(), derived("Detalhe")},
        {"ILIQ_TipoLancamento", text(1), col("ILIQ_TIPOLANCAMENTO")},
        {"ILIQ_Data", text(10), asDate(), col("ILIQ_DATA")},
        {"ILIQ_Quantidade", text(13), raw(), derived("Quantidade")},
        {"ILIQ_UnidadeMedida", text(2), raw(), derived("UnidadeMedida")},
        {"ILIQ_Valor", text(17), asAmount(), col("ILIQ_VALOR")},
        {"ILIQ_TipoServicoEngenharia", integer(), raw(), derived("TipoServicoEngenharia")},
    },
};

// ---------------------------------------------------------------- ANULACAO_LIQUIDACAO_EMPENHO

QString liquidationAnnulmentQuery(const RunContext& c)
{
    // Annulment lines that agree in every column but the amount become one row.
    return QStringLiteral(
               "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, B.NEMPG, "
               "EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, COALESCE(A.NUMSUBA, 1) AS LIQ_NUMERO, "
               "COALESCE(EXTRACT(YEAR FROM E.DATAE), %1) AS ANOLIQ, A.NUMSUB AS ANUL_NUMNOTAANULACAO, "
               "A.DATAE AS ANUL_DATA, SUBSTRING(A.PRODU FROM 1 FOR 120) AS ANUL_MOTIVO, "
               "SUM(A.VADEM * -1) AS ANUL_VALOR "
               "FROM VIEWLIQ A "
               "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS D ON D.FICHA = B.FICHA "
               "LEFT JOIN VIEWLIQ E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUBA "
               "WHERE A.VADEM < 0 AND %2 AND (D.EXTRA = 'N') "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
        .arg(QString::number(c.year.toInt()), inMonth(QStringLiteral("A.DATAE"), c));
}

// Six digits of the column through the formatter, "/" and the run's year; no
// value for a number without digits.
ValueFn numberOfRunYear(const QString& number)
{
    // The column name is captured by value, so the returned function does not depend on its
    // argument's lifetime. A number rejected by hasNumberAndYear gives an empty Value, and nothing
    // is written. The year is the run's, not the annulment's: note 45 in a 2015 run gives
    // "000045/2015".
    return [number](const Row& r) {
        if (!hasNumberAndYear(r.text(number), r.run().year))
            return Value();
        return Value(formatValue(FormatKind::Text, Value(strZero(6, r.text(number))), 6, {}) + QLatin1Char('/')
                     + r.run().year);
    };
}

// The annulled liquidation may belong to an earlier year, so the commitment and liquidation are
// numbered with their own year columns (ANOEMP, ANOLIQ) instead of the run's. The query falls back
// to the run's year for ANOLIQ when the annulled liquidation is not found.
const LayoutDescription LiquidationAnnulmentLayout{
    .name = "ANULACAO_LIQUIDACAO_EMPENHO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = liquidationAnnulmentQuery}},
    .steps = {
        commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}),
        liquidationNumberRequired({"Liquidação", "LIQ_NUMERO"}, {"Ano", "ANOLIQ"}),
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), raw(), commitmentNumberOfYear("NEMPG", "ANOEMP")},
        {"LIQ_Numero", text(11), raw(), commitmentNumberOfYear("LIQ_NUMERO", "ANOLIQ")},
        {"ANUL_NumNotaAnulacao", text(11), raw(), numberOfRunYear("ANUL_NUMNOTAANULACAO")},
        {"ANUL_Data", text(10), asDate(), col("ANUL_DATA")},
        {"ANUL_Valor", text(17), asAmount(), col("ANUL_VALOR")},
        {"ANUL_Motivo", text(120), col("ANUL_MOTIVO")},
    },
    .checks = {
        {LogStatus::Error, isEmpty("ANUL_MOTIVO"),
         [](const Row& r) {
             // The message is built in code because it pads the numbers. Commitment 123 of 2015
             // and annulment note 7 in a 2015 run read "Empenho: 000123/2015, Liquidação de
             // Anulação: 000007/2015".
             return QStringLiteral("Histórico da Anulação de Liquidação do Empenho não pode ser vazio (Empenho: ")
                 + strZero(6, r.text("NEMPG")) + QLatin1Char('/') + r.text("ANOEMP")
                 + QStringLiteral(", Liquidação de Anulação: ") + strZero(6, r.text("ANUL_NUMNOTAANULACAO"))
                 + QLatin1Char('/') + r.run().year + QLatin1Char(')');
         },
         "Módulo Contas > Despesa > 2 - Liquidação"},
    },
};

// ---------------------------------------------------------------- NOTA_FISCAL

QString invoiceQuery(const RunContext& c)
{
    // One row per invoice of a positive liquidation in the month whose document contains NOTA
    // FISCAL, with the supplier joined for its identification. The model text is matched without
    // regard to case: NFS-E (ISS) gives 2, NF-E (ICMS) gives 55, and anything else, null included,
    // gives 1. Both value columns read A.VALOR, and a missing series is written as NC.
    return QStringLiteral(
               "SELECT D.EMPRESA, D.ORGAO AS ORG_CODIGO, D.UNIDADE AS UNOR_CODIGO, C.NEMPG, C.DATAE, "
               "B.NUMSUB AS LIQ_NUMERO, EXTRACT(YEAR FROM B.DATAE) AS ANOLIQUIDACAO, E.INSMF AS CG_IDENTIFICACAO, "
               "COALESCE(A.SERIE, 'NC') AS NTFSC_SERIE, A.NOTA AS NTFSC_NUMERO, A.DTLAN AS NTFSC_DATANOTA, "
               "A.VALOR AS NTFSC_VALORNOTA, A.VALOR AS NTFSC_VALORLIQUIDO, "
               "SUBSTRING(C.PRODU FROM 1 FOR 255) AS NTFSC_OBJETO, "
               "CASE UPPER(A.MODELO_NF) WHEN 'NFS-E (ISS)' THEN 2 WHEN 'NF-E (ICMS)' THEN 55 ELSE 1 END AS NTFSC_MODELO, "
               "A.COD_VERIF_ISS AS NTFSC_CODVERIFICACAONFISS, A.NFE_CHAVE_ACESSO AS NTFSC_NUMERONFE, "
               "A.NUMERO_COMPROV AS NTFSC_NUMCOMPROVANTESEFAZMT, A.NOTAFISCAL_PDF AS NTFSC_NOMEARQPDF "
               "FROM NOTA A "
               "INNER JOIN VIEWLIQ B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
               "INNER JOIN DESPES C ON C.PKEMP = B.PKEMP "
               "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
               "INNER JOIN DESFOR E ON E.CODIF = C.CODIF "
               "WHERE A.NOTA <> '000000000000' AND D.EXTRA = 'N' AND B.VADEM > 0 AND B.DOC LIKE '%NOTA FISCAL%' AND %1 "
               // In the order of the liquidations, so that the log's row numbers stay the same run after run.
               "ORDER BY B.DATAE, C.NEMPG, B.NUMSUB, A.NOTA")
        .arg(inMonth(QStringLiteral("B.DATAE"), c));
}

// The model is compared as text after the query's CASE, so "55" marks the electronic model;
// pdfExpected and the NF-e columns depend on it.
bool isElectronic(const Row& r) { return r.text("NTFSC_MODELO") == "55"; }
bool hasInvoiceDate(const Row& r) { return !r.isEmpty("NTFSC_DATANOTA"); }
// The PDF of an invoice with a date that is not an electronic one.
bool pdfExpected(const Row& r) { return hasInvoiceDate(r) && !isElectronic(r); }

// The attachment name comes from NTFSC_NOMEARQPDF. For a dated, non-electronic invoice, the PDF
// checks split by name: no name gives a warning, and so does a name not starting with NTFS. Only a
// name starting with NTFS goes to copyFromNotes, whose NOTAS value "False" is logged as a file not
// found at NOTAS.Caminho.
const LayoutDescription InvoiceLayout{
    .name = "NOTA_FISCAL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = invoiceQuery}},
    .attachment = AttachmentName{.column = "NTFSC_NOMEARQPDF"},
    .steps = {
        commitmentNumberRequired(),
        liquidationNumberRequired(),
        Derive{PersonIdentifier, [](Row& r) {
                   // The supplier's INSMF passed through maskCnpjCpfCei; CG_Identificacao writes
                   // this derived value, not the source column.
                   return Value(maskCnpjCpfCei(r.text("CG_IDENTIFICACAO")));
               }},
        Check{LogStatus::Error, !Condition(hasInvoiceDate), "Data da Nota Fiscal não pode ser vazia (Empenho n.º {NEMPG})", InvoiceNumbersMenu},
        Check{LogStatus::Warning, Condition(pdfExpected) && [](const Row& r) { return r.attachmentName().isEmpty(); },
              "Arquivo PDF da Nota Fiscal não foi informado (Empenho/Nº da NF: {NEMPG}/{NTFSC_NUMERO})", InvoiceNumbersMenu},
        Check{LogStatus::Warning,
              Condition(pdfExpected) && [](const Row& r) { return !r.attachmentName().isEmpty(); }
                  && !attachmentNameStartsWith("NTFS"),
              "Nome do Arquivo PDF da Nota Fiscal não esta de acordo com o Layout do TCE-MT (Empenho/Nº da NF: "
              "{NEMPG}/{NTFSC_NUMERO})",
              InvoiceNumbersMenu},
        copyFromNotes("NOTAS", Condition(pdfExpected) && attachmentNameStartsWith("NTFS"), false, InvoiceNumbersMenu),
        Check{LogStatus::Warning, equals("NOTAS", "False"),
              "Não foi encontrado no Caminho \"{NOTAS.Caminho}\" o Arquivo PDF da Nota Fiscal. (Empenho/Nº da NF: "
              "{NEMPG}/{NTFSC_NUMERO})",
              InvoiceNumbersMenu},
        Check{LogStatus::Error, Condition(isElectronic) && isEmpty("NTFSC_NUMERONFE"),
              "Numero da NF-e não pode ser vazio (Empenho n.º {NEMPG})", "Módulo Contas > Liquidação "},
    },
    .columns = {
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
        {"LIQ_Numero", text(11), liquidationNumber()},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"NTFSC_Serie", text(3), col("NTFSC_SERIE")},
        {"NTFSC_Numero", text(10), [](const Row& r) { return Value(r.text("NTFSC_NUMERO").mid(2, 10)); }},
        {"NTFSC_Modelo", integer(), asInteger(), col("NTFSC_MODELO")},
        {"NTFSC_NumeroNFE", text(44), [](const Row& r) {
             // The NF-e key is written only for model 55; any other model writes an empty value
             // even when the source has a key.
             return isElectronic(r) ? r.value("NTFSC_NUMERONFE") : Value(QString());
         }},
        {"NTFSC_NumComprovanteSEFAZMT", text(9), col("NTFSC_NUMCOMPROVANTESEFAZMT")},
        {"NTFSC_DataNota", text(10), asDate(), col("NTFSC_DATANOTA")},
        {"NTFSC_ValorNota", text(17), asAmount(), col("NTFSC_VALORNOTA")},
        {"NTFSC_ValorLiquido", text(17), asAmount(), col("NTFSC_VALORLIQUIDO")},
        {"NTFSC_ValorDesconto", text(17), raw(), constant("0.00")},
        {"NTFSC_Objeto", text(255), col("NTFSC_OBJETO")},
        {"NTFSC_CodVerificacaoNFISS", text(20), [](const Row& r) {
             // Only an NFS-e (model 2) carries a verification code. A missing or blank code is
             // written as NÃO POSSUI, and every other model writes an empty value.
             if (r.text("NTFSC_MODELO") != "2")
                 return Value(QString());
             const QString code = allTrim(r.text("NTFSC_CODVERIFICACAONFISS"));
             return Value(code.isEmpty() ? QStringLiteral("NÃO POSSUI") : code);
         }},
        // An electronic invoice has no PDF; without an invoice date the name stays as read.
        {"NTFSC_NomeArqPDF", text(22), [](const Row& r) {
             return Value(hasInvoiceDate(r) && isElectronic(r) ? QString() : r.attachmentName());
         }},
    },
};

// A namespace-scope initializer, so the four layouts reach registerLayouts as the program starts,
// without any caller naming them; the bool only holds the call's result.
const bool registered =
    registerLayouts({&LiquidationLayout, &LiquidationItemLayout, &LiquidationAnnulmentLayout, &InvoiceLayout});

} // namespace
} // namespace gen
