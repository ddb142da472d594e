/*
 * Produces SQL select-list fragments that fetch, for each contract or agreement, the
 * latest-launched amendment current in the run's period and its nature. It also turns a row's
 * number, amendment and year columns into eleven-digit "/year" court numbers. contractNumbers and
 * agreementNumbers only compute: they return the numbers, the findings and at most one incomplete
 * finding, and touch no row. applyContractNumbers and applyAgreementNumbers write those results
 * into the row and then log them, so the row keeps its fields even when it is skipped. The
 * numbering steps read the nature from a row column, by default the CONT_NATUREZA or CONV_NATUREZA
 * that the SQL fragments select.
 */
#include "layouts/AmendmentNumbering.h"

#include "core/TextRoutines.h"
#include "generator/LayoutRow.h"
#include "layouts/NumberWithYear.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen::amendments {

namespace {

// The eleven-digit form of a zero number. With nature 1, a contract or agreement number equal to
// it is left empty, and an agreement amendment equal to it is kept as read.
const QString NoAmendment = QStringLiteral("00000000000");

// The year and month of a date as text (201505), compared with the period.
QString yearMonth(const QString& date)
{
    // LPAD keeps the month two digits wide, so the six-character text orders like the date and can
    // be compared with the period as a string. A null date gives a null text.
    return QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS VARCHAR(4)) || LPAD(CAST(EXTRACT(MONTH FROM %1) AS VARCHAR(2)), 2, '0'))")
        .arg(date);
}

// The period of the run: the year followed by the month, January in the initial load.
QString period(const RunContext& run)
{
    // For example, year 2015 with month code 05 gives the literal '201505'. An initial load gives
    // '201501' whatever month code the run has.
    return sql::quotedStr(run.year + (run.is(LoadType::Initial) ? QStringLiteral("01") : run.monthCode));
}

// The amendments of `table` current in the period: launched in it or before,
// and not ended before it.
QString current(const QString& table, const QString& link, const RunContext& run)
{
    // Paired with SELECT FIRST 1 in the callers, the descending launch date picks the latest
    // launched of the current amendments. An amendment with a null DATAENCERRAMENTO fails the
    // comparison and so never counts as current. %5 occurs twice, so one period literal fills both
    // comparisons.
    return QStringLiteral("FROM %1 AD WHERE %2 AND %3 <= %5 AND %4 >= %5 ORDER BY AD.DTLAN DESC")
        .arg(table, link, yearMonth(QStringLiteral("AD.DTLAN")), yearMonth(QStringLiteral("AD.DATAENCERRAMENTO")),
             period(run));
}

// The number before "/" (the whole text without one), blanks removed, as 11 digits.
QString elevenDigits(const QString& value)
{
    // An empty value is read as "0/0", so it pads like a literal 0 and later counts as zero. "
    // 12/2015" gives "12", padded to "00000000012".
    const QString text = value.isEmpty() ? QStringLiteral("0/0") : value;
    return strZero(11, allTrim(text.section(QLatin1Char('/'), 0, 0)));
}

bool isZero(const QString& digits)
{
    // An empty text has no non-zero character and so counts as zero.
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

void logAll(const Row& row, const QList<Finding>& findings)
{
    for (const Finding& f : findings)
        row.error(f.description, f.howToFix);
}

// The year of an amendment term when it has its four digits; empty else.
QString fullAmendmentYear(const QString& term)
{
    // amendmentYear always starts with "20", so a result shorter than four characters is treated
    // as no year, and joinOrFind then records the amendment as incomplete.
    const QString year = amendmentYear(term);
    return year.size() < 4 ? QString() : year;
}

const QString ContractMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos");
const QString AgreementMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > Convênios");

// `digits` "/" `year`, or, when the year is missing, nothing and the finding
// that names the number `name` ("Número do Contrato") by its parts as read.
// An amendment's year is missing when its term gives less than four digits.
QString joinOrFind(const QString& digits, const QString& year, const QString& name, const QString& label,
                   const QString& number, const QString& howToFix, std::optional<Finding>& incomplete)
{
    // The year is tested trimmed but joined as given, so a year of blanks counts as missing.
    // Digits "00000000012" and year "2015" join to "00000000012/2015".
    if (!allTrim(year).isEmpty())
        return digits + QLatin1Char('/') + year;
    // Only the first missing year is recorded. When both the number and the amendment lack one,
    // the finding names the number, and both still come back empty.
    if (!incomplete)
        incomplete = Finding{incompleteNumberDescription(name, label + QStringLiteral(": ") + number
                                                                   + QStringLiteral(", Ano: ") + year),
                             howToFix};
    return {};
}

} // namespace

// ---------------------------------------------------------------- SQL side

QString contractAmendmentSql(const RunContext& run)
{
    const QString link = QStringLiteral("AD.CONTRATO = CT.CODIGO");
    const QString none = QStringLiteral("NOT EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO AD WHERE %1)").arg(link);
    const QString from = current(QStringLiteral("CONTRATOSADITAMENTO"), link, run);
    // With no amendment at all, the contract gets eleven zeros, "/" and CT.ANO, with nature '1'.
    // With amendments but none current, the number is '' and the nature '1'. Otherwise it gets the
    // current amendment's TERMO (a null TERMO gives '') and the first character of TIPOHIST when
    // that is 2 to 7, else '99', which contractNumbers logs. Both CASEs end with a comma so that
    // further columns can follow.
    return QStringLiteral(
               " CASE WHEN %1 THEN '00000000000/' || CT.ANO "
               "ELSE COALESCE((SELECT FIRST 1 COALESCE(AD.TERMO, '') %2), '') END AS CONT_NUMADITIVO, "
               " CASE WHEN %1 THEN '1' "
               "ELSE COALESCE((SELECT FIRST 1 CASE WHEN SUBSTRING(AD.TIPOHIST FROM 1 FOR 1) IN ('2','3','4','5','6','7') "
               "THEN SUBSTRING(AD.TIPOHIST FROM 1 FOR 1) ELSE '99' END %2), '1') END AS CONT_NATUREZA, ")
        .arg(none, from);
}

QString agreementAmendmentSql(const RunContext& run)
{
    const QString link = QStringLiteral("AD.CONVENIO = CV.CONVENIO");
    const QString none = QStringLiteral("NOT EXISTS (SELECT 1 FROM CADCONVADITAMENTO AD WHERE %1)").arg(link);
    const QString from = current(QStringLiteral("CADCONVADITAMENTO"), link, run);
    // Unlike contracts, an agreement with no current amendment falls back to eleven zeros and
    // CV.ANO, and the nature is never '99'. The first character of TIPOHIST is taken unchecked.
    // Without TIPOHIST, the nature follows the amendment's value and its end date against
    // CV.DTVENC, and is '5' when no branch matches, for example for an end date before DTVENC or a
    // null value.
    return QStringLiteral(
               " CASE WHEN %1 THEN '00000000000/' || CV.ANO "
               "ELSE COALESCE((SELECT FIRST 1 COALESCE(AD.TERMO, '') %2), '00000000000/' || CV.ANO) END AS CONV_NUMADITIVO, "
               " CASE WHEN %1 THEN '1' "
               "ELSE COALESCE((SELECT FIRST 1 CASE "
               "WHEN AD.TIPOHIST IS NOT NULL THEN SUBSTRING(AD.TIPOHIST FROM 1 FOR 1) "
               "WHEN AD.VALOR <> 0 AND AD.DATAENCERRAMENTO > CV.DTVENC THEN '4' "
               "WHEN AD.VALOR = 0 AND AD.DATAENCERRAMENTO > CV.DTVENC THEN '3' "
               "WHEN AD.VALOR <> 0 AND AD.DATAENCERRAMENTO = CV.DTVENC THEN '2' "
               "ELSE '5' END %2), '1') END AS CONV_NATUREZA, ")
        .arg(none, from);
}

// ---------------------------------------------------------------- row side

QString amendmentYear(const QString& term)
{
    const QString text = allTrim(term);
    const int slash = int(text.indexOf(QLatin1Char('/')));
    // Only the digits after the first slash count, so "1/ 2015x" gives "2015", and "1/20150" keeps
    // the first four, "2015".
    const QString year = slash < 0 ? QString() : onlyDigits(text.mid(slash + 1));
    if (year.size() >= 4)
        return year.left(4);
    // One to three digits after the slash become a year of the 2000s, for example "1/5" gives
    // "2005".
    if (!year.isEmpty())
        return QStringLiteral("20") + strZero(2, year);
    // With no slash, or no digit after it, the year is read from fixed positions among all of the
    // term's digits.
    return QStringLiteral("20") + onebased::copy(onlyDigits(text), 6, 2);
}

ContractNumbers contractNumbers(const QString& number, const QString& amendment, const QString& year,
                                const QString& nature, const QString& fiscalYear)
{
    const QString& Menu = ContractMenu;
    const QString n = elevenDigits(number);
    const QString a = elevenDigits(amendment);
    ContractNumbers out;
    const auto contractNumber = [&] {
        return joinOrFind(n, year, QStringLiteral("Número do Contrato"), QStringLiteral("Contrato"), number, Menu,
                          out.incomplete);
    };
    // A '99' nature comes from contractAmendmentSql for an unexpected TIPOHIST. It is logged, and
    // the row still goes through the branches below.
    if (nature == QLatin1String("99"))
        out.findings.append({QStringLiteral("Tipo de Histórico do Aditamento Inválido. (Contrato: ") + number + ')',
                             Menu + QStringLiteral(" > Aba Aditamentos")});
    if (nature == QLatin1String("1")) {
        if (n != NoAmendment)
            out.number = contractNumber();
        // Nature 1 checks no year and never sets incomplete. The amendment joins the contract year
        // as given, or the fiscal year when that is empty. For example, "00000000000/2015" with
        // year "" and fiscal year "2016" gives "00000000000/2016".
        out.amendment = a + '/' + (year.isEmpty() ? fiscalYear : year);
        return out;
    }
    // Any other nature needs a non-zero contract number. Without one, neither number is set.
    if (isZero(n)) {
        out.findings.append(
            {QStringLiteral("Para Natureza de Contrato diferente de 1, o Numero do Contrato precisa ser informado."), Menu});
        return out;
    }
    out.number = contractNumber();
    // The amendment's year comes from its own term, not from the contract year.
    if (!isZero(a))
        out.amendment = joinOrFind(a, fullAmendmentYear(amendment), QStringLiteral("Número do Aditivo do Contrato"),
                                   QStringLiteral("Aditivo"), amendment, Menu + QStringLiteral(" > Aba Aditamentos"),
                                   out.incomplete);
    else
        out.findings.append({QStringLiteral("Para Natureza de Contrato diferente de 1, o Numero do Aditivo do Contratado (Contrato: ")
                                 + number + QStringLiteral(") não pode ser vazio"),
                             Menu});
    return out;
}

AgreementNumbers agreementNumbers(const QString& number, const QString& amendment, const QString& year,
                                  const QString& nature)
{
    const QString n = elevenDigits(number);
    const QString a = elevenDigits(amendment);
    AgreementNumbers out;
    const auto agreementNumber = [&] {
        return joinOrFind(n, year, QStringLiteral("Número do Convênio"), QStringLiteral("Convênio"), number,
                          AgreementMenu, out.incomplete);
    };
    const auto amendmentNumber = [&](const QString& amendmentYearText) {
        return joinOrFind(a, amendmentYearText, QStringLiteral("Número do Aditivo do Convênio"), QStringLiteral("Aditivo"),
                          amendment, AgreementMenu, out.incomplete);
    };
    if (nature == QLatin1String("1")) {
        if (n != NoAmendment)
            out.number = agreementNumber();
        // An eleven-zero amendment is copied as read, so the "00000000000/" plus year text
        // selected by agreementAmendmentSql passes through. Any other amendment joins the
        // agreement year and may be recorded as incomplete.
        out.amendment = a == NoAmendment ? amendment : amendmentNumber(year);
        return out;
    }
    if (isZero(n)) {
        out.findings.append({QStringLiteral("Para Natureza de Convênio diferente de 1, o Numero do Convênio precisa ser informado."),
                             AgreementMenu});
        return out;
    }
    out.number = agreementNumber();
    if (!isZero(a))
        out.amendment = amendmentNumber(fullAmendmentYear(amendment));
    else
        out.findings.append({QStringLiteral("Para Natureza de Convênio diferente de 1, o Numero do Aditivo do Convênio (Convênio: ")
                                 + number + QStringLiteral(") não pode ser vazio"),
                             QStringLiteral("Módulo Contas > Cadastros Auxiliares > Convênio")});
    return out;
}

namespace {

// Logs what the routine found; the row is left out when a number lacked its year.
RowAction logFindings(const Row& row, const QList<Finding>& findings, const std::optional<Finding>& incomplete,
                      bool logIt)
{
    // logIt gates only the ordinary findings, and they are written before the incomplete one.
    if (logIt)
        logAll(row, findings);
    if (!incomplete)
        return RowAction::Keep;
    row.error(incomplete->description, incomplete->howToFix);
    return RowAction::Skip;
}

} // namespace

RowAction applyContractNumbers(Row& row, const QString& nature, bool logIt)
{
    const ContractNumbers numbers = contractNumbers(row.text(QStringLiteral("CONT_NUMERO")),
                                                    row.text(QStringLiteral("CONT_NUMADITIVO")),
                                                    row.text(QStringLiteral("CONT_ANO")), nature, row.run().year);
    // The fields are set before logging, so a skipped row still carries the number that was made,
    // and an empty field for the part that lacked its year.
    row.set(ContractNumber, numbers.number);
    row.set(ContractAmendmentNumber, numbers.amendment);
    return logFindings(row, numbers.findings, numbers.incomplete, logIt);
}

RowAction applyAgreementNumbers(Row& row, const QString& nature, bool logIt)
{
    const AgreementNumbers numbers = agreementNumbers(row.text(QStringLiteral("CONV_NUMERO")),
                                                      row.text(QStringLiteral("CONV_NUMADITIVO")),
                                                      row.text(QStringLiteral("ANOCONVENIO")), nature);
    row.set(AgreementNumber, numbers.number);
    row.set(AgreementAmendmentNumber, numbers.amendment);
    return logFindings(row, numbers.findings, numbers.incomplete, logIt);
}

Step contractNumbering(bool logIt, const QString& natureColumn)
{
    // natureColumn and logIt are captured by value, and the nature is read from each row when the
    // step runs.
    return Step::routine([logIt, natureColumn](Row& r) { return applyContractNumbers(r, r.text(natureColumn), logIt); });
}

Step agreementNumbering(bool logIt, const QString& natureColumn)
{
    return Step::routine([logIt, natureColumn](Row& r) { return applyAgreementNumbers(r, r.text(natureColumn), logIt); });
}

} // namespace gen::amendments
