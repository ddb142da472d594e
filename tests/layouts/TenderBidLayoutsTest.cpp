// The tender bid and subcontracting layouts: the figures each bidder sends
// (a table of bidders); on a small seeded database the three files of the
// immediate load of 15/05/2015 with their logs, the save order of the item
// bids, a bid whose item is missing from the item file, an item-group bid
// whose tender has no status and the subcontracting rows of nil value; on the
// demo municipality every file written with rows and without errors.

#include "fixtures/generator/StandardFilesData.h"
#include "fixtures/generator/TenderParticipantData.h"
#include "generator/GenerationDriver.h"
#include "generator/LayoutLists.h"
#include "generator/ProducerRegistry.h"
#include "layouts/TenderBidFigures.h"
#include "tests/layouts/LayoutRunSupport.h"
#include "tests/support/Golden.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>

using namespace layouttest;
namespace tender = gen::tender;

// ---------------------------------------------------------------- the figures

TEST(TenderBidFigures, WhatEachBidderSends)
{
    using tender::BidFile;
    const Value none;
    const auto d = [](const char* text) { return Value(Decimal::parse(QString::fromLatin1(text), QLatin1Char('.')).value()); };
    struct Case {
        const char* what;
        BidFile file;
        tender::BidQuery bid;
        tender::BidFigures expected;   // winner, qualified, quantity, value, original value, %, original %
    };
    const Case cases[] = {
        {"a winner by value", BidFile::Item,
         {"S", false, "S", "1", d("10"), d("95.5"), d("100"), d("0"), d("0"), d("95.5")},
         {"S", "S", "10.00", "95.50", "100.00", "", ""}},
        {"a losing, unqualified bidder sends nothing", BidFile::Item,
         {"N", false, "N", "1", d("10"), d("99"), d("120"), none, none, d("99")},
         {"N", "N", "", "", "", "", ""}},
        {"a losing, qualified bidder by value", BidFile::Item,
         {"N", false, "S", "1", d("10"), d("99"), d("120"), none, none, d("99")},
         {"N", "S", "10.00", "99.00", "120.00", "", ""}},
        {"a losing, qualified bidder whose original value is 0", BidFile::Item,
         {"N", false, "S", "1", d("10"), d("99"), d("0"), none, none, d("99")},
         {"N", "N", "10.00", "", "", "", ""}},
        {"a losing, qualified bidder without round value", BidFile::Item,
         {"N", false, "S", "1", d("4"), none, d("50"), none, none, d("50")},
         {"N", "N", "4.00", "", "", "", ""}},
        {"a public call bidder counts as winner", BidFile::Item,
         {"N", true, "N", "1", d("3"), d("12.345"), d("13"), none, none, d("12")},
         {"S", "N", "3.00", "12.35", "13.00", "", ""}},
        {"a public call without round value sends the final bids", BidFile::Item,
         {"N", true, "S", "1", d("3"), none, d("13"), none, none, d("12.5")},
         {"S", "S", "3.00", "12.50", "13.00", "", ""}},
        {"a percentage tender sends percentages", BidFile::Item,
         {"S", false, "S", "2", d("1"), d("0"), d("0"), d("12.5"), d("10"), d("0")},
         {"S", "S", "1.00", "", "", "12.50", "10.00"}},
        {"a percentage tender's losing qualified bidder keeps its standing", BidFile::Item,
         {"N", false, "S", "2", d("1"), none, none, d("8"), d("7.125"), none},
         {"N", "S", "1.00", "", "", "8.00", "7.13"}},
        {"a percentage tender's unqualified loser", BidFile::Item,
         {"N", false, "N", "2", d("1"), none, none, d("8"), d("7"), none},
         {"N", "N", "", "", "", "", ""}},
        {"item group: values, no quantity", BidFile::ItemGroup,
         {"S", false, "S", "1", none, d("1500"), d("1500"), d("0"), d("0"), none},
         {"S", "S", "", "1500.00", "1500.00", "", ""}},
        {"item group: no qualified override", BidFile::ItemGroup,
         {"N", false, "S", "1", none, d("0"), d("0"), d("0"), d("0"), none},
         {"N", "S", "", "0.00", "0.00", "", ""}},
        {"item group: no public call", BidFile::ItemGroup,
         {"N", true, "N", "1", none, d("5"), d("5"), none, none, d("9")},
         {"N", "N", "", "", "", "", ""}},
        {"item group: percentage", BidFile::ItemGroup,
         {"S", false, "N", "2", none, d("0"), d("0"), d("3.5"), d("3.5"), none},
         {"S", "N", "", "", "", "3.50", "3.50"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tender::bidFigures(c.bid, c.file), c.expected) << c.what;
}

// ---------------------------------------------------------------- the files

namespace {

const QStringList Parents{"CADASTRO_GERAL", "PROCESSO_LICITATORIO_SITUACAO", "PROC_LICIT_LOTE", "ITEM_PROC_LICIT",
                          "PARTICIPANTE_PROC_LICIT"};
const QStringList TenderBidLayoutNames{"PARTICIPACAO_PROC_LICIT_ITEM", "PARTICIPACAO_PROC_LICIT_LOTE", "SUBCONTRATACAO_PROC_LICIT"};

const QString MissingKeyFix
    = "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se houver problemas de "
      "envio referente a este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.";
const QString StatusFix = "Inclua a situação da Licitação em Compras > 04-Licitações > 04.04-Fases da Licitação > "
                          "04.04.05-Publicações > Campo: Situação da Publicação";

QString missingParent(const QString& file, int row, const QString& parent, const QString& columns,
                      const QString& values)
{
    return QStringLiteral("ADVERTENCIA %1: Advertência de Integridade Referencial - Lançamento feito no XML \"%2\" não "
                          "encontrado no XML Pai \"%3\". Campos: \"%4\" - Resultado Procurado: \"%5\" | ")
               .arg(row)
               .arg(file, parent, columns, values)
        + MissingKeyFix;
}

// The bytes of `written` equal tests/data/golden/<golden> once the run's own
// folder is named "<pasta>" (with ZEVAZ_UPDATE_GOLDEN=1, the golden file is
// written instead).
void expectGoldenFile(const QString& written, const QString& golden, const QString& runFolder)
{
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString() << " was not written";
    QByteArray bytes = file.readAll();
    bytes.replace(runFolder.toUtf8(), "<pasta>/");
    testsupport::expectMatchesGolden(bytes, QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/") + golden);
}

// The immediate load of 15/05/2015 of entity 1 as the generation window asks
// for it, every layout of its list ticked.
gen::RunRequest immediateLoad(const QString& outputFolder)
{
    return gentest::runRequest(gen::LoadType::Immediate, outputFolder);
}

// The procurement layouts of the immediate load's list.
const QStringList ProcurementFiles{
    "CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO", "COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOTACAO", "PROCESSO_LICITATORIO_SITUACAO", "PROC_LICIT_ABERTURA_RETIFIC",
    "PROCESSO_LICITATORIO_DOCUMENTO", "CONVIDADO_PROC_LICIT", "PROC_LICIT_LOTE", "CANCELAMENTO_PROC_LICIT_LOTE",
    "ITEM_PROC_LICIT", "CANCELAMENTO_ITEM_PROC_LICIT", "MEMBRO_COMISSAO_PROC_LICIT", "PARTICIPANTE_PROC_LICIT",
    "PARTICIPANTE_PROC_LICIT_CERTID", "PARTICIPACAO_PROC_LICIT_ITEM", "PARTICIPACAO_PROC_LICIT_LOTE",
    "SUBCONTRATACAO_PROC_LICIT"};

struct Tender {
    int tenderKey;
    const char* tenderProcess;
    const char* datae;
    Value kind;            // ESPECIETCE
    Value licit;
    const char* criterion; // DISCR7
    int completion;        // COMP
    const char* bidKind;   // TLANCE
    Value publicCall;      // CHAMADAPUB
    Value homologation;    // DTHOM
    const char* sent;
};

struct Item {
    int tenderKey, item, groupedItem;
    const char* product;
    Value itemGroup;
};

struct Bid {
    int tenderKey, sitting, supplierCode, item;
    Value itemGroup;
    const char* quantity;
    const char* original;          // VATO1
    const char* originalPercent;   // PERC
    QList<const char*> rounds;     // VATOL of each round
    const char* roundPercent;      // PERCL of every round
    const char* finalValue;        // VATOF
    const char* finalPercent;      // PERCF
    const char* won;               // SUBEM
};

class TenderBidLayouts : public LayoutRun {
protected:
    TenderBidLayouts()
        : LayoutRun("tender-bid-layouts", Parents + TenderBidLayoutNames)
    {
        toImmediateLoad(ctx);
        db.exec("UPDATE CADCLI SET EMPRESA = 1, ZEVAZ_NUMLIC = 'S'");
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
    }

    void tender(const Tender& t)
    {
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, LICIT, DISCR7, COMP, TLANCE, "
                "CHAMADAPUB, MODLIC, DTHOM, DTENV, MICROEMPRESA, CODCCUSTO, DTENVIO_TCE) "
                "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 'DIS1', ?, '08.05.2015', 0, 1, ?)",
                {t.tenderKey, QString::fromLatin1(t.tenderProcess), date(t.datae), t.kind, t.licit,
                 QString::fromLatin1(t.criterion), t.completion, QString::fromLatin1(t.bidKind), t.publicCall,
                 t.homologation, date(t.sent)});
    }
    void creditor(int supplierCode, const char* taxId)
    {
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, DTCAD, ENDER, NUMERO, BAIRRO, CEPCI, UF, CEP, CODCIDADE) "
                "VALUES (?, ?, ?, ?, '04.05.2015', 'Rua A', '12', 'Centro', 'Cuiabá', 'MT', '78005000', '5103403')",
                {supplierCode, QStringLiteral("Fornecedor %1").arg(supplierCode), QString::fromLatin1(taxId),
                 QString::fromLatin1(strlen(taxId) == 11 ? "02" : "01")});
    }
    void item(const Item& i)
    {
        db.exec("INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEM_AG, CADPRO, LOTELIC, CODCCUSTO, QUAN1, VAMED1, VATOMED1) "
                "VALUES (?, ?, ?, ?, ?, 1, 1, 1, 1)",
                {i.tenderKey, i.item, i.groupedItem, QString::fromLatin1(i.product), i.itemGroup});
    }
    void participant(int tenderKey, int sitting, int supplierCode, const char* status = "A")
    {
        db.exec("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (?, ?, ?, ?)",
                {tenderKey, sitting, supplierCode, QString::fromLatin1(status)});
        db.exec("UPDATE OR INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, ?) MATCHING (NUMLIC, CODIF)", {tenderKey, supplierCode});
    }
    void publication(int tenderKey, int code, const char* day, int status)
    {
        db.exec("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, SITUACAOTCE) VALUES (?, ?, ?, '09:00', ?)",
                {tenderKey, code, date(day), status});
    }
    void bid(const Bid& b)
    {
        const auto amount = [](const char* text) { return text ? Value(QString::fromLatin1(text)) : Value(); };
        db.exec("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, ITEM, LOTELIC, QUAN1) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {b.tenderKey, b.sitting, b.supplierCode, b.item, b.item, b.itemGroup, amount(b.quantity)});
        db.exec("INSERT INTO CADPRO (NUMLIC, ULT_SESSAO, CODIF, ITEM, PERC, VATO1) VALUES (?, ?, ?, ?, ?, ?)",
                {b.tenderKey, b.sitting, b.supplierCode, b.item, amount(b.originalPercent), amount(b.original)});
        for (int r = 0; r < b.rounds.size(); ++r)
            db.exec("INSERT INTO CADPRO_LANCE (NUMLIC, SESSAO, CODIF, ITEM, RODADA, PERCL, VATOL) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {b.tenderKey, b.sitting, b.supplierCode, b.item, r + 1, amount(b.roundPercent), amount(b.rounds[r])});
        db.exec("INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, CODIF, ITEMP, SUBEM, VATOF, PERCF) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {b.tenderKey, b.sitting, b.supplierCode, b.item, QString::fromLatin1(b.won), amount(b.finalValue),
                 amount(b.finalPercent)});
    }

    void expectEntries(const QString& file, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(entries(file)), gentest::lines(expected)) << file.toStdString();
    }
    void expectColumn(const QString& file, const QString& name, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(column(file, name)), gentest::lines(expected)) << name.toStdString();
    }

    // The seeded fixture, all sent on 15/05/2015 but the last:
    //  1 a pregão by item with two sittings: at the latest one a winner, a
    //    qualified loser whose original value is 0 and an unqualified bidder
    //    whose final bid is nil; an item the commission failed; a bid of the
    //    first sitting;
    //  2 a dispensation that is a public call: a bidder without rounds and one
    //    with a round;
    //  3 a percentage tender whose PROCLIC names 2014, with a bidder that is
    //    no participant;
    //  4 an item tender without opening publication, homologated on another
    //    day than its outcome was published;
    //  5 a global tender of two item groups, rectified after its outcome;
    //  6 a global tender without publication;
    //  7 sent on another day.
    void seed()
    {
        const Value none;
        db.exec("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '1')");
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESCR) VALUES (1, 1, 'Administração')");
        db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, ZEVAZ_COD) VALUES ('UN', 'UNIDADE', '1')");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel', 'UN')");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('P2', 'Limpeza', 'UN', 'S')");
        const Tender tenders[] = {
            {1, "000010/15", "10.02.2015", "12", none, "Menor Preco", 1, "$", "N", date("14.05.2015"), "15.05.2015"},
            {2, "000020/15", "11.02.2015", none, "DISPENSA DE LICITACAO", "Menor Preco", 0, "$", "S", none,
             "15.05.2015"},
            {3, "000030/14", "12.02.2015", "05", none, "Maior Desconto", 2, "%", none, date("13.05.2015"),
             "15.05.2015"},
            {4, "000040/15", "13.02.2015", "03", none, "Menor Preco", 3, "$", none, date("21.04.2015"), "15.05.2015"},
            {5, "000050/15", "14.02.2015", "03", none, "Menor Preco Global", 1, "$", none, date("12.05.2015"),
             "15.05.2015"},
            {6, "000060/15", "15.02.2015", "03", none, "Menor Preco Global", 1, "$", none, none, "15.05.2015"},
            {7, "000070/15", "16.02.2015", "03", none, "Menor Preco", 1, "$", none, none, "16.05.2015"},
        };
        for (const Tender& t : tenders)
            tender(t);
        // Judged on 30/04/2015 by the commission of ordinance 7.
        db.exec("UPDATE CADLIC SET DTENC = '30.04.2015', DTREAL = '30.04.2015', DTADJ = '05.05.2015'");
        db.exec("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA) VALUES (1, '7', '05.01.2015')");
        db.exec("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) SELECT NUMLIC, 1 FROM CADLIC");
        const Item items[] = {{1, 1, 11, "P1", none}, {1, 2, 12, "P2", none}, {1, 3, 13, "P1", none},
                              {2, 1, 21, "P1", none}, {3, 1, 31, "P1", none}, {4, 1, 41, "P1", none},
                              {5, 1, 51, "P1", "1"},  {5, 2, 52, "P2", "1"},  {5, 3, 53, "P1", "2"},
                              {6, 1, 61, "P1", "1"},  {7, 1, 71, "P1", none}};
        for (const Item& i : items)
            item(i);
        // The public call's item is spread over two rows (two allocations).
        item({2, 1, 21, "P1", none});
        for (const auto& [tenderKey, group] : {std::pair{5, "1"}, std::pair{5, "2"}, std::pair{6, "1"}})
            db.exec("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR, MICROEMPRESA) VALUES (?, ?, 'Lote', 'N')",
                    {tenderKey, QString::fromLatin1(group)});
        publication(1, 1, "01.03.2015", 1);
        publication(2, 2, "01.03.2015", 1);
        publication(3, 3, "01.03.2015", 1);
        publication(4, 4, "20.04.2015", 5);
        publication(5, 5, "01.03.2015", 1);
        publication(5, 6, "10.04.2015", 6);
        publication(5, 7, "20.04.2015", 2);
        publication(7, 8, "01.03.2015", 1);

        // Creditor 1's CNPJ comes after creditor 2's: the file follows the identifications.
        creditor(1, "45997418000153");
        creditor(2, "11444777000161");
        creditor(3, "52998224725");
        creditor(4, "11222333000181");
        creditor(5, "28828837000142");
        creditor(6, "34446847970");
        for (const auto& [tenderKey, sittings] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 1},
                                               std::pair{5, 1}, std::pair{6, 1}, std::pair{7, 1}})
            for (int s = 1; s <= sittings; ++s)
                db.exec("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (?, ?)", {tenderKey, s});
        participant(1, 1, 4);
        participant(1, 2, 1);
        participant(1, 2, 2);
        participant(1, 2, 3, "I");
        participant(2, 1, 4);
        participant(2, 1, 5);
        participant(3, 1, 1);
        participant(4, 1, 1);
        participant(5, 1, 1);
        participant(5, 1, 2);
        participant(6, 1, 2);
        participant(7, 1, 1);
        db.exec("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (3, 6)");
        db.exec("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEM, ACEITO) VALUES (1, 2, 1, 'S')");
        db.exec("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, ITEM, ACEITO) VALUES (1, 2, 3, 'F')");

        const Bid bids[] = {
            {1, 2, 1, 1, none, "10", "110", "0", {"100", "95", "0"}, "0", "95", "7", "1"},
            {1, 2, 2, 1, none, "10", "0", "0", {"98", "96"}, "0", "96", "0", "0"},
            {1, 2, 3, 1, none, "10", "120", "0", {"99"}, "0", "0.00", "0", "0"},
            {1, 2, 1, 2, none, "3", "50", "0", {"45"}, "0", "45", "0", "0"},
            {1, 2, 2, 2, none, "3", "48", "0", {"44"}, "0", "44", "0", "1"},
            {1, 2, 2, 3, none, "1", "10", "0", {"9"}, "0", "9", "0", "1"},
            {1, 1, 4, 1, none, "10", "130", "0", {}, nullptr, "130", "0", "0"},
            {2, 1, 4, 1, none, "2", "31", "0", {}, nullptr, "30", "0", "1"},
            {2, 1, 5, 1, none, "2", "29", "0", {"28.5"}, "0", "28.5", "0", "0"},
            {3, 1, 1, 1, none, "4", "0", "10", {"20"}, "12.5", "20", "12.5", "1"},
            {3, 1, 6, 1, none, "4", "0", "8", {}, nullptr, "0", "8", "0"},
            {4, 1, 1, 1, none, "1", "70", "0", {"65"}, "0", "65", "0", "1"},
            {5, 1, 1, 1, "1", "1", "100", "0", {}, nullptr, "100", "0", "1"},
            {5, 1, 1, 2, "1", "1", "50", "0", {}, nullptr, "50", "0", "1"},
            {5, 1, 1, 3, "2", "1", "80", "0", {}, nullptr, "80", "2.5", "0"},
            {5, 1, 2, 1, "1", "1", "105", "0", {}, nullptr, "105", "0", "0"},
            {5, 1, 2, 2, "1", "1", "52", "0", {}, nullptr, "52", "0", "0"},
            {5, 1, 2, 3, "2", "1", "75", "0", {}, nullptr, "75", "0", "1"},
            {6, 1, 2, 1, "1", "1", "40", "0", {}, nullptr, "40", "0", "1"},
            {7, 1, 1, 1, none, "1", "10", "0", {}, nullptr, "10", "0", "1"},
        };
        for (const Bid& b : bids)
            bid(b);
    }
};

} // namespace

TEST_F(TenderBidLayouts, ImmediateLoadWritesTheThreeFiles)
{
    seed();
    gentest::ScriptedMessages messages;
    for (const QString& layout : Parents + TenderBidLayoutNames)
        run(layout);
    for (const QString& layout : TenderBidLayoutNames)
        expectGolden(layout + ".XML");
    // The item bids: the save order puts creditor 2 (11.444...) before
    // creditor 1 (45.997...); the bids of the first sitting and of the failed
    // item are left out. Tender 3's number takes its year from PROCLIC, so
    // the item file does not hold it; creditor 6 took no part; tender 4 has no
    // opening status and its homologation is looked up instead.
    const QString item = "PARTICIPACAO_PROC_LICIT_ITEM.XML";
    expectEntries(item, {missingParent(item, 8, "ITEM_PROC_LICIT",
                                       "PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao;PLICLOTE_NumeroLote;IPLIC_NumeroItem",
                                       "00000000030/2014;05;12/02/2015;1;0;31"),
                         missingParent(item, 9, "PARTICIPANTE_PROC_LICIT", "CG_Identificacao", "344.468.479-70"),
                         missingParent(item, 10, "PROCESSO_LICITATORIO_SITUACAO", "PLIC_DataSituacao;PLIC_Situacao",
                                       "21/04/2015;5")});
    // Tender 6 has no status: its item group bid and its subcontracting
    // row say so, and the item group file does not hold it.
    const QString noStatus = "Situação da Licitação Nº.: \"000060\" não Informado e é necessário. | " + StatusFix;
    const QString group = "PARTICIPACAO_PROC_LICIT_LOTE.XML";
    expectEntries(group, {"ERRO 5: " + noStatus,
                          missingParent(group, 5, "PROC_LICIT_LOTE",
                                        "PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao;PLICLOTE_NumeroLote",
                                        "00000000060/2015;03;15/02/2015;;1")});
    expectEntries("SUBCONTRATACAO_PROC_LICIT.XML", {"ERRO 19: " + noStatus});
    EXPECT_EQ(messages.texts().size(), 2);   // the totals of the item group and item files

    // An item spread over two rows is quoted once.
    expectColumn(item, "PCPLIC_QuantidadeCotada", {"10.00", "10.00", "", "3.00", "3.00", "2.00", "2.00", "", "4.00", "1.00"});
    // One row per bidder and item group, though item group 1 holds a good and a service.
    expectColumn(group, "PLICLOTE_NumeroLote", {"1", "1", "2", "2", "1"});
    expectColumn(group, "PCPLICLOTE_ValorCotado", {"150.00", "157.00", "80.00", "75.00", "40.00"});
    // The final bids that sum to exactly 0.00 (creditors 3 and 6) are no subcontracting.
    const QStringList subcontracted = column("SUBCONTRATACAO_PROC_LICIT.XML", "SPLI_IdentifSubcontratado");
    EXPECT_FALSE(subcontracted.contains("52998224725"));
    EXPECT_FALSE(subcontracted.contains("34446847970"));
    EXPECT_FALSE(column("SUBCONTRATACAO_PROC_LICIT.XML", "SPLI_ValorSubcontratacao").contains("0.00"));
}

// The whole immediate load of the seeded database through the generation
// driver: every file it writes, the hash list and the log are those of the
// golden run (the log's dates from a fixed clock).
TEST_F(TenderBidLayouts, WholeImmediateLoadThroughTheDriver)
{
    seed();
    // Without the tenders whose missing status keeps files back.
    db.exec("UPDATE CADLIC SET DTENVIO_TCE = '16.05.2015' WHERE NUMLIC IN (4, 6)");
    const QString root = folder + "/driver/";
    for (const char* sub : {"programa", "dados", "saida"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    gen::DriverEnvironment env;
    env.connection = &db.connection();
    env.programFolder = root + "programa/";
    env.dataFolder = root + "dados/";
    env.standardFilesFolder = [this] { return ctx.standardFilesFolder; };
    env.packets = &gentest::packets();
    env.clock = [] { return QDateTime(QDate(2015, 5, 15), QTime(10, 30)); };
    gentest::RecordingView driverView;
    gen::GenerationDriver driver(env, driverView);
    gentest::ScriptedMessages messages;

    const gen::RunSummary summary = driver.run(immediateLoad(root + "saida/"));
    EXPECT_EQ(summary.end, gen::RunEnd::Completed);
    const QString loadFolder = root + "saida/CARGA DE ENVIO IMEDIATO/";
    const QStringList written = QDir(loadFolder).entryList(QDir::Files, QDir::Name);
    EXPECT_TRUE(written.contains("HASH_ARQUIVOS_XMLS.TXT"));
    for (const QString& layout : TenderBidLayoutNames)
        EXPECT_TRUE(written.contains(layout + ".XML")) << layout.toStdString();
    for (const QString& file : written)
        expectGoldenFile(loadFolder + file, "immediate-load/" + file, root);
    expectGoldenFile(env.programFolder + "LOG_ERROS.XML", "immediate-load/LOG_ERROS.XML", root);
    EXPECT_EQ(summary.filesWritten, written.size() - 1);
    // The totals of the item group and item files were answered.
    EXPECT_EQ(messages.texts().filter("Soma Total dos Itens").size(), 2);
}

// The demo municipality's immediate load of 15/05/2015 through the driver:
// every procurement file is written with rows, no check fails, no parent is
// missing, both totals are answered and the hash list names every file.
TEST(DemoMunicipalityTenderBids, WholeImmediateLoadOfTheFifteenthOfMay)
{
    const QString database = testsupport::demoDatabase("tender-bids-demo");
    const QString root = testsupport::tempDir("tender-bids-demo") + "/";
    for (const char* sub : {"programa", "dados", "saida", "padroes"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    const QString loadFolder = root + "saida/" + fixture::ImmediateLoadFolder;
    fixture::writeDemoInvitationPdfs(database, loadFolder);
    fixture::writeDemoStandardFiles(root + "padroes/");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    gen::DriverEnvironment env;
    env.connection = &connection;
    env.programFolder = root + "programa/";
    env.dataFolder = root + "dados/";
    env.standardFilesFolder = [root] { return root + "padroes/"; };
    env.packets = &gentest::packets();
    gentest::RecordingView view;
    gen::GenerationDriver driver(env, view);
    gentest::ScriptedMessages messages;

    QElapsedTimer clock;
    clock.start();
    const gen::RunSummary summary = driver.run(immediateLoad(root + "saida/"));
    std::printf("[   TIME   ] immediate load of the demo: %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(summary.end, gen::RunEnd::Completed);
    EXPECT_EQ(summary.errors, 0);

    const gen::SourceRows log = gentest::packets().read(env.programFolder + "LOG_ERROS.XML");
    EXPECT_EQ(log.count(), summary.errors + summary.warnings);
    for (int r = 0; r < log.count(); ++r) {
        const QString text = gen::sourceText(log.value(r, log.requireIndex("DESCRICAO")));
        EXPECT_FALSE(text.contains("Integridade Referencial")) << text.toStdString();
        EXPECT_NE(gen::sourceText(log.value(r, log.requireIndex("STATUS"))).trimmed(), "ERRO") << text.toStdString();
    }
    for (const QString& layout : ProcurementFiles)
        EXPECT_GT(gentest::packets().read(loadFolder + layout + ".XML").count(), 0) << layout.toStdString();
    EXPECT_EQ(messages.texts().filter("Soma Total dos Itens").size(), 2);

    // The hash list names every file of the load, one line each.
    QStringList hashed;
    for (const QString& line : gentest::readFile(loadFolder + "HASH_ARQUIVOS_XMLS.TXT")
                                   .split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts))
        hashed << line.section(';', 0, 0);
    QStringList files = QDir(loadFolder).entryList({"*.XML"}, QDir::Files);
    hashed.sort();
    files.sort();
    EXPECT_EQ(hashed, files);
    EXPECT_EQ(summary.filesWritten, files.size());
}
