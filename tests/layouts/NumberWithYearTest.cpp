// The court numbers joined from a number and a year. Each builder, with the
// row step that guards it, runs on a few rows through the engine: a row with
// both parts gives its number, a row that lacks one (an empty date, a null
// year, a number without digits) gives an error that names it and never
// reaches the file with a number made of the part that is there.

#include "tests/layouts/LayoutRunSupport.h"

#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/AssetCommission.h"
#include "layouts/DecreeNumber.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/LoanTerm.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PaymentIdentification.h"
#include "layouts/TenderNumber.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace gen;
using namespace layouttest;

namespace {

struct BuilderCase {
    const char* name;
    QStringList columns;                  // the source columns of the rows
    Step guard;                           // the check or routine that guards the number
    ValueFn number;                       // the file's column
    QList<Value> complete;                // a row with every part
    QString expected;                     // its number
    QList<QList<Value>> incomplete;       // rows that lack a part
    QString numberName;                   // how the error names the number
};

class NumberBuilders : public LayoutRun {
protected:
    NumberBuilders()
        : LayoutRun("number-builders", {"NUMEROS"})
    {
    }

    // The rows through a layout of one column, the number.
    void runBuilder(const BuilderCase& c)
    {
        std::vector<std::vector<Value>> rows;
        rows.push_back({c.complete.begin(), c.complete.end()});
        for (const QList<Value>& row : c.incomplete)
            rows.push_back({row.begin(), row.end()});
        const QStringList columns = c.columns;
        const LayoutDescription spec{
            .name = "NUMEROS",
            .sources = {{.entityFilter = false,
                         .rows = [columns, rows](LayoutMachinery&, RunState&) -> std::optional<SourceRows> {
                             return SourceRows(columns, rows);
                         }}},
            .steps = {c.guard},
            .columns = {{"NUMERO", text(16), raw(), c.number}},
        };
        runLayout(spec, m);
    }
};

const QDate May2 = QDate(2015, 5, 2);

} // namespace

TEST_F(NumberBuilders, ARowLackingAPartIsLoggedAndNeverWrittenWithAMadeUpNumber)
{
    const Value none;
    const BuilderCase cases[] = {
        // The commitment of a liquidation whose commitment has no date.
        {"commitment number of the date", {"NEMPG", "DATAE"}, expense::commitmentNumberRequired(),
         expense::commitmentNumber(), {"17", May2}, "000017/2015",
         {{"17", none}, {"", May2}, {"S/N", May2}}, "Número do Empenho"},
        {"commitment number of a year", {"NEMPG", "ANOEMP"},
         expense::commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}),
         expense::commitmentNumberOfYear("NEMPG", "ANOEMP"), {"123", 2015}, "000123/2015",
         {{"123", none}, {none, 2015}}, "Número do Empenho"},
        {"liquidation number", {"LIQ_NUMERO", "ANOLIQUIDACAO"}, expense::liquidationNumberRequired(),
         expense::liquidationNumber(), {2, 2015}, "000002/2015", {{2, none}}, "Número da Liquidação"},
        {"payment number", {"ORDPG", "ANOPAGAMENTO"}, payment::paymentNumberRequired(),
         payment::paymentNumberOf("ORDPG", "ANOPAGAMENTO"), {42, 2015}, "00000000042/2015", {{42, none}, {none, 2015}},
         "Número do Pagamento"},
        {"a law of five digits", {"LEI_NUMERO", "ANOLEI"},
         numberPartsRequired("Número da Lei", {"Lei", "LEI_NUMERO"}, {"Ano", "ANOLEI"}, "Lei"),
         numberWithYearOf(5, "LEI_NUMERO", "ANOLEI"), {"123", "2015"}, "00123/2015", {{"123", ""}, {"123", "  "}},
         "Número da Lei"},
        {"an asset commission's ordinance", {"PORTARIA_COM", "ANO_PORTARIA"}, assets::ordinanceNumberRequired(),
         assets::ordinanceNumberOfRow(), {"125", 2015}, "00000000125/2015", {{"125", none}},
         "Número da Portaria da Comissão"},
        {"a tender's number", {"PLIC_NUMERO", "ANOLICITACAO"}, tender::TenderNumberOfRow, derived(tender::TenderNumber),
         {"12", 2015}, "00000000012/2015", {{"12", none}, {none, 2015}}, "Número da Licitação"},
        {"a tender number made in the statement", {"PLIC_NUMERO"}, tenderNumberYearRequired("Licitação"),
         col("PLIC_NUMERO"), {"00000000012/2015"}, "00000000012/2015", {{"00000000012/20"}}, "Número da Licitação"},
        {"a loan-for-use term", {"COMD_NUMTERMO", "ANO"}, assets::loanTermOfRow(), derived(assets::LoanTermText),
         {"123", 2015}, "00000000123/2015", {{"123", none}}, "Número do Termo do Comodato"},
        {"a contract", {"CONT_NUMERO", "CONT_NUMADITIVO", "CONT_ANO", "CONT_NATUREZA"},
         amendments::contractNumbering(true), derived(ContractNumber), {"12", "00000000000/2015", 2015, "1"},
         "00000000012/2015", {{"12", "", none, "1"}, {"13", "001/2015", none, "2"}}, "Número do Contrato"},
        // Logged although the agreement's other findings are not.
        {"an agreement", {"CONV_NUMERO", "CONV_NUMADITIVO", "ANOCONVENIO", "CONV_NATUREZA"},
         amendments::agreementNumbering(false), derived(AgreementNumber), {"3", "00000000000/2014", 2014, "1"},
         "00000000003/2014", {{"3", "", none, "1"}}, "Número do Convênio"},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        runBuilder(c);
        EXPECT_EQ(column("NUMEROS.XML", "NUMERO"), QStringList{c.expected});
        const QStringList logged = entries("NUMEROS.XML");
        ASSERT_EQ(logged.size(), c.incomplete.size()) << logged.join('\n').toStdString();
        for (int i = 0; i < logged.size(); ++i) {
            EXPECT_TRUE(logged[i].startsWith(QStringLiteral("ERRO %1: ").arg(i + 2) + c.numberName
                                              + QStringLiteral(" incompleto, sem o número ou sem o ano (")))
                << logged[i].toStdString();
            EXPECT_TRUE(logged[i].contains(QStringLiteral("). O arquivo não será gerado enquanto este erro não for corrigido. | ")))
                << logged[i].toStdString();
        }
    }
}

// What the error says is what happens: without the developers' option that
// writes files with errors, one commitment without its date withholds the
// whole file, and the earlier run's file goes with it.
TEST_F(NumberBuilders, OneRowLackingAPartWithholdsTheWholeFileAsItsErrorSays)
{
    ctx.options.filesWithErrors = false;
    QDir().mkpath(ctx.outputFolder());
    QFile earlier(ctx.outputFolder() + "NUMEROS.XML");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    runBuilder({"commitment number of the date", {"NEMPG", "DATAE"}, expense::commitmentNumberRequired(),
                expense::commitmentNumber(), {"17", May2}, "000017/2015", {{"18", Value()}}, "Número do Empenho"});
    EXPECT_FALSE(exists("NUMEROS.XML"));
    EXPECT_EQ(entries("NUMEROS.XML"),
              QStringList{"ERRO 2: Número do Empenho incompleto, sem o número ou sem o ano (Empenho: 18, Data: ). O "
                          "arquivo não será gerado enquanto este erro não for corrigido. | Módulo Contas > Despesa > 1 - "
                          "Empenho"});
}

// The texts the layouts build of a number and a year: none without a part.
TEST(NumberTexts, NoTextWithoutBothParts)
{
    struct Case {
        const char* name;
        std::function<QString(const QString&, const QString&)> text;
        QString expected;   // of "12" and "2015"
    };
    const Case cases[] = {
        {"number and year", [](const QString& n, const QString& y) { return numberWithYear(6, n, y); }, "000012/2015"},
        {"decree", decreeText, "00012/2015"},
        {"tender", tender::tenderFileNumber, "00000000012/2015"},
        {"payment", payment::paymentNumber, "00000000012/2015"},
        {"asset ordinance", assets::ordinanceNumber, "00000000012/2015"},
        {"tender commission",
         [](const QString& n, const QString& y) { return tender::commissionNumber(n, y).value_or(QString()); },
         "00000000012/2015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text("12", "2015"), c.expected);
        EXPECT_EQ(c.text("12", ""), "");
        EXPECT_EQ(c.text("12", " "), "");
        EXPECT_EQ(c.text("", "2015"), "");
        EXPECT_EQ(c.text("S/N", "2015"), "");
    }
    EXPECT_TRUE(hasTenderYear("00000000012/2015"));
    EXPECT_FALSE(hasTenderYear("00000000012/20"));
    EXPECT_FALSE(hasTenderYear("00000000012"));
}
