// The tender opening, item group and item layouts on a small seeded database:
// the four outcomes of the item grouping and the item group number; the bytes,
// log and total boxes of the five files of the immediate load of 15/05/2015;
// the checks of a date without global tenders and of an item group number
// too long for an integer; numbering and value of the items by grouping. On
// the demo municipality every file is written with rows and without errors.

#include "generator/ProducerRegistry.h"
#include "layouts/TenderItems.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>
#include <iostream>

using namespace layouttest;
namespace tender = gen::tender;

namespace {

const QStringList OpeningParents{"PROCESSO_LICITATORIO", "COMISSAO_PROC_LICIT"};
const QStringList TenderOpeningLayoutNames{"PROC_LICIT_ABERTURA_RETIFIC", "PROC_LICIT_LOTE", "CANCELAMENTO_PROC_LICIT_LOTE",
                          "ITEM_PROC_LICIT", "CANCELAMENTO_ITEM_PROC_LICIT"};

struct TenderRow {
    int tenderKey;
    const char* tenderProcess;
    const char* datae;
    Value kind;            // ESPECIETCE
    Value licit;
    const char* criterion; // DISCR7
    Value deadline;        // DTENV
    int completion;        // COMP
    const char* object;    // DISCR
};

struct ItemRow {
    int tenderKey, item, groupedItem;
    const char* product;
    Value itemGroup;       // LOTELIC
    Value subElement;      // SUBDESDOBRO
    const char* quantity;
    const char* unitValue;
    const char* total;     // VATOMED1
    Value smallFirm;
};

class TenderOpeningLayouts : public LayoutRun {
protected:
    TenderOpeningLayouts()
        : LayoutRun("tender-opening-layouts", OpeningParents + TenderOpeningLayoutNames)
    {
        toImmediateLoad(ctx);
        db.exec("UPDATE CADCLI SET EMPRESA = 1, ZEVAZ_NUMLIC = 'S'");
    }

    void setting(const Value& grouping)
    {
        db.exec("DELETE FROM PARAMCOPRAS");
        db.exec("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, ?)", {grouping});
    }
    void tender(const TenderRow& t, const char* sent = "15.05.2015")
    {
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, LICIT, DISCR7, DTENV, COMP, "
                "REGISTROPRECO, MICROEMPRESA, DISCR, DTENVIO_TCE) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 'S', 1, ?, ?)",
                {t.tenderKey, QString::fromLatin1(t.tenderProcess), date(t.datae), t.kind, t.licit,
                 QString::fromLatin1(t.criterion), t.deadline, t.completion, QString::fromUtf8(t.object),
                 date(sent)});
    }
    void item(const ItemRow& i)
    {
        db.exec("INSERT INTO CADPROLIC (NUMLIC, ITEM, ITEM_AG, CADPRO, LOTELIC, FICHA, SUBDESDOBRO, QUAN1, VAMED1, "
                "VATOMED1, MICROEMPRESA) VALUES (?, ?, ?, ?, ?, 10, ?, ?, ?, ?, ?)",
                {i.tenderKey, i.item, i.groupedItem, QString::fromLatin1(i.product), i.itemGroup, i.subElement,
                 QString::fromLatin1(i.quantity), QString::fromLatin1(i.unitValue), QString::fromLatin1(i.total),
                 i.smallFirm});
    }
    void itemGroup(int tenderKey, const char* group, const char* description, const char* smallFirm)
    {
        db.exec("INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR, MICROEMPRESA) VALUES (?, ?, ?, ?)",
                {tenderKey, QString::fromLatin1(group), QString::fromUtf8(description), QString::fromLatin1(smallFirm)});
    }
    void publication(int tenderKey, int code, const char* day, int status)
    {
        db.exec("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, SITUACAOTCE) VALUES (?, ?, ?, '09:00', ?)",
                {tenderKey, code, date(day), status});
    }

    void expectColumn(const QString& file, const QString& name, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(column(file, name)), gentest::lines(expected)) << name.toStdString();
    }
    void expectEntries(const QString& file, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(entries(file)), gentest::lines(expected)) << file.toStdString();
    }
    void runAll(const QStringList& layouts)
    {
        for (const QString& layout : layouts)
            run(layout);
    }

    // The seeded fixture: 1 a pregão by item with a lawyer's opinion and a
    // product without court unit; 2 a dispensation without opening
    // publication, proposal deadline, commission or sub-element; 3 a global
    // tender by item group whose PROCLIC names 2014, one group without
    // description; 4 an annulled global tender; 5 sent on another day.
    void seed()
    {
        const Value none;
        setting("1");
        db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, ZEVAZ_COD) VALUES ('UN', 'UNIDADE', '1')");
        db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('SC', 'SACO')");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel', 'UN')");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P2', 'Cimento', 'SC')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ELEMENTO, DESDOBRO) VALUES (10, 1, '30', '16')");
        tender({1, "000010/15", "10.02.2015", "12", none, "Menor Preco", date("10.05.2015"), 1, "Objeto um"});
        tender({2, "000020/15", "11.02.2015", none, "DISPENSA DE LICITACAO", "Menor Preco", none, 0, "Objeto dois"});
        tender({3, "000030/14", "12.02.2015", "05", none, "Menor Preco Global", date("11.05.2015"), 2, "Objeto três"});
        tender({4, "000040/15", "13.02.2015", "03", none, "Maior Desconto Global", date("12.05.2015"), 4,
                "Objeto quatro"});
        tender({5, "000050/15", "14.02.2015", "12", none, "Menor Preco", date("12.05.2015"), 1, "Outro dia"},
               "16.05.2015");
        item({1, 1, 11, "P1", none, "01", "10", "2.5", "25.00", "S"});
        item({1, 2, 12, "P2", none, "01", "3", "1.3333", "4.00", none});
        item({2, 1, 21, "P1", none, none, "2", "7.125", "14.25", none});
        item({3, 1, 1, "P1", "01", "03", "4", "10", "40.00", none});
        item({3, 2, 1, "P2", "2", "03", "1", "0.555", "0.56", "S"});
        item({4, 1, 1, "P1", "1", "01", "5", "3", "15.00", "N"});
        item({5, 1, 1, "P1", none, "01", "1", "1", "1.00", none});
        itemGroup(3, "01", "Lote A", "S");
        itemGroup(3, "2", "", "N");
        itemGroup(4, "1", "Lote X", "N");
        publication(1, 1, "01.03.2015", 1);
        publication(2, 2, "01.03.2015", 5);
        publication(3, 3, "01.03.2015", 1);
        publication(3, 4, "02.03.2015", 2);
        publication(4, 5, "01.03.2015", 1);
        db.exec("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA) VALUES (1, 'Port. 7', '05.01.2015')");
        for (int t : {1, 3, 4})
            db.exec("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, 1)", {t});
        db.exec("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO, DTREAL) VALUES (1, 1, '12.05.2015')");
        db.exec("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO, DTREAL) VALUES (3, 1, '13.05.2015')");
        db.exec("INSERT INTO PARECERLIC (CODPARECER, NUMLIC, SESSAO, PARECER, PARECERRESP, PARECERRESPTPDOC, "
                "PARECERRESPDOC) VALUES (1, 1, 1, 'F', 'Dra. Ana', 'o', 'OAB/MT 12.345')");
        db.exec("INSERT INTO PARECERLIC (CODPARECER, NUMLIC, SESSAO, PARECER, PARECERRESP, PARECERRESPTPDOC, "
                "PARECERRESPDOC) VALUES (2, 3, 1, 'F', 'José Assessor', 'C', '123456')");
    }
};

} // namespace

// ---------------------------------------------------------------- the shared rules

TEST_F(TenderOpeningLayouts, ItemGroupingByTheSettingAndTheFirstTenderOfTheDate)
{
    struct Case {
        Value setting;
        const char* criterion;    // of the first tender of the date
        bool itemOutsideGroups;
        tender::ItemGrouping expected;
    };
    const Value none;
    const Case cases[] = {
        {"1", "Menor Preco", false, {true, " - Agrupamento por Itens (NÃO Global)"}},
        {none, "Menor Preco", false, {true, " - Agrupamento por Itens (NÃO Global)"}},   // null counts as on
        {"1", " Menor Preco Global ", true, {false, " - Global (NÃO é por Lote)"}},
        {"0", "Menor Acrescimo Global", true, {false, " - Global (NÃO é por Lote)"}},
        {"1", "Maior Desconto Global", false, {true, " - Global (por Lote)"}},
        {"0", "Menor Preco Global", false, {true, " - Global (por Lote)"}},
        {"0", "Menor Preco", false, {false, " - Por Item"}},
        {"0", "MENOR PRECO GLOBAL", false, {false, " - Por Item"}},                    // criteria compared whole
    };
    for (const Case& c : cases) {
        db.exec("DELETE FROM CADPROLIC");
        db.exec("DELETE FROM CADLIC");
        setting(c.setting);
        // The first tender of the date decides; the second would say otherwise.
        db.exec("INSERT INTO CADLIC (NUMLIC, DISCR7, DTENVIO_TCE) VALUES (1, ?, '15.05.2015')",
                {QString::fromLatin1(c.criterion)});
        db.exec("INSERT INTO CADLIC (NUMLIC, DISCR7, DTENVIO_TCE) VALUES (2, 'Menor Preco Global', '15.05.2015')");
        db.exec("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (1, 1, '1')");
        db.exec("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (1, 2, ?)",
                {c.itemOutsideGroups ? Value() : Value("2")});
        db.exec("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC) VALUES (2, 1, NULL)");
        EXPECT_EQ(tender::itemGrouping(db.connection(), QDate(2015, 5, 15)), c.expected)
            << c.criterion << " / " << gen::sourceText(c.setting).toStdString();
    }
    // Without parameters or tenders of the date, items are numbered by item.
    db.exec("DELETE FROM PARAMCOPRAS");
    EXPECT_EQ(tender::itemGrouping(db.connection(), QDate(2015, 5, 16)), (tender::ItemGrouping{false, " - Por Item"}));
}

TEST(TenderItemRules, ItemGroupNumberAndCancellationReason)
{
    const struct {
        const char* text;
        std::optional<QString> expected;
    } numbers[] = {
        {"007", "7"},
        {"", "0"},
        {"12", "12"},
        {"L-3", "3"},                            // the digits only
        {"2147483647", "2147483647"},
        {"2147483648", std::nullopt},            // more than an integer holds
        {"123456789012345678901234", std::nullopt},
        {"00000000000000000000000005", "5"},     // the last twenty digits
    };
    for (const auto& n : numbers)
        EXPECT_EQ(tender::itemGroupNumber(QString::fromLatin1(n.text)), n.expected) << n.text;

    const char* const reasons[][2] = {{"4", "ANULADA"}, {"5", "DESERTA"}, {"6", "FRACASSADA"}, {"7", "REVOGADA"},
                                      {"3", ""},        {"", ""},         {"8", ""}};
    for (const auto& r : reasons)
        EXPECT_EQ(tender::cancellationReason(QString::fromLatin1(r[0])), QString::fromLatin1(r[1])) << r[0];
}

// ---------------------------------------------------------------- the files

TEST_F(TenderOpeningLayouts, ImmediateLoadWritesTheFiveFiles)
{
    seed();
    gentest::ScriptedMessages messages;
    runAll(OpeningParents + TenderOpeningLayoutNames);
    for (const QString& layout : TenderOpeningLayoutNames)
        expectGolden(layout + ".XML");
    EXPECT_EQ(gentest::lines(messages.texts()),
              gentest::lines({"Soma Total dos Itens do XML \"PROC_LICIT_LOTE\":              55,555",
                              "Soma Total dos Itens do XML \"ITEM_PROC_LICIT\":              98,810"}));
    const QString status = "Inclua a situação da Licitação em Compras > 04-Licitações > 04.04-Fases da Licitação > "
                           "04.04.05-Publicações > Campo: Situação da Publicação";
    const QString reference = "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se "
                              "houver problemas de envio referente a este registro, verificar tais registros nos "
                              "arquivos sendo enviado ou ja enviado.";
    expectEntries("PROC_LICIT_ABERTURA_RETIFIC.XML",
                  {"ERRO 2: Situação da Licitação Nº.: \"000020\" não Informado e é necessário. | " + status,
                   "ERRO 2: Tipo de Situação inválida para este XML. (Valido somente Situações: 1-Abertura e "
                   "2-Retificação) Situação Atual: \"\" | Entre no Módulo Compras > Menu Licitação > Abrir licitação "
                   "> Botão Fases > Publicações > Verifique as datas das publicações. Licitação: 00000000020/2015",
                   "ERRO 2: Data de Limite das Propostas não pode ser vazio | Entre no Módulo Compras > Menu Licitação "
                   "> Abrir licitação por Solicitação. Licitação: 00000000020/2015",
                   "ADVERTENCIA 2: Advertência de Integridade Referencial - Lançamento feito no XML "
                   "\"PROC_LICIT_ABERTURA_RETIFIC.XML\" não encontrado no XML Pai \"COMISSAO_PROC_LICIT\". Campos: "
                   "\"CMPLIC_NumPortaria\" - Resultado Procurado: \"00000000000/\" | " + reference});
    // The item group files name the tender by the year of PROCLIC (2014).
    expectEntries("PROC_LICIT_LOTE.XML",
                  {"ADVERTENCIA 1: Advertência de Integridade Referencial - Lançamento feito no XML "
                   "\"PROC_LICIT_LOTE.XML\" não encontrado no XML Pai \"PROC_LICIT_ABERTURA_RETIFIC\". Campos: "
                   "\"PLIC_Numero;MLIC_Codigo;PLIC_Data;PLIC_Situacao\" - Resultado Procurado: "
                   "\"00000000030/2014;05;12/02/2015;2\" | " + reference,
                   "ERRO 2: Descrição do Lote da Licitação Nº.: 000030/14 não Informado e é necessário. | Inclua o "
                   "Lote nos itens em Compras > 04-Licitações > 04.03-Itens do Lote > Coluna Lote (Caso não tenha "
                   "lote cadastrado, será necessário cadastrar um antes)"});
    expectEntries("ITEM_PROC_LICIT.XML",
                  {"ADVERTENCIA 2: ADVERTÊNCIA: Unidade de Medida do TCE não informado para o item Cimento (Será "
                   "colocado a Unidade 09-Unidade no campo) | Para colocar a Unidade certa entre no Módulo Conta > "
                   "Cadastro Auxiliares > 12 - Produtos > Unidade de Medida de Produtos > Campo Unidade de Medida TCE "
                   "e verifique!!!",
                   "ERRO 3: Situação da Licitação Nº.: \"000020\" não Informado e é necessário. | " + status});
    expectEntries("CANCELAMENTO_PROC_LICIT_LOTE.XML", {});
    expectEntries("CANCELAMENTO_ITEM_PROC_LICIT.XML", {});
    // The grouping is named in the SQL memo header of the layouts that read items.
    EXPECT_TRUE(view.sql.contains(
        QString::fromUtf8("--############ ITEM_PROC_LICIT.XML - Agrupamento por Itens (NÃO Global) ############")));
}

// A date without global tenders: the item group file warns once and, empty,
// is not written; both totals are shown with 0.
TEST_F(TenderOpeningLayouts, DateWithoutGlobalTendersWarnsAndShowsZeroTotals)
{
    const Value none;
    setting("1");
    db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel', 'UN')");
    tender({1, "000010/15", "10.02.2015", "12", none, "Menor Preco", date("10.05.2015"), 5, "Objeto"});
    ctx.options.filesWithErrors = false;
    gentest::ScriptedMessages messages;
    run("PROC_LICIT_LOTE");
    run("ITEM_PROC_LICIT");
    run("CANCELAMENTO_PROC_LICIT_LOTE");
    EXPECT_EQ(gentest::lines(messages.texts()),
              gentest::lines({"Soma Total dos Itens do XML \"PROC_LICIT_LOTE\":               0,000",
                              "Soma Total dos Itens do XML \"ITEM_PROC_LICIT\":               0,000"}));
    expectEntries("PROC_LICIT_LOTE.XML",
                  {"ADVERTENCIA 0: ADVERTÊNCIA: Não há Licitações por Lote. | Este XML não precisará ser gerado. Caso "
                   "tenha Licitação por Lote, verifique no Compras > Licitações > Itens por Lote. Verifique se o lote "
                   "foi informado nos Itens."});
    expectEntries("CANCELAMENTO_PROC_LICIT_LOTE.XML", {});
    EXPECT_FALSE(exists("PROC_LICIT_LOTE.XML"));
    EXPECT_FALSE(exists("ITEM_PROC_LICIT.XML"));
}

// An item group number too long for an integer is logged for its row; the
// run goes on with the next layouts.
TEST_F(TenderOpeningLayouts, ItemGroupNumberTooLongIsLoggedForTheRow)
{
    const Value none;
    setting("1");
    db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, ZEVAZ_COD) VALUES ('UN', 'UNIDADE', '01')");
    db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel', 'UN')");
    tender({1, "000010/15", "10.02.2015", "05", none, "Menor Preco Global", date("10.05.2015"), 1, "Objeto"});
    item({1, 1, 1, "P1", "99999999999", "01", "1", "2", "2.00", none});
    item({1, 2, 2, "P1", "3", "01", "1", "3", "3.00", none});
    itemGroup(1, "99999999999", "Lote grande", "N");
    itemGroup(1, "3", "Lote três", "N");
    publication(1, 1, "01.03.2015", 1);
    gentest::ScriptedMessages messages;
    run("PROC_LICIT_LOTE");
    run("ITEM_PROC_LICIT");
    const QString fix = tender::InvalidItemGroupHowToFix;
    const QString invalid = tender::invalidItemGroupDescription("000010", "99999999999") + " | " + fix;
    EXPECT_EQ(invalid.toStdString(),
              "Número do Lote da Licitação Nº.: \"000010\" inválido: \"99999999999\" | " + fix.toStdString());
    // The item groups come in the order of their texts, the items in that of their numbers.
    // (The parent files of the layouts were not written here.)
    const auto withoutReferences = [this](const QString& file) {
        QStringList found = entries(file);
        found.removeIf([](const QString& e) { return e.contains("Integridade Referencial"); });
        return gentest::lines(found);
    };
    EXPECT_EQ(withoutReferences("PROC_LICIT_LOTE.XML"), gentest::lines({"ERRO 2: " + invalid}));
    EXPECT_EQ(withoutReferences("ITEM_PROC_LICIT.XML"), gentest::lines({"ERRO 1: " + invalid}));
    expectColumn("ITEM_PROC_LICIT.XML", "PLICLOTE_NumeroLote", {"0", "3"});
    EXPECT_EQ(messages.texts().size(), 2);
}

// The grouping numbers and values the items: by ITEM_AG with the summed
// totals, or by ITEM with each row's quantity times its unit value summed
// (an item spread over two rows).
TEST_F(TenderOpeningLayouts, ItemsNumberedAndValuedByTheGrouping)
{
    const Value none;
    db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('P1', 'Papel', 'UN')");
    tender({1, "000010/15", "10.02.2015", "12", none, "Menor Preco Global", date("10.05.2015"), 1, "Objeto"});
    publication(1, 1, "01.03.2015", 1);
    gentest::ScriptedMessages messages;
    item({1, 1, 7, "P1", "1", "01", "2", "10", "20.00", none});
    item({1, 1, 7, "P1", "1", "01", "3", "10", "30.00", none});
    item({1, 2, 8, "P1", none, "01", "1", "0.125", "0.13", none});
    // Global with an item outside groups: numbered by item, each row's
    // quantity times its unit value summed.
    setting("1");
    run("PROC_LICIT_ABERTURA_RETIFIC");
    run("ITEM_PROC_LICIT");
    expectColumn("ITEM_PROC_LICIT.XML", "IPLIC_NumeroItem", {"1", "2"});
    expectColumn("ITEM_PROC_LICIT.XML", "IPLIC_Quantidade", {"5.00", "1.00"});
    expectColumn("ITEM_PROC_LICIT.XML", "IPLIC_ValEstimado", {"50.00", "0.13"});
    expectColumn("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_ValorEstimado", {"50.13"});
    // With every item in a group, numbered by ITEM_AG and valued by the totals.
    db.exec("UPDATE CADPROLIC SET LOTELIC = '2', VATOMED1 = 0.14 WHERE ITEM = 2");
    run("PROC_LICIT_ABERTURA_RETIFIC");
    run("ITEM_PROC_LICIT");
    expectColumn("ITEM_PROC_LICIT.XML", "IPLIC_NumeroItem", {"7", "8"});
    expectColumn("ITEM_PROC_LICIT.XML", "IPLIC_ValEstimado", {"50.00", "0.14"});
    expectColumn("PROC_LICIT_ABERTURA_RETIFIC.XML", "PLIC_ValorEstimado", {"50.14"});
    EXPECT_EQ(gentest::lines(messages.texts()),
              gentest::lines({"Soma Total dos Itens do XML \"ITEM_PROC_LICIT\":              50,125",
                              "Soma Total dos Itens do XML \"ITEM_PROC_LICIT\":              50,140"}));
}

// ---------------------------------------------------------------- the demo

// On the demo municipality the immediate load of 15/05/2015 writes the five
// files with rows and without errors, and shows both totals.
TEST(DemoMunicipalityTenderItems, ImmediateLoadWritesEveryFileWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("tender-items-demo")));
    gen::RunContext ctx = gentest::monthlyContext(testsupport::tempDir("tender-items-demo"));
    toImmediateLoad(ctx);
    gen::GenerationLog log;
    gentest::RecordingView view;
    gentest::ScriptedMessages messages;
    gen::LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    m.setSelection(gen::LayoutSelection::allOf(OpeningParents + TenderOpeningLayoutNames));
    for (const QString& layout : OpeningParents + TenderOpeningLayoutNames) {
        gen::ProducerRegistry::instance().run(layout, m);
        m.finishProducer();
    }
    for (const gen::LogEntry& e : log.entries())
        EXPECT_NE(e.status, gen::LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    for (const QString& layout : TenderOpeningLayoutNames)
        EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();
    EXPECT_EQ(messages.texts().size(), 2);
}
