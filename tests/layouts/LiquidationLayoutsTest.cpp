// The liquidation layouts on a small seeded database: the bytes of the four
// files and the log of May 2015, the invoice PDFs copied from the attachments
// folder, and the file left out when a liquidation has an error.

#include "tests/layouts/LayoutRunSupport.h"

#include "fixtures/generator/StandardFilesData.h"

#include <QDir>
#include <QFile>

using namespace layouttest;

namespace {

const QStringList LiquidationLayoutNames{"LIQUIDACAO_EMPENHO", "ITEM_LIQUIDACAO_EMPENHO", "ANULACAO_LIQUIDACAO_EMPENHO", "NOTA_FISCAL"};

class LiquidationLayouts : public LayoutRun {
protected:
    LiquidationLayouts()
        : LayoutRun("liquidation-layouts", LiquidationLayoutNames)
    {
        ctx.dataFolder = folder + "/dados/";
        QDir().mkpath(ctx.dataFolder + "NOTAS");
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);

        // A unit with its authoriser and one without.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, EXTRA) VALUES (1, 1, '04', '1', 1, 'N')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, EXTRA) VALUES (2, 1, '05', '02', 1, 'N')");
        db.exec("INSERT INTO TABAUTORIZADOR (PODER, ORGAO, UNIDADE, MATRICULA_TCE) VALUES (1, '04', '1', '123')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Um', '11222333000181')");
        db.exec("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39.00', 'Outros Serviços de Terceiros')");
        db.exec("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30.00', 'Material de Consumo')");
        // Works: without a kind, of kind 04 (twice) and of kind 02.
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG) VALUES (1, '')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG) VALUES (2, '04')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG) VALUES (3, '02')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG) VALUES (4, '04')");

        // PKEMP, NEMPG, FICHA, CATEC, DESDOBRO, SUBDESDOBRO, CODOBRA
        commitment(1, 101, 1, "3.3.90.39.00", "21", Value(), 1);   // receipt paid a day later; engineering without kind
        commitment(2, 102, 1, "3.3.90.39.00", "16", Value(), 2);   // receipt paid on the day; 3916 of kind 04
        commitment(3, 103, 1, "3.3.90.30.00", "09", Value(), Value());   // invoice without invoice
        commitment(4, 104, 1, "3.3.90.30.00", "01", "05", Value());      // service invoices with PDFs
        commitment(5, 105, 1, "3.3.90.33.00", "01", Value(), Value());   // no document kind
        commitment(6, 106, 1, "3.3.90.39.00", "05", Value(), 3);   // NF-e without key, paid later
        commitment(7, 107, 1, "4.4.90.51.00", "00", Value(), 4);   // works of kind 04; other models
        commitment(8, 108, 2, "3.3.90.39.00", "00", Value(), Value());   // no authoriser, receipt never paid

        // PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DOC, PRODU
        liquidation(1, 1, Value(), "04.05.2015", "300.00", "RECIBO");
        liquidation(2, 1, Value(), "06.05.2015", "200.00", "RECIBO DE SERVIÇO");
        liquidation(3, 1, Value(), "07.05.2015", "100.00", "NOTA FISCAL");
        liquidation(4, 1, Value(), "08.05.2015", "150.00", "NOTA FISCAL");
        liquidation(5, 1, Value(), "09.05.2015", "50.00", "NOTA FISCAL");
        liquidation(6, 1, Value(), "10.05.2015", "500.00", "NOTA FISCAL");
        liquidation(7, 1, Value(), "11.05.2015", "700.00", "NOTA FISCAL");
        liquidation(8, 1, Value(), "12.05.2015", "80.00", "RECIBO");
        liquidation(1, 2, Value(), "30.04.2015", "10.00", "RECIBO");      // April
        // Annulments: two lines of one annulment, one without history nor annulled liquidation.
        liquidation(4, 51, 1, "20.05.2015", "-10.00", Value(), "Anulação parcial");
        liquidation(4, 51, 1, "20.05.2015", "-5.00", Value(), "Anulação parcial");
        liquidation(2, 52, Value(), "21.05.2015", "-20.00", Value(), Value());

        // Payments: liquidation 1 of 101 on the 5th and 6th, of 102 on the 6th, of 106 on the 11th.
        payment(1, 11, 1, 1, "05.05.2015", "150.00");
        payment(1, 12, 1, 2, "06.05.2015", "150.00");
        payment(2, 11, 1, 3, "06.05.2015", "200.00");
        payment(6, 11, 1, 4, "11.05.2015", "500.00");

        // PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, MODELO_NF, COD_VERIF_ISS, NFE_CHAVE_ACESSO, NOTAFISCAL_PDF
        invoice(3, 1, "000000000000", "1", "07.05.2015", "100.00", "NFS-E (ISS)", "X", Value(), "NTFS_201505_00000.PDF");
        invoice(4, 1, "000000012345", "1", "08.05.2015", "100.00", "NFS-E (ISS)", " AB 12 ", Value(), "NTFS_201505_00001.PDF");
        invoice(4, 1, "000000012346", "1", "08.05.2015", "50.00", "NFS-E (ISS)", "C1", Value(), "NTFS_201505_00003.PDF");
        invoice(5, 1, "000000000555", Value(), "09.05.2015", "50.00", "NFS-E (ISS)", Value(), Value(), Value());
        invoice(6, 1, "000000054321", "2", "10.05.2015", "500.00", "NF-E (ICMS)", Value(), Value(), "NTFS_201505_00009.PDF");
        invoice(7, 1, "000000000777", Value(), "11.05.2015", "400.00", "NF MODELO 1", Value(), Value(), "NF_201505_00002.PDF");
        invoice(7, 1, "000000000778", "3", Value(), "300.00", "nfs-e (iss)", "", Value(), "");
        invoice(7, 1, "000000000779", "3", "11.05.2015", "0.00", "nf-e (icms)", Value(),
                "51150511222333000181550010000007791000007790", Value());
        gentest::writeFile(ctx.dataFolder + "NOTAS/NTFS_201505_00001.PDF", "%PDF nota 12345");
    }

    void commitment(int commitmentKey, int number, int allocationNumber, const char* economicCategory, const char* subElement, const Value& detail,
                    const Value& work)
    {
        const QString c = QString::fromLatin1(economicCategory);
        db.exec("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CATEC, ELEMENTO, DESDOBRO, "
                "SUBDESDOBRO, CODIF, CODOBRA) VALUES (?, ?, ?, '02.05.2015', 'OR', 1000, ?, ?, ?, ?, ?, 1, ?)",
                {commitmentKey, number, allocationNumber, QStringLiteral("Empenho %1").arg(number), c, c.mid(7, 2), subElement, detail,
                 work});
    }
    void liquidation(int commitmentKey, int number, const Value& annulled, const char* day, const char* value,
                     const Value& document, const Value& history = "Liquidação")
    {
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DOC, PRODU) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {commitmentKey, number, annulled, date(day), *Decimal::parse(QString::fromLatin1(value)), document, history});
    }
    void payment(int commitmentKey, int subEntry, int liquidation, int order, const char* day, const char* value)
    {
        const Decimal amount = *Decimal::parse(QString::fromLatin1(value));
        db.exec("INSERT INTO ORDPAG (ORDPG, DATAE) VALUES (?, ?)", {order, date(day)});
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VALOR) VALUES (?, ?, ?, ?)", {commitmentKey, subEntry, liquidation, amount});
        db.exec("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)", {commitmentKey, subEntry, order});
        db.exec("INSERT INTO VIEWVAPAG (PKEMP, NUMSUB, DATAE, VALOR) VALUES (?, ?, ?, ?)", {commitmentKey, subEntry, date(day), amount});
    }
    void invoice(int commitmentKey, int number, const char* invoiceNumber, const Value& series, const Value& day, const char* value,
                 const char* model, const Value& code, const Value& key, const Value& pdf)
    {
        db.exec("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE, DTLAN, VALOR, MODELO_NF, COD_VERIF_ISS, NFE_CHAVE_ACESSO, "
                "NUMERO_COMPROV, NOTAFISCAL_PDF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '000123456', ?)",
                {commitmentKey, number, invoiceNumber, series, day.isNull() ? Value() : Value(date(day.asText().toLatin1().constData())),
                 *Decimal::parse(QString::fromLatin1(value)), model, code, key, pdf});
    }
};

} // namespace

TEST_F(LiquidationLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : LiquidationLayoutNames)
        run(layout);
    for (const QString& layout : LiquidationLayoutNames)
        expectGolden(layout + ".XML");

    EXPECT_EQ(gentest::lines(entries("LIQUIDACAO_EMPENHO.XML")),
              gentest::lines({
                  "ADVERTENCIA 1: ADVERTÊNCIA: Para Liquidação de RECIBOS a Data precisa ser a mesma data da Liquidação. "
                  "| Módulo Contas > Ordem de Pagamento > Empenho: '101'",
                  "ERRO 3: Para Liquidação do Tipo \"Nota Fiscal\" será necessário ter uma Nota Fiscal Cadastrada. Caso o "
                  "lançamento não tenha Nota Fiscal, altere o tipo de documento para outro. Empenho/Liquidação: "
                  "\"103/1\" | Módulo Contas > Despesas > Liquidação > Campo Tipo de Documento ou insira uma Nota no "
                  "botão ao lado deste campo.",
                  "ERRO 8: Matricula do Responsável pela Liquidação não Informado. Empresa/Orgao/Unidade: 1/05/02 EMP: "
                  "108 | Módulo Contas > Cadastro Auxiliares > 10 - Autorizador de Despesa da Unidade Orçamentária",
                  "ERRO 8: Para Liquidação do Tipo \"Recibo\" será necessário ter um Lançamento de Pagamento Efetuado. "
                  "Caso o lançamento não tenha Pagamento, altere o tipo de documento para outro. Empenho/Liquidação: "
                  "\"108/1\" | Módulo Contas > Despesas > Liquidação > Campo Tipo de Documento.",
              }));
    EXPECT_EQ(column("LIQUIDACAO_EMPENHO.XML", "LIQ_TipoDocumentoHabil"),
              QStringList({"2", "2", "1", "1", "", "1", "1", "2"}));

    const QString required =
        "O Campo ILIQ_TipoServicoEngenharia é Obrigatório informar quando o Elemento for 51, independentemente do "
        "SubElemento ou  o Elemento for 36 e SubElementos for 06 ou 22 ou o Elemento for 39 e SubElementos for 05 "
        "ou 16 ou 21.";
    const QString notFour =
        "Para o Elemento e SubElemento Escolhido o Campo ILIQ_TipoServicoEngenharia (Tipo de Serviço Engenharia) não "
        "pode ser 04. OBSERVAÇÃO IMPORTANTE: Somente preencher este campo com o tipo 04 (Outros Serviços) quando o "
        "Elemento for 36 e o SubElemento for 22 ou  o Elemento for 39 e o SubElemento for 16. (vide layout Aplic)";
    const QStringList items = entries("ITEM_LIQUIDACAO_EMPENHO.XML");
    EXPECT_EQ(gentest::lines(items),
              gentest::lines({
                  "ERRO 1: " + required + " |  => Empenho: 000101/2015 - Elemento: 39 - SubElemento: 21 - Tipo de Obra: ",
                  "ERRO 7: " + notFour + " |  => Empenho: 000107/2015 - Elemento: 51 - SubElemento: 00 - Tipo de Obra: 04",
              }));

    EXPECT_EQ(gentest::lines(entries("ANULACAO_LIQUIDACAO_EMPENHO.XML")),
              gentest::lines({"ERRO 1: Histórico da Anulação de Liquidação do Empenho não pode ser vazio (Empenho: "
                              "000102/2015, Liquidação de Anulação: 000052/2015) | Módulo Contas > Despesa > 2 - Liquidação"}));
    EXPECT_EQ(column("ANULACAO_LIQUIDACAO_EMPENHO.XML", "ANUL_Valor"), QStringList({"20.00", "15.00"}));

    const QString menu = "Módulo Contas > Despesa > Liquidação > Numero das Notas Fiscais";
    EXPECT_EQ(gentest::lines(entries("NOTA_FISCAL.XML")),
              gentest::lines({
                  "ADVERTENCIA 2: Não foi encontrado no Caminho \"" + ctx.dataFolder
                      + "NOTAS/NTFS_201505_00003.PDF\" o Arquivo PDF da Nota Fiscal. (Empenho/Nº da NF: "
                        "104/000000012346) | " + menu,
                  "ADVERTENCIA 3: Arquivo PDF da Nota Fiscal não foi informado (Empenho/Nº da NF: 105/000000000555) | "
                      + menu,
                  "ERRO 4: Numero da NF-e não pode ser vazio (Empenho n.º 106) | Módulo Contas > Liquidação ",
                  "ADVERTENCIA 5: Nome do Arquivo PDF da Nota Fiscal não esta de acordo com o Layout do TCE-MT "
                  "(Empenho/Nº da NF: 107/000000000777) | " + menu,
                  "ERRO 6: Data da Nota Fiscal não pode ser vazia (Empenho n.º 107) | " + menu,
              }));
    // The PDF found in the attachments folder lies beside the files, byte for byte.
    EXPECT_EQ(gentest::readFile(outputPath("NTFS_201505_00001.PDF")), "%PDF nota 12345");
}

// A liquidation with an error keeps its file out of the load.
TEST_F(LiquidationLayouts, AnErrorKeepsTheFileOut)
{
    ctx.options.filesWithErrors = false;
    run("LIQUIDACAO_EMPENHO");
    EXPECT_FALSE(exists("LIQUIDACAO_EMPENHO.XML"));
    db.exec("DELETE FROM VIEWLIQ WHERE PKEMP IN (3, 8)");
    run("LIQUIDACAO_EMPENHO");
    EXPECT_TRUE(exists("LIQUIDACAO_EMPENHO.XML"));
}

// A liquidation of a commitment without a date is named in the log and left
// out of every liquidation file: no commitment number is made of the number
// alone ("000017/0"). The files hold the other rows as before.
TEST_F(LiquidationLayouts, ACommitmentWithoutADateIsLoggedAndLeftOut)
{
    db.exec("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CATEC, ELEMENTO, DESDOBRO, CODIF) "
            "VALUES (9, 17, 1, NULL, 'OR', 1000, 'Empenho sem data', '3.3.90.30.00', '30', '01', 1)");
    liquidation(9, 1, Value(), "29.05.2015", "90.00", "NOTA FISCAL");
    invoice(9, 1, "000000001717", "1", "29.05.2015", "90.00", "NFS-E (ISS)", "X", Value(), "NTFS_201505_00017.PDF");
    const QString error = "ERRO %1: Número do Empenho incompleto, sem o número ou sem o ano (Empenho: 17, Data: ). O "
                          "arquivo não será gerado enquanto este erro não for corrigido. | Módulo Contas > Despesa > 1 - Empenho";
    const struct {
        const char* layout;
        int row;   // the liquidation's row in the layout's source
    } files[] = {{"LIQUIDACAO_EMPENHO", 9}, {"ITEM_LIQUIDACAO_EMPENHO", 12}, {"NOTA_FISCAL", 8}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.layout);
        const QString file = QString::fromLatin1(f.layout) + ".XML";
        run(f.layout);
        EXPECT_TRUE(entries(file).contains(error.arg(f.row))) << entries(file).join('\n').toStdString();
        EXPECT_FALSE(column(file, "EMP_Numero").join(' ').contains("000017")) << f.layout;
        expectGolden(file);
    }
}

// An invoice PDF that cannot be copied is an error of the layout naming both
// paths and the system's reason.
TEST_F(LiquidationLayouts, AFailedCopyOfAnInvoicePdfIsAnErrorOfTheLayout)
{
    QDir().mkpath(outputPath("NTFS_201505_00001.PDF"));   // a folder where the copy should go
    run("NOTA_FISCAL");
    const QString expected = "ERRO 1: Não foi possível copiar o arquivo \"" + ctx.dataFolder
        + "NOTAS/NTFS_201505_00001.PDF\" para \"" + outputPath("NTFS_201505_00001.PDF")
        + "\". Existe uma pasta com esse nome. | Módulo Contas > Despesa > Liquidação > Numero das Notas Fiscais";
    EXPECT_TRUE(entries("NOTA_FISCAL.XML").contains(expected)) << entries("NOTA_FISCAL.XML").join("\n").toStdString();
}

// In a run of all entities (code 0) the payments of each liquidation are
// looked for in the liquidation's own entity.
TEST_F(LiquidationLayouts, PaymentsOfEveryEntityInARunOfAllEntities)
{
    ctx.entity = "0";
    run("LIQUIDACAO_EMPENHO");
    const QStringList found = entries("LIQUIDACAO_EMPENHO.XML");
    ASSERT_EQ(found.size(), 4) << found.join("\n").toStdString();
    EXPECT_TRUE(found[0].startsWith("ADVERTENCIA 1: ADVERTÊNCIA: Para Liquidação de RECIBOS"));
    EXPECT_TRUE(found[3].contains("\"108/1\""));
}

// The item layout loads the sub-elements of expense: without them the run ends.
TEST_F(LiquidationLayouts, ItemsNeedTheSubElementStandardFile)
{
    ASSERT_TRUE(QFile::remove(ctx.standardFilesFolder + "SUBELEMENTO_DESPESA.XML"));
    EXPECT_ANY_THROW(run("ITEM_LIQUIDACAO_EMPENHO"));
    EXPECT_FALSE(exists("ITEM_LIQUIDACAO_EMPENHO.XML"));
}
