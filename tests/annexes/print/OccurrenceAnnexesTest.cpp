// The annexes of the month's tenders, contracts, agreements, assets and bank
// accounts: paged documents of a small seeded database (read from a
// recording sink and compared with golden text), the kinds of acquisition of
// Annex XXVI's options window, and every annex on the demo municipality.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AcquisitionKindsWindow.h"
#include "annexes/print/AnnexPrinter.h"
#include "annexes/print/OccurrenceAnnexes.h"
#include "core/MainDataModule.h"
#include "platform/report/ReportFormat.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/Pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace annex;

namespace {

const QDateTime kPrintedAt(QDate(2015, 6, 2), QTime(9, 30));

using annextest::expectGoldenPages;
using annextest::pageOf;

// Checks how acquisitionKindCondition builds its filter. An empty list yields an empty string, so
// no filter is added. Each ticked letter becomes an UPPER(B.ORIG_PAT) equality, and the terms are
// joined with OR inside " AND ( … ) ". The terms follow a fixed order of their own, not the order
// of the list: {D, C} gives C's term first, and {I, P} gives P's term first.
TEST(AcquisitionKindCondition, TermsFollowTheWindowsOrder)
{
    struct Case {
        QList<QChar> ticked;
        const char* condition;
    };
    // The third and fourth cases hold the same letters as a window would tick them in another
    // order. They prove that the order of the list passed in never changes the text.
    const Case cases[] = {
        {{}, ""},
        {{u'C'}, " AND ( ( UPPER(B.ORIG_PAT) = 'C' ) ) "},
        {{u'D', u'C'}, " AND ( ( UPPER(B.ORIG_PAT) = 'C' )  OR ( UPPER(B.ORIG_PAT) = 'D' ) ) "},
        {{u'I', u'P'}, " AND ( ( UPPER(B.ORIG_PAT) = 'P' )  OR ( UPPER(B.ORIG_PAT) = 'I' ) ) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(acquisitionKindCondition(c.ticked), QString::fromLatin1(c.condition));
}

// Annex XXVII's value mask keeps its dollar sign as written, like any other
// character of a mask that is not a digit place; the regional currency symbol
// (R$) appears only where a mask spells it.
TEST(WrittenOffAssetsFormat, DollarSignPrintsAsWritten)
{
    // findAnnex gives null when no annex has that print form. ASSERT stops the test before the
    // null pointer is dereferenced.
    const AnnexDescription* xxvii = findAnnex(QStringLiteral("TFrmAnexoXXVII"));
    ASSERT_NE(xxvii, nullptr);
    // The fifth column's mask is the value column whose format is checked here.
    const QString mask = xxvii->columns[4].format;
    EXPECT_EQ(mask, QStringLiteral("$#,0.00;-$#,0.00"));
    // Decimal(123456, 2) is 1234.56. It prints with a dot for thousands and a comma for decimals.
    // Decimal(-5, 1) is -0.5 and takes the mask's second section, after the ';', so it prints
    // "-$0,50".
    EXPECT_EQ(rpt::formatNumber(Decimal(123456, 2), mask), QStringLiteral("$1.234,56"));
    EXPECT_EQ(rpt::formatNumber(Decimal(-5, 1), mask), QStringLiteral("-$0,50"));
    EXPECT_EQ(rpt::formatNumber(Decimal(123456, 2), QStringLiteral("R$,0.00")), QStringLiteral("R$1.234,56"));
}

// The fixture sets up the small seeded municipality under the "occ-" prefix. Its print helpers fix
// the month to May ("05") and the print time to kPrintedAt, and they return only the paged
// document.
class OccurrenceAnnexesTest : public annextest::SmallMunicipalityTest {
protected:
    OccurrenceAnnexesTest() : SmallMunicipalityTest(QStringLiteral("occ-")) {}

    // Entity "0" is the default used for the consolidated print. The options text is passed on as
    // the choice's optionsCondition; Annex XXVI's kind filter is one example.
    rpt::ReportDocument print(const AnnexDescription& d, const char* entity = "0", const QString& options = {})
    {
        AnnexChoice choice;
        choice.month = QStringLiteral("05");
        choice.entityCode = QString::fromLatin1(entity);
        choice.optionsCondition = options;
        return annextest::printed(d, *dataModule, choice, kPrintedAt).document;
    }
    // Looks the annex up by its form name. A missing annex records a non-fatal failure and yields
    // an empty document, so null is never dereferenced.
    rpt::ReportDocument print(const char* printForm, const char* entity = "0")
    {
        const AnnexDescription* d = findAnnex(QString::fromLatin1(printForm));
        EXPECT_NE(d, nullptr) << printForm;
        return d ? print(*d, entity) : rpt::ReportDocument();
    }
};

// Contract 1/2015 gets 30 February commitments, which fill most of a page. Contract 2/2015 gets
// three March commitments, numbered 701 to 703. Both contracts have an amendment in May. With
// keepTogether on, the second group must move whole to the next page. With it off, the group
// starts where the page still has room.
TEST_F(OccurrenceAnnexesTest, AmendmentGroupIsNotSplitAcrossPages)
{
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'Construtora Vale Verde Ltda', '12.345.678/0001-90')");
    sql("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI, VALCON) VALUES ('1/2015', 1, 10, '2015-02-01', 90000)");
    sql("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI, VALCON) VALUES ('2/2015', 1, 10, '2015-03-01', 50000)");
    sql("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, VALOR, DESCRICAO) "
        "VALUES ('1/2015', '1', '2015-05-04', 10000, 'Acréscimo de quantitativos')");
    sql("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, VALOR, DESCRICAO) "
        "VALUES ('2/2015', '2', '2015-05-18', 7500.50, 'Prorrogação do prazo de execução')");
    // the first amendment fills most of the page; the second has three commitments
    for (int i = 1; i <= 30; ++i)
        dataModule->connection.execute(
            QStringLiteral("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, DATAE, CONTRATO, VADEM) "
                           "VALUES (?, 1, ?, '2015-02-10', '1/2015', 100)"),
            {Value(QString::number(i)), Value(i)});
    // PKEMP starts at 100 so it does not clash with the rows above. NEMPG 701 to 703 gives the
    // printed numbers "701/2015" to "703/2015" that pageOf looks for.
    for (int i = 0; i < 3; ++i)
        dataModule->connection.execute(
            QStringLiteral("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, DATAE, CONTRATO, VADEM) "
                           "VALUES (?, 1, ?, '2015-03-10', '2/2015', 100)"),
            {Value(QString::number(100 + i)), Value(701 + i)});

    const AnnexDescription& xix = *findAnnex(QStringLiteral("TFrmAnexoXIX"));
    EXPECT_EQ(xix.zoomPercent, 99);
    const rpt::ReportDocument doc = print(xix);
    // page >= 1 proves two things: the group did not start on the first page, and pages[page - 1]
    // is in range for the check below.
    const int page = pageOf(doc, QStringLiteral("701/2015"));
    ASSERT_GE(page, 1);
    EXPECT_EQ(pageOf(doc, QStringLiteral("702/2015")), page);
    EXPECT_EQ(pageOf(doc, QStringLiteral("703/2015")), page);
    EXPECT_TRUE(doc.pages[page].contains(QStringLiteral("Prorrogação do prazo de execução")));
    // The previous page must not hold the amendment's description. If it did, the group would have
    // begun there and been split.
    EXPECT_FALSE(doc.pages[page - 1].contains(QStringLiteral("Prorrogação do prazo de execução")));
    // the key keeps its 31 blanks between the term and the contract
    EXPECT_TRUE(doc.pages[page].contains(QStringLiteral("ADITAMENTO Nº2") + QString(31, u' ') + QStringLiteral("2/2015")));
    expectGoldenPages(doc, QStringLiteral("XIX-group-kept-together.txt"));

    // the same rows without keeping the group together split it: the page had room for its start
    AnnexDescription split = xix;
    // The copy's adjust still runs the original adjust first, so every other setting of the report
    // stays the same. Only the first group's keepTogether is turned off.
    split.adjust = [keep = xix.adjust](rpt::ReportDefinition& r) {
        keep(r);
        r.groups[0].keepTogether = false;
    };
    const rpt::ReportDocument splitDoc = print(split);
    // In the split document the description and the last commitment land on different pages. This
    // shows the seeded rows do overflow the page.
    EXPECT_NE(pageOf(splitDoc, QStringLiteral("Prorrogação do prazo de execução")), pageOf(splitDoc, QStringLiteral("703/2015")));
}

// Both commitments of 20 May share the transfer, and 1000 + 234.56 gives the single granted amount
// 1.234,56. The receipt of the same day makes a second line. The April receipt of 999 falls
// outside May and never prints.
TEST_F(OccurrenceAnnexesTest, GrantedAndReceivedTransfersOfOneDayAreTwoLines)
{
    sql("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, NOME) VALUES (7, 1, '7/2015', 'Convênio Saúde da Família')");
    sql("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, DATAE, CONVENIO, VADEM) VALUES ('1', 1, 1, '2015-05-20', 7, 1000)");
    sql("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, DATAE, CONVENIO, VADEM) VALUES ('2', 1, 2, '2015-05-20', 7, 234.56)");
    sql("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CONVENIO) VALUES (1, 1, '2015-05-20', 2500, 7)");
    sql("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, CONVENIO) VALUES (2, 1, '2015-04-20', 999, 7)");
    const rpt::ReportDocument doc = print("TFrmAnexoXXII");
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pages[0].lines();
    // Exactly two lines carry the transfer's name: one for the granted amount and one for the
    // received amount.
    EXPECT_EQ(lines.count(QStringLiteral("Convênio Saúde da Família")), 2);
    EXPECT_FALSE(doc.pages[0].contains(QStringLiteral("999,00")));
    // granted amounts only under the granted heading, received only under the received one
    const rpt::TextRun* grantedHeading = doc.pages[0].find(QStringLiteral("Concedida R$"));
    // Runs are found by their exact text, so each heading is matched as it is printed.
    const rpt::TextRun* receivedHeading = doc.pages[0].find(QStringLiteral("Recebito R$"));
    const rpt::TextRun* granted = doc.pages[0].find(QStringLiteral("1.234,56"));
    const rpt::TextRun* received = doc.pages[0].find(QStringLiteral("2.500,00"));
    // All four runs must exist before their rectangles are read below.
    ASSERT_TRUE(grantedHeading && receivedHeading && granted && received);
    EXPECT_LT(grantedHeading->rect.left(), receivedHeading->rect.left());
    // An amount's right edge within one unit of its heading's right edge shows it sits
    // right-aligned in that heading's column.
    EXPECT_NEAR(granted->rect.right(), grantedHeading->rect.right(), 1.0);
    EXPECT_NEAR(received->rect.right(), receivedHeading->rect.right(), 1.0);
    expectGoldenPages(doc, QStringLiteral("XXII-granted-and-received.txt"));
}

// There are three accounts: a current account at bank '1', an investment account at '104' with no
// agency or number, and a cash account at '0'. The cash account never prints. The investment
// account prints once, under the investment column.
TEST_F(OccurrenceAnnexesTest, InvestmentAccountPrintsOnceUnderItsColumnAndCashNever)
{
    sql("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, DTLAN) "
        "VALUES (1, 1, '1', '1234', '12.345-6', 'FPM Movimento', '311201', '2015-01-01')");
    sql("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, DTLAN) "
        "VALUES (2, 1, '104', NULL, NULL, 'Aplicação CDB', '311401', '2015-01-01')");
    sql("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, DTLAN) "
        "VALUES (3, 1, '0', NULL, NULL, 'Caixa Geral', '311101', '2015-01-01')");
    sql("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '2015-05-10', 5000, 1200)");
    // This movement is dated 1 June, after the month's last day. It is left out of the balance.
    sql("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (1, '2015-06-01', 999, 0)");
    sql("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (2, '2015-05-31', 80000, 0)");
    sql("INSERT INTO ORDCAI (CONTA, DTLAN, CREDI, DEBIT) VALUES (3, '2015-05-10', 300, 0)");
    const rpt::ReportDocument doc = print("TFrmAnexoXXVIII");
    ASSERT_EQ(doc.pageCount(), 1);
    const rpt::Page& page = doc.pages[0];
    EXPECT_FALSE(page.contains(QStringLiteral("Caixa Geral")));
    EXPECT_EQ(page.lines().count(QStringLiteral("Aplicação CDB")), 1);
    const rpt::TextRun* investmentHeading = page.find(QStringLiteral("Aplicação Financeira"));
    const rpt::TextRun* investment = page.find(QStringLiteral("80.000,00"));
    ASSERT_TRUE(investmentHeading && investment);
    EXPECT_NEAR(investment->rect.right(), investmentHeading->rect.right(), 1.0);
    // the current account's balance up to the month's last day, its bank code in three digits
    EXPECT_TRUE(page.contains(QStringLiteral("3.800,00")));
    // Bank '1' is padded to three digits.
    EXPECT_TRUE(page.contains(QStringLiteral("001")));
    EXPECT_TRUE(page.contains(QStringLiteral("00000")));
    expectGoldenPages(doc, QStringLiteral("XXVIII-bank-accounts.txt"));
}

TEST_F(OccurrenceAnnexesTest, HomologatedTendersOfOneEntityKeepItemsWithoutBudgetLine)
{
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Papelaria Central', '11.111.111/0001-11')");
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Comercial Norte', '22.222.222/0001-22')");
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'Distribuidora Sul', '33.333.333/0001-33')");
    sql("INSERT INTO CADLIC (NUMLIC, EMPRESA, LICIT, PROCLIC, NUMPRO, DTADJ, DTHOM, DISCR) "
        "VALUES (1, 1, 'PREGÃO', '5/2015', 5, '2015-05-05', '2015-05-06', 'Material de expediente')");
    sql("INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (11, 1)");
    sql("INSERT INTO DESDIS (FICHA, EMPRESA) VALUES (12, 2)");
    sql("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001', 'Papel A4')");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 1, 1, '001', '1', 10, 25.5, 11)");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 2, 2, '001', '1', 4, 10, 12)");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 3, 3, '001', '1', 2, 7, NULL)");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 1, 4, '001', '0', 99, 99, 11)");

    const rpt::ReportDocument one = print("TFrmAnexoXVII", "1");
    EXPECT_TRUE(one.pages[0].contains(QStringLiteral("Papelaria Central")));
    EXPECT_TRUE(one.pages[0].contains(QStringLiteral("Distribuidora Sul")));
    EXPECT_FALSE(one.pages[0].contains(QStringLiteral("Comercial Norte")));
    // 10 × 25.5 = 255,00, the first participant's item total.
    EXPECT_TRUE(one.pages[0].contains(QStringLiteral("255,00")));
    expectGoldenPages(one, QStringLiteral("XVII-one-entity.txt"));

    const rpt::ReportDocument all = print("TFrmAnexoXVII", "0");
    for (const char* name : {"Papelaria Central", "Comercial Norte", "Distribuidora Sul"})
        EXPECT_TRUE(all.pages[0].contains(QString::fromUtf8(name))) << name;
    // 99 × 99 = 9.801,00 would only show if the SUBEM '0' item printed. It stays out even when
    // consolidated.
    EXPECT_FALSE(all.pages[0].contains(QStringLiteral("9.801,00")));
    expectGoldenPages(all, QStringLiteral("XVII-consolidated.txt"));
}

// However many lines the object takes, each participant's name stands right
// beneath its CNPJ, and the next participant's line starts below the object.
TEST_F(OccurrenceAnnexesTest, HomologatedTenderNameStaysBeneathItsCnpjBesideALongObject)
{
    // Both participants have items without a budget line, so the consolidated print holds both of
    // them beside the one long object.
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Papelaria Central', '11.111.111/0001-11')");
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Comercial Norte', '22.222.222/0001-22')");
    sql("INSERT INTO CADLIC (NUMLIC, EMPRESA, LICIT, PROCLIC, NUMPRO, DTADJ, DTHOM, DISCR) "
        "VALUES (1, 1, 'PREGÃO', '5/2015', 5, '2015-05-05', '2015-05-06', 'Aquisição de material de expediente, "
        "papel, canetas, grampeadores, pastas e demais itens de escritório para as secretarias do município "
        "durante o exercício')");
    sql("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001', 'Papel A4')");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 1, 1, '001', '1', 10, 25.5, NULL)");
    sql("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, CADPRO, SUBEM, QUAN1, VAUN1, FICHA) "
        "VALUES (1, 1, 2, 2, '001', '1', 4, 10, NULL)");

    const rpt::ReportDocument doc = print("TFrmAnexoXVII", "0");
    ASSERT_FALSE(doc.pages.isEmpty());
    // Collects the runs of the first page whose text equals the given text exactly. Wrapped or
    // padded text does not match.
    const auto runsOf = [&](const QString& text) {
        QList<rpt::TextRun> found;
        for (const rpt::TextRun& t : doc.pages[0].texts())
            if (t.text == text)
                found << t;
        return found;
    };
    const QList<rpt::TextRun> cnpj = runsOf(QStringLiteral("11.111.111/0001-11"));
    const QList<rpt::TextRun> name = runsOf(QStringLiteral("Papelaria Central"));
    // Each CNPJ and the name must appear exactly once. This lets the single runs be compared by
    // position below.
    ASSERT_EQ(cnpj.size(), 1);
    ASSERT_EQ(name.size(), 1);
    const QList<rpt::TextRun> next = runsOf(QStringLiteral("22.222.222/0001-22"));
    ASSERT_EQ(next.size(), 1);
    // The object wraps to several lines beside them.
    QList<rpt::TextRun> objectLines;
    // Object lines are the runs that end left of the first CNPJ and start less than 81 units to
    // its left. They also lie from that CNPJ's top down to just above the next participant's CNPJ.
    // The 1e-6 margins absorb rounding in the positions.
    for (const rpt::TextRun& t : doc.pages[0].texts())
        if (t.rect.left() > cnpj[0].rect.left() - 81 && t.rect.right() < cnpj[0].rect.left()
            && t.rect.top() >= cnpj[0].rect.top() - 1e-6 && t.rect.top() < next[0].rect.top() - 1e-6)
            objectLines << t;
    // At least three lines prove the object wrapped. Without that, the check on the next row's
    // position would prove nothing.
    ASSERT_GE(objectLines.size(), 3);
    // The name sits 3.5 units below its CNPJ and starts at the same left edge, however far the
    // object runs.
    EXPECT_NEAR(name[0].rect.top() - cnpj[0].rect.top(), 3.5, 1e-6);
    EXPECT_NEAR(name[0].rect.left(), cnpj[0].rect.left(), 1e-6);
    // The next row comes below the object's last line.
    EXPECT_GE(next[0].rect.top() + 1e-6, objectLines.last().rect.bottom());
}

// Tender 1 belongs to entity 2 but is printed for entity 1, so it only appears because this annex
// ignores the entity. Tender 2 is dated April and is left out.
TEST_F(OccurrenceAnnexesTest, OpenedTendersAreAlwaysConsolidated)
{
    sql("INSERT INTO CADLIC (NUMLIC, EMPRESA, LICIT, PROCLIC, NUMPRO, DATAE, DISCR) "
        "VALUES (1, 2, 'CONVITE', '3/2015', 3, '2015-05-02', 'Reforma do plenário')");
    sql("INSERT INTO CADLIC (NUMLIC, EMPRESA, LICIT, PROCLIC, NUMPRO, DATAE, DISCR) "
        "VALUES (2, 1, 'PREGÃO', '4/2015', 4, '2015-04-02', 'Fora do mês')");
    // Of the two publications of tender 1, the one dated 03/05 prints even though its CODPUBL is
    // the higher one. The one dated 08/05 does not print.
    sql("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, TIPOPUBL) VALUES (1, 1, '2015-05-08', '10:00', 'Jornal Regional')");
    sql("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, TIPOPUBL) VALUES (1, 2, '2015-05-03', '09:00', 'Diário Oficial')");
    // an entity chosen earlier changes nothing
    const rpt::ReportDocument doc = print("TFrmAnexoXVI", "1");
    const rpt::Page& page = doc.pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Reforma do plenário")));
    EXPECT_FALSE(page.contains(QStringLiteral("Fora do mês")));
    EXPECT_TRUE(page.contains(QStringLiteral("Diário Oficial")));
    EXPECT_TRUE(page.contains(QStringLiteral("03/05/2015")));
    EXPECT_FALSE(page.contains(QStringLiteral("Jornal Regional")));
    // The header names the seeded municipality with its code, not the chosen entity.
    EXPECT_TRUE(page.contains(QStringLiteral("Município de Serra Azul  (Cód. TCE - 1111)")));
    expectGoldenPages(doc, QStringLiteral("XVI-consolidated.txt"));
}

TEST_F(OccurrenceAnnexesTest, AcquisitionKindsSelectRowsWhateverTheirCase)
{
    // Every asset below points its CODIGO_SET_ATU_PAT at this sector, which belongs to this
    // department of entity 1.
    sql("INSERT INTO PT_CADPATD (CODIGO_DES, NOME_DES, EMPRESA_DES) VALUES (1, 'Gabinete', 1)");
    sql("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET, NOME_SET) VALUES (1, 1, 'Recepção')");
    // The kinds are 'C', 'c', 'D' and 'x'. The lower-case 'c' tests the UPPER in the condition,
    // and 'x' is a letter no box ticks.
    const struct {
        int code;
        const char* kind;
        const char* item;
    } assets[] = {{1, "C", "Mesa de reunião"}, {2, "c", "Cadeira giratória"}, {3, "D", "Armário doado"},
                  {4, "x", "Bem de origem incerta"}};
    // Each asset's CHAPA_PAT is 1000 plus its code, so they run from 1001 to 1004. Each asset also
    // gets one type 'A' movement of 150, dated 15 May.
    for (const auto& a : assets) {
        dataModule->connection.execute(
            QStringLiteral("INSERT INTO PT_CADPAT (CODIGO_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, ORIG_PAT, "
                           "CODIGO_SET_ATU_PAT) VALUES (?, 4, ?, ?, ?, 1)"),
            {Value(a.code), Value(QString::number(1000 + a.code)), Value(QString::fromUtf8(a.item)), Value(a.kind)});
        dataModule->connection.execute(
            QStringLiteral("INSERT INTO PT_MOVBEM (CODIGO_MOV, EMPRESA_MOV, CODIGO_PAT_MOV, TIPO_MOV, DATA_MOV, "
                           "VALOR_MOV) VALUES (?, 1, ?, 'A', '2015-05-15', 150)"),
            {Value(a.code), Value(a.code)});
    }
    struct Case {
        QList<QChar> ticked;
        QStringList printed;
        QStringList left;
    };
    // With nothing ticked, every asset prints. Ticking C picks both 'C' and 'c'. The asset of kind
    // 'x' never matches a ticked letter.
    const Case cases[] = {
        {{}, {"Mesa de reunião", "Cadeira giratória", "Armário doado", "Bem de origem incerta"}, {}},
        {{u'C'}, {"Mesa de reunião", "Cadeira giratória"}, {"Armário doado", "Bem de origem incerta"}},
        {{u'C', u'D'}, {"Mesa de reunião", "Cadeira giratória", "Armário doado"}, {"Bem de origem incerta"}},
    };
    for (const Case& c : cases) {
        const rpt::ReportDocument doc = print(assetsAcquiredAnnex(), "1", acquisitionKindCondition(c.ticked));
        for (const QString& item : c.printed)
            EXPECT_TRUE(doc.pages[0].contains(item)) << item.toStdString();
        for (const QString& item : c.left)
            EXPECT_FALSE(doc.pages[0].contains(item)) << item.toStdString();
    }
    // names of the kinds; another letter is a purchase
    const rpt::ReportDocument all = print(assetsAcquiredAnnex(), "0");
    EXPECT_EQ(all.pages[0].lines().count(QStringLiteral("COMPRA")), 3);
    EXPECT_EQ(all.pages[0].lines().count(QStringLiteral("DOAÇÃO")), 1);
    // Group code 4 and asset 3's CHAPA_PAT 1003 print joined by a slash.
    EXPECT_TRUE(all.pages[0].contains(QStringLiteral("4/1003")));
}

// The recording sink, held by the scope, captures every document printed while it lives. Only the
// first kind box starts ticked. Ticking the second box adds 'D'. "Imprimir" prints once, accepts
// the dialog and hides it. Rejecting the dialog prints nothing.
TEST_F(OccurrenceAnnexesTest, OptionsWindowPrintsWithTheKindsTickedAndCloses)
{
    rpt::RecordingSink sink;
    rpt::ScopedSink scope(&sink);
    AnnexChoice choice;
    choice.month = QStringLiteral("05");
    {
        AcquisitionKindsWindow w(*dataModule, choice);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ZUV - UZ"));
        ASSERT_EQ(w.kindBoxes().size(), 11);
        EXPECT_EQ(w.kindBoxes()[0]->text(), QStringLiteral("C- Compras"));
        EXPECT_EQ(w.kindBoxes()[10]->text(), QStringLiteral("I - Outras Incorporações"));
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(w.kindBoxes()[i]->isChecked(), i == 0) << i;
        EXPECT_NE(w.findChild<QGroupBox*>()->title(), QString());
        EXPECT_EQ(w.findChild<QGroupBox*>()->title(), QStringLiteral(" Indicar Tipos de  Movimentos para Impressão "));
        // The second box stands for 'D', as the condition compared next shows.
        w.kindBoxes()[1]->setChecked(true);
        EXPECT_EQ(w.kindCondition(), acquisitionKindCondition({u'C', u'D'}));
        w.show();
        w.printButton()->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
    }
    // Exactly one document reached the sink, and it is Annex XXVI.
    ASSERT_EQ(sink.entries.size(), 1);
    EXPECT_TRUE(sink.entries[0].document.pages[0].contains(QStringLiteral("ANEXO XXVI")));
    // closed without "Imprimir": nothing printed
    {
        // This is a fresh window, closed by reject() without printing.
        AcquisitionKindsWindow w(*dataModule, choice);
        w.show();
        w.reject();
    }
    EXPECT_EQ(sink.entries.size(), 1);
}

// Pictures of the options window and of a page of Annex XIX on the demo.
TEST(OccurrenceAnnexesDemo, DISABLED_PictureOfTheOptionsWindowAndOfAnnexXIX)
{
    const QString pictures = testsupport::picturesFolder();
    annextest::DemoSession demo(QStringLiteral("occ-pictures"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    AnnexChoice choice;
    choice.month = QStringLiteral("05");
    AcquisitionKindsWindow options(dataModule, choice);
    options.show();
    // Processes pending events so the shown window is laid out before it is grabbed.
    QApplication::processEvents();
    options.grab().save(pictures + QStringLiteral("/annex-xxvi-options.png"));

    // printAnnex sends its document to the demo session's recording sink, which is read back here.
    printAnnex(*findAnnex(QStringLiteral("TFrmAnexoXIX")), dataModule, choice, kPrintedAt);
    ASSERT_EQ(sink.entries.size(), 1);
    rpt::pageImage(sink.entries[0].document, 0, 100).save(pictures + QStringLiteral("/annex-xix-page.png"));
}

TEST(OccurrenceAnnexesDemo, AnnexWindowShowsTheOptionsWindowOfAnnexXXVI)
{
    annextest::DemoSession demo(QStringLiteral("occ-window"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    AnnexWindow w(dataModule);
    w.show();
    w.monthList()->setCurrentIndex(4);
    // Item 20 of the annex list is the one whose print opens the options window, as the checks
    // below require.
    w.chooseItem(w.annexList()->item(20));
    // the options window opens modally; "Imprimir" there prints with its kinds
    bool shown = false;
    QString caption;
    // A zero-delay timer fires from within the modal window's own event loop, so it can reach the
    // window while print() is still waiting for it to close.
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<AcquisitionKindsWindow*>(QApplication::activeModalWidget());
        shown = options != nullptr;
        if (!options)
            return;
        caption = options->windowTitle();
        options->kindBoxes()[0]->setChecked(false);   // no kind ticked: every acquisition
        options->printButton()->click();
    });
    // print() returns only after the timer's click has closed the modal window.
    w.print();
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("ZUV - UZ"));
    ASSERT_EQ(sink.entries.size(), 1);
    const rpt::ReportDocument& doc = sink.entries[0].document;
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("ANEXO XXVI")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("COMPRA")));
    // At least one of the other kinds prints as well, since no kind is ticked.
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("FAB. PRÓPRIA")) || doc.pages[0].contains(QStringLiteral("DOAÇÃO"))
                || doc.pages[0].contains(QStringLiteral("COMODATO")));

    // closed without "Imprimir": nothing printed
    QTimer::singleShot(0, [] {
        // Closing the modal window without "Imprimir" must leave the sink as it was.
        if (QWidget* options = QApplication::activeModalWidget())
            options->close();
    });
    w.print();
    EXPECT_EQ(sink.entries.size(), 1);
}

// Each of the nine annex forms and Annex XXVI is printed for May, consolidated and for entity 1.
// Each must print more lines than the same annex with its rows taken away.
TEST(OccurrenceAnnexesDemo, EveryAnnexPrintsLinesConsolidatedAndForOneEntity)
{
    annextest::DemoSession demo(QStringLiteral("occ-demo"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    QList<AnnexDescription> annexes;
    for (const char* form : {"TFrmAnexoXVI", "TFrmAnexoXVII", "TFrmAnexoXVIII", "TFrmAnexoXIX", "TFrmAnexoXX",
                             "TFrmAnexoXXI", "TFrmAnexoXXII", "TFrmAnexoXXVII", "TFrmAnexoXXVIII"}) {
        const AnnexDescription* d = findAnnex(QString::fromLatin1(form));
        ASSERT_NE(d, nullptr) << form;
        annexes << *d;
    }
    annexes << assetsAcquiredAnnex();
    // the lines of the header, the heading strip, the footer and the summary of an annex without rows
    for (const AnnexDescription& d : annexes) {
        for (const char* entity : {"0", "1"}) {
            // Cleared before each print so that entries[0] always holds the document just printed.
            sink.entries.clear();
            AnnexChoice choice;
            choice.month = QStringLiteral("05");
            choice.entityCode = QString::fromLatin1(entity);
            printAnnex(d, dataModule, choice, kPrintedAt);
            ASSERT_EQ(sink.entries.size(), 1);
            // Copied because the sink is cleared again before the rowless print.
            const rpt::ReportDocument doc = sink.entries[0].document;
            // The first column's first heading line is used only to name the annex in the failure
            // message.
            const QString heading = d.columns.first().heading.first();
            // something printed below the heading strip: more runs than an empty annex
            sink.entries.clear();
            // withoutRows gives the same annex without rows, so its lines are only the header, the
            // headings, the footer and the summary that every print has.
            printAnnex(annextest::withoutRows(d), dataModule, choice, kPrintedAt);
            ASSERT_EQ(sink.entries.size(), 1);
            EXPECT_GT(doc.lines().size(), sink.entries[0].document.lines().size())
                << d.printForm.toStdString() << " entity " << entity << ": " << heading.toStdString() << "\n"
                << doc.lines().join(QLatin1Char('|')).toStdString();
        }
    }
}

} // namespace
