// The tender participant and sanction layouts on a small seeded database: the
// bytes and log of the participants, certificates and invitations of the
// immediate load of 15/05/2015 (a participant of an earlier sitting only, a
// firm registered twice, an empty certificate number and type, a missing
// invitation PDF named by its row's number) and of the sanctions of May (a
// table of cases by origin, a penalty code absent from TIPO_SANCAO, missing
// PDFs, the load of another entity). On the demo municipality every file is
// written with rows and without errors.

#include "fixtures/generator/StandardFilesData.h"
#include "fixtures/generator/TenderParticipantData.h"
#include "generator/ProducerRegistry.h"
#include "platform/data/FieldDef.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList ImmediateLayouts{"CADASTRO_GERAL", "PROCESSO_LICITATORIO", "CONVIDADO_PROC_LICIT",
                                   "PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID"};
const QStringList OwnImmediateLayouts{"CONVIDADO_PROC_LICIT", "PARTICIPANTE_PROC_LICIT",
                                      "PARTICIPANTE_PROC_LICIT_CERTID"};
const QString Sanctions = "FORNECEDOR_SANCAO";

void touch(const QString& path)
{
    gentest::writeFile(path, "%PDF-1.4\n");
}

const QString ParticipantMissingKeyFix
    = "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se houver problemas de "
      "envio referente a este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.";

class TenderParticipantLayouts : public LayoutRun {
protected:
    TenderParticipantLayouts()
        : LayoutRun("tender-participant-layouts", ImmediateLayouts + QStringList{"CADASTRO_GERAL", Sanctions})
    {
        db.exec("UPDATE CADCLI SET EMPRESA = 1, ZEVAZ_NUMLIC = 'S'");
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
    }

    void creditor(int supplierCode, const char* taxId, const char* kind, const char* registered, const char* sent = nullptr)
    {
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, DTCAD, ENVIADO_TCE) VALUES (?, ?, ?, ?, ?, ?)",
                {supplierCode, QStringLiteral("Fornecedor %1").arg(supplierCode), QString::fromLatin1(taxId),
                 QString::fromLatin1(kind), date(registered), sent ? Value(QString::fromLatin1(sent)) : Value()});
    }

    // Creditors: 1 and 4 are one firm registered twice, 3 a natural person
    // already sent to the court, 5 a firm of the pregão's first sitting only.
    void creditors()
    {
        creditor(1, "11222333000181", "01", "04.05.2015");
        creditor(2, "11444777000161", "01", "05.05.2015");
        creditor(3, "52998224725", "02", "10.03.2015", "S");
        creditor(4, "11222333000181", "01", "06.05.2015");
        creditor(5, "45997418000153", "01", "07.05.2015");
    }

    // Tender 1, a pregão with two sittings; tender 2, a convite with one, comes
    // first by its process number; tender 3 was sent on another day.
    void seedImmediateLoad()
    {
        creditors();
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, NUMPRO, DTENVIO_TCE) VALUES "
                "(1, 1, '000012/15', '10.02.2015', '12', 12, '15.05.2015')");
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, NUMPRO, DTENVIO_TCE) VALUES "
                "(2, 1, '000020/15', '11.03.2015', '01', 3, '15.05.2015')");
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, NUMPRO, DTENVIO_TCE) VALUES "
                "(3, 1, '000030/15', '12.03.2015', '01', 1, '16.05.2015')");
        const std::pair<int, int> sittings[] = {{1, 1}, {1, 2}, {2, 1}, {3, 1}};
        for (const auto& [tender, sitting] : sittings)
            db.exec("INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (?, ?)", {tender, sitting});
        const std::pair<int, int> inTender[] = {{1, 1}, {1, 2}, {1, 5}, {2, 3}, {3, 1}};
        for (const auto& [tender, supplierCode] : inTender)
            db.exec("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, ?)", {tender, supplierCode});
        struct Participant {
            int tender, sitting, supplierCode;
        };
        const Participant participants[] = {{1, 1, 1}, {1, 1, 2}, {1, 1, 5}, {1, 2, 1},
                                            {1, 2, 2}, {1, 2, 4}, {2, 1, 3}, {3, 1, 1}};
        for (const Participant& p : participants)
            db.exec("INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, STATUS) VALUES (?, ?, ?, 'A')",
                    {p.tender, p.sitting, p.supplierCode});
        // Certificates: 12 has neither number nor type; 51 was shown at the
        // first sitting only.
        struct Certificate {
            int code, supplierCode;
            Value number, type;
        };
        const Value none;
        const Certificate certificates[] = {{11, 1, "123", "01"},
                                            {12, 1, none, none},
                                            {21, 2, "1234567890123456789012345", "02"},
                                            {31, 3, "CRC-77/2015", "03"},
                                            {51, 5, "555", "01"}};
        for (const Certificate& c : certificates)
            db.exec("INSERT INTO DESFORCRC (CODIF, CODCRC, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM) "
                    "VALUES (?, ?, ?, ?, '02.01.2015', '01.07.2015')",
                    {c.supplierCode, c.code, c.number, c.type});
        // tender, sitting, certificate (its creditor is the code's tens)
        const Participant links[] = {{1, 2, 11}, {1, 2, 12}, {1, 2, 21}, {1, 1, 51}, {2, 1, 31}};
        for (const Participant& p : links)
            db.exec("INSERT INTO DESFORCRC_LIC (NUMLIC, SESSAO, CODIF, CODCRC) VALUES (?, ?, ?, ?)",
                    {p.tender, p.sitting, p.supplierCode / 10, p.supplierCode});
        // Invitations (types 6 and 7), a document of another type and an
        // invitation of the tender of another day.
        struct Document {
            int supplierCode, tender, type;
            const char* date;
        };
        const Document documents[] = {{3, 2, 7, "02.04.2015"}, {2, 2, 6, "01.04.2015"}, {1, 1, 6, "03.04.2015"},
                                      {2, 1, 5, "03.04.2015"}, {1, 3, 6, "04.04.2015"}};
        for (const Document& d : documents)
            db.exec("INSERT INTO DOCUMENTOS_RTF (NUMERO, NUMLIC, TIPO, DATADOC) VALUES (?, ?, ?, ?)",
                    {d.supplierCode, d.tender, d.type, date(d.date)});
        toImmediateLoad(ctx);
        touch(outputPath("CVLIC_201505_00001.PDF"));
        touch(outputPath("CVLIC_201505_00003.PDF"));
    }

    // The court's sanction types without "06".
    void sanctionTypes()
    {
        data::RecordSet rows({data::FieldDef::text("TPEN_CODIGO", 2), data::FieldDef::text("TPEN_DESCRICAO", 100)});
        for (const char* code : {"01", "02", "03", "04", "05", "07", "08"})
            rows.appendRecord({QString::fromLatin1(code), QStringLiteral("Sanção %1").arg(code)});
        data::Packet::save(rows, ctx.standardFilesFolder + "TIPO_SANCAO.XML", data::Packet::Encoding::Ansi);
    }

    // Sanctions blocked in May 2015, one of a penalty of no court type and
    // one of April.
    void seedSanctions()
    {
        creditors();
        sanctionTypes();
        struct Penalty {
            int code;
            const char* courtCode;
        };
        const Penalty penalties[] = {{1, "02"}, {2, "06"}, {3, "09"}, {4, "03"}};
        for (const Penalty& p : penalties)
            db.exec("INSERT INTO CADPENALIDADE (CODIGO, DESCRICAO, CODIGOTCE) VALUES (?, 'Penalidade', ?)",
                    {p.code, QString::fromLatin1(p.courtCode)});
        struct Block {
            int code, supplierCode, penalty;
            const char* origin;
            int number;
            Value kind;
            const char* start;
            const char* end;
        };
        const Value none;
        const Block blocks[] = {{10, 1, 1, "1", 7, "1", "04.05.2015", "04.11.2015"},
                                {11, 2, 1, "2", 8, "2", "10.05.2015", "10.05.2016"},
                                {12, 3, 4, "3", 12, "12", "12.05.2015", "12.05.2017"},
                                {13, 2, 2, "7", 3, none, "20.05.2015", "20.06.2015"},
                                {14, 1, 4, "5", 4, "3", "21.05.2015", "21.06.2015"},
                                {15, 1, 3, "1", 5, "1", "22.05.2015", "22.06.2015"},   // no court type
                                {16, 1, 1, "1", 6, "1", "30.04.2015", "30.06.2015"}};  // April
        for (const Block& b : blocks)
            db.exec("INSERT INTO DESFOR_BLOQUEIOHIS (CODIGO, CODIF, CODPENALIDADE, ORIGEM_SANCAO, NUM_SANCAO, "
                    "ANO_SANCAO, TIP_SANCAO, DATA_BLOQ, DATA_BLOQ_FIM) VALUES (?, ?, ?, ?, ?, 2015, ?, ?, ?)",
                    {b.code, b.supplierCode, b.penalty, QString::fromLatin1(b.origin), b.number, b.kind, date(b.start),
                     date(b.end)});
        touch(outputPath("SANC_201505_00007.PDF"));
    }

    void expectColumn(const QString& file, const QString& name, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(column(file, name)), gentest::lines(expected)) << name.toStdString();
    }
    void expectEntries(const QString& file, const QStringList& expected)
    {
        EXPECT_EQ(gentest::lines(entries(file)), gentest::lines(expected)) << file.toStdString();
    }
};

} // namespace

TEST_F(TenderParticipantLayouts, FilesAndLogOfTheImmediateLoad)
{
    seedImmediateLoad();
    for (const QString& layout : ImmediateLayouts)
        run(layout);
    for (const QString& layout : OwnImmediateLayouts)
        expectGolden(layout + ".XML");

    // The convite comes first by its process number; firm 5 took part in the
    // pregão's first sitting only; firm 4 is firm 1 registered again.
    expectColumn("PARTICIPANTE_PROC_LICIT.XML", "PLIC_Numero",
                 {"00000000020/2015", "00000000012/2015", "00000000012/2015"});
    expectColumn("PARTICIPANTE_PROC_LICIT.XML", "CG_Identificacao",
                 {"529.982.247-25", "11.222.333/0001-81", "11.444.777/0001-61"});
    expectColumn("PARTICIPANTE_PROC_LICIT.XML", "MLIC_Codigo", {"01", "12", "12"});
    expectColumn("PARTICIPANTE_PROC_LICIT.XML", "PTPLIC_Tipo", {"2", "2", "2"});
    // The person was sent to the court before: not in this register.
    const QString missingPerson
        = "ADVERTENCIA 1: Advertência de Integridade Referencial - Lançamento feito no XML \"%1\" não encontrado no "
          "XML Pai \"CADASTRO_GERAL\". Campos: \"CG_Identificacao\" - Resultado Procurado: \"529.982.247-25\" | "
        + ParticipantMissingKeyFix;
    expectEntries("PARTICIPANTE_PROC_LICIT.XML", {missingPerson.arg("PARTICIPANTE_PROC_LICIT.XML")});

    // Certificates of the latest sittings: the number padded to 25, an empty
    // one kept empty and logged twice (number and type).
    expectColumn("PARTICIPANTE_PROC_LICIT_CERTID.XML", "CERTP_Numero",
                 {"00000000000000CRC-77/2015", "", "0000000000000000000000123", "1234567890123456789012345"});
    expectColumn("PARTICIPANTE_PROC_LICIT_CERTID.XML", "TCERT_Codigo", {"03", "", "01", "02"});
    const QString certificateTail
        = " da Certidão do Participante com CNPJ \"11.222.333/0001-81\" da Licitação Nº.: 00000000012/2015 não "
          "Informado e é obrigatório conforme Layout do APLIC.";
    expectEntries(
        "PARTICIPANTE_PROC_LICIT_CERTID.XML",
        {"ADVERTENCIA 2: Numero" + certificateTail
             + " | Compras > 04 - Licitações > 04.04 - Fases da Licitação > 04.04.06 - Documento dos Proponentes",
         "ADVERTENCIA 2: Tipo CRC" + certificateTail
             + " | Compras > 05 - Cadastros Auxiliares > 05.02 - Fases da Licitação > 05.02.02 - Certidão de Registro "
               "Cadastral dos Fornecedores"});

    // Invitations follow the tender, then the firm; the second row expects
    // the PDF numbered 00002, which is missing.
    expectColumn("CONVIDADO_PROC_LICIT.XML", "CVLIC_NomeArqPDF",
                 {"CVLIC_201505_00001.PDF", "CVLIC_201505_00002.PDF", "CVLIC_201505_00003.PDF"});
    expectColumn("CONVIDADO_PROC_LICIT.XML", "PLIC_Numero",
                 {"00000000012/2015", "00000000020/2015", "00000000020/2015"});
    expectColumn("CONVIDADO_PROC_LICIT.XML", "CVLIC_DataRecConvite", {"03/04/2015", "01/04/2015", "02/04/2015"});
    expectEntries("CONVIDADO_PROC_LICIT.XML",
                  {"ADVERTENCIA 2: Arquivo " + ctx.outputFolder()
                       + "CVLIC_201505_00002.PDF referente ao Convite da Licitação n.º \"00000000020/2015\" não "
                         "encontrado | ",
                   missingPerson.arg("CONVIDADO_PROC_LICIT.XML").replace("ADVERTENCIA 1", "ADVERTENCIA 3")});
}

TEST_F(TenderParticipantLayouts, SanctionsOfTheMonthByOrigin)
{
    seedSanctions();
    run("CADASTRO_GERAL");
    run(Sanctions);
    expectGolden(Sanctions + ".XML");

    struct Case {
        const char* origin;
        const char* number;
        const char* contract;
        const char* amendment;
        const char* tender;
        const char* modality;
        const char* start;
        const char* end;
        const char* documentType;
        const char* contractType;
    };
    const Case cases[] = {
        {"1", "00000000010/2015", "00000000007/2015", "00000000000/2015", "", "", "04/05/2015", "04/11/2015", "42", "1"},
        {"2", "00000000011/2015", "00000000008/2015", "00000000008/2015", "", "", "10/05/2015", "10/05/2016", "42", "2"},
        {"3", "00000000012/2015", "", "", "00000000012/2015", "12", "", "", "43", ""},
        {"7", "00000000013/2015", "", "", "", "", "20/05/2015", "20/06/2015", "", ""},
        {"5", "00000000014/2015", "", "", "", "", "", "", "", ""},
    };
    const QString file = Sanctions + ".XML";
    const QStringList columns[] = {column(file, "SANC_Origem"),     column(file, "SANC_Numero"),
                                   column(file, "CONT_Numero"),     column(file, "CONT_NumAditivo"),
                                   column(file, "PLIC_Numero"),     column(file, "MLIC_Codigo"),
                                   column(file, "SANC_DataInicio"), column(file, "SANC_DataFim"),
                                   column(file, "TDD_Codigo"),      column(file, "CONT_Tipo")};
    ASSERT_EQ(columns[0].size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const char* expected[] = {c.origin, c.number, c.contract, c.amendment, c.tender,
                                  c.modality, c.start, c.end, c.documentType, c.contractType};
        for (int k = 0; k < int(std::size(expected)); ++k)
            EXPECT_EQ(columns[k][i].toStdString(), expected[k]) << "origin " << c.origin << ", column " << k;
    }
    expectColumn(file, "SANC_NomeArqPDF", {"SANC_201505_00007.PDF", "SANC_201505_00008.PDF", "SANC_201505_00012.PDF",
                                           "SANC_201505_00003.PDF", "SANC_201505_00004.PDF"});
    expectColumn(file, "CG_Identificacao", {"11.222.333/0001-81", "11.444.777/0001-61", "529.982.247-25",
                                            "11.444.777/0001-61", "11.222.333/0001-81"});

    // The penalty of type 06 is no court sanction type: an error naming the
    // supplier's identification as registered; the PDFs other than 00007 are
    // missing; the person registered in March is not in May's register.
    const auto missingPdf = [](int row, const char* number) {
        return QStringLiteral("ADVERTENCIA %1: Indicativo: Crie ou altere Arquivo SANC_201505_%2.PDF confome solicitado "
                              "pelo Aplic | Contrato n.º %3")
            .arg(row)
            .arg(QString::fromLatin1(number).rightJustified(5, '0'), QString::fromLatin1(number));
    };
    expectEntries(file, {missingPdf(2, "8"), missingPdf(3, "12"),
                         "ADVERTENCIA 3: Advertência de Integridade Referencial - Lançamento feito no XML "
                         "\"FORNECEDOR_SANCAO.XML\" não encontrado no XML Pai \"CADASTRO_GERAL\". Campos: "
                         "\"CG_Identificacao\" - Resultado Procurado: \"529.982.247-25\" | "
                             + ParticipantMissingKeyFix,
                         "ERRO 4: Codigo do Tipo de Sanção não encontrado nas Tabela de Bancos do Aplic - "
                         "Fornecedor:11444777000161 | Módulo Contas > Cadastro Auxiliares > Fornecedores",
                         missingPdf(4, "3"), missingPdf(5, "4")});
}

// The sanctions belong to the client record's main entity: another entity's
// load finds no row.
TEST_F(TenderParticipantLayouts, SanctionsOnlyInTheLoadOfTheMainEntity)
{
    seedSanctions();
    ctx.entity = "2";
    run(Sanctions);
    EXPECT_FALSE(exists(Sanctions + ".XML"));
    EXPECT_TRUE(entries(Sanctions + ".XML").isEmpty());
}

// ---------------------------------------------------------------- the demo

namespace {

struct DemoLoad {
    bool immediate;
    QString entity;
    QStringList layouts;
};

void runDemoLoad(const QString& database, const QString& folder, const DemoLoad& load, gen::GenerationLog& log,
                 gen::RunContext& ctx)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    ctx = gentest::monthlyContext(folder);
    ctx.entity = load.entity;
    fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
    if (load.immediate) {
        toImmediateLoad(ctx);
        fixture::writeDemoInvitationPdfs(database, ctx.outputFolder());
    }
    gentest::RecordingView view;
    gen::LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    m.setSelection(gen::LayoutSelection::allOf(load.layouts));
    for (const QString& layout : load.layouts) {
        gen::ProducerRegistry::instance().run(layout, m);
        m.finishProducer();
    }
}

} // namespace

// On the demo municipality the immediate load of 15/05/2015 writes the
// participants, certificates and invitations with rows and without any log
// entry; the monthly load of May writes the sanctions for the city hall (the
// missing sanction PDFs are warnings) and none for the chamber.
TEST(DemoMunicipalityTenderParticipants, EveryFileWithRowsAndWithoutErrors)
{
    const QString database = testsupport::demoDatabase("tender-participants-demo");
    const QString folder = testsupport::tempDir("tender-participants-demo");
    QStringList immediate;
    for (const char* layout : {"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO", "COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO",
                               "PROCESSO_LICITATORIO_DOTACAO", "PROCESSO_LICITATORIO_SITUACAO", "CONVIDADO_PROC_LICIT",
                               "MEMBRO_COMISSAO_PROC_LICIT", "PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID"})
        immediate << QString::fromLatin1(layout);
    for (const DemoLoad& load : {DemoLoad{true, "1", immediate}, DemoLoad{false, "1", {"CADASTRO_GERAL", Sanctions}},
                                 DemoLoad{false, "2", {Sanctions}}}) {
        gen::GenerationLog log;
        gen::RunContext ctx;
        runDemoLoad(database, folder, load, log, ctx);
        for (const gen::LogEntry& e : log.entries()) {
            EXPECT_NE(e.status, gen::LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
            if (load.immediate && OwnImmediateLayouts.contains(e.file.chopped(4)))
                ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString();
        }
        const QStringList own = load.immediate ? OwnImmediateLayouts : QStringList{Sanctions};
        for (const QString& layout : own) {
            const QString file = ctx.outputFolder() + layout + ".XML";
            if (load.entity == "2")
                EXPECT_FALSE(QFileInfo::exists(file)) << layout.toStdString();
            else
                EXPECT_GT(gentest::packets().read(file).count(), 0) << layout.toStdString();
        }
    }
}
