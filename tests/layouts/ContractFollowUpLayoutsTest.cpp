// The contract follow-up layouts on a small seeded database: the bytes of the
// four files and the log of May 2015, the follow-up reports' PDFs between the
// attachments folder and the load-type folder, and the initial load.

#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList ContractFollowUpLayoutNames{"CONTRATO_DOTACAO", "CONTRATO_ACOMPANHAMENTO", "CONTRATO_FISCAL", "CONTRATO_EMPENHO"};

const QString FollowUpMenu = "Configurações > Lançto. Manual > 15.00 Documentos > 15.05 Acompanhamento de Contrato";

class ContractFollowUpLayouts : public LayoutRun {
protected:
    ContractFollowUpLayouts()
        : LayoutRun("contract-follow-up-layouts", ContractFollowUpLayoutNames)
    {
        ctx.dataFolder = folder + "/dados/";
        QDir().mkpath(ctx.dataFolder + "NOTAS");

        // FICHA, EMPRESA, ORGAO, UNIDADE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO
        allocation({10, 1, "02", "01", "1", "1", "7", "100"});
        allocation({11, 1, "03", "02", "0", "1", "00", Value()});
        allocation({12, 1, "04", "03", "0", "2", "15", "1500"});

        // CODIGO, EMPRESA, ANO, TIPOCO, DTASSI, CPFLEG
        contract({"0021", 1, "2015", "2", date("05.05.2015"), "529.982.247-25"});
        contract({"0022", 1, "2015", "1", date("12.05.2015"), Value()});
        contract({"0023", 1, "2014", "5", date("10.03.2014"), "11222333000181"});
        contract({"0024", 2, "2015", "2", date("06.05.2015"), "52998224725"});
        db.exec("INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, ANO, NUMERO) VALUES (1, 1, '15', '2015', '0021')");
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAINSC, DATAENCERRAMENTO, TIPOHIST, VALOR) "
                "VALUES ('0023', '03/2015', '20.05.2015', '20.05.2015', '31.12.2015', '2 - ACRESCIMO DE VALOR', 500)");

        // CONTRATO, FICHA, CODLO, CFPRO, CATEC, VALOR, ANO_FICHA: the contract
        // signed in May with two allocations, the amended one with one
        // allocation of the exercise and one of the year before.
        bound({"0021", 10, "010201", "04.122.0004.2004", "3.3.90.39.00", Decimal(150050, 2), 2015});
        bound({"0021", 11, "010302", "12.361.0012.1361", "4.4.90.52.00", Value(), 2015});
        bound({"0022", 10, "010201", "04.122.0004.2004", "3.3.90.30.00", Decimal(1000, 0), 2015});
        bound({"0023", 12, "010403", "10.301.0010.2010", "3.3.90.39.00", Decimal(2500, 0), 2015});
        bound({"0023", 10, "010201", "04.122.0004.2004", "3.3.90.39.00", Decimal(900, 0), 2014});
        bound({"0024", 10, "020101", "01.031.0001.2001", "3.1.90.11.00", Decimal(100, 0), 2015});

        // PKEMP, EMPRESA, FICHA, NEMPG, DATAE, TPEM, CONTRATO: ordinary
        // commitments of May, a global one, one of April.
        commitment({1, 1, 10, "123", date("06.05.2015"), "OR", "0021"});
        commitment({2, 1, 11, "124", date("07.05.2015"), "OR", "0021"});
        commitment({3, 1, 11, "125", date("08.05.2015"), "GL", "0021"});
        commitment({4, 1, 10, "126", date("28.04.2015"), "OR", "0022"});
        commitment({5, 1, 12, "7", date("21.05.2015"), "OR", "0023"});

        // CONTRATO, TERMO, DTLAN, ARQPDF
        report({"0023", "00000", date("11.05.2015"), "CONTAC_201505_00023.PDF"});   // in the attachments folder only
        report({"0021", "001/2015", date("12.05.2015"), "CONTAC_201505_00021.PDF"}); // in both folders
        report({"0021", "002/2015", date("13.05.2015"), "ACOMP_0021.PDF"});          // misnamed
        report({"0023", "004/2015", date("14.05.2015"), "CONTAC_201505_00099.PDF"}); // in neither folder
        report({"0021", "005/2015", date("15.05.2015"), "CONTAC_201504_00021.PDF"}); // in the load-type folder only
        report({"0022", "00000", date("16.05.2015"), "CONTAC_201505_00022.PDF"});    // a type the court does not follow
        report({"0021", "006/2015", date("30.04.2015"), "CONTAC_201504_00001.PDF"}); // of April
        gentest::writeFile(ctx.dataFolder + "NOTAS/CONTAC_201505_00023.PDF", "%PDF relatorio 23");
        gentest::writeFile(ctx.dataFolder + "NOTAS/CONTAC_201505_00021.PDF", "%PDF relatorio 21 novo");
        gentest::writeFile(outputPath("CONTAC_201505_00021.PDF"), "%PDF relatorio 21 antigo");
        gentest::writeFile(outputPath("ACOMP_0021.PDF"), "%PDF");
        gentest::writeFile(outputPath("CONTAC_201504_00021.PDF"), "%PDF relatorio de abril");
    }

    void allocation(const QList<Value>& values)
    {
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void contract(const QList<Value>& values)
    {
        db.exec("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO, DTASSI, CPFLEG) VALUES (?, ?, ?, ?, ?, ?)", values);
    }
    void bound(const QList<Value>& values)
    {
        db.exec("INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, CODLO, CFPRO, CATEC, VALOR, ANO_FICHA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void commitment(const QList<Value>& values)
    {
        db.exec("INSERT INTO DESPES (PKEMP, EMPRESA, FICHA, NEMPG, DATAE, TPEM, CONTRATO) VALUES (?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void report(const QList<Value>& values)
    {
        db.exec("INSERT INTO CONTRATOSACOMPANHAMENTO (CONTRATO, TERMO, DTLAN, ARQPDF) VALUES (?, ?, ?, ?)",
                values);
    }
};

} // namespace

TEST_F(ContractFollowUpLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : ContractFollowUpLayoutNames)
        run(layout);
    for (const QString& layout : ContractFollowUpLayoutNames)
        expectGolden(layout + ".XML");

    EXPECT_EQ(gentest::lines(entries("CONTRATO_ACOMPANHAMENTO.XML")),
              gentest::lines({
                  "ADVERTENCIA 3: Nome do Arquivo PDF do Contrato de Acompanhamento não esta de acordo com o Layout do "
                  "TCE-MT (Contrato Nº : 0021) | " + FollowUpMenu,
                  "ADVERTENCIA 4: Indicativo: Crie ou altere Arquivo CONTAC_201505_00099.PDF confome solicitado pelo "
                  "Aplic | Contrato n.º 0023",
                  "ADVERTENCIA 5: Não foi encontrado no Caminho \"" + ctx.dataFolder
                      + "NOTAS/CONTAC_201504_00021.PDF\" o Arquivo PDF do Acompanhamento do Contrato. (Contrato Nº: 0021) | "
                      + FollowUpMenu,
              }));
    EXPECT_EQ(gentest::lines(entries("CONTRATO_FISCAL.XML")),
              gentest::lines({"ERRO 2: CPF do Fiscal do Contrato não informado. | Complete para o contrato: 0022"}));
    EXPECT_TRUE(entries("CONTRATO_DOTACAO.XML").isEmpty()) << entries("CONTRATO_DOTACAO.XML").join("\n").toStdString();
    EXPECT_TRUE(entries("CONTRATO_EMPENHO.XML").isEmpty()) << entries("CONTRATO_EMPENHO.XML").join("\n").toStdString();

    // The register's reports reach the load-type folder byte for byte, over
    // an older copy there; a report only in the load-type folder stays.
    EXPECT_EQ(gentest::readFile(outputPath("CONTAC_201505_00023.PDF")), "%PDF relatorio 23");
    EXPECT_EQ(gentest::readFile(outputPath("CONTAC_201505_00021.PDF")), "%PDF relatorio 21 novo");
    EXPECT_EQ(gentest::readFile(outputPath("CONTAC_201504_00021.PDF")), "%PDF relatorio de abril");
}

// Only warnings concern the reports; the missing inspector keeps its file out.
TEST_F(ContractFollowUpLayouts, TheMissingInspectorKeepsOnlyItsFileOut)
{
    ctx.options.filesWithErrors = false;
    for (const QString& layout : ContractFollowUpLayoutNames)
        run(layout);
    EXPECT_FALSE(exists("CONTRATO_FISCAL.XML"));
    for (const char* layout : {"CONTRATO_DOTACAO", "CONTRATO_ACOMPANHAMENTO", "CONTRATO_EMPENHO"})
        EXPECT_TRUE(exists(QString(layout) + ".XML")) << layout;
}

// A report that cannot be copied is an error of the layout naming both paths
// and the system's reason, not a missing report; what stands under its name
// stays, and the layout's file is not written.
TEST_F(ContractFollowUpLayouts, AFailedCopyOfAReportIsAnErrorOfTheLayout)
{
    db.exec("DELETE FROM CONTRATOSACOMPANHAMENTO WHERE ARQPDF <> 'CONTAC_201505_00023.PDF'");
    QDir().mkpath(outputPath("CONTAC_201505_00023.PDF"));   // a folder where the copy should go
    ctx.options.filesWithErrors = false;
    run("CONTRATO_ACOMPANHAMENTO");
    EXPECT_EQ(gentest::lines(entries("CONTRATO_ACOMPANHAMENTO.XML")),
              gentest::lines({"ERRO 1: Não foi possível copiar o arquivo \"" + ctx.dataFolder
                              + "NOTAS/CONTAC_201505_00023.PDF\" para \"" + outputPath("CONTAC_201505_00023.PDF")
                              + "\". Existe uma pasta com esse nome. | " + FollowUpMenu}));
    EXPECT_TRUE(QFileInfo(outputPath("CONTAC_201505_00023.PDF")).isDir());
    EXPECT_FALSE(exists("CONTRATO_ACOMPANHAMENTO.XML"));
}

// In the initial load the month "99" selects no contract and no commitment:
// the files appear only with the option to write files without records.
TEST_F(ContractFollowUpLayouts, InitialLoadHasNoRows)
{
    ctx.load = gen::LoadType::Initial;
    ctx.loadTypeLabel = gen::loadTypeText(gen::LoadType::Initial);
    ctx.monthCode = "99";
    for (const char* layout : {"CONTRATO_FISCAL", "CONTRATO_EMPENHO"}) {
        ctx.options.emptyFiles = false;
        run(layout);
        EXPECT_FALSE(exists(QString(layout) + ".XML")) << layout;
        ctx.options.emptyFiles = true;
        run(layout);
        EXPECT_TRUE(exists(QString(layout) + ".XML")) << layout;
        EXPECT_TRUE(column(QString(layout) + ".XML", "CONT_Numero").isEmpty()) << layout;
    }
    EXPECT_TRUE(log.entries().empty());
}
