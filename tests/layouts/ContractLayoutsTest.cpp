// The contract layouts on a small seeded database: the bytes of the six files
// and the log of May 2015.

#include "tests/layouts/LayoutRunSupport.h"

using namespace layouttest;

namespace {

// The six layouts are run in this order by the first test, and each one has a golden XML and its
// own log entries checked.
const QStringList ContractLayoutNames{"CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO",
                          "PARALISACAO_RESCISAO_CONTRATO", "PUBLICACAO_CONTRATO"};

// Each test gets a fresh instance, so the rows seeded in the constructor are the whole data set.
// LayoutRun takes the run name and the layout list.
class ContractLayouts : public LayoutRun {
protected:
    ContractLayouts()
        : LayoutRun("contract-layouts", ContractLayoutNames)
    {
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Um', '11222333000181')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Pessoa Dois', '52998224725')");
        // A creditor without a document. Contract 0015 names it, which gives the CONTRATADO error
        // for Código 3.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'Sem Documento', NULL)");
        db.exec("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (1, 1)");
        // Tender 1, whose process number '000012/15' contract 0012 repeats. The second test reads
        // it back as 00000000012/2015.
        db.exec("INSERT INTO CADLIC (NUMLIC, PROCLIC, PARECERRESP, PARECERRESPTPDOC, PARECERRESPDOC) "
                "VALUES (1, '000012/15', 'Dra. Ana Parecerista', 'o', 'MT 1.234')");

        // CODIGO, EMPRESA, ANO, TIPOCO, DTASSI, VIGENF, OBJETI, RESPON, CPFLEG, VALCON, CODIF, NUMLIC,
        // PROCLIC, NUMLICMOD, FLEGAL, MODALI, DTPUBL, VEICPUB, DTANULA, TIPOANU, MOTIANU, DTPUBANU
        contract({"0012", 1, "2015", "1", date("10.05.2015"), date("10.05.2016"), "Pavimentação", "João Representante",
                  "52998224725", Decimal(10000000, 2), 1, 1, "000012/15", "0001215", "LEI 8.666/93", "PREGÃO PRESENCIAL",
                  date("12.05.2015"), "Diário Oficial", Value(), Value(), Value(), Value()});
        // Contract 0013 has an empty publication vehicle, the only PUBLICACAO_CONTRATO error. Its
        // CONTRATO warning shows the code padded to eleven digits with its year, 00000000013/2015.
        contract({"0013", 1, "2015", "2", date("10.02.2015"), date("10.02.2016"), "Coleta de lixo", "Maria Representante",
                  Value(), Decimal(500000, 2), 2, Value(), Value(), Value(), "DISPENSA DE LICITACAO", "", date("12.02.2015"),
                  "", Value(), Value(), Value(), Value()});
        // Signed in 2014 but amended in May 2015. Its amendment carries the history kind that the
        // log reports as invalid.
        contract({"0014", 1, "2014", "1", date("10.01.2014"), date("10.01.2015"), "Locação", "Pedro Representante",
                  Value(), Decimal(70000, 2), 1, Value(), Value(), Value(), "LEI 8.666/93", "OBRA CONVITE",
                  date("12.01.2014"), "Diário Oficial", Value(), Value(), Value(), Value()});
        // Contract 0015 has no type, end of validity, object or responsible person, and has an
        // annulment date. These give the ERRO 4 lines of CONTRATO, the type error of CONTRATADO
        // and the one error of PARALISACAO_RESCISAO_CONTRATO.
        contract({"0015", 1, "2015", "", date("20.05.2015"), Value(), Value(), Value(), Value(), Decimal(0, 2), 3,
                  Value(), Value(), Value(), Value(), Value(), Value(), Value(), date("25.05.2015"), "5",
                  "Paralisação da obra", Value()});
        // Annulled on 26.05.2015 with its annulment published in June. None of the expected log
        // lines names it.
        contract({"0016", 1, "2015", "1", date("01.03.2015"), date("01.03.2016"), "Vigilância", "Ana Representante",
                  Value(), Decimal(90000, 2), 2, Value(), Value(), Value(), "INEXIGIBILIDADE", "", date("02.03.2015"),
                  "Diário Oficial", date("26.05.2015"), "2", "Rescisão amigável", date("30.06.2015")});
        // A contract of EMPRESA 2. None of the expected log lines names 0017.
        contract({"0017", 2, "2015", "1", date("11.05.2015"), date("11.05.2016"), "Da câmara", "Representante",
                  Value(), Decimal(100, 2), 2, Value(), Value(), Value(), "", "", date("12.05.2015"), "Diário Oficial",
                  Value(), Value(), Value(), Value()});

        // An amendment of 0013 in May whose history kind has the 'number - text' form. It is not
        // reported, unlike the one below.
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAINSC, DATAENCERRAMENTO, TIPOHIST, VALOR, "
                "DTPUBLICACAO) VALUES ('0013', '01/2015', '11.05.2015', '11.05.2015', '10.02.2017', "
                "'2 - ACRESCIMO DE VALOR', 1000, '13.05.2015')");
        // Its history kind 'ALTERACAO' is the one reported as invalid. This row also has no
        // publication date.
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAINSC, DATAENCERRAMENTO, TIPOHIST, VALOR) "
                "VALUES ('0014', '0002/2015', '15.05.2015', '15.05.2015', '10.01.2016', 'ALTERACAO', 300)");
        // Apostille 00007 of 0013 is the only one the CONTRATO_APOSTILAMENTO log warns about. The
        // one of 0014 below draws no entry.
        db.exec("INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, VALOR) VALUES ('0013', '00007', '20.05.2015', 250)");
        db.exec("INSERT INTO CONTRATOSAPOSTILAMENTO (CONTRATO, TERMO, DTLAN, VALOR) VALUES ('0014', '00008', '20.05.2015', 10)");

        // The same certificate number twice for one contractor; an empty kind
        // and a validity before the issue; a certificate of April.
        certificate(1, "123-A", "01", "02.05.2015", "01.11.2015", "05.05.2015");
        // Same contractor and number as the row above, with other dates. This gives the
        // CONTRATADO_CERTIDAO warning of a duplicated number.
        certificate(1, "123-A", "01", "02.05.2015", "02.11.2015", "06.05.2015");
        // An empty kind, and a validity of 01.05 before an issue of 05.05. These give the two ERRO
        // 3 lines for Código 2.
        certificate(2, "77", "", "05.05.2015", "01.05.2015", "07.05.2015");
        // Issued in April. No expected log line names it.
        certificate(1, "99", "02", "02.04.2015", "01.10.2015", "05.04.2015");
        // With this PDF already in the output folder, the CONTRATO log warns for 00013, 00014 and
        // 00015 but not 00012. The publication file PCONT_201505_00012.PDF is still requested.
        gentest::writeFile(outputPath("CONT_201505_00012.PDF"), "%PDF");
    }

    // Binds the values by position to the 22 columns listed in the comment above the calls, so
    // each list must keep that order and length. Value() gives NULL.
    void contract(const QList<Value>& values)
    {
        db.exec("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO, DTASSI, VIGENF, OBJETI, RESPON, CPFLEG, VALCON, "
                "CODIF, NUMLIC, PROCLIC, NUMLICMOD, FLEGAL, MODALI, DTPUBL, VEICPUB, DTANULA, TIPOANU, MOTIANU, DTPUBANU) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void certificate(int creditor, const char* number, const char* kind, const char* issued, const char* valid,
                     const char* told)
    {
        // The three dates arrive as dd.mm.yyyy text and are converted with date() before binding.
        db.exec("INSERT INTO DESFORCRC (CODIF, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM, DATA_TCE) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {creditor, number, kind, date(issued), date(valid), date(told)});
    }
};

// The menu paths end the expected log lines, after ' | '.
const QString ContractMenu = "Módulo Contas > Cadastros Auxiliares > 12 - Contratos";
const QString CertificateMenu = "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores > Certidão de Registro Cadastral do Fornecedor";
// The annulment errors point at the button of the contract screen.
const QString AnnulMenu = ContractMenu + " > Botão Anula";

} // namespace

// All six layouts run first. Then each XML is compared with its golden file, and each file's log
// entries with the expected lines.
TEST_F(ContractLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : ContractLayoutNames) {
        // The count before the run, so the difference below counts only the entries ignored while
        // this layout ran.
        const int ignored = log.ignoredCount();
        run(layout);
        // The second warning of each amendment's attachment is a duplicate.
        if (layout == "CONTRATO") {
            EXPECT_EQ(log.ignoredCount() - ignored, 2);
        }
    }
    for (const QString& layout : ContractLayoutNames)
        expectGolden(layout + ".XML");

    // Shared by three logs: at row 3 of CONTRATO and CONTRATADO, and at row 4 of
    // CONTRATADO_CERTIDAO.
    const QString badHistory = "Tipo de Histórico do Aditamento Inválido. (Contrato: 0014) | " + ContractMenu + " > Aba Aditamentos";
    EXPECT_EQ(gentest::lines(entries("CONTRATO.XML")),
              gentest::lines({
                  "ADVERTENCIA 2: Indicativo: Crie ou altere Arquivo CONT_201505_00013.PDF confome solicitado pelo Aplic"
                  " | Contrato n.º 00000000013/2015",
                  "ERRO 3: " + badHistory,
                  "ADVERTENCIA 3: Indicativo: Crie ou altere Arquivo CONT_201505_00014.PDF confome solicitado pelo Aplic"
                  " | Contrato n.º 00000000014/2014",
                  "ERRO 4: Data de Vencimento do Contrato não pode ser vazia (Contrato: 00000000015/2015) | " + ContractMenu,
                  "ERRO 4: Nome do Responsável Juridico do Contrato não pode ser vazio (Contrato: 00000000015/2015) | "
                      + ContractMenu,
                  "ERRO 4: Objetivo do Contrato não pode ser vazio (Contrato: 00000000015/2015) | " + ContractMenu,
                  "ADVERTENCIA 4: Indicativo: Crie ou altere Arquivo CONT_201505_00015.PDF confome solicitado pelo Aplic"
                  " | Contrato n.º 00000000015/2015",
              }));
    EXPECT_EQ(gentest::lines(entries("CONTRATADO.XML")),
              gentest::lines({
                  "ERRO 3: " + badHistory,
                  "ERRO 4: Tipo do Contrato n.º 00000000015/2015 não pode ser vazio | " + ContractMenu,
                  "ERRO 4: CPF/CNPJ do Contratado (Código: 3) não pode ser vazio | " + ContractMenu,
              }));
    EXPECT_EQ(gentest::lines(entries("CONTRATADO_CERTIDAO.XML")),
              gentest::lines({
                  "ADVERTENCIA 2: Numero do Documento \"123-A\" duplicado para o CNPJ \"11.222.333/0001-81\". Observação: "
                  "O registro foi considerado somente os Numeros, portanto procure o Código parecido com o citado "
                  "ignorando letras e outros caracteres. (Contratado: 1) | " + CertificateMenu,
                  "ERRO 3: Tipo de Certidão do Contratado (Código: 2) não pode ser vazio | Módulo Contas > Cadastros "
                  "Auxiliares > 3 - Fornecedores > Certidão de Regsitro Cadastral do Fornecedor",
                  "ERRO 3: A Data de Validade \"01/05/2015\" não pode ser Menor qua a Data de Emissão \"05/05/2015\" do "
                  "Contratado (Código: 2) | " + CertificateMenu,
                  // The same findings again on row 5 are duplicates of the log.
                  "ERRO 4: " + badHistory,
              }));
    // This file names contracts by the bare code, such as 0012, not by the padded number with its
    // year.
    EXPECT_EQ(gentest::lines(entries("PUBLICACAO_CONTRATO.XML")),
              gentest::lines({
                  "ADVERTENCIA 1: Indicativo: Crie ou altere Arquivo PCONT_201505_00012.PDF confome solicitado pelo Aplic"
                  " | Contrato n.º 0012",
                  "ADVERTENCIA 2: Indicativo: Crie ou altere Arquivo PCONT_201505_00013.PDF confome solicitado pelo Aplic"
                  " | Contrato n.º 0013",
                  "ERRO 2: Veículo de Publicação do Contrato não foi informado (Contrato n.º 0013) | " + ContractMenu
                      + " > Aba Aditamentos",
              }));
    EXPECT_EQ(gentest::lines(entries("CONTRATO_APOSTILAMENTO.XML")),
              gentest::lines({"ADVERTENCIA 1: Indicativo: Crie ou altere Arquivo CONTA_201505_00007.PDF confome solicitado "
                              "pelo Aplic | Contrato n.º 0013"}));
    // Only contract 0015 is reported here, under the menu of the annul button.
    EXPECT_EQ(gentest::lines(entries("PARALISACAO_RESCISAO_CONTRATO.XML")),
              gentest::lines({
                  "ERRO 1: Data de Prazo do Contrato não pode ser vazia (Contrato: 00000000015/2015) | " + AnnulMenu,
              }));
}

// With the tender numbering "M" the contract's tender number has the form of
// the tender files.
TEST_F(ContractLayouts, TenderNumberOfTheModalityNumbering)
{
    // Sets the numbering on every CADCLI row, then reruns only CONTRATO.
    db.exec("UPDATE CADCLI SET ZEVAZ_NUMLIC = 'M'");
    run("CONTRATO");
    // The expected value pads the 12 of '000012/15' to eleven digits and writes year 15 as 2015.
    EXPECT_EQ(column("CONTRATO.XML", "PLIC_Numero").first(), "00000000012/2015");
}
