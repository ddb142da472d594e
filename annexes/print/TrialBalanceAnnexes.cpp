// The monthly trial balances of the court chart: Annex II (the financial
// system, balances placed by their sign) and Annex III (the budget system,
// balances placed by the account's nature). Both read the month's rows of
// CONPLA_TCE_MES per account and, as a lookup by account, the movement of
// the year up to the month; both print the running sums under "SOMA:" at the
// foot of every page but the last and the sums of the report under
// "TOTAL GERAL:".

#include "annexes/print/AnnexDescription.h"
#include "core/NumberRoutines.h"

namespace annex {
namespace {

using rpt::Align;
constexpr Align R = Align::Right;

constexpr qreal kPageWidth = 297 - 2 * 6.35;
constexpr qreal kAmountWidth = 26;
constexpr qreal kAccountWidth = kPageWidth - 8 * kAmountWidth;
constexpr qreal kSumLine = 4.5;

// The lookup with the movement of the year up to the month.
const QString kYearToDate = QStringLiteral("SaldoAte");
// Annex II: how many class-level rows its totals hold.
const QString kClassRows = QStringLiteral("LinhasDeClasse");
const QString kClassMask = QStringLiteral("###.###.###.##0,00");

// The month as the balance table's rows hold it: 5 for May.
QString monthNumber(const AnnexQueryInputs& in)
{
    return QString::number(in.month.toInt());
}

// The debit and credit movement of the year up to the month per account;
// month 0 (the opening) is left out.
QString yearToDateQuery(const AnnexQueryInputs& in)
{
    const QString m = QStringLiteral("'%1'").arg(monthNumber(in));
    return QStringLiteral("SELECT A.BALCO, CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS DEBITOATE, "
                          "CAST(SUM(A.CREDI) AS NUMERIC(18,2)) AS CREDITOATE "
                          "FROM CONPLA_TCE_MES A "
                          "WHERE A.MES <= %1 AND A.MES <> '0' %2"
                          "GROUP BY A.BALCO")
        .arg(m, in.entityCondition);
}

// A balance split by its sign: the debit column holds it when positive, the
// credit column its opposite when negative.
QString bySign(const QString& column, const QString& name, bool credit)
{
    const QString sum = QStringLiteral("SUM(A.%1)").arg(column);
    return credit ? QStringLiteral("CAST(CASE WHEN %1 < 0 THEN -%1 ELSE 0 END AS NUMERIC(18,2)) AS %2").arg(sum, name)
                  : QStringLiteral("CAST(CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS NUMERIC(18,2)) AS %2").arg(sum, name);
}

// A balance placed by the account's nature, as an absolute value.
QString byNature(const QString& column, const QString& name, const char* nature)
{
    return QStringLiteral("CAST(CASE WHEN B.D_C = '%1' THEN ABS(SUM(A.%2)) ELSE 0 END AS NUMERIC(18,2)) AS %3")
        .arg(QLatin1String(nature), column, name);
}

QString monthQuery(const AnnexQueryInputs& in, const QStringList& balances, const QString& accountCondition)
{
    return QStringLiteral("SELECT A.BALCO, CAST(A.BALCO || ' - ' || B.TITCO AS VARCHAR(130)) AS CONTA, %1, "
                          "CAST(SUM(A.DEBIT) AS NUMERIC(18,2)) AS DEBITOMES, "
                          "CAST(SUM(A.CREDI) AS NUMERIC(18,2)) AS CREDITOMES, B.D_C "
                          "FROM CONPLA_TCE_MES A JOIN CONPLA_TCE B ON (A.BALCO = B.BALCO) "
                          "WHERE A.MES = '%2' %3%4"
                          "GROUP BY A.BALCO, B.TITCO, B.D_C ORDER BY A.BALCO ASC")
        .arg(balances.join(QStringLiteral(", ")), monthNumber(in), in.entityCondition, accountCondition);
}

QList<AnnexColumn> columns(const char* system)
{
    const QString previous = QStringLiteral("Saldo do Mês Anterior (R$)");
    const QString debits = QStringLiteral("Movimento a Débito (R$)");
    const QString credits = QStringLiteral("Movimento a Crédito (R$)");
    const QString next = QStringLiteral("Saldo para o Mês Seguinte (R$)");
    auto amount = [](const char* heading, const char* field, const QString& group, const QString& source = {}) {
        AnnexColumn c{{QString::fromUtf8(heading)}, QString::fromLatin1(field), kAmountWidth, R, kAmountFormat};
        c.group = group;
        c.source = source;
        return c;
    };
    AnnexColumn account{{QStringLiteral("Contas Analíticas e "), QStringLiteral("Sintéticas do Sistema"),
                         QString::fromUtf8(system)},
                        QStringLiteral("CONTA"), kAccountWidth};
    account.memo = true;
    return {
        account,
        amount("Devedor", "SALDOINICIALDEBITO", previous),
        amount("Credor", "SALDOINICIALCREDITO", previous),
        amount("No Mês", "DEBITOMES", debits),
        amount("Até o Mês", "DEBITOATE", debits, kYearToDate),
        amount("No Mês", "CREDITOMES", credits),
        amount("Até o Mês", "CREDITOATE", credits, kYearToDate),
        amount("Devedor", "SALDOFINALDEBITO", next),
        amount("Credor", "SALDOFINALCREDITO", next),
    };
}

QString totalName(const AnnexColumn& c)
{
    return QStringLiteral("Total") + c.field;
}

Decimal amountOf(const rpt::ReportContext& ctx, const AnnexColumn& c)
{
    const Value v = c.source.isEmpty() ? ctx.value(c.field) : ctx.value(c.source, c.field);
    return v.isNull() ? Decimal() : v.asDecimal();
}

// The class-level accounts of the chart: "10000" to "90000" as the first
// five characters of the account text.
bool classLevel(const rpt::ReportContext& ctx)
{
    const QString prefix = ctx.value(QStringLiteral("CONTA")).asText().left(5);
    return prefix.size() == 5 && prefix[0] >= u'1' && prefix[0] <= u'9' && prefix.mid(1) == QLatin1String("0000");
}

// One line of sums under the amount columns, headed by `caption`.
QList<rpt::Element> sumLine(const QList<AnnexColumn>& cols, const QString& caption, qreal top,
                            const std::function<rpt::Element(const QRectF&, const AnnexColumn&)>& sum)
{
    QList<rpt::Element> items;
    items << rpt::hline(0, top, kPageWidth);
    items << rpt::label(QRectF(0.5, top + 0.5, kAccountWidth - 1, kSumLine - 1), caption).withFont(annexFont(7, true)).right();
    qreal x = kAccountWidth;
    for (qsizetype i = 1; i < cols.size(); ++i) {
        items << sum(QRectF(x + 0.5, top + 0.5, cols[i].width - 1, kSumLine - 1), cols[i]).withFont(annexFont(7, true)).right();
        x += cols[i].width;
    }
    return items;
}

// What both annexes change in the common layout: the printing moment and
// the page in the header, the "SOMA:" footer on every page but the last
// (hidden with the subtotals unticked) and "TOTAL GERAL:" above the date.
void trialBalanceLayout(rpt::ReportDefinition& r, const QList<AnnexColumn>& cols,
                        const std::function<rpt::Element(const QRectF&, const AnnexColumn&)>& sum)
{
    r.pageHeader.elements << rpt::systemField(QRectF(0, 0, 70, 4), rpt::SystemValue::PrintDateTime)
                                 .withFont(annexFont(7))
                          << rpt::systemField(QRectF(kPageWidth - 70, 0, 70, 4), rpt::SystemValue::PageOfPages)
                                 .withFont(annexFont(7))
                                 .right();
    r.pageFooter = rpt::Band{};
    r.pageFooter.name = kSubtotalsBand;
    r.pageFooter.height = kSumLine + 1;
    r.pageFooter.elements = sumLine(cols, QStringLiteral("SOMA:"), 0.5, sum);
    r.pageFooterOnLastPage = false;

    constexpr qreal shift = kSumLine + 3;
    for (rpt::Element& e : r.summary.elements)
        e.rect.translate(0, shift);
    r.summary.elements = sumLine(cols, QStringLiteral("TOTAL GERAL:"), 0.5, sum) + r.summary.elements;
    r.summary.height += shift;
}

AnnexDescription trialBalance(const char* printForm, const char* label, const char* title, const char* system)
{
    AnnexDescription d;
    d.printForm = QString::fromLatin1(printForm);
    d.label = QString::fromLatin1(label);
    d.title = QString::fromUtf8(title);
    d.columns = columns(system);
    d.lookups = {{kYearToDate, QStringLiteral("BALCO"), yearToDateQuery}};
    return d;
}

AnnexDescription annexII()
{
    AnnexDescription d = trialBalance("TFrmAnexoII", "ANEXO II", "Balancete de Verificação do Sistema Financeiro",
                                      "Financeiro");
    d.entityPrefix = QStringLiteral("  AND A.UG = ");
    d.query = [](const AnnexQueryInputs& in) {
        const QString analytic =
            in.analyticOnly
                ? QStringLiteral("  AND B.GRUPO = 'P' AND COALESCE( A.ISF, B.IDENTIFICADOR_SUP_FINAN ) = 'F' ")
                : QString();
        return monthQuery(in,
                          {bySign(QStringLiteral("SALDO_INICIAL"), QStringLiteral("SALDOINICIALCREDITO"), true),
                           bySign(QStringLiteral("SALDO_INICIAL"), QStringLiteral("SALDOINICIALDEBITO"), false),
                           bySign(QStringLiteral("SALDO_FINAL"), QStringLiteral("SALDOFINALCREDITO"), true),
                           bySign(QStringLiteral("SALDO_FINAL"), QStringLiteral("SALDOFINALDEBITO"), false)},
                          analytic);
    };
    const QList<AnnexColumn> cols = d.columns;
    d.adjust = [cols](rpt::ReportDefinition& r) {
        // The totals hold the class-level rows alone; their labels stay
        // empty until such a row has printed.
        rpt::Total rows;
        rows.name = kClassRows;
        rows.value = [](const rpt::ReportContext& ctx) { return Value(Decimal::fromInt(classLevel(ctx) ? 1 : 0)); };
        r.totals << rows;
        for (qsizetype i = 1; i < cols.size(); ++i) {
            rpt::Total t;
            t.name = totalName(cols[i]);
            t.value = [c = cols[i]](const rpt::ReportContext& ctx) {
                return Value(classLevel(ctx) ? amountOf(ctx, c) : Decimal());
            };
            r.totals << t;
        }
        trialBalanceLayout(r, cols, [](const QRectF& rect, const AnnexColumn& c) {
            return rpt::computed(rect, [name = totalName(c)](const rpt::ReportContext& ctx) {
                if (ctx.total(kClassRows).isZero())
                    return Value(QString());
                return Value(formatOnPicture(kClassMask, ctx.total(name)));
            });
        });
    };
    return d;
}

AnnexDescription annexIII()
{
    AnnexDescription d = trialBalance("TFrmAnexoIII", "ANEXO III", "Balancete de Verificação do Sistema Orçamentário",
                                      "Orçamentário");
    d.entityPrefix = QStringLiteral(" AND A.UG = ");
    d.query = [](const AnnexQueryInputs& in) {
        return monthQuery(in,
                          {byNature(QStringLiteral("SALDO_INICIAL"), QStringLiteral("SALDOINICIALCREDITO"), "C"),
                           byNature(QStringLiteral("SALDO_INICIAL"), QStringLiteral("SALDOINICIALDEBITO"), "D"),
                           byNature(QStringLiteral("SALDO_FINAL"), QStringLiteral("SALDOFINALCREDITO"), "C"),
                           byNature(QStringLiteral("SALDO_FINAL"), QStringLiteral("SALDOFINALDEBITO"), "D")},
                          QStringLiteral("  AND B.GRUPO = 'O' "));
    };
    const QList<AnnexColumn> cols = d.columns;
    d.adjust = [cols](rpt::ReportDefinition& r) {
        for (qsizetype i = 1; i < cols.size(); ++i) {
            rpt::Total t;
            t.name = totalName(cols[i]);
            t.value = [c = cols[i]](const rpt::ReportContext& ctx) { return Value(amountOf(ctx, c)); };
            r.totals << t;
        }
        trialBalanceLayout(r, cols, [](const QRectF& rect, const AnnexColumn& c) {
            return rpt::total(rect, totalName(c)).formatted(kAmountFormat);
        });
    };
    return d;
}

const bool registered = registerAnnexes({annexII(), annexIII()});

} // namespace
} // namespace annex
