// The cash-balance term: its query, its texts with their tags and its page
// (A4 portrait, printed once from the one row of balances).

#include "annexes/print/AnnexPrinter.h"
#include "annexes/print/CashBalanceTerm.h"
#include "annexes/signatures/SignatureBlocks.h"
#include "core/DateRoutines.h"
#include "platform/money/AmountInWords.h"
#include "platform/report/ReportFormat.h"
#include "platform/text/SqlLiteral.h"

namespace annex {

const QString kTermBalanceText = QStringLiteral(
    "\tNesta data, em comprimento as exigências contidas na Resolução 02 de 21 de maio de 2002 do Egrégio Tribunal "
    "de Contas do Estado do Mato Grosso, o abaixo assinado, que o presente sobscreve designado para fim que "
    "especifica, procedeu a verificacao do saldo de Caixa da presente instituição, tendo encontrado em moeda "
    "corrente a importância de <saldocaixa>, da mesma, conferindo as conciliações bancárias e balancete financeiro "
    "encontramos um saldo bancário na importância de <saldocorrente>, totalizando um saldo financeiro disponível no "
    "valor de <saldototal>.");

const QString kTermCountText = QStringLiteral(
    "\tO Valor constante em Caixa foi contado por mim Tesoureiro, conferido pelo servidor responsável pela apuração "
    "dos saldos e visado pelo Chefe deste poder.");

namespace {

// 210 - 12.7 = 197.3 mm for the portrait page.
constexpr qreal kPageWidth = 210 - 2 * 6.35;   // A4 portrait inside the margins

// The print event of both texts: the tags replaced from the row of balances,
// the client record and the chosen month. The template itself stays as it is.
QString printTermText(rpt::ReportContext& context, const QString& text)
{
    // Tags match exactly and case-sensitively; "ano" and "mes" come from the client record and the
    // chosen month, while the three balances come from the current row of the one-row query.
    return replaceTags(text, [&context](const QString& tag) -> QString {
        if (tag == QLatin1String("ano"))
            return context.value(kClientSource, QStringLiteral("MEXER")).asText().trimmed();
        if (tag == QLatin1String("mes"))
            return monthNameOf(context.variable(kMonthVariable).asText());
        if (tag == QLatin1String("saldocaixa"))
            return termAmount(context.value(kCashBalanceField).asDecimal());
        if (tag == QLatin1String("saldocorrente"))
            return termAmount(context.value(kBankBalanceField).asDecimal());
        if (tag == QLatin1String("saldototal"))
            return termAmount(context.value(kTotalBalanceField).asDecimal());
        return {};
    });
}

rpt::ReportDefinition termReport(const QString& name)
{
    rpt::ReportDefinition r;
    r.name = name;
    r.page = rpt::PageSetup::a4Portrait();
    r.preview.zoomPercent = 100;
    r.preview.allowSaveAsPdf = false;
    r.preview.caption = QStringLiteral("Termo de Verificação de Saldo");
    // The page does not come from the annex layout; annexReport's definition is replaced by this
    // one through the description's adjust callback.
    r.drivenBySource = false;

    r.pageHeader.height = 22;
    r.pageHeader.elements
        << rpt::field(QRectF(0, 0, kPageWidth, 6), kHeadingSource, QStringLiteral("NOME_ENTIDADE"))
               .withFont(annexFont(11, true))
               .centered()
        << rpt::label(QRectF(0, 7, kPageWidth, 6), QStringLiteral("Termo de Verificação de Saldo"))
               .withFont(annexFont(11, true))
               .centered()
        << rpt::variable(QRectF(0, 14, kPageWidth, 5), kMonthYearVariable).withFont(annexFont(9)).centered();

    // The balance text goes in the detail band, and its print event fills in the balances from the
    // row.
    r.detail.height = 12;
    r.detail.elements << rpt::memoText(QRectF(0, 4, kPageWidth, 5), kTermBalanceText)
                             .withFont(annexFont(10))
                             .justified()
                             .onPrint(printTermText);

    // The count text sits at 2 mm, the place and date at 16, the closing sentence at 26 and the
    // signature blocks at 40, hence 40 plus their height.
    r.summary.height = 40 + kSignatureBlockHeight;
    r.summary.elements
        << rpt::memoText(QRectF(0, 2, kPageWidth, 5), kTermCountText).withFont(annexFont(10)).justified().onPrint(printTermText)
        << rpt::computed(QRectF(0, 16, kPageWidth, 5),
                         [](const rpt::ReportContext& c) {
                             // A non-empty city CID is written before the long date with a comma;
                             // without one, only the date prints.
                             const QString city = c.value(kClientSource, QStringLiteral("CID")).asText().trimmed();
                             const QString date = longPrintDate(c.printedAt().date());
                             return Value(city.isEmpty() ? date : city + QStringLiteral(", ") + date);
                         })
               .withFont(annexFont(10))
               .centered()
        << rpt::label(QRectF(0, 26, kPageWidth, 5), QStringLiteral("Por ser verdade, firmamos o presente."))
               .withFont(annexFont(10))
               .centered()
        << signatureBlocks(40, kPageWidth);
    return r;
}

// The balance of the book (credits raise it) of the accounts joined to DESCON.
const QString kBookBalance = QStringLiteral("COALESCE(SUM(ORDCAI.CREDI), 0) - COALESCE(SUM(ORDCAI.DEBIT), 0)");

} // namespace

// Characters are copied one by one; each "<" starts a tag that ends at the first ">" after it, so
// "a <x> b" with x giving "1" becomes "a 1 b", "<a<b>" asks for the tag "a<b", and "<>" asks for
// an empty tag.
QString replaceTags(const QString& text, const std::function<QString(const QString&)>& tagValue)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch != QLatin1Char('<')) {
            out += ch;
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
        if (close < 0) {
            // An unclosed "<" and everything after it are copied verbatim, and the scan stops.
            out += text.mid(i);
            break;
        }
        out += tagValue(text.mid(i + 1, close - i - 1));
        i = close + 1;
    }
    return out;
}

QString termAmount(const Decimal& amount)
{
    // The formatted amount is followed by the amount in words in parentheses.
    return rpt::formatNumber(amount, QStringLiteral("R$,0.00")) + QStringLiteral(" (") + amountInWords(amount)
           + QLatin1Char(')');
}

QString cashBalanceTermQuery(const AnnexQueryInputs& in)
{
    // With Points, the last day arrives as, for example, "31.05.2015" and is quoted once for both
    // the main query and the bank subquery.
    const QString upTo = sql::quotedStr(in.lastDay);
    // The bank balance: every account whose ledger code does not begin "3111".
    const QString bank = QStringLiteral("(SELECT %1 FROM ORDCAI JOIN DESCON ON (DESCON.CONTA = ORDCAI.CONTA) "
                                        "WHERE SUBSTRING(DESCON.BALCO FROM 1 FOR 4) <> '3111' %2AND ORDCAI.DTLAN <= %3)")
                             .arg(kBookBalance, in.entityCondition, upTo);
    // The outer aggregate has no GROUP BY, so it returns exactly one row even with no entries, and
    // COALESCE turns an empty sum into 0; the total adds the same two expressions again.
    return QStringLiteral("SELECT %1 AS SALDOCAIXA, %2 AS SALDOCORRENTE, %1 + %2 AS SALDOTOTAL "
                          "FROM ORDCAI JOIN DESCON ON (DESCON.CONTA = ORDCAI.CONTA) "
                          "WHERE DESCON.BALCO LIKE '3111%' AND ORDCAI.DTLAN <= %3 %4")
        .arg(kBookBalance, bank, upTo, in.entityCondition);
}

AnnexDescription cashBalanceTerm()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmTermo");
    d.label = QStringLiteral("Termo de Verificação de Saldo");
    d.title = d.label;
    d.entityPrefix = QStringLiteral("AND descon.EMPRESA = ");
    // Points gives the dotted last day that cashBalanceTermQuery compares ORDCAI.DTLAN against.
    d.lastDay = LastDayForm::Points;
    d.query = cashBalanceTermQuery;
    d.zoomPercent = 100;
    // Only the name survives from the annex definition; everything else is the portrait term page.
    d.adjust = [](rpt::ReportDefinition& r) { r = termReport(r.name); };
    return d;
}

namespace {
// Registration runs during static initialisation; the flag exists only to force the call.
const bool registered = registerAnnexes({cashBalanceTerm()});
} // namespace

} // namespace annex
