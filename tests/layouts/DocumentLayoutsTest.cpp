// The document layouts on a small seeded database: the bytes of the monthly
// files of May 2015 and what they log, the documents each other load takes
// and the legislative decrees of the judgment load.

#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>

using namespace layouttest;
using namespace gen;

namespace {

const QStringList DocumentLayoutNames{"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO", "DECRETO_LEGISLATIVO"};
const QString DocumentMenu = "Menu Aplic > Lançamento Manual > 15 - Documentos > Documentos Diversos";

class DocumentLayouts : public LayoutRun {
protected:
    DocumentLayouts()
        : LayoutRun("document-layouts", DocumentLayoutNames)
    {
        // CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA, TDD_CODIGO, DD_NOMEARQPDF, TIPO_PERIODO, NRO_PERIODO,
        // TIPO, DATA_TEMP, LCPUBL_CODIGO, DDP_LOCALPUBLICACAO, DDP_DATAPUBLICACAO, DDP_TIPOPUBLICACAO,
        // DDP_NUMDIARIO, DDP_PAGINA, DDP_NOMEARQPDF
        const QDate published = date("20.05.2015");
        // The month without and with its leading zero; a publication type
        // beyond 4 has no gazette number nor page.
        document({1, "1/2015", "2015", "5", 101, "DOCDIV_201505_00001", Value(), Value(), "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 1, "1234", 12, "PUBDOC_1"});
        document({2, "2/2015", "2015", "05", 102, "DOCDIV_201505_00002", Value(), Value(), "CARGA MENSAL", Value(), 2,
                  "Sítio oficial", published, 5, "999", 7, "PUBDOC_2"});
        // Period documents: the number of their period is their month; the
        // publication PDF of one lies in the folder, of another it does not,
        // and a third has none named.
        document({3, "3/2015", "2015", "5", 108, "DOCDIV_201505_00003", "Qua", "2", "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 2, "1235", 3, "PUBDOC_3"});
        document({4, "4/2015", "2015", "05", 124, "DOCDIV_201505_00004", "Sem", "1", "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 3, "1236", 4, "PUBDOC_4"});
        document({5, "5/2015", "2015", "5", 109, "DOCDIV_201505_00005", "Sem", "1", "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 1, "1237", 5, "PUBDOC_5"});
        document({6, "6/2015", "2015", "5", 107, "DOCDIV_201505_00006", "Qua", "1", "CARGA MENSAL", Value(), 3,
                  "Diário Oficial", published, 1, "1238", 6, Value()});
        // Not published: the place 0 and no place at all.
        document({7, "7/2015", "2015", "05", 103, "DOCDIV_201505_00007", Value(), Value(), "CARGA MENSAL", Value(), 0,
                  Value(), Value(), Value(), Value(), Value(), Value()});
        document({8, "8/2015", "2015", "5", 104, "DOCDIV_201505_00008", Value(), Value(), "CARGA MENSAL", Value(), Value(),
                  Value(), Value(), Value(), Value(), Value(), Value()});
        // Other periods and other loads.
        document({9, "9/2015", "2015", "4", 101, "DOCDIV_201504_00009", Value(), Value(), "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 1, "1", 1, "PUBDOC_9"});
        document({10, "10/2014", "2014", "5", 101, "DOCDIV_201405_00010", Value(), Value(), "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 1, "1", 1, "PUBDOC_10"});
        document({11, "11/2015", "2015", "21", 101, "DOCDIV_201521_00011", Value(), Value(), "CARGA ESPECIAL DO PPA",
                  Value(), 1, "Diário Oficial", published, 1, "1", 1, "PUBDOC_11"});
        document({12, "12/2015", "2015", "21", 101, "DOCDIV_201521_00012", Value(), Value(), "CARGA MENSAL", Value(), 1,
                  "Diário Oficial", published, 1, "1", 1, "PUBDOC_12"});
        document({13, "13/2015", "2015", "00", 101, "DOCDIV_201500_00013", Value(), Value(), "PEÇAS DE PLANEJAMENTO",
                  Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
        document({14, "14/2015", "2015", "0", 102, "DOCDIV_201500_00014", Value(), Value(), "PEÇAS DE PLANEJAMENTO",
                  Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
        document({15, "15/2015", "2015", "05", 104, "DOCDIV_201505_00015", Value(), Value(), "CARGA DE ENVIO IMEDIATO",
                  date("15.05.2015"), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
        document({16, "16/2015", "2015", "05", 105, "DOCDIV_201505_00016", Value(), Value(), "CARGA DE ENVIO IMEDIATO",
                  date("16.05.2015"), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
        gentest::writeFile(outputPath("pubdoc_3.pdf"), "%PDF");
    }

    void document(const QList<Value>& values)
    {
        db.exec("INSERT INTO ZEVAZ_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA, TDD_CODIGO, "
                "DD_NOMEARQPDF, TIPO_PERIODO, NRO_PERIODO, TIPO, DATA_TEMP, LCPUBL_CODIGO, DDP_LOCALPUBLICACAO, "
                "DDP_DATAPUBLICACAO, DDP_TIPOPUBLICACAO, DDP_NUMDIARIO, DDP_PAGINA, DDP_NOMEARQPDF) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }

    // The run becomes one of another load (its period codes and folder).
    void switchTo(LoadType load, const QString& referenceDate = {})
    {
        gentest::switchLoad(ctx, load, referenceDate);
        QDir().mkpath(ctx.outputFolder());
    }
};

} // namespace

TEST_F(DocumentLayouts, MonthlyFilesOfMay)
{
    run("DOCUMENTO_DIVERSO");
    run("DOCUMENTO_DIVERSO_PUBLICACAO");
    expectGolden("DOCUMENTO_DIVERSO.XML");
    expectGolden("DOCUMENTO_DIVERSO_PUBLICACAO.XML");

    EXPECT_EQ(column("DOCUMENTO_DIVERSO.XML", "DD_Numero"),
              QStringList({"1/2015", "2/2015", "3/2015", "4/2015", "5/2015", "6/2015", "7/2015", "8/2015"}));
    EXPECT_EQ(column("DOCUMENTO_DIVERSO.XML", "DD_MesCompetencia"), QStringList({"5", "5", "2", "1", "1", "1", "5", "5"}));
    EXPECT_EQ(column("DOCUMENTO_DIVERSO.XML", "DD_TipoPeriodo"), QStringList({"", "", "1", "2", "2", "1", "", ""}));
    EXPECT_TRUE(entries("DOCUMENTO_DIVERSO.XML").isEmpty());

    // Both forms of the month; the places 0 and none are not publications.
    EXPECT_EQ(column("DOCUMENTO_DIVERSO_PUBLICACAO.XML", "DD_Numero"),
              QStringList({"1/2015", "2/2015", "3/2015", "4/2015", "5/2015", "6/2015"}));
    EXPECT_EQ(column("DOCUMENTO_DIVERSO_PUBLICACAO.XML", "DDP_NumDiario"),
              QStringList({"1234", "", "1235", "1236", "1237", "1238"}));
    EXPECT_EQ(column("DOCUMENTO_DIVERSO_PUBLICACAO.XML", "DDP_Pagina"), QStringList({"12", "", "3", "4", "5", "6"}));
    EXPECT_EQ(gentest::lines(entries("DOCUMENTO_DIVERSO_PUBLICACAO.XML")),
              gentest::lines({
                  "ADVERTENCIA 5: Arquivo \"" + outputPath("PUBDOC_5.PDF")
                      + "\" referente a Documento de Publicação não encontrado (Publicação n.º 5/2015) | "
                        "Providencie o PDF dentro da Pasta e tente gerar novamente.",
                  "ERRO 6: Informar o nome do arquivo PDF que contém o comprovante de publicação quando o TDD_Codigo "
                  "for 107, 108 e 109 (Numero: 6/2015). | " + DocumentMenu,
              }));
}

// A document without type keeps the whole file out; a missing publication
// PDF is only a warning, and its file is written.
TEST_F(DocumentLayouts, DocumentWithoutTypeKeepsTheFileOut)
{
    ctx.options.filesWithErrors = false;
    db.exec("UPDATE ZEVAZ_DOCDIVERSOS SET TDD_CODIGO = NULL WHERE CODIGO = 8");
    db.exec("UPDATE ZEVAZ_DOCDIVERSOS SET DDP_NOMEARQPDF = 'PUBDOC_6' WHERE CODIGO = 6");
    gentest::writeFile(outputPath("DOCUMENTO_DIVERSO.XML"), "of an earlier run");
    run("DOCUMENTO_DIVERSO");
    run("DOCUMENTO_DIVERSO_PUBLICACAO");

    EXPECT_EQ(gentest::lines(entries("DOCUMENTO_DIVERSO.XML")),
              gentest::lines({"ERRO 8: Tipo de Documento não informado. Documento: 8/2015 | " + DocumentMenu}));
    EXPECT_FALSE(exists("DOCUMENTO_DIVERSO.XML"));
    EXPECT_EQ(entries("DOCUMENTO_DIVERSO_PUBLICACAO.XML").size(), 2);
    EXPECT_EQ(column("DOCUMENTO_DIVERSO_PUBLICACAO.XML", "DD_Numero").size(), 6);
}

// Each load takes the documents registered for it and its period only.
TEST_F(DocumentLayouts, DocumentsOfEachLoad)
{
    const struct {
        LoadType load;
        QString referenceDate;
        QStringList numbers;
    } cases[] = {
        {LoadType::SpecialPpa, {}, {"11/2015"}},
        {LoadType::SpecialGovernment, {}, {}},
        {LoadType::Planning, {}, {"13/2015", "14/2015"}},
        {LoadType::Immediate, "15.05.2015", {"15/2015"}},
    };
    ctx.options.emptyFiles = true;
    for (const auto& c : cases) {
        switchTo(c.load, c.referenceDate);
        run("DOCUMENTO_DIVERSO");
        EXPECT_EQ(column("DOCUMENTO_DIVERSO.XML", "DD_Numero"), c.numbers) << ctx.loadTypeLabel.toStdString();
    }
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(column("DOCUMENTO_DIVERSO.XML", "DD_MesCompetencia"), QStringList({"5"}));
}

// The judgment load writes every decree of the chosen entity, of any year.
TEST_F(DocumentLayouts, LegislativeDecreesOfTheEntity)
{
    db.exec("INSERT INTO ZEVAZ_DECRETO_LEGISLATIVO (ENTIDADE, ANO, DATA, COD_DECISAO, COD_JULGAMENTO) "
            "VALUES (1, '2014', '10.06.2015', 1, 2)");
    db.exec("INSERT INTO ZEVAZ_DECRETO_LEGISLATIVO (ENTIDADE, ANO, DATA, COD_DECISAO, COD_JULGAMENTO) "
            "VALUES (2, '2014', '11.06.2015', 1, 1)");
    db.exec("INSERT INTO ZEVAZ_DECRETO_LEGISLATIVO (ENTIDADE, ANO, DATA, COD_DECISAO, COD_JULGAMENTO) "
            "VALUES (1, '2012', '05.09.2013', 2, 3)");
    switchTo(LoadType::SpecialJudgment);
    run("DECRETO_LEGISLATIVO");
    expectGolden("DECRETO_LEGISLATIVO.XML");
    EXPECT_EQ(column("DECRETO_LEGISLATIVO.XML", "DECRL_Exercicio"), QStringList({"2012", "2014"}));
    EXPECT_TRUE(log.isEmpty());
}
