// The tender process layouts on a small seeded database: the tender number,
// modality code and commission number rules; the bytes and log of the five
// files of the immediate load of 15/05/2015 and of the limits of May; the
// limits of an entity whose law is not the first, and April; an ordinance
// number without digits; the publication status of the lot file. On the demo
// municipality every file is written with rows and without errors.

#include "generator/ProducerRegistry.h"
#include "layouts/TenderNumber.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>
#include <QFile>

using namespace layouttest;
namespace tender = gen::tender;

namespace {

const QStringList ImmediateTenderLayouts {"COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO", "PROCESSO_LICITATORIO_DOTACAO",
                                    "PROCESSO_LICITATORIO_SITUACAO", "MEMBRO_COMISSAO_PROC_LICIT"};
const QString Limits = "PROCESSO_LICITATORIO_LIMITES";

struct TenderProcessRow {
    int tenderKey;
    Value tenderProcess, datae, courtKind, courtKindNumber, processNumber, licit, costCentre, awardDate, closingDate, heldDate, sent;
};

class TenderProcessLayouts : public LayoutRun {
protected:
    TenderProcessLayouts()
        : LayoutRun("tender-process-layouts", ImmediateTenderLayouts + QStringList {Limits})
    {
        db.exec("UPDATE CADCLI SET EMPRESA = 1, ZEVAZ_NUMLIC = 'S'");
    }

    void tender(const TenderProcessRow& t)
    {
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, ESPECIETCE_NRO, NUMPRO, LICIT, "
                "CODCCUSTO, DTADJ, DTENC, DTREAL, DTENVIO_TCE) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {t.tenderKey, t.tenderProcess, t.datae, t.courtKind, t.courtKindNumber, t.processNumber, t.licit, t.costCentre, t.awardDate, t.closingDate,
                 t.heldDate, t.sent});
    }
    void publication(int tenderKey, int code, const char* date, const char* hour, int status)
    {
        db.exec("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, SITUACAOTCE) VALUES (?, ?, ?, ?, ?)",
                {tenderKey, code, QString::fromLatin1(date), QString::fromLatin1(hour), status});
    }
    void commission(int code, const char* ordinance, const char* date, QList<int> tenders)
    {
        db.exec("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA) VALUES (?, ?, ?)",
                {code, QString::fromLatin1(ordinance), QString::fromLatin1(date)});
        for (int t : tenders)
            db.exec("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)", {t, code});
    }
    void member(int commission, int code, const char* cpf, const char* role)
    {
        db.exec("INSERT INTO MEMBROS (CODCOMISS, CODIGO, NOME, CPF, CARGO) VALUES (?, ?, ?, ?, ?)",
                {commission, code, QStringLiteral("Membro %1").arg(code), QString::fromLatin1(cpf),
                 QString::fromLatin1(role)});
    }
    // An item of a tender; with a budget line, its allocation `ficha`.
    void item(int tenderKey, int item, int allocationNumber, const char* subElement = "01")
    {
        db.exec("INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM, CADPRO, NUMORC, ITEMORC) VALUES (?, ?, 'P1', ?, ?)",
                {tenderKey, item, 500 + tenderKey, item});
        if (allocationNumber)
            db.exec("INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, DESDOBRO) VALUES (?, ?, ?, ?)",
                    {tenderKey, item, allocationNumber, QString::fromLatin1(subElement)});
    }
    void allocation(int allocationNumber, const Value& resourceSource)
    {
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (?, 1, '02', '01', '04', '122', '0004', '2001', '3', '3', '90', '30', '0', '1', '00', ?)",
                {allocationNumber, resourceSource});
    }
    void law(int entity, const char* number, int year, const Value& limits)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, LIMLIC_COD) VALUES (?, ?, ?, ?)",
                {entity, QString::fromLatin1(number), year, limits});
    }
    void limits(const char* code, int works)
    {
        db.exec("INSERT INTO LIMLIC (COD, CNVOBR, TMDOBR, CNCOBR, CNVCOM, TMDCOM, CNCCOM) "
                "VALUES (?, ?, ?, ?, 80000, 650000, 650000.01)",
                {QString::fromLatin1(code), works, works * 10, works * 10 + 1});
    }

    // The column's values, or the file's log entries, are these.
    void expectColumn(const QString& file, const QString& name, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(column(file, name)), gentest::lines(expected)) << name.toStdString();
    }
    void expectEntries(const QString& file, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(entries(file)), gentest::lines(expected)) << file.toStdString();
    }

    // The seeded fixture of the immediate load.
    void seed()
    {
        const Value none;
        const Value sent = date("15.05.2015");
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA) VALUES (7, 2)");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('P1', 'Papel')");
        // 1 a pregão with its allocations; 2 a dispensation whose item has no
        // allocation line; 3 an auction; 4 the same number as 1 under another
        // modality; 5 of another entity's cost centre; 6 a convite without a
        // judgement date; 7 sent on another day; 8 only opening publications.
        tender({1, "000012/15", date("10.02.2015"), "12", 12, 12, none, none, date("20.04.2015"), date("10.04.2015"),
                none, sent});
        tender({2, "000020/15", date("11.02.2015"), none, 20, 20, "DISPENSA DE LICITACAO", none, date("02.05.2015"),
                none, none, sent});
        tender(
            {3, "000030/15", date("12.02.2015"), none, 30, 30, "LEILÃO", none, none, none, date("03.05.2015"), sent});
        tender({4, "000012/15", date("13.02.2015"), "03", 12, 12, none, none, none, date("01.04.2015"), none, sent});
        tender({5, "000050/15", date("14.02.2015"), "06", 50, 50, none, 7, none, date("01.04.2015"), none, sent});
        tender(
            {6, "000060/15", date("15.02.2015"), none, 60, 60, "MAT / SERV - CONVITE", none, none, none, none, sent});
        tender({7, "000070/15", date("16.02.2015"), "12", 70, 70, none, none, none, none, none, date("16.05.2015")});
        tender({8, "000080/15", date("17.02.2015"), "13", 80, 80, none, none, none, none, none, sent});
        db.exec("INSERT INTO CADORC (ID_CADORC, NUMORC, EMPRESA) VALUES (1, 501, 1)");
        db.exec("INSERT INTO CADORC (ID_CADORC, NUMORC, EMPRESA) VALUES (2, 502, 1)");
        db.exec("INSERT INTO CADORC (ID_CADORC, NUMORC, EMPRESA) VALUES (3, 503, 1)");
        allocation(10, "100");
        allocation(11, none);
        item(1, 1, 10);
        item(1, 2, 11, "02");
        item(2, 1, 0);
        item(3, 1, 10);
        publication(1, 1, "12.02.2015", "09:00", 1);
        publication(1, 2, "20.04.2015", "10:00", 6);
        publication(2, 3, "02.05.2015", "08:00", 5);
        publication(3, 4, "01.03.2015", "09:00", 1);
        publication(3, 5, "03.05.2015", "09:00", 3);
        publication(3, 6, "04.05.2015", "09:00", 2);
        publication(4, 7, "01.04.2015", "09:00", 4);
        publication(6, 8, "05.05.2015", "09:00", 3);
        publication(8, 9, "01.03.2015", "09:00", 1);
        publication(8, 10, "01.04.2015", "10:00", 2);
        // Two commissions of this year, one of the year before; its member
        // is not sent while it is.
        commission(1, "12", "05.01.2015", {1, 2});
        commission(2, "Port. 45/2015", "02.03.2015", {3, 7});
        commission(3, "101", "10.01.2014", {4});
        member(1, 1, "529.982.247-25", "PRESIDENTE");
        member(1, 2, "11144477735", "SECRETARIA");
        member(2, 3, "390.533.447-05", "PREGOEIRO");
        member(2, 4, "12345678909", "MEMBRO");
        member(3, 5, "52998224725", "PRESIDENTE");
    }
};

} // namespace

// ---------------------------------------------------------------- the shared rules

TEST_F(TenderProcessLayouts, TenderNumberByTheClientNumberingSetting)
{
    struct Case {
        const char* numbering;
        Value tenderProcess, datae, courtKindNumber, processNumber;
        const char* expected;
    };
    const Value none;
    const Case cases[] = {
        {"M", "000099/15", date("10.02.2015"), 12, 7, "00000000012/2015"},
        {"M", "000099/15", date("10.02.2015"), none, 7, "00000000007/2015"}, // no court-kind number
        {"S", "000045/15", date("10.02.2015"), 12, 7, "00000000045/2015"},
        {"X", "000045/14", date("10.02.2015"), 12, 7, "00000000045/2015"}, // the year of DATAE
        {"S", "1234567/1", date("01.01.2016"), none, none, "00000123456/2016"},
    };
    for (const Case& c : cases) {
        db.exec("DELETE FROM CADLIC");
        db.exec("UPDATE CADCLI SET ZEVAZ_NUMLIC = ?", {QString::fromLatin1(c.numbering)});
        db.exec("INSERT INTO CADLIC (NUMLIC, PROCLIC, DATAE, ESPECIETCE_NRO, NUMPRO) VALUES (1, ?, ?, ?, ?)",
                {c.tenderProcess, c.datae, c.courtKindNumber, c.processNumber});
        const gen::SourceRows rows = gen::SourceRows::fetch(db.connection(),
                                                            "SELECT " + tender::numberSql("A") + " AS N, "
                                                                + tender::yearSql("A") + " AS Y FROM CADLIC A");
        ASSERT_EQ(rows.count(), 1);
        EXPECT_EQ(tender::tenderFileNumber(gen::sourceText(rows.value(0, 0)), gen::sourceText(rows.value(0, 1))),
                  QString::fromLatin1(c.expected))
            << c.numbering << " " << gen::sourceText(c.tenderProcess).toStdString();
    }
}

TEST_F(TenderProcessLayouts, ModalityCodeFirstMatchingRule)
{
    struct Case {
        Value kind;
        const char* licit;
        const char* expected;
    };
    const Value none;
    const Case cases[] = {
        {"5", "OBRA CONVITE", "05"}, // the court kind first, in two digits
        {none, "MAT / SERV - CONVITE", "01"},
        {none, "OBRA CONVITE", "02"},
        {none, "MAT / SERV - TOMADA", "03"},
        {none, "OBRA TOMADA", "04"},
        {none, "MAT / SERV - CONCORRENCIA", "05"},
        {none, "OBRA CONCORRENCIA", "06"},
        {none, "LEILÃO", "07"},
        {none, "DISPENSA DE LICITACAO", "08"},
        {none, "INEXIGIBILIDADE", "09"},
        {none, "PREGÃO PRESENCIAL", "12"},
        {none, "PREGÃO ELETRÔNICO", "13"},
        {none, "MAT / SERV - TOMADA DE PRECOS", "08"}, // no pattern: the text must match whole
        {none, "CONCURSO", "08"},
        {none, nullptr, "08"},
    };
    int n = 0;
    for (const Case& c : cases)
        db.exec("INSERT INTO CADLIC (NUMLIC, ESPECIETCE, LICIT) VALUES (?, ?, ?)",
                {++n, c.kind, c.licit ? Value(QString::fromUtf8(c.licit)) : Value()});
    const gen::SourceRows rows = gen::SourceRows::fetch(
        db.connection(), "SELECT " + tender::modalitySql("A") + " FROM CADLIC A ORDER BY A.NUMLIC");
    ASSERT_EQ(rows.count(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(tender::modalityCode(gen::sourceText(rows.value(i, 0))), QString::fromLatin1(cases[i].expected))
            << (cases[i].licit ? cases[i].licit : "(null)");
}

TEST(TenderFileRules, CommissionNumber)
{
    struct Case {
        const char* ordinance;
        const char* year;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"12", "2015", "00000000012/2015"},
        {"Port. 45/2015", "2015", "00000452015/2015"}, // every digit of the text
        {"000000000000012", "2015", "00000000012/2015"},
        {"2147483647", "2014", "02147483647/2014"},
        {"12", "", std::nullopt}, // no year: no number is made up
        {"2147483648", "2015", std::nullopt}, // more than an integer holds
        {"99999999999999999999", "2015", std::nullopt},
        {"S/N", "2015", std::nullopt}, // no digit
        {"", "2015", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tender::commissionNumber(QString::fromLatin1(c.ordinance), QString::fromLatin1(c.year)), c.expected)
            << c.ordinance;
}

// ---------------------------------------------------------------- the files

TEST_F(TenderProcessLayouts, FilesAndLogOfTheImmediateLoad)
{
    seed();
    toImmediateLoad(ctx);
    for (const QString& layout : ImmediateTenderLayouts)
        run(layout);
    for (const QString& layout : ImmediateTenderLayouts)
        expectGolden(layout + ".XML");

    // The commissions of the day's tenders, the one of 2014 too.
    expectColumn("COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria",
                 {"00000000101/2014", "00000000012/2015", "00000452015/2015"});
    EXPECT_TRUE(entries("COMISSAO_PROC_LICIT.XML").isEmpty());

    // Tender 4 repeats the number of tender 1: the first one met is sent;
    // tender 5 belongs to the chamber's cost centre, tender 7 to another day.
    expectColumn("PROCESSO_LICITATORIO.XML", "PLIC_Numero",
                 {"00000000012/2015", "00000000020/2015", "00000000030/2015", "00000000060/2015", "00000000080/2015"});
    expectColumn("PROCESSO_LICITATORIO.XML", "MLIC_Codigo", {"12", "08", "07", "01", "13"});

    // The auction is left out; the dispensation's item without allocation
    // line is logged with its tender and modality.
    expectColumn("PROCESSO_LICITATORIO_DOTACAO.XML", "DOT_CodigoResumido",
                 {"02.001.04.122.0004.02001.3.3.90.30.01.0.1.00.000100",
                  "02.001.04.122.0004.02001.3.3.90.30.02.0.1.00.000000", ""});
    const QString allocationFix
        = "Verifique a Ficha (Compras > Processo de Compra > Classif. Fichas) em que o item da licitação esta "
          "vinculado e analise as dotações que é composta por ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
          "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO e FONRO";
    expectEntries("PROCESSO_LICITATORIO_DOTACAO.XML",
                  {"ERRO 3: Dotação do processo licitatório precisa ser preenchido por completo. | Licitação: "
                   "'00000000020/2015' - Modalidade: '08'. "
                   + allocationFix});

    // The latest outcome of each tender: 1 adjudicated (6), 2 a
    // dispensation adjudicated without judgement date, 3 an auction whose
    // latest outcome is 3 (a later opening does not count), 6 a convite
    // without judgement date; 8 has only openings.
    expectColumn("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_Numero",
                 {"00000000012/2015", "00000000020/2015", "00000000030/2015", "00000000012/2015", "00000000060/2015"});
    expectColumn("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_Situacao", {"6", "5", "3", "4", "3"});
    expectColumn("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataAdjudicacao", {"20/04/2015", "02/05/2015", "", "", ""});
    expectColumn("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataJulgamentoProposta",
                 {"10/04/2015", "", "03/05/2015", "01/04/2015", "00/00/0000"});
    expectEntries(
        "PROCESSO_LICITATORIO_SITUACAO.XML",
        {
            "ADVERTENCIA 4: Advertência de Integridade Referencial - Lançamento feito no XML "
            "\"PROCESSO_LICITATORIO_SITUACAO.XML\" não encontrado no XML Pai \"PROCESSO_LICITATORIO\". Campos: "
            "\"PLIC_Numero;MLIC_Codigo\" - Resultado Procurado: \"00000000012/2015;03\" | Esta é uma ocorrencia de "
            "verificação da existencia do registro em outras tabelas. Se houver problemas de envio referente a "
            "este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.",
            "ERRO 5: Data do Julgamento da Proposta não pode ser vazio | Entre no Módulo Compras > Menu Licitações "
            "> Fases da Licitações e altere a licitação: 000060",
        });

    // The members of this year's commissions; the member of 2014 is absent.
    expectColumn("MEMBRO_COMISSAO_PROC_LICIT.XML", "MCMPLIC_NumSequencial", {"1", "2", "3", "4"});
    expectColumn("MEMBRO_COMISSAO_PROC_LICIT.XML", "CG_Identificacao",
                 {"529.982.247-25", "111.444.777-35", "390.533.447-05", "123.456.789-09"});
    expectColumn("MEMBRO_COMISSAO_PROC_LICIT.XML", "MCMPLIC_Funcao", {"2", "3", "2", "1"});
    EXPECT_TRUE(entries("MEMBRO_COMISSAO_PROC_LICIT.XML").isEmpty());
}

// The limits of the chosen entity are sent though another entity's law comes
// first in the register; April neither lists nor writes the layout.
TEST_F(TenderProcessLayouts, LimitsOfTheChosenEntityFromMay)
{
    limits("00001", 150000);
    limits("00002", 33000);
    law(2, "00300", 2014, "00002");
    law(1, "00120", 2013, "00001");
    law(1, "00150", 2014, Value()); // no limits
    law(1, "00140", 2014, "00001");
    ctx.monthCode = "04";
    ctx.monthItem = "04 - ABRIL";
    run(Limits);
    EXPECT_EQ(view.row(Limits + ".XML"), nullptr);
    EXPECT_FALSE(exists(Limits + ".XML"));

    ctx.monthCode = "05";
    ctx.monthItem = "05 - MAIO";
    run(Limits);
    expectGolden(Limits + ".XML");
    expectColumn(Limits + ".XML", "Lei_Numero", {"00140/2014"});
    expectColumn(Limits + ".XML", "PLICLIM_ObraConcorrencia", {"1500001.00"});
    EXPECT_TRUE(entries(Limits + ".XML").isEmpty());
}

// An ordinance number without digits is logged and the run goes on; the
// files of the commission and of its members are not written.
TEST_F(TenderProcessLayouts, OrdinanceWithoutDigitsIsLoggedAndTheRunGoesOn)
{
    ctx.options.filesWithErrors = false;
    tender({1, "000012/15", date("10.02.2015"), "12", 12, 12, Value(), Value(), Value(), date("10.04.2015"), Value(),
            date("15.05.2015")});
    commission(1, "S/N", "05.01.2015", {1});
    member(1, 1, "529.982.247-25", "PRESIDENTE");
    toImmediateLoad(ctx);
    for (const QString& layout : ImmediateTenderLayouts)
        run(layout);

    const QString fix = tender::InvalidOrdinanceHowToFix;
    expectEntries("COMISSAO_PROC_LICIT.XML",
                  {"ERRO 1: Número da Portaria da Comissão de Licitação inválido: \"S/N\" | " + fix});
    expectEntries("MEMBRO_COMISSAO_PROC_LICIT.XML",
                  {"ERRO 1: Número da Portaria da Comissão de Licitação inválido: \"S/N\" | " + fix});
    EXPECT_FALSE(exists("COMISSAO_PROC_LICIT.XML"));
    EXPECT_FALSE(exists("MEMBRO_COMISSAO_PROC_LICIT.XML"));
    EXPECT_TRUE(exists("PROCESSO_LICITATORIO.XML"));
}

// The lot file reads the latest publication of any status; the other files
// take their query's status. An empty one is logged with the number shown.
TEST_F(TenderProcessLayouts, PublicationStatusOfTheLotFileAndItsError)
{
    publication(1, 1, "01.03.2015", "09:00", 1);
    publication(1, 2, "01.04.2015", "10:00", 2);
    publication(1, 3, "01.04.2015", "09:00", 5);
    m.setLayoutFile("PROC_LICIT_LOTE.XML");
    EXPECT_EQ(tender::publicationStatus(m, "", "1", "000012", 3), "2");
    EXPECT_EQ(tender::publicationStatus(m, "", "2", "000034", 4), "");
    m.setLayoutFile("ITEM_PROC_LICIT.XML");
    EXPECT_EQ(tender::publicationStatus(m, "1", "2", "000034", 5), "1");
    EXPECT_EQ(tender::publicationStatus(m, "", "1", "000012", 6), "");

    QStringList logged;
    for (const gen::LogEntry& e : log.entries())
        logged << QStringLiteral("%1 %2: %3 | %4").arg(e.file).arg(e.row).arg(e.description, e.howToFix);
    const QString fix = "Inclua a situação da Licitação em Compras > 04-Licitações > 04.04-Fases da Licitação > "
                        "04.04.05-Publicações > Campo: Situação da Publicação";
    EXPECT_EQ(gentest::lines(logged),
              gentest::lines({"PROC_LICIT_LOTE.XML 4: " + tender::missingStatusDescription("000034") + " | " + fix,
                              "ITEM_PROC_LICIT.XML 6: " + tender::missingStatusDescription("000012") + " | " + fix}));
    EXPECT_EQ(tender::missingStatusDescription("000034").toStdString(),
              "Situação da Licitação Nº.: \"000034\" não Informado e é necessário.");
}

// ---------------------------------------------------------------- the demo

// On the demo municipality the immediate load of 15/05/2015 writes the five
// files with rows and without errors, the monthly load of May the limits;
// April lists no limits.
TEST(DemoMunicipalityTenderProcesses, EveryFileWithRowsAndWithoutErrors)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("tender-process-demo")));
    const QString folder = testsupport::tempDir("tender-process-demo");
    struct Load {
        bool immediate;
        const char* month;
        QStringList layouts;
    };
    for (const Load& load :
         {Load {true, "05", ImmediateTenderLayouts}, Load {false, "05", {Limits}}, Load {false, "04", {Limits}}}) {
        gen::RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QString::fromLatin1(load.month);
        if (load.immediate)
            toImmediateLoad(ctx);
        gen::GenerationLog log;
        gentest::RecordingView view;
        gen::LayoutMachinery m(ctx, log, view, connection, gentest::packets());
        m.setSelection(gen::LayoutSelection::allOf(load.layouts));
        for (const QString& layout : load.layouts) {
            gen::ProducerRegistry::instance().run(layout, m);
            m.finishProducer();
        }
        for (const gen::LogEntry& e : log.entries())
            EXPECT_NE(e.status, gen::LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
        for (const QString& layout : load.layouts) {
            if (QLatin1String(load.month) == QLatin1String("04")) {
                EXPECT_EQ(view.row(layout + ".XML"), nullptr);
                continue;
            }
            EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0)
                << layout.toStdString() << (load.immediate ? " (immediate)" : " (monthly)");
        }
    }
}
