// Legal act layouts: the laws of the program's law register, the laws that
// amend or revoke other registered laws, the decrees under which allocations
// were changed in the month and the laws of the month that authorise special
// credits. Laws and decrees are named "00123/2015" (five digits, "/", year).

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DecreeNumber.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "platform/db/Query.h"

namespace gen {
namespace {

const QString LawSettingsMenu = QStringLiteral("Configurações > 01.00 LEI > ");

// The year of the client record.
const QString FiscalYear = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// A register row's DATACADASTRO in January of the fiscal year: the laws of the
// planning load.
QString registeredInJanuary(const QString& alias)
{
    return QStringLiteral("EXTRACT(MONTH FROM %1.DATACADASTRO) = '01' AND EXTRACT(YEAR FROM %1.DATACADASTRO) = ")
               .arg(alias)
        + FiscalYear;
}

// ---------------------------------------------------------------- LEI

QString lawQuery(const QString& condition)
{
    return QStringLiteral(
               "SELECT A.EMPRESA, A.LEI_NUMERO, A.LEI_ANO AS ANOLEI, "
               "SUBSTRING(A.ESFERA FROM 1 FOR 1) AS LEI_ESFERAORIGEM, "
               "SUBSTRING(LPAD(A.NATUREZA,2) FROM 1 FOR 2) AS LEI_NATUREZA, "
               "CASE WHEN SUBSTRING(A.ESFERA FROM 1 FOR 1) = '3' THEN A.DATAAPROVACAO END AS LEI_DATAAPROVACAO, "
               "CASE WHEN A.LEI_ALTERA = 'S' THEN 'S' ELSE 'N' END AS LEI_ALTERA, "
               "A.LEI_DATAPUBLICACAO, A.LEI_VEICCOMUNICACAO "
               "FROM ZEVAZ_LEI A WHERE ")
        + condition
        // The attachment of a law is named by its position in the file, so
        // the laws come in a fixed order: by year, then by number.
        + QStringLiteral(" ORDER BY A.LEI_ANO, A.LEI_NUMERO");
}

QString lawPlanning(const RunContext&)
{
    return lawQuery(registeredInJanuary(QStringLiteral("A")));
}

QString lawMonthly(const RunContext& c)
{
    return lawQuery(inMonth(QStringLiteral("A.DATAAPROVACAO"), c));
}

bool isMunicipal(const Row& r)
{
    return r.text(QStringLiteral("LEI_ESFERAORIGEM")) == QLatin1String("3");
}

// A law as the court names it: five digits, "/", its year (empty without
// one of them).
QString lawText(const Row& r, const QString& number, const QString& year)
{
    return numberWithYear(5, r.text(number), r.text(year));
}

const QString LawNumberMenu = LawSettingsMenu + QStringLiteral("Número e Ano da Lei");
// The law's number and year, which the law and the amended law's files both write.
const Check LawNumberRequired =
    numberPartsRequired("Número da Lei", {"Lei", "LEI_NUMERO"}, {"Ano", "ANOLEI"}, LawNumberMenu);

// The law's nature code in two digits, hyphens left out ("5-" is "05"); empty
// when it does not read as a number.
QString natureDigits(const Row& r)
{
    const QString text = r.text(QStringLiteral("LEI_NATUREZA")).remove(QLatin1Char('-')).trimmed();
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return {};
    return strZero(2, text);
}

bool natureUnreadable(const Row& r)
{
    return isMunicipal(r) && natureDigits(r).isEmpty();
}

// A column that only municipal laws fill, formatted as its kind says.
ValueFn municipalOnly(FormatKind kind, int width, ValueFn value)
{
    return [kind, width, value](const Row& r) {
        return isMunicipal(r) ? Value(formatValue(kind, value(r), width, {})) : Value(QString());
    };
}

// Natures registered more than once in January of the fiscal year, within
// the chosen entity (every entity keeps the municipality's laws in its own
// register).
void duplicatedNatures(LayoutMachinery& m)
{
    QString sql = QStringLiteral("SELECT A.NATUREZA, COUNT(A.NATUREZA) FROM ZEVAZ_LEI A WHERE ")
        + registeredInJanuary(QStringLiteral("A"));
    QList<Value> params;
    const QString entity = m.run().entity.isEmpty() ? QStringLiteral("0") : m.run().entity;
    if (entity.toInt() != 0) {
        sql += QStringLiteral(" AND A.EMPRESA = ?");
        params.append(entity);
    }
    sql += QStringLiteral(" GROUP BY A.EMPRESA, A.NATUREZA HAVING COUNT(A.NATUREZA) > 1 ORDER BY A.EMPRESA, A.NATUREZA");
    db::Query query(m.connection());
    query.prepare(sql);
    query.execute(params);
    while (query.next()) {
        m.logError(QStringLiteral("Existe mais de uma Lei com essa natureza ('") + sourceText(query.value(0))
                       + QStringLiteral("') em seus Registros. '") + sourceText(query.value(1))
                       + QStringLiteral("' Registros Duplicados, verifique!"),
                   LawSettingsMenu + QStringLiteral("Natureza da Lei "), 0);
    }
    query.close();
}

const LayoutDescription LawLayout{
    .name = "LEI",
    .sources = {
        {.loads = {LoadType::Planning}, .sql = lawPlanning},
        {.loads = {LoadType::Monthly}, .sql = lawMonthly},
    },
    .attachment = AttachmentName{"LEI_", byRecNo()},
    .steps = {
        LawNumberRequired,
        Check{LogStatus::Error, Condition(isMunicipal) && isEmpty("LEI_DATAAPROVACAO"),
              "Data da Aprovação da Lei n.º {LEI_NUMERO} não informado", LawSettingsMenu + "Data da LEI"},
        Check{LogStatus::Error, Condition(isMunicipal) && isEmpty("LEI_DATAPUBLICACAO"),
              "Data da Publicação da Lei n.º {LEI_NUMERO} não informado", LawSettingsMenu + "Data da Publicação"},
        Check{LogStatus::Error, Condition(isMunicipal) && isEmpty("LEI_VEICCOMUNICACAO"),
              "Veiculo de Comunicação n.º {LEI_NUMERO} não informado", LawSettingsMenu + "Local da Publicação"},
        Check{LogStatus::Warning, Condition(isMunicipal) && attachmentMissing(),
              [](const Row& r) {
                  return "Arquivo " + r.run().outputFolder() + r.attachmentName() + " referente a Lei n.º   "
                      + r.text("LEI_NUMERO") + " não encontrado";
              },
              ""},
        // A nature that is no number cannot be sent; the law is named so that
        // its register row can be corrected.
        Check{LogStatus::Error, natureUnreadable, "Natureza da Lei n.º {LEI_NUMERO} inválida (Natureza: {LEI_NATUREZA})",
              LawSettingsMenu + "Natureza da Lei"},
    },
    .columns = {
        {"LEI_Numero", text(10),
         [](const Row& r) { return Value(lawText(r, "LEI_NUMERO", "ANOLEI")); }},
        {"LEI_EsferaOrigem", text(1), col("LEI_ESFERAORIGEM")},
        {"LEI_Natureza", integer(), raw(),
         [](const Row& r) {
             const QString digits = natureDigits(r);
             return isMunicipal(r) && !digits.isEmpty() ? Value(QString::number(digits.toInt())) : Value(QString());
         }},
        {"LEI_DataAprovacao", text(10), raw(), municipalOnly(FormatKind::Date, 10, col("LEI_DATAAPROVACAO"))},
        {"LEI_Altera", text(1), col("LEI_ALTERA")},
        {"LEI_NomeArqPDF", text(20),
         [](const Row& r) { return Value(isMunicipal(r) ? r.attachmentName() : QString()); }},
        {"LEI_DataPublicacao", text(10), raw(), municipalOnly(FormatKind::Date, 10, col("LEI_DATAPUBLICACAO"))},
        {"LEI_VeicComunicacao", text(255), raw(), municipalOnly(FormatKind::Text, 255, col("LEI_VEICCOMUNICACAO"))},
    },
    // The planning load sends the plan and budget laws of the year: natures
    // registered twice, or no law registered in January, keep LEI.XML back.
    .hooks = {.beforeLoop = [](LayoutMachinery& m, const SourceRows& rows) {
        if (!m.run().is(LoadType::Planning))
            return;
        duplicatedNatures(m);
        if (rows.count() == 0)
            m.logError(QStringLiteral("Não existe nenhum cadastro de LEI com natureza \"05\", \"06\" ou \"07\" em seus "
                                      "Registros, verifique!"),
                       LawSettingsMenu + QStringLiteral("Campo data de Cadastro. Precisa estar no exercicio atual."), 0);
    }},
};

// ---------------------------------------------------------------- LEI_ALTERADA

QString amendedLawQuery(const QString& condition)
{
    return QStringLiteral(
               "SELECT B.EMPRESA, B.LEI_NUMERO, B.LEI_ANO AS ANOLEI, A.LEI_NUMERO AS LEI_NUMEROALTERA, "
               "A.LEI_ANO AS ANOLEIALTERA, A.LEI_TIPOALTERA AS LEI_TIPO "
               "FROM ZEVAZ_LEI A "
               "INNER JOIN ZEVAZ_LEI B ON B.LEI_NUMERO = A.LEI_NUMEROALT AND B.LEI_ANO = A.LEI_ANOALT "
               "WHERE A.LEI_ALTERA = 'S' AND ")
        + condition + QStringLiteral(" ORDER BY A.LEI_ANO, A.LEI_NUMERO, B.LEI_ANO, B.LEI_NUMERO");
}

const LayoutDescription AmendedLawLayout{
    .name = "LEI_ALTERADA",
    .sources = {
        {.loads = {LoadType::Planning},
         .sql = [](const RunContext&) {
             return amendedLawQuery(QStringLiteral("EXTRACT(YEAR FROM A.DATACADASTRO) = ") + FiscalYear);
         }},
        {.loads = {LoadType::Monthly},
         .sql = [](const RunContext& c) { return amendedLawQuery(inMonth(QStringLiteral("A.DATACADASTRO"), c)); }},
    },
    .steps = {
        LawNumberRequired,
        numberPartsRequired("Número da Lei que Altera", {"Lei", "LEI_NUMEROALTERA"}, {"Ano", "ANOLEIALTERA"},
                            LawNumberMenu),
    },
    .columns = {
        {"Lei_Numero", text(10),
         [](const Row& r) { return Value(lawText(r, "LEI_NUMERO", "ANOLEI")); }},
        {"Lei_NumeroAltera", text(10),
         [](const Row& r) { return Value(lawText(r, "LEI_NUMEROALTERA", "ANOLEIALTERA")); }},
        {"Lei_Tipo", text(1), [](const Row& r) { return Value(r.text("LEI_TIPO").left(1)); }},
    },
};

// ---------------------------------------------------------------- DECRETO

// A column of the budget parameters in force at the decree's date: the row
// of the latest validity on or before it, else one without validity, else
// the first to come into force.
QString budgetParameterInForce(const QString& expression)
{
    return QStringLiteral(
               "(SELECT FIRST 1 %1 FROM PARAMORC P ORDER BY "
               "CASE WHEN P.DTVIGENCIA <= A.DTLAN THEN 0 WHEN P.DTVIGENCIA IS NULL THEN 1 ELSE 2 END, "
               "IIF(P.DTVIGENCIA <= A.DTLAN, P.DTVIGENCIA, NULL) DESC NULLS LAST, P.DTVIGENCIA)")
        .arg(expression);
}

QString decreeMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT C.EMPRESA, A.DECRETO AS DECR_NUMERO, EXTRACT(YEAR FROM A.DTLAN) AS ANODECRETO, "
               "COALESCE(CAST(A.LEI AS VARCHAR(10)), %1) AS LEI_NUMERO, "
               "COALESCE(EXTRACT(YEAR FROM A.DTLEI), %2) AS ANOLEI, "
               "A.DTLAN AS DECR_DATA, A.DTLAN AS DTPUBLICACAO, "
               "SUBSTRING(%3 FROM 1 FOR 255) AS DECR_VeicComunicacao "
               "FROM CADDECRETO A "
               "INNER JOIN DESALD B ON B.DECRETO = A.DECRETO "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "WHERE ")
               .arg(budgetParameterInForce(QStringLiteral("P.LEI")),
                    budgetParameterInForce(QStringLiteral("EXTRACT(YEAR FROM P.DTLEI)")),
                    budgetParameterInForce(QStringLiteral("P.LOCAL_PUBLICACAO")))
        + inMonth(QStringLiteral("A.DTLAN"), c)
        // By date, then by decree: the attachments are named by position.
        + QStringLiteral(" ORDER BY 6, 2");
}

// Where a decree's number and date are mended.
const Text DecreeMenu = "Contas > Despesa > Manut. Dotação > Lançamento do Decreto: \"{DECR_NUMERO}\"";

// The law text of a decree or credit row (lawReference logs what is missing).
Value budgetLaw(Row& r)
{
    const QString law = r.machinery().lawReference(QStringLiteral("ORCAMENTO"), r.text("LEI_NUMERO"),
                                                   r.text("ANOLEI"), r.text("EMPRESA"), {}, true);
    return Value(law);
}

const LayoutDescription DecreeLayout{
    .name = "DECRETO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = decreeMonthly}},
    .attachment = AttachmentName{"DECR_", byRecNo()},
    .steps = {
        numberPartsRequired("Número do Decreto", {"Decreto", "DECR_NUMERO"}, {"Ano", "ANODECRETO"}, DecreeMenu),
        Derive{LawNumber, budgetLaw},
        Check{LogStatus::Warning, attachmentMissing(),
              [](const Row& r) {
                  // A decree without its number (logged and left out) is named by its parts, as its error names it.
                  const QString number = r.text("DECR_NUMERO");
                  const QString year = r.text("ANODECRETO");
                  const QString decree = hasNumberAndYear(number, year)
                      ? " referente ao Decreto  " + decreeText(number, year)
                      : " referente ao Decreto incompleto (Decreto: " + number + ", Ano: " + year + ")";
                  return "Arquivo " + r.run().outputFolder() + r.attachmentName() + decree + " não encontrado";
              },
              ""},
        Check{LogStatus::Error, isEmpty("DECR_VeicComunicacao"),
              "O conteúdo do campo \"DECR_VeicComunicacao\" (\"\") é obrigatório e deve estar preenchido com um valor "
              "válido",
              "Modulo Orçamento > Parâmetros > Orçamentário > Campo Local da Publicação"},
    },
    .columns = {
        {"DECR_Numero", text(10),
         [](const Row& r) { return Value(decreeText(r.text("DECR_NUMERO"), r.text("ANODECRETO"))); }},
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"DECR_Data", text(10), asDate(), col("DECR_DATA")},
        {"DECR_Tipo", text(1), constant({})},
        {"DECR_NomeArqPDF", text(21), attachment()},
        {"LEI_NumeroDecrAlterado", text(10), constant({})},
        {"DECR_NumeroAlterado", text(10), constant({})},
        {"DECR_DataPublicacao", text(10), asDate(), col("DTPUBLICACAO")},
        {"DECR_VeicComunicacao", text(255), col("DECR_VeicComunicacao")},
    },
};

// ---------------------------------------------------------------- AUTORIZACAO_ABERTURA_CREDITO

// The special credits authorised by laws of the month. A law is the budget
// law when any row of the budget parameters (one per validity) names it.
QString creditAuthorisationMonthly(const RunContext& c)
{
    return QStringLiteral(
               "SELECT B.EMPRESA, C.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM C.DTLEI) AS ANOLEI, "
               "CASE WHEN C.LEI IN (SELECT P.LEI FROM PARAMORC P) THEN '1' ELSE '2' END AS ABC_TIPO, "
               "ABS(SUM(A.VALOR)) AS ABC_VALORAUTORIZADO "
               "FROM DESALD A "
               "INNER JOIN DESDIS B ON B.FICHA = A.FICHA AND B.CREDITO = 'ES' "
               "INNER JOIN CADDECRETO C ON C.DECRETO = A.DECRETO "
               "WHERE ")
        + inMonth(QStringLiteral("C.DTLEI"), c) + QStringLiteral(" GROUP BY 1, 2, 3, 4 ORDER BY 1, 3, 2");
}

const LayoutDescription CreditOpeningAuthorizationLayout{
    .name = "AUTORIZACAO_ABERTURA_CREDITO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = creditAuthorisationMonthly}},
    .steps = {Derive{LawNumber, budgetLaw}},
    .columns = {
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"ABC_Tipo", text(1), col("ABC_TIPO")},
        {"ABC_ValorAutorizado", text(17), asAmount(), col("ABC_VALORAUTORIZADO")},
    },
};

const bool registered = registerLayouts({&LawLayout, &AmendedLawLayout, &DecreeLayout, &CreditOpeningAuthorizationLayout});

} // namespace
} // namespace gen
