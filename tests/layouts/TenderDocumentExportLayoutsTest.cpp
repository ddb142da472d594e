// The tender document export on a small seeded database: the file, the
// exported documents and the database after the immediate load of 15/05/2015
// (golden files); a second run with the same numbers and the stored names, a
// later date numbering on; the texts of checks 1 to 4; a failed name update,
// a failed sequence update, a transaction left open, two documents meeting
// under one name, and a document that cannot be written. On the demo
// municipality the load writes the file with rows and without errors.

#include "fixtures/generator/StandardFilesData.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Query.h"
#include "platform/os/FileError.h"
#include "tests/layouts/LayoutRunSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

using namespace layouttest;

namespace {

const QString Layout = "PROCESSO_LICITATORIO_DOCUMENTO";
const QString ExportFile = "PROCESSO_LICITATORIO_DOCUMENTO.XML";
const QStringList ExportParents{"PROCESSO_LICITATORIO_SITUACAO", "PROC_LICIT_ABERTURA_RETIFIC"};

struct DocumentRow {
    int number, tenderKey, kind, key, publicationCode;
    Value bytes;        // ARQDIGITAL
    const char* type;   // TPARQDIGITAL
};

class TenderDocumentExport : public LayoutRun {
protected:
    TenderDocumentExport()
        : LayoutRun("tender-document-export", ExportParents + QStringList{Layout})
    {
        toImmediateLoad(ctx);
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        db.exec("UPDATE CADCLI SET EMPRESA = 1, ZEVAZ_NUMLIC = 'S'");
        db.exec("INSERT INTO COMISSAO (CODCOMISS, PORTARIA, DATA) VALUES (1, 'Port. 7', '05.01.2015')");
    }

    // A tender judged by commission 1 (the opening file lists it).
    void tender(int tenderKey, const char* tenderProcess, const char* datae, int costCentre, const char* sent = "15.05.2015")
    {
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, DTENVIO_TCE, CODCCUSTO, COMP) "
                "VALUES (?, 1, ?, ?, '12', ?, ?, 1)",
                {tenderKey, QString::fromLatin1(tenderProcess), date(datae), date(sent), costCentre});
        db.exec("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, 1)", {tenderKey});
    }
    void publication(int tenderKey, int code, const char* day, int status, const char* vehicle)
    {
        db.exec("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, SITUACAOTCE, NOMPUBL) "
                "VALUES (?, ?, ?, '09:00', ?, ?)",
                {tenderKey, code, date(day), status, QString::fromUtf8(vehicle)});
    }
    void model(int code, const Value& courtType, const Value& status)
    {
        db.exec("INSERT INTO MODELO_RTF (CODIGO, TITULO, CODIGO_TCE, SITUACAOTCE) VALUES (?, 'Modelo', ?, ?)",
                {code, courtType, status});
    }
    void document(const DocumentRow& d)
    {
        db.exec("INSERT INTO DOCUMENTOS_RTF (NUMERO, NUMLIC, TIPO, CHAVE, CODPUBL, ARQDIGITAL, TPARQDIGITAL) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {d.number, d.tenderKey, d.kind, d.key, d.publicationCode, d.bytes, QString::fromLatin1(d.type)});
    }
    void sequenceRow(int day, const char* month, const char* year, const char* table, int last)
    {
        db.exec("INSERT INTO PR_SEQGERENCIA (IDPESSOA, MES, ANO, TABELA, ULTSEQ) VALUES (?, ?, ?, ?, ?)",
                {day, QString::fromLatin1(month), QString::fromLatin1(year), QString::fromLatin1(table), last});
    }

    // Rows of a statement, one line each, values joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        db::Query q(db.connection());
        q.prepare(sql);
        q.execute();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values.append(gen::sourceText(q.value(i)));
            out.append(values.join('|'));
        }
        q.close();
        return out;
    }
    QStringList storedNames()
    {
        return rows("SELECT NUMLIC, NUMERO, TIPO, CHAVE, NOME_ARQDIGITAL_TCE FROM DOCUMENTOS_RTF "
                    "ORDER BY NUMLIC, NUMERO, TIPO, CHAVE");
    }
    QStringList sequence()
    {
        return rows("SELECT IDPESSOA, MES, ANO, TABELA, ULTSEQ FROM PR_SEQGERENCIA "
                    "ORDER BY ANO, MES, IDPESSOA, TABELA");
    }
    // The exported documents of the load-type folder: name and bytes.
    QStringList exported()
    {
        QStringList out;
        const QDir folder(ctx.outputFolder());
        for (const QString& name : folder.entryList({"PLICDOC_*"}, QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile f(folder.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out.append(name + ": " + QString::fromUtf8(f.readAll()));
        }
        return out;
    }
    // Every file of the folder, temporary ones included.
    QStringList folderEntries()
    {
        return QDir(ctx.outputFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QStringList entriesOfTheLayout() { return entries(ExportFile); }
    void runAll()
    {
        log.clear();
        for (const QString& layout : ExportParents + QStringList{Layout})
            run(layout);
    }

    // Tenders 1 and 2 of the prefecture and 3 of the chamber sent on
    // 15/05/2015, 4 sent the next day; a notice model (opening, court type 2,
    // publication mandatory), a minutes model (homologated, type 3, not
    // mandatory) and a homologation model (type 4). Tender 1 has its notice,
    // minutes and a homologation without a stored file; the chamber's
    // document is exported but not listed. The last number given out before
    // is 41 (30/04/2015); a later row, another table's and an older one are
    // not read.
    void seed()
    {
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESCR) VALUES (2, 2, 'Câmara')");
        tender(1, "000010/15", "01.03.2015", 0);
        tender(2, "000020/15", "02.03.2015", 0);
        tender(3, "000030/15", "03.03.2015", 2);
        tender(4, "000040/15", "04.03.2015", 0, "16.05.2015");
        publication(1, 1, "01.03.2015", 1, "Diário Oficial do Município");
        publication(1, 2, "10.05.2015", 5, "Diário Oficial de Contas");
        publication(2, 3, "02.03.2015", 1, "Jornal A Gazeta");
        publication(3, 4, "03.03.2015", 1, "Diário Oficial da Câmara");
        publication(4, 5, "04.03.2015", 1, "Diário Oficial do Município");
        model(11, 2, "1");
        model(12, 3, "5");
        model(13, 4, "5");
        document({1, 1, 11, 1, 1, QByteArray("%PDF aviso da licitação 1"), "PDF"});
        document({2, 1, 12, 2, 2, QByteArray("%PDF ata da licitação 1"), "PDF "});
        document({3, 1, 13, 3, 2, Value(), "PDF"});
        document({1, 2, 11, 4, 3, QByteArray("%PDF aviso da licitação 2"), "pdf"});
        document({5, 3, 11, 5, 4, QByteArray("%PDF aviso da câmara"), "PDF"});
        document({1, 4, 11, 6, 5, QByteArray("%PDF de outro dia"), "PDF"});
        sequenceRow(30, "04", "2015", "PROCESSO_LICITATORIO_DOCUMENTO.XML", 41);
        sequenceRow(20, "05", "2015", "PROCESSO_LICITATORIO_DOCUMENTO.XML", 99);
        sequenceRow(10, "05", "2015", "OUTRA.XML", 77);
        sequenceRow(31, "12", "2014", "PROCESSO_LICITATORIO_DOCUMENTO.XML", 12);
    }

    // The exported documents and the two tables, as one text for a golden file.
    void writeStateFile(const QString& name)
    {
        const QStringList lines = QStringList{"[arquivos]"} + exported() + QStringList{"[DOCUMENTOS_RTF]"}
            + storedNames() + QStringList{"[PR_SEQGERENCIA]"} + sequence();
        gentest::writeFile(outputPath(name), (lines.join('\n') + '\n').toUtf8());
    }
};

} // namespace

TEST_F(TenderDocumentExport, ImmediateLoadExportsNumbersAndStoresTheNames)
{
    seed();
    runAll();
    expectGolden(ExportFile);
    writeStateFile("PROCESSO_LICITATORIO_DOCUMENTO.state.txt");
    expectGolden("PROCESSO_LICITATORIO_DOCUMENTO.state.txt");
    // The names were read before the export: the first run lists none and
    // misses every file; the homologation without a stored file is listed.
    EXPECT_EQ(column(ExportFile, "PLICDOC_NumeroDocumento"), QStringList({"42", "43", "44", "45"}));
    EXPECT_EQ(column(ExportFile, "PLICDOC_NomeArqPDF"), QStringList({"", "", "", ""}));
    // Minutes: no publication is mandatory for type 3.
    EXPECT_EQ(column(ExportFile, "PLICDOC_VeicComunicacao"),
              QStringList({"Diário Oficial do Município", "", "Diário Oficial de Contas", "Jornal A Gazeta"}));
    const QString missing = "ADVERTENCIA %1: Arquivo " + ctx.outputFolder()
        + " referente ao texto de Processo Licitatório não encontrado (Licitação n.º %2) | Módulo Compras > "
          "04-Licitações > 04.10-Documentos Personalizados > 04.10.01-Imprimir Documentos para Licitação";
    // (The log keeps one entry per text: the bare folder is named once per tender.)
    EXPECT_EQ(gentest::lines(entriesOfTheLayout()),
              gentest::lines({missing.arg(1).arg("00000000010/2015"), missing.arg(4).arg("00000000020/2015")}));

    // A second run for the date: the same numbers, and the names the first stored.
    runAll();
    EXPECT_EQ(column(ExportFile, "PLICDOC_NumeroDocumento"), QStringList({"42", "43", "44", "45"}));
    EXPECT_EQ(column(ExportFile, "PLICDOC_NomeArqPDF"),
              QStringList({"PLICDOC_201505_00013.PDF", "PLICDOC_201505_00015.PDF", "", "PLICDOC_201505_00014.pdf"}));
    EXPECT_EQ(gentest::lines(entriesOfTheLayout()), gentest::lines({missing.arg(3).arg("00000000010/2015")}));

    // The next day numbers on from the 45 of the 15th (not the 99 of the 20th).
    toImmediateLoad(ctx, "16.05.2015");
    run(Layout);
    EXPECT_EQ(column(ExportFile, "PLICDOC_NumeroDocumento"), QStringList({"46"}));
    EXPECT_TRUE(sequence().contains("16|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|46"));
}

TEST_F(TenderDocumentExport, ChecksOfTheDocumentModelAndType)
{
    tender(1, "000010/15", "01.03.2015", 0);
    publication(1, 1, "01.03.2015", 2, "Diário Oficial");
    model(21, Value(), Value());   // no status, no court type
    model(22, 0, "2");             // court type 0
    model(23, 9, "5");             // a type the court's table lacks
    model(24, 2, "2");             // a rectification: looked up in the opening file
    for (int kind : {21, 22, 23, 24})
        document({kind, 1, kind, kind, 1, Value(), "PDF"});
    runAll();
    const QString missing = "ADVERTENCIA %1: Arquivo " + ctx.outputFolder()
        + " referente ao texto de Processo Licitatório não encontrado (Licitação n.º 00000000010/2015) | Módulo "
          "Compras > 04-Licitações > 04.10-Documentos Personalizados > 04.10.01-Imprimir Documentos para Licitação";
    const QString reference = "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se "
                              "houver problemas de envio referente a este registro, verificar tais registros nos "
                              "arquivos sendo enviado ou ja enviado.";
    EXPECT_EQ(gentest::lines(entriesOfTheLayout()),
              gentest::lines({
                  "ADVERTENCIA 1: Parametrização dos Documentos para Licitação incompleto! Código: 21 | Em Lcto Manual "
                  "> 15-Documentos > 01-Parametrização, complete a situação da publicação.",
                  missing.arg(1),
                  "ERRO 1: Tipo de Documento do TCE não informado no código do Documento do KORV Nº.: 21 e é "
                  "necessário. | Inclua o Código do TCE nos Lançamentos Manuais deste Sistema. Lanç. Manual > "
                  "15-Documentos > Parametrização dos Documentos",
                  "ERRO 2: Tipo de Documento do TCE não informado no código do Documento do KORV Nº.: 22 e é "
                  "necessário. | Inclua o Código do TCE nos Lançamentos Manuais deste Sistema. Lanç. Manual > "
                  "15-Documentos > Parametrização dos Documentos",
                  "ERRO 3: Codigo do Tipo de Documento não encontrado nas Tabela de Bancos do Aplic - Tipo do "
                  "Documento: 9 | ",
                  "ADVERTENCIA 3: Advertência de Integridade Referencial - Lançamento feito no XML "
                  "\"PROCESSO_LICITATORIO_DOCUMENTO.XML\" não encontrado no XML Pai \"PROCESSO_LICITATORIO_SITUACAO\". "
                  "Campos: \"PLIC_Numero;MLIC_Codigo;PLIC_Situacao;PLIC_DataSituacao\" - Resultado Procurado: "
                  "\"00000000010/2015;12;5;01/03/2015\" | " + reference,
              }));
    // The rectifications (status 2, published on the tender's date) are found in the opening file.
    EXPECT_EQ(column(ExportFile, "PLIC_Situacao"), QStringList({"0", "2", "5", "2"}));
}

// A name the database refuses (a type of four letters is one character too
// long) is logged with the database's message; the document stays exported,
// the other names and the sequence are stored.
TEST_F(TenderDocumentExport, FailedNameUpdateIsLoggedAndTheRunGoesOn)
{
    seed();
    db.exec("UPDATE DOCUMENTOS_RTF SET TPARQDIGITAL = 'DOCX' WHERE NUMLIC = 1 AND NUMERO = 1");
    run(Layout);
    const QStringList found = entriesOfTheLayout().filter("ERRO");
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith("ERRO 0: Não foi possível gravar o nome do arquivo PLICDOC_201505_00013.DOCX no "
                                    "Documento Nº 1 (Tipo 11, Chave 1) da Licitação 1: "))
        << found[0].toStdString();
    EXPECT_TRUE(found[0].contains("truncation")) << found[0].toStdString();
    EXPECT_TRUE(exported().contains("PLICDOC_201505_00013.DOCX: %PDF aviso da licitação 1"));
    EXPECT_EQ(storedNames(), QStringList({"1|1|11|1|", "1|2|12|2|PLICDOC_201505_00015.PDF", "1|3|13|3|",
                                          "2|1|11|4|PLICDOC_201505_00014.pdf", "3|5|11|5|PLICDOC_201505_00019.PDF",
                                          "4|1|11|6|"}));
    EXPECT_TRUE(sequence().contains("15|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|45"));
}

// The sequence row's delete and insert stand or fall together, in a
// transaction of their own; a failure is logged.
TEST_F(TenderDocumentExport, FailedSequenceUpdateIsLoggedAndLeavesTheRow)
{
    seed();
    sequenceRow(15, "05", "2015", "PROCESSO_LICITATORIO_DOCUMENTO.XML", 7);
    db.exec("ALTER TABLE PR_SEQGERENCIA ADD CONSTRAINT CK_ULTSEQ_TESTE CHECK (ULTSEQ <> 45)");
    run(Layout);
    const QStringList found = entriesOfTheLayout().filter("ERRO");
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith("ERRO 0: Não foi possível atualizar a sequência dos documentos de licitação do "
                                    "dia 15/05/2015 (último número 45): "))
        << found[0].toStdString();
    EXPECT_TRUE(sequence().contains("15|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|7"));
    EXPECT_FALSE(db.connection().inTransaction());
    // The names were stored each on its own.
    EXPECT_TRUE(storedNames().contains("1|2|12|2|PLICDOC_201505_00015.PDF"));
}

// A transaction left open on the connection is neither joined nor ended by
// the sequence update.
TEST_F(TenderDocumentExport, SequenceUpdateLeavesAnOpenTransactionAlone)
{
    seed();
    db.connection().startTransaction();
    run(Layout);
    EXPECT_TRUE(db.connection().inTransaction());
    db.connection().rollback();
    EXPECT_EQ(entriesOfTheLayout().filter("ERRO 0: Não foi possível atualizar a sequência").size(), 1);
    EXPECT_FALSE(sequence().contains("15|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|45"));
}

// Two documents whose sums meet get one name: the first keeps its file and
// name, the second is not exported and both are named in an error.
TEST_F(TenderDocumentExport, DocumentsMeetingUnderOneNameAreNotOverwritten)
{
    seed();
    db.exec("UPDATE DOCUMENTOS_RTF SET NUMERO = 1 WHERE NUMLIC = 3");   // 3 + 1 + 11 = 15, as tender 1's minutes
    run(Layout);
    EXPECT_EQ(gentest::lines(entriesOfTheLayout().filter("ERRO")),
              gentest::lines({"ERRO 0: O arquivo PLICDOC_201505_00015.PDF do Documento Nº 1 (Tipo 11, Chave 5) da "
                              "Licitação 3 já foi exportado nesta geração para o Documento Nº 2 (Tipo 12, Chave 2) da "
                              "Licitação 1: o documento não foi exportado e seu nome não foi gravado. | Numere os "
                              "documentos da licitação de forma que cada um tenha o seu arquivo. Módulo Compras > "
                              "04-Licitações > 04.10-Documentos Personalizados > 04.10.01-Imprimir Documentos para "
                              "Licitação"}));
    EXPECT_TRUE(exported().contains("PLICDOC_201505_00015.PDF: %PDF ata da licitação 1"));
    EXPECT_TRUE(storedNames().contains("3|1|11|5|"));
    EXPECT_TRUE(storedNames().contains("1|2|12|2|PLICDOC_201505_00015.PDF"));
}

// A document that cannot be written ends the run with the file error and
// leaves no partial file.
TEST_F(TenderDocumentExport, DocumentThatCannotBeWrittenEndsTheRun)
{
    seed();
    ASSERT_TRUE(QDir().mkpath(ctx.outputFolder() + "PLICDOC_201505_00014.pdf"));
    try {
        gen::ProducerRegistry::instance().run(Layout, m);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("PLICDOC_201505_00014.pdf")) << e.message().toStdString();
    }
    EXPECT_EQ(folderEntries(), QStringList({"PLICDOC_201505_00013.PDF", "PLICDOC_201505_00014.pdf",
                                            "PLICDOC_201505_00015.PDF"}));
    EXPECT_TRUE(QFileInfo(ctx.outputFolder() + "PLICDOC_201505_00014.pdf").isDir());
    // The sequence row was not reached.
    EXPECT_FALSE(sequence().contains("15|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|45"));
}

// ---------------------------------------------------------------- the demo

// On the demo municipality the immediate load of 15/05/2015 exports the
// documents and writes the file with rows and without errors; a second run
// gives the same numbers and carries the names; the next day numbers on.
TEST(DemoMunicipalityTenderDocuments, ImmediateLoadExportsAndNumbersTheDocuments)
{
    const QStringList layouts{"PROCESSO_LICITATORIO", "COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO_SITUACAO",
                              "PROC_LICIT_ABERTURA_RETIFIC", Layout};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("tender-documents-demo")));
    gen::RunContext ctx = gentest::monthlyContext(testsupport::tempDir("tender-documents-demo"));
    toImmediateLoad(ctx);
    fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
    gentest::ScriptedMessages messages;
    const auto runLoad = [&] {
        gen::GenerationLog log;
        gentest::RecordingView view;
        gen::LayoutMachinery m(ctx, log, view, connection, gentest::packets());
        m.setSelection(gen::LayoutSelection::allOf(layouts));
        for (const QString& layout : layouts) {
            gen::ProducerRegistry::instance().run(layout, m);
            m.finishProducer();
        }
        for (const gen::LogEntry& e : log.entries())
            EXPECT_NE(e.status, gen::LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
        const QString written = ctx.outputFolder() + ExportFile;
        return QFileInfo::exists(written) ? gentest::packets().read(written) : gen::SourceRows();
    };
    const auto columnOf = [](const gen::SourceRows& rows, const char* name) {
        QStringList values;
        for (int r = 0; r < rows.count(); ++r)
            values.append(gen::sourceText(rows.value(r, rows.requireIndex(name))));
        return values;
    };
    const gen::SourceRows first = runLoad();
    EXPECT_EQ(columnOf(first, "PLICDOC_NumeroDocumento"), QStringList({"42", "43", "44"}));
    // Both entities' documents were exported.
    EXPECT_EQ(QDir(ctx.outputFolder()).entryList({"PLICDOC_*"}, QDir::Files, QDir::Name),
              QStringList({"PLICDOC_201505_00028.PDF", "PLICDOC_201505_00030.PDF", "PLICDOC_201505_00032.PDF",
                           "PLICDOC_201505_00037.PDF"}));
    const gen::SourceRows second = runLoad();
    EXPECT_EQ(columnOf(second, "PLICDOC_NumeroDocumento"), QStringList({"42", "43", "44"}));
    EXPECT_EQ(columnOf(second, "PLICDOC_NomeArqPDF"),
              QStringList({"PLICDOC_201505_00028.PDF", "PLICDOC_201505_00030.PDF", "PLICDOC_201505_00032.PDF"}));

    // The next day (no document) keeps the last number of the 15th for its own date.
    ctx.referenceDateText = "16.05.2015";
    ctx.referenceDate = QDate(2015, 5, 16);
    EXPECT_EQ(runLoad().count(), 0);
    db::Query q(connection);
    q.prepare("SELECT IDPESSOA, ULTSEQ FROM PR_SEQGERENCIA WHERE ANO = '2015' AND MES = '05' ORDER BY IDPESSOA");
    q.execute();
    QStringList sequence;
    while (q.next())
        sequence.append(gen::sourceText(q.value(0)) + "|" + gen::sourceText(q.value(1)));
    q.close();
    EXPECT_EQ(sequence, QStringList({"15|44", "16|44"}));
}

// A document's row or the sequence row held by another user's transaction
// (a register open for editing elsewhere): the export says at once what it
// waits for, waits with the window answering, and once the row is let go
// stores what a run without the wait stores; a cancel while it waits gives
// up that change alone, logged as an error.
TEST_F(TenderDocumentExport, RowsAnotherUserHoldsAreWaitedForSayingSo)
{
    seed();
    sequenceRow(15, "05", "2015", "PROCESSO_LICITATORIO_DOCUMENTO.XML", 7);
    const auto waitText = gentest::heldRowWaitText;
    const QString documents = "o cadastro de documentos das licitações (tabela DOCUMENTOS_RTF)";
    const QString sequenceRows = "a sequência dos documentos de licitação (tabela PR_SEQGERENCIA)";
    const struct {
        const char* what;
        QString hold;
        QString heldRegister;
        bool cancel;
    } cases[] = {
        {"a document", "UPDATE DOCUMENTOS_RTF SET TPARQDIGITAL = TPARQDIGITAL WHERE NUMLIC = 2", documents, false},
        {"the sequence", "UPDATE PR_SEQGERENCIA SET ULTSEQ = ULTSEQ WHERE IDPESSOA = 15", sequenceRows, false},
        {"a document, cancelled", "UPDATE DOCUMENTOS_RTF SET TPARQDIGITAL = TPARQDIGITAL WHERE NUMLIC = 2", documents,
         true},
    };
    db::Connection other;
    other.open(testsupport::paramsFor(db.path()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.exec("UPDATE DOCUMENTOS_RTF SET NOME_ARQDIGITAL_TCE = NULL");
        db.exec("UPDATE PR_SEQGERENCIA SET ULTSEQ = 7 WHERE IDPESSOA = 15");
        view.waits.clear();
        other.startTransaction();
        other.execute(c.hold);
        int waitingRounds = 0;
        gentest::watchHeldRowWait(view, c.heldRegister, waitingRounds, [&] {
            if (c.cancel)
                m.requestCancel();
            else
                other.commit();
        });
        log.clear();
        run(Layout);
        view.onEvents = nullptr;
        if (other.inTransaction())
            other.rollback();
        EXPECT_GE(waitingRounds, 5);
        if (c.cancel) {
            EXPECT_EQ(view.waits, QStringList{waitText(c.heldRegister)});
            EXPECT_EQ(entriesOfTheLayout().filter("ERRO"),
                      QStringList{"ERRO 0: Não foi possível gravar o nome do arquivo PLICDOC_201505_00014.pdf no "
                                  "Documento Nº 1 (Tipo 11, Chave 4) da Licitação 2: a geração foi cancelada enquanto "
                                  "outro usuário alterava esse documento. | " + QString("Módulo Compras > 04-Licitações > "
                                  "04.10-Documentos Personalizados > 04.10.01-Imprimir Documentos para Licitação")});
            EXPECT_TRUE(storedNames().contains("2|1|11|4|"));
        } else {
            EXPECT_EQ(view.waits, QStringList({waitText(c.heldRegister), gentest::HeldRowWaitEndedText}));
            EXPECT_TRUE(entriesOfTheLayout().filter("ERRO").isEmpty()) << gentest::lines(entriesOfTheLayout());
            EXPECT_TRUE(storedNames().contains("2|1|11|4|PLICDOC_201505_00014.pdf"));
        }
        // The names of the documents not held, and the sequence, as always.
        EXPECT_TRUE(storedNames().contains("1|2|12|2|PLICDOC_201505_00015.PDF"));
        EXPECT_TRUE(sequence().contains("15|05|2015|PROCESSO_LICITATORIO_DOCUMENTO.XML|45"));
    }
}
