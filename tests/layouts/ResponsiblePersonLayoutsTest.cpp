// The responsible person, internal control and council layouts on a small
// seeded database: the bytes of the ten files and the log of May 2015, the
// terms of office of May and of January, and the identifier rule.

#include "layouts/ResponsibleIdentification.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>

using namespace layouttest;

namespace {

// Seeds a test database with responsible people, their terms of office, debt balances, pay,
// internal-control norms, plans and systems, and municipal councils with members and meetings,
// then runs the responsible-person layouts and checks the XML files and their log of findings. The
// fixture constructor inserts every row through small helpers, so each TEST_F starts from the same
// data. Tests call run for layout names and read results back through entries, column, rows and
// exists from LayoutRun. One plain test calls judgeResponsibleIdentifier directly, and one
// switches ctx.monthCode to January to check which terms a month selects.
const QStringList ResponsiblePersonLayoutNames{"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
                          "REMUNERACAO_RESPONSAVEL", "CONTROLE_INTERNO_NORMAS", "CONTROLE_INTERNO_PLANO",
                          "CONTROLE_INTERNO_SCI", "CONSELHO_MUNICIPAL", "MEMBRO_CONSELHO_MUNICIPAL",
                          "REUNIAO_CONSELHO_MUNICIPAL"};
// Appended as the how-to-fix text to each responsible-person error; errorLine and rgHowToFix build
// on it, and the identifier test repeats it literally.
const QString ResponsiblePersonMenu = "Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de Responsáveis.";

// One ZEVAZ_RESP row; a default Value in any field stands for an absent column, which is what
// drives most of the expected findings.
struct Person {
    // Becomes PESS_MATRICULA, the key the terms use to reach the person.
    const char* registration;
    // Bound in the order CPF, RG, CRC, CASADO, FONE, CELULAR, EMAIL, with kind bound last into
    // TIPO.
    Value kind, cpf, rg, crc, married, phone, mobile, email;
};

// One ZEVAZ_RESPATIV row; activity "1" acts as a start and "2" as an end, as the January test
// shows.
struct Term {
    // CODIGO; debt balances and asset declarations point at it through CODATIV.
    int code;
    const char* registration;
    const char* kind;
    const char* activity;
    // dd.MM.yyyy text, converted by date() before binding.
    const char* date;
    const char* authoriser;
};

// Each test gets a fresh database seeded in the constructor.
class ResponsiblePersonLayouts : public LayoutRun {
protected:
    // Passes the ten layout names to LayoutRun; all inserts happen here, before any test body
    // runs.
    ResponsiblePersonLayouts()
        : LayoutRun("responsible-person-layouts", ResponsiblePersonLayoutNames)
    {
        // Bound as the absent value of a column.
        const Value none;
        // Follows the required nine digits, slash, issuer, dash, state form, so it raises no RG
        // finding.
        const Value rg = "123456789/SSP-MT";
        // A contador by registration; registration "0" with a short RG; a
        // person by CPF with no telephone; no kind and a CPF of bare digits
        // without e-mail; a CNPJ with bad check digits; no CPF at all; a
        // valid CNPJ of a contador without CRC nor mobile.
        person({"123", "1 - SERVIDOR", none, rg, "MT-004512/O-3", "SIM", "(65)3322-1100", "(65)99887-7665", "a@x.br"});
        // Row 2 of RESPONSAVEL: registration "0" counts as empty, and its seven-digit RG breaks
        // the required form, giving two errors on one row.
        person({"0", "1 - SERVIDOR", none, "1234567/SSP-MT", none, "NÃO", "(65)3322-1101", "(65)9988-7701", "b@x.br"});
        // Identified by a valid formatted CPF; only the missing fixed telephone is reported, and
        // its CRC is not output because its terms are of kind 18, not 6.
        person({"P3", "2 - NÃO SERVIDOR", "529.982.247-25", rg, "CRC-9", "NÃO", none, "(65)9988-7703", "c@x.br"});
        // Bare digits are formatted in the identifier yet still reported invalid; the missing kind
        // and e-mail add two more errors on row 4.
        person({"P4", none, "52998224725", rg, none, "NÃO", "(65)3322-1104", "(65)9988-7704", none});
        // A CNPJ in the CPF column is checked as a CNPJ, and its check digits fail.
        person({"P5", "2 - NÃO SERVIDOR", "11.222.333/0001-00", rg, none, "SIM", "(65)3322-1105", "(65)9988-7705", "e@x.br"});
        // With no CPF the identifier is empty and the empty-CPF error comes out on row 6.
        person({"P6", "2 - NÃO SERVIDOR", none, rg, none, none, "(65)3322-1106", "(65)9988-7706", "f@x.br"});
        // "()-" counts as an empty mobile; its term of kind 6 also demands a CRC, which is
        // missing.
        person({"P7", "2 - NÃO SERVIDOR", "11.222.333/0001-81", rg, none, "NÃO", "(65)3322-1107", "()-", "g@x.br"});

        // Terms of May (P3 twice, the third an expense authoriser of kind 18),
        // and terms of other months.
        for (const Term& t : {Term{1, "123", "6", "1", "04.05.2015", "NÃO"}, Term{2, "0", "1", "1", "05.05.2015", "SIM"},
                              Term{3, "P3", "18", "1", "06.05.2015", "SIM"}, Term{4, "P4", "2", "2", "07.05.2015", "NÃO"},
                              Term{5, "P5", "14", "1", "08.05.2015", "NÃO"}, Term{6, "P6", "3", "1", "11.05.2015", "NÃO"},
                              Term{7, "P7", "6", "1", "12.05.2015", "NÃO"}, Term{8, "P3", "18", "2", "29.05.2015", "SIM"},
                              Term{9, "P3", "18", "1", "10.01.2015", "SIM"}, Term{10, "P4", "2", "2", "20.01.2015", "NÃO"},
                              Term{11, "P5", "1", "2", "15.12.2014", "NÃO"}, Term{12, "P6", "1", "1", "20.08.2015", "NÃO"},
                              Term{13, "P7", "1", "1", "15.12.2014", "NÃO"}, Term{14, "P7", "1", "2", "20.08.2015", "NÃO"},
                              Term{15, "123", "1", "1", "30.04.2015", "NÃO"}})
            db.exec("INSERT INTO ZEVAZ_RESPATIV (CODIGO, PESS_MATRICULA, TIPO_RESP, TIPO_ATIV, DATA_REF, ORG_CODIGO, "
                    "ORDENADOR) VALUES (?, ?, ?, ?, ?, '02', ?)",
                    {t.code, t.registration, t.kind, t.activity, date(t.date), t.authoriser});
        // Two balances on term 3, one in the month and one in the prior month; the layout's log is
        // expected empty.
        db.exec("INSERT INTO ZEVAZ_RESPDIV (CODIGO, CODATIV, DATASALDO, ORIGEM_DIVIDA, VALOR) VALUES "
                "(1, 3, '31.05.2015', 'Financiamento', 1234.56)");
        db.exec("INSERT INTO ZEVAZ_RESPDIV (CODIGO, CODATIV, DATASALDO, ORIGEM_DIVIDA, VALOR) VALUES "
                "(2, 3, '30.04.2015', 'Abril', 1)");

        // Law numbers are stored padded to five digits; pay law '20' and system law '12' find
        // rows, '99' and '88' do not.
        law("00012", 2010);
        law("00020", 2012);
        law("00010", 2015);
        // Only this row and the next are of company 1 in the month; this one's law exists.
        db.exec("INSERT INTO ZEVAZ_REMRESP (CODIGO, EMPRESA, TIPO, MES, ANO, LEI, DTLEI, DTVIG, VALOR) VALUES "
                "(1, 1, '1', '05', '2015', '20', '14.09.2012', '01.01.2013', 18500)");
        // Law '99' is not registered, so this becomes warning 2 of REMUNERACAO_RESPONSAVEL.
        db.exec("INSERT INTO ZEVAZ_REMRESP (CODIGO, EMPRESA, TIPO, MES, ANO, LEI, DTLEI, DTVIG, VALOR) VALUES "
                "(2, 1, '2', '05', '2015', '99', '14.09.2012', '01.01.2013', 9250.5)");
        // Prior month, left out.
        db.exec("INSERT INTO ZEVAZ_REMRESP (CODIGO, EMPRESA, TIPO, MES, ANO, LEI, DTLEI, DTVIG, VALOR) VALUES "
                "(3, 1, '1', '04', '2015', '20', '14.09.2012', '01.01.2013', 1)");
        // Company 2, left out.
        db.exec("INSERT INTO ZEVAZ_REMRESP (CODIGO, EMPRESA, TIPO, MES, ANO, LEI, DTLEI, DTVIG, VALOR) VALUES "
                "(4, 2, '1', '05', '2015', '20', '14.09.2012', '01.01.2013', 1)");

        // Internal control: norm 7 of May, one of May 2014 and one of the
        // chamber; the plan of system 3; a system set up by law, one not set
        // up (its law is not looked up) and one whose law is not registered.
        db.exec("INSERT INTO ZEVAZ_CINORMAS (CODIGO, EMPRESA, DATA_CADASTRO, SADM, ASSUNTO) VALUES "
                "(7, 1, '12.05.2015', 2, 'Instrução normativa de pagamentos')");
        // Prior year, not selected; only norm 7 is output.
        db.exec("INSERT INTO ZEVAZ_CINORMAS (CODIGO, EMPRESA, DATA_CADASTRO, SADM, ASSUNTO) VALUES (8, 1, '12.05.2014', 2, 'X')");
        // Company 2, not selected.
        db.exec("INSERT INTO ZEVAZ_CINORMAS (CODIGO, EMPRESA, DATA_CADASTRO, SADM, ASSUNTO) VALUES (9, 2, '12.05.2015', 2, 'Y')");
        // The plan's attachment is named by its system (SADM 3), not by CODIGO 1.
        db.exec("INSERT INTO ZEVAZ_CIPLANO (CODIGO, EMPRESA, SADM, MES, ANO, PERC) VALUES (1, 1, 3, '05', '2015', 42.5)");
        // Prior month, not selected.
        db.exec("INSERT INTO ZEVAZ_CIPLANO (CODIGO, EMPRESA, SADM, MES, ANO, PERC) VALUES (2, 1, 4, '04', '2015', 10)");
        // Law 12 is registered with its year, giving LEI_Numero 00012/2010.
        db.exec("INSERT INTO ZEVAZ_SCI (CODIGO, EMPRESA, MES, ANO, LEI, DTLEI, IMPLANTADO, ORGAO) VALUES "
                "(1, 1, '05', '2015', '12', '10.03.2010', 'SIM', '1')");
        // Not set up, so its law is never looked up: no warning and an empty LEI_Numero.
        db.exec("INSERT INTO ZEVAZ_SCI (CODIGO, EMPRESA, MES, ANO, LEI, DTLEI, IMPLANTADO, ORGAO) VALUES "
                "(2, 1, '05', '2015', '77', '10.03.2010', 'NÃO', NULL)");
        // Law 88 is absent from ZEVAZ_LEI, yet the number still comes out as 00088/2011, the year
        // taken from DTLEI; output row 3 carries the warning.
        db.exec("INSERT INTO ZEVAZ_SCI (CODIGO, EMPRESA, MES, ANO, LEI, DTLEI, IMPLANTADO, ORGAO) VALUES "
                "(3, 1, '05', '2015', '88', '10.03.2011', 'SIM', '3')");

        // Councils: one started in May with its members, one started in 2014
        // whose member is not sent; meetings of both in May (the last one
        // without its number), one of April.
        db.exec("INSERT INTO ZEVAZ_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO, NATUREZA, DATAINICIO, LEI_NUMERO, ANOLEI) "
                "VALUES (1, 1, '03-Saúde', '02-Consultivo', '05.05.2015', 10, '2015')");
        // Started in the prior year, so its member is not sent; TIPO_CONSELHO '1' has no code
        // prefix and the log prints it as "1".
        db.exec("INSERT INTO ZEVAZ_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO, NATUREZA, DATAINICIO, LEI_NUMERO, ANOLEI) "
                "VALUES (2, 1, '1', '01-Fiscal', '01.03.2014', 30, '2014')");
        // Output as the document number padded to eleven digits, slash, year: "00000000015/2015".
        member(1, "15", "Ana Souza", "3-Presidente", date("06.05.2015"), "1-Decreto");
        // No DATAVIGENCIA, so MCMUNIC_DataVigencia is empty.
        member(1, "7", "Bruno Lima", "1-Membro Designado", Value(), "2-Portaria");
        // Belongs to council 2 and is not sent.
        member(2, "3", "Carla Dias", "1-Membro Designado", date("06.03.2014"), "1-Decreto");
        // Output first among the May meetings, so its attachment is looked up as
        // RCMUNIC_201505_00001.
        meeting(2, "08.05.2015", "2-Ordinárias", 4);
        // Output row 2; its attachment is written below, so no warning.
        meeting(1, "12.05.2015", "2-Ordinárias", 1);
        // Row 3: a null NUMSEQUENCIAL gives an error besides the missing-attachment warning.
        meeting(1, "20.05.2015", "1-Extraordinária", Value());
        // Prior month, left out.
        meeting(1, "20.04.2015", "2-Ordinárias", 9);

        // Attachments in the load-type folder: the authoriser's end of term
        // (row 8 of the terms of May) and the second meeting.
        gentest::writeFile(outputPath("RESPPA_201505_00008.PDF"), "%PDF");
        // Matches output row 2 of the May meetings.
        gentest::writeFile(outputPath("RCMUNIC_201505_00002.PDF"), "%PDF");
    }

    // Name, spouse, parents and address are fixed; only the fields of Person vary.
    void person(const Person& p)
    {
        db.exec("INSERT INTO ZEVAZ_RESP (PESS_MATRICULA, NOME, CPF, RG, CRC, CASADO, CONJUGUE, CPFCONJUGUE, NOMEPAI, "
                "NOMEMAE, ENDERECO, COMPLEMENTO, BAIRRO, CEP, FONE, CELULAR, EMAIL, TIPO) "
                "VALUES (?, 'Nome', ?, ?, ?, ?, 'Cônjuge', '111.444.777-35', 'Pai', 'Mãe', 'Rua A, 1', 'Casa', 'Centro', "
                "'78005-000', ?, ?, ?, ?)",
                {p.registration, p.cpf, p.rg, p.crc, p.married, p.phone, p.mobile, p.email, p.kind});
    }
    // Registers the law for company 1 only.
    void law(const char* number, int year)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (1, ?, ?)", {number, year});
    }
    // All members share one CPF, representation and document date; since may be a null Value.
    void member(int council, const char* document, const char* name, const char* kind, const Value& since,
                const char* documentKind)
    {
        db.exec("INSERT INTO ZEVAZ_CONSMEMBRO (EMPRESA, COD_CONSELHO, NUMDOCUMENTO, CPF, NOME, TIPO_MEMBRO, DATAVIGENCIA, "
                "REPRESENTATIVIDADE, TIPODOCUMENTO, DATADOCUMENTO) VALUES (1, ?, ?, '529.982.247-25', ?, ?, ?, "
                "'Sociedade Civil', ?, '01.05.2015')",
                {council, document, name, kind, since, documentKind});
    }
    // number may be a null Value to leave NUMSEQUENCIAL empty.
    void meeting(int council, const char* day, const char* kind, const Value& number)
    {
        db.exec("INSERT INTO ZEVAZ_CONSREUNIAO (EMPRESA, COD_CONSELHO, DATAREUNIAO, TIPOREUNIAO, NUMSEQUENCIAL) "
                "VALUES (1, ?, ?, ?, ?)",
                {council, date(day), kind, number});
    }
    // Path of name inside the output folder.
    QString missing(const QString& name) const { return outputPath(name); }
};

} // namespace

// Checks the whole output of May: golden bytes, the log lines and key columns.
TEST_F(ResponsiblePersonLayouts, FilesAndLogOfTheMonth)
{
    // All ten layouts run before any check, each writing its own XML file.
    for (const QString& layout : ResponsiblePersonLayoutNames)
        run(layout);
    // Compares each file's bytes with its stored golden copy.
    for (const QString& layout : ResponsiblePersonLayoutNames)
        expectGolden(layout + ".XML");

    // Builds "ERRO row: text | menu", the shape of the plain responsible-person errors.
    auto errorLine = [](int row, const QString& text) { return QStringLiteral("ERRO %1: %2 | ").arg(row).arg(text) + ResponsiblePersonMenu; };
    // The RG error carries extra format guidance after the menu.
    const QString rgHowToFix = ResponsiblePersonMenu
        + " A formatação do campo \"RESP_RG\" deve ser formado como \"999999999/AAA-AA\", ou seja, nº do RG + barra + "
          "órgão emissor + traço + UF";
    // Findings come ordered by output row, and within a row in the order the checks run.
    EXPECT_EQ(gentest::lines(entries("RESPONSAVEL.XML")),
              gentest::lines({
                  errorLine(2, "Matricula do Responsável não pode ser vazio."),
                  "ERRO 2: O RG do Responsavel N.º: MAT0 não pode ser vazio ou inválido | " + rgHowToFix,
                  errorLine(3, "O Campo Telefone Fixo do Responsável N.º: CPF529.982.247-25 não pode ser vazio"),
                  errorLine(4, "O Tipo do Responsavel N.º: CPF52998224725 não pode ser vazio"),
                  errorLine(4, "CPF do Responsavel N.º: \"52998224725\" é Inválido"),
                  errorLine(4, "O Campo E-Mail do Responsável N.º: CPF52998224725 não pode ser vazio"),
                  errorLine(5, "CNPJ do Responsavel N.º: \"11.222.333/0001-00\" é Inválido"),
                  errorLine(6, "CPF do Responsável não pode ser vazio."),
                  errorLine(7, "O Campo Telefone Celular do Responsável N.º: CPF11.222.333/0001-81 não pode ser vazio"),
                  errorLine(7, "O Campo Numero do CRC do Responsável N.º: CPF11.222.333/0001-81 não pode ser vazio para o "
                          "Tipo de Responsavelo = 6 (Contador)"),
              }));
    // One row per term of the month, P3 twice (its second telephone finding
    // is the same entry); the CRC only for the contador.
    EXPECT_EQ(column("RESPONSAVEL.XML", "RESP_IdentificResponsavel"),
              QStringList({"0000000123", "", "529.982.247-25", "529.982.247-25", "11.222.333/0001-00", "",
                           "11.222.333/0001-81", "529.982.247-25"}));
    // Only output row 1 has both kind 6 and a CRC; row 7 is kind 6 without one, so it stays empty
    // and raises the error.
    EXPECT_EQ(column("RESPONSAVEL.XML", "RESP_NumCRC"), QStringList({"MT-004512/O-3", "", "", "", "", "", "", ""}));

    // The attachments are named by the row's number: the authoriser's start
    // (row 3) and the work plan (row 5) are missing, the end (row 8) is there.
    const QString loadFolder = ctx.outputFolder();
    // Warnings name the full attachment path under the load folder; row 3 is an authoriser's start
    // and row 5 a kind-14 term needing a work plan (PT).
    EXPECT_EQ(gentest::lines(entries("RESPONSAVEL_PERIODO_ATIVIDADE.XML")),
              gentest::lines({
                  errorLine(2, "Matricula do Responsável não pode ser vazio."),
                  "ADVERTENCIA 3: Arquivo " + loadFolder
                      + "RESPPA_201505_00003.PDF referente a Matricula n.º   CPF529.982.247-25 não encontrado | ",
                  errorLine(4, "CPF do Responsavel N.º: \"52998224725\" é Inválido"),
                  errorLine(5, "CNPJ do Responsavel N.º: \"11.222.333/0001-00\" é Inválido"),
                  "ADVERTENCIA 5: Arquivo " + loadFolder
                      + "RESPPA_PT_201505_00005.PDF referente a Matricula n.º   CPF11.222.333/0001-00 não encontrado | ",
                  errorLine(6, "CPF do Responsável não pode ser vazio."),
              }));
    // The name is written even when the file is missing; row 8's end file exists and draws no
    // warning.
    EXPECT_EQ(column("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESPPA_NomeArqPDF"),
              QStringList({"", "", "RESPPA_201505_00003.PDF", "", "", "", "", "RESPPA_201505_00008.PDF"}));
    // Only the kind-14 term gets a work-plan file name.
    EXPECT_EQ(column("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESPPA_PlanoTrabalh_NomeArqPDF"),
              QStringList({"", "", "", "", "RESPPA_PT_201505_00005.PDF", "", "", ""}));

    // Both balances are on valid data, so there are no findings.
    EXPECT_TRUE(entries("RESPONSAVEL_SALDO_DIVIDA.XML").isEmpty());
    // Only the pay row whose law is not registered is reported, as a warning.
    EXPECT_EQ(gentest::lines(entries("REMUNERACAO_RESPONSAVEL.XML")),
              gentest::lines({"ADVERTENCIA 2: Lei não esta cadastrada na tabela de Leis (Lei: '99') | "
                              "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: "
                              "05 = LOA, 06 = LDO, 07 = PPA)"}));

    // Norm 7 has no attachment; its file name uses the month and the norm code padded to five
    // digits.
    EXPECT_EQ(gentest::lines(entries("CONTROLE_INTERNO_NORMAS.XML")),
              gentest::lines({"ADVERTENCIA 1: Arquivo " + loadFolder
                              + "CIN_201505_00007.PDF referente ao texto de Controle Interno Normas não encontrado "
                                "(Controle Interno Normas n.º 7) | "}));
    // Code is prefixed with SCI- and padded to six digits.
    EXPECT_EQ(column("CONTROLE_INTERNO_NORMAS.XML", "CIN_Codigo"), QStringList({"SCI-000007"}));
    // Named and numbered by system 3, the plan's SADM.
    EXPECT_EQ(gentest::lines(entries("CONTROLE_INTERNO_PLANO.XML")),
              gentest::lines({"ADVERTENCIA 1: Arquivo " + loadFolder
                              + "CIP_201505_00003.PDF referente ao texto de Controle Interno Normas não encontrado "
                                "(Controle Interno Plano n.º 3) | "}));
    // The system not set up by law has no law and no lookup.
    EXPECT_EQ(column("CONTROLE_INTERNO_SCI.XML", "LEI_Numero"), QStringList({"00012/2010", "", "00088/2011"}));
    // Only the set-up system with an unregistered law is reported.
    EXPECT_EQ(gentest::lines(entries("CONTROLE_INTERNO_SCI.XML")),
              gentest::lines({"ADVERTENCIA 3: Lei não esta cadastrada na tabela de Leis (Lei: '88') | "
                              "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: "
                              "05 = LOA, 06 = LDO, 07 = PPA)"}));

    // Council 1 starts in May and has no findings.
    EXPECT_TRUE(entries("CONSELHO_MUNICIPAL.XML").isEmpty());
    // Only the members of the council that started in May.
    EXPECT_EQ(column("MEMBRO_CONSELHO_MUNICIPAL.XML", "MCMUNIC_NumDocumento"),
              QStringList({"00000000015/2015", "00000000007/2015"}));
    // Dates are output as dd/MM/yyyy; a null date stays empty.
    EXPECT_EQ(column("MEMBRO_CONSELHO_MUNICIPAL.XML", "MCMUNIC_DataVigencia"), QStringList({"06/05/2015", ""}));
    // Meeting warnings show the council's type, nature and start; the error adds the menu path.
    EXPECT_EQ(gentest::lines(entries("REUNIAO_CONSELHO_MUNICIPAL.XML")),
              gentest::lines({
                  "ADVERTENCIA 1: Indicativo: Arquivo RCMUNIC_201505_00001.PDF não encontrado | Tipo Conselho n.º: "
                  "1Natureza Conselho n.º: 01Data Inicio Conselho n.º: 01/03/2014",
                  "ADVERTENCIA 3: Indicativo: Arquivo RCMUNIC_201505_00003.PDF não encontrado | Tipo Conselho n.º: "
                  "03Natureza Conselho n.º: 02Data Inicio Conselho n.º: 05/05/2015",
                  "ERRO 3: Numero Sequencial não informado | Lançto Manual > 05.00 Conselho Municipal > 05.03 Reunião. "
                  "Tipo Conselho n.º: 03 - Natureza Conselho n.º: 02 - Data Inicio Conselho n.º: 05/05/2015",
              }));
}

// The errors keep the files out; the warnings do not.
TEST_F(ResponsiblePersonLayouts, ErrorsKeepTheFileOutWarningsDoNot)
{
    // With this off, a layout that logs any error writes no file, while warnings alone do not stop
    // it.
    ctx.options.filesWithErrors = false;
    for (const QString& layout : ResponsiblePersonLayoutNames)
        run(layout);
    // The three layouts with ERRO lines in the May run.
    for (const char* file : {"RESPONSAVEL.XML", "RESPONSAVEL_PERIODO_ATIVIDADE.XML", "REUNIAO_CONSELHO_MUNICIPAL.XML"})
        EXPECT_FALSE(exists(file)) << file;
    // Layouts with only warnings or no findings still write their file.
    for (const char* file : {"RESPONSAVEL_SALDO_DIVIDA.XML", "REMUNERACAO_RESPONSAVEL.XML", "CONTROLE_INTERNO_NORMAS.XML",
                             "CONTROLE_INTERNO_PLANO.XML", "CONTROLE_INTERNO_SCI.XML", "CONSELHO_MUNICIPAL.XML",
                             "MEMBRO_CONSELHO_MUNICIPAL.XML"})
        EXPECT_TRUE(exists(file)) << file;
}

// A term belongs to May when its date is in May; to January when it is a
// start from January on or an end up to January.
TEST_F(ResponsiblePersonLayouts, TermsOfTheMonthAndOfJanuary)
{
    // In May, exactly the eight terms dated in May come out, in code order.
    run("RESPONSAVEL_PERIODO_ATIVIDADE");
    EXPECT_EQ(column("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESPPA_Data"),
              QStringList({"04/05/2015", "05/05/2015", "06/05/2015", "07/05/2015", "08/05/2015", "11/05/2015",
                           "12/05/2015", "29/05/2015"}));

    // Switches the run to January of the same year.
    ctx.monthCode = "01";
    // Rewrites the same file name with January's selection.
    run("RESPONSAVEL_PERIODO_ATIVIDADE");
    // Starts: every one from January 2015 on (May, August and January
    // itself); ends: every one up to January (December 2014, January).
    EXPECT_EQ(column("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESPPA_Data"),
              QStringList({"04/05/2015", "05/05/2015", "06/05/2015", "08/05/2015", "11/05/2015", "12/05/2015",
                           "10/01/2015", "20/01/2015", "15/12/2014", "20/08/2015", "30/04/2015"}));
    // Row 3's attachment name follows the run's month and the output row: 201501 and 00003.
    EXPECT_EQ(column("RESPONSAVEL_PERIODO_ATIVIDADE.XML", "RESPPA_NomeArqPDF").at(2), "RESPPA_201501_00003.PDF");
}

// Checks the identifier rule alone, for the RESPONSAVEL layout unless stated.
TEST(ResponsibleIdentifier, ValueAndFindingOfEachIdentifier)
{
    const QString fix = "Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de Responsáveis.";
    // One identifier, its expected value and expected finding text.
    struct Case {
        const char* identifier;
        const char* value;
        const char* finding;   // empty: none
    } cases[] = {
        {"MAT123", "0000000123", ""},
        {"MAT 12 3", "0000000123", ""},
        {"MAT0", "", "Matricula do Responsável não pode ser vazio."},
        {"MAT", "", "Matricula do Responsável não pode ser vazio."},
        {"CPF529.982.247-25", "529.982.247-25", ""},
        {"CPF11.222.333/0001-81", "11.222.333/0001-81", ""},
        {"CPF529.982.247-26", "529.982.247-26", "CPF do Responsavel N.º: \"529.982.247-26\" é Inválido"},
        {"CPF11.222.333/0001-00", "11.222.333/0001-00", "CNPJ do Responsavel N.º: \"11.222.333/0001-00\" é Inválido"},
        {"CPF52998224725", "529.982.247-25", "CPF do Responsavel N.º: \"52998224725\" é Inválido"},
        {"CPF0", "", "CPF do Responsável não pode ser vazio."},
        {"CPF", "", "CPF do Responsável não pode ser vazio."},
    };
    // "MAT 12 3" shows spaces dropped and the digits padded to ten; bare CPF digits are formatted
    // yet still judged invalid.
    for (const Case& c : cases) {
        // The second argument names the layout and selects the how-to-fix text.
        const gen::ResponsibleIdentifier id = gen::judgeResponsibleIdentifier(QString::fromUtf8(c.identifier), "RESPONSAVEL");
        EXPECT_EQ(id.value, QString::fromUtf8(c.value)) << c.identifier;
        // A missing finding compares as an empty string.
        EXPECT_EQ(id.finding ? id.finding->description : QString(), QString::fromUtf8(c.finding)) << c.identifier;
        if (id.finding) {
            // For RESPONSAVEL every finding carries the same menu path.
            EXPECT_EQ(id.finding->howToFix, fix) << c.identifier;
        }
    }
    // Another layout gets its own how-to-fix for the same empty registration.
    EXPECT_EQ(gen::judgeResponsibleIdentifier("MAT0", "PATRIMONIO").finding->howToFix,
              "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão. Veja qual matricula esta "
              "cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual > 11.00 Responsaveis > 11.01 Cadastro e "
              "veja se o mesmo código se encontra cadastrado.");
}

// The two vetoed layouts of asset declarations, which no load ticks, run
// directly: the declarations of the terms of May with their registry office,
// and the document of each with its attachment.
TEST_F(ResponsiblePersonLayouts, VetoedAssetDeclarationsRunDirectly)
{
    // These layouts must be selected explicitly before run accepts them.
    m.setSelection(gen::LayoutSelection::allOf({"RESPONSAVEL_DECLARACAO_BEM", "DECLARACAO_BENS"}));
    // Supplier 40 acts as the registry office; its INSMF is output formatted in CG_Identificacao.
    db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDERECO) VALUES "
            "(40, 'Cartório do 1º Ofício', '03507415000144', 'Rua das Flores, 10')");
    // Declarations of the terms 1 (registration 123) and 3 (P3, by CPF) of
    // May, and of term 15 of April.
    db.exec("INSERT INTO ZEVAZ_RESPBEM (CODIGO, CODATIV, SEQUENCIA, DATA, TIPOBEM, COMPLEMENTO, NUMREGISTRO, CODIF, "
            "DATAAQUISICAO, VALOR) VALUES (1, 1, 1, '04.05.2015', '01', 'Casa', 'M-1234', 40, '10.02.2001', 250000.00)");
    // Declaration of term 3 without a registry, leaving those columns blank.
    db.exec("INSERT INTO ZEVAZ_RESPBEM (CODIGO, CODATIV, SEQUENCIA, DATA, TIPOBEM, COMPLEMENTO, NUMREGISTRO, CODIF, "
            "DATAAQUISICAO, VALOR) VALUES (2, 3, 1, '06.05.2015', '02', 'Terreno', NULL, NULL, '01.03.2010', 1500.5)");
    // Declaration of the April term 15, not output in May.
    db.exec("INSERT INTO ZEVAZ_RESPBEM (CODIGO, CODATIV, SEQUENCIA, DATA, TIPOBEM, COMPLEMENTO, NUMREGISTRO, CODIF, "
            "DATAAQUISICAO, VALOR) VALUES (3, 15, 1, '30.04.2015', '01', 'Abril', NULL, NULL, NULL, 1)");
    // Attachment of the declaration for registration 123, named by the last five digits of the
    // identifier.
    gentest::writeFile(outputPath("DB_201505_00123.PDF"), "%PDF");

    // Only the May declarations come out, one per term.
    run("RESPONSAVEL_DECLARACAO_BEM");
    // rows joins the chosen columns with spaces, so blank columns leave runs of spaces.
    EXPECT_EQ(rows("RESPONSAVEL_DECLARACAO_BEM.XML",
                   {"RESP_IdentificResponsavel", "TRESP_Codigo", "RESPPA_Tipo", "RESPPA_Data", "ORG_Codigo",
                    "RDB_NumSequencial", "RDB_Data", "TBEM_Codigo", "RDB_Complemento", "RDB_NumRegistro",
                    "RDB_CartorioRegistro", "RDB_EnderecoCartorio", "RDB_DataAquisicao", "CG_Identificacao",
                    "RDB_Valor"}),
              (QStringList{QString::fromUtf8("0000000123 6 1 04/05/2015 02 1 04/05/2015 01 Casa M-1234 Cartório do 1º "
                                             "Ofício Rua das Flores, 10 10/02/2001 03.507.415/0001-44 250000.00"),
                           "529.982.247-25 18 1 06/05/2015 02 1 06/05/2015 02 Terreno    01/03/2010  1500.50"}));
    // No findings for the declarations.
    EXPECT_TRUE(entries("RESPONSAVEL_DECLARACAO_BEM.XML").isEmpty());

    // The attachment name ends with the identifier's last five digits: 00123 and, from the CPF,
    // 24725.
    run("DECLARACAO_BENS");
    EXPECT_EQ(rows("DECLARACAO_BENS.XML", {"RESP_IdentificResponsavel", "TRESP_Codigo", "TDOC_Codigo", "DB_NomeArqPDF"}),
              (QStringList{"0000000123 6 14 DB_201505_00123.PDF", "529.982.247-25 18 14 DB_201505_24725.PDF"}));
    // Only the CPF holder's file is missing, reported as a warning on row 2.
    EXPECT_EQ(entries("DECLARACAO_BENS.XML"),
              (QStringList{"ADVERTENCIA 2: Indicativo: Crie ou altere Arquivo DB_201505_24725.PDF confome "
                           "solicitado pelo Aplic | Matricula Responsável n.º CPF529.982.247-25"}));
}
