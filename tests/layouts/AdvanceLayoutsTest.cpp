// The advance and per-diem layouts on a small seeded database: the bytes of
// the eight files and the log of May 2015, the return date with and without
// the period-end option, and the limit date of an advance in February of a
// leap year.

#include "tests/layouts/LayoutRunSupport.h"

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

using namespace layouttest;

namespace {

// The fixture receives this list, and FilesAndLogOfTheMonth walks it twice: first it runs every
// layout, then it compares each '<name>.XML' with its golden file. A name added here is therefore
// both generated and checked.
const QStringList AdvanceLayoutNames{"ADIANTAMENTO",   "DEVOLUCAO_ADIANTAMENTO",  "PRESTACAO_CONTAS_ADIANTAMENTO",
                          "PRESTACAO_CONTAS_ADIANT_DOC", "DIARIA", "ANULACAO_ESTORNO_DIARIA",
                          "PRESTACAO_CONTAS_DIARIA", "SOLICITACAO"};

// Text after ' | ' in the expected log lines about a creditor without a registration, in both
// ADIANTAMENTO and SOLICITACAO.
const QString RegistrationMenu = "Módulo Contas > Cadastros Auxiliares > Fornecedores > Aba Outras Opções > Matricula";
// Text after ' | ' in the expected DIARIA and PRESTACAO_CONTAS_DIARIA lines. The annulment file
// expects another menu, which the test builds itself.
const QString DailyAllowanceMenu = "Módulo Contas > Liquidação > Diárias";

// All data is seeded in the constructor, so each TEST_F starts from the same rows and may change
// them before calling run(). The four helpers below each wrap a single INSERT and fill in fixed
// defaults.
class AdvanceLayouts : public LayoutRun {
protected:
    // ctx and db are members reached through LayoutRun.
    AdvanceLayouts()
        : LayoutRun("advance-layouts", AdvanceLayoutNames)
    {
        // The court's posts: a plain code and one of six digits.
        data::RecordSet posts({data::FieldDef::text("CFPESS_CODIGO", 10), data::FieldDef::text("CFPESS_DESCRICAO", 100)});
        posts.appendRecord({"6", "Servidor Efetivo"});
        posts.appendRecord({"0102.03", "Motorista"});
        // DIARIA writes post '6' as '6' and post '010203' as '0102.03', and logs '99' as not a
        // valid value. Per diem posts are therefore matched against the codes saved here.
        data::Packet::save(posts, ctx.standardFilesFolder + "CARGO_FUNCAO_PESSOAL.XML", data::Packet::Encoding::Ansi);

        db.exec("UPDATE CADCLI SET CID = 'Exemplo'");
        // entry() always writes FICHA 1, so every commitment and every DESALD row below refers to
        // this one allocation.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '04', '1', 'N')");
        // Creditors: a servant, one without registration, one with a long registration.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, MATRICULA) VALUES (1, 'Servidor Um', '', '12345')");
        // This NULL registration only reaches advance 102, which logs the ADIANTAMENTO 'Matricula
        // ... não pode ser vazia' error.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, MATRICULA) VALUES (2, 'Servidor Dois', '', NULL)");
        // The registration has twelve characters. PRESTACAO_CONTAS_ADIANT_DOC writes
        // PESS_Matricula '1234567890', its first ten, while creditor 1's '12345' is left-padded to
        // '0000012345'.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, MATRICULA) VALUES (3, 'Servidor Tres', '', '123456789012')");
        // Advance laws: the entity's old and new one and another entity's.
        law(1, "00100", 2010, "09-Adiantamento");
        // LEI_Numero is expected to be '00150/2014'. Of entity 1's two laws with nature '09', the
        // 2014 one is taken even though its nature is upper case. Entity 2's law and the '05-LOA'
        // law are never taken.
        law(1, "00150", 2014, "09-ADIANTAMENTO");
        law(2, "00200", 2015, "09-Adiantamento");
        law(1, "00300", 2015, "05-LOA");
        // Budget changes of the allocation: without decree, two decrees in May, one in April.
        db.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR, DECRETO) VALUES (1, '02.05.2015', 10, NULL)");
        db.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR, DECRETO) VALUES (1, '20.05.2015', 10, '3')");
        db.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR, DECRETO) VALUES (1, '04.05.2015', 10, '7')");
        db.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR, DECRETO) VALUES (1, '04.04.2015', 10, '1')");

        // PKEMP, PKEMPA, NEMPG, DATAE, TPEM, CODIF, VADEM, PRODU, CATEC, DTPAG, ANULA
        entry(1, {}, "101", "10.05.2015", "AD", 1, "1000.00", "Adiantamento para material", "3.3.90.30.00");
        // Advance 102 has an empty history, which gives the history error. Together with 101 it
        // makes the two ADIANTAMENTO rows; advance 104, dated in April, adds none.
        entry(2, {}, "102", "12.05.2015", "AD", 2, "200.00", "", "3.3.90.39.00");
        // PKEMPA '1' ties this return to advance 101. Its DVADTO_Data is 20/05/2015, or 31/05/2015
        // when journalDatesAtPeriodEnd is set.
        entry(3, "1", "103", "20.05.2015", "DA", 1, "-300.00", "Devolução", "3.3.90.30.00");
        entry(4, {}, "104", "28.04.2015", "AD", 3, "500.00", "Adiantamento de abril", "3.3.90.39.00");
        // Two May liquidations of advance 101 give two SOLICITACAO rows. Each has
        // SOLIC_NumProcesso '00000000101/2015': the number padded to eleven digits, then the year.
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '11.05.2015', 600)");
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 2, '18.05.2015', 400)");
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '05.05.2015', 500)");
        // Accountability: advance 101 without documents, 104 with three.
        accountability(1, 1, "25.05.2015", "700.00", "A");
        accountability(4, 1, "15.05.2015", "500.00", "A");
        // 200 + 120.5 + 179.5 = 500, which equals the 500.00 accounted for advance 104.
        db.exec("INSERT INTO DESPESADDOC (PKEMP, NUMSUB, DOCUM, NOME, PRODU, TOTAL) VALUES "
                "(4, 1, 'NF 10', 'Papelaria Central', 'Papel', 200)");
        db.exec("INSERT INTO DESPESADDOC (PKEMP, NUMSUB, DOCUM, NOME, PRODU, TOTAL) VALUES "
                "(4, 1, 'NF 11', 'Mercado Bom Preço', 'Café e açúcar', 120.5)");
        db.exec("INSERT INTO DESPESADDOC (PKEMP, NUMSUB, DOCUM, NOME, PRODU, TOTAL) VALUES "
                "(4, 1, 'CF 12', 'Posto Estrada', 'Combustível', 179.5)");

        // Per diems: by registration with a post, by CPF, with a six-digit post,
        // returning before departure without registration, post nor purpose,
        // without kind nor departure date.
        entry(11, {}, "201", "04.05.2015", "OR", 1, "450.00", "Diárias", "3.3.90.14.00", "06.05.2015");
        perDiem(11, "1", " 123 45", "", "07.05.2015", "09.05.2015", "450.00", "2.5", "6", "Curso de capacitação");
        entry(12, {}, "202", "05.05.2015", "OR", 1, "300.00", "Diárias", "3.3.90.14.00", "07.05.2015");
        // Kind '2' identifies the person by CPF. It is written as digits only, and CFPESS_Codigo
        // and the document date stay empty. Its post '99' logs nothing, unlike commitment 18,
        // which is of kind '1'.
        perDiem(12, "2", "777", "529.982.247-25", "08.05.2015", "08.05.2015", "300.00", "1", "99", "Reunião");
        entry(13, {}, "203", "05.05.2015", "OR", 1, "150.00", "Diárias", "3.3.90.14.00", "08.05.2015");
        // Registration '55' becomes '0000000055'.
        perDiem(13, "1", "55", "", "10.05.2015", "11.05.2015", "150.00", "1", "010203", "Transporte de pacientes");
        entry(14, {}, "204", "06.05.2015", "OR", 1, "150.00", "Diárias", "3.3.90.14.00", "09.05.2015");
        // The return (18.05) is before the departure (20.05), and every identifying field is
        // empty. DIARIA row 4 logs four errors, and SOLICITACAO row 4 logs the registration and
        // description errors. Creditor 1 has a registration, so the empty value reported is the
        // per diem's own.
        perDiem(14, "1", "", "", "20.05.2015", "18.05.2015", "150.00", "1", "", "");
        entry(15, {}, "205", "07.05.2015", "OR", 1, "150.00", "Diárias", "3.3.90.14.00", "10.05.2015");
        // With no departure date the process number lacks its year, so row 5 is named and left
        // out. As the third accounted per diem, it repeats two errors as row 3 of
        // PRESTACAO_CONTAS_DIARIA.
        perDiem(15, "", "", "111.222.333-44", Value(), "18.05.2015", "150.00", "1", "", "Visita técnica");
        // Annulled per diems: identified by registration, and by a valid CPF.
        entry(16, {}, "206", "12.05.2015", "OR", 1, "200.00", "Diárias", "3.3.90.14.00", Value(), "200.00");
        // This is row 1 of ANULACAO_ESTORNO_DIARIA. It is written as '12345', unpadded, and its
        // empty CPF is still logged as 'Inválido'.
        perDiem(16, "1", "12345", "", "13.05.2015", "14.05.2015", "-200.00", "1", "6", "Viagem cancelada");
        entry(17, {}, "207", "13.05.2015", "OR", 1, "100.00", "Diárias", "3.3.90.14.00", Value(), "100.00");
        // A CPF given as bare digits is written punctuated, as '529.982.247-25'. This is the only
        // annulment without a log line.
        perDiem(17, "2", "12345", "52998224725", "14.05.2015", "14.05.2015", "-100.00", "1", "", "Evento adiado");
        // ... and annulled ones without any identification, and with a CPF whose check digits fail.
        entry(19, {}, "208", "20.05.2015", "OR", 1, "50.00", "Diárias", "3.3.90.14.00", Value(), "50.00");
        // Nothing identifies this row: it is logged as 'não pode ser vazio' and written empty.
        perDiem(19, "2", "", "", "21.05.2015", "21.05.2015", "-50.00", "1", "", "Viagem cancelada");
        entry(20, {}, "209", "21.05.2015", "OR", 1, "50.00", "Diárias", "3.3.90.14.00", Value(), "50.00");
        // '111.111.111-12' fails its check digits and is logged as 'Inválido', yet it is still
        // written as given.
        perDiem(20, "2", "8", "111.111.111-12", "22.05.2015", "22.05.2015", "-50.00", "1", "", "Viagem cancelada");
        accountability(11, 1, "12.05.2015", "450.00", "D");
        accountability(12, 1, "20.05.2015", "300.00", "D");
        accountability(15, 1, "21.05.2015", "150.00", "D");
        // A per diem without commitment number, of a post the court does not know.
        entry(18, {}, Value(), "14.05.2015", "OR", 1, "80.00", "Diárias", "3.3.90.14.00", "16.05.2015");
        perDiem(18, "1", "9", "", "15.05.2015", "15.05.2015", "80.00", "1", "99", "Entrega de documentos");
    }

    // Writes one ZEVAZ_LEI row. The nature text is stored exactly as given, including its case.
    void law(int entity, const char* number, int year, const char* nature)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, NATUREZA) VALUES (?, ?, ?, ?)",
                {entity, number, year, nature});
    }
    // Inserts one DESPES row on allocation 1. ELEMENTO is the two characters at index 7 of the
    // category, so '3.3.90.30.00' gives '30'. paid and annulled stay NULL when null. Otherwise
    // paid is read as a day.month.year text through date(), and annulled as a decimal. value must
    // be a parsable decimal text, because the parse result is dereferenced.
    void entry(int commitmentKey, const Value& advance, const Value& number, const char* day, const char* kind, int creditor,
               const char* value, const char* history, const char* economicCategory, const Value& paid = Value(),
               const Value& annulled = Value())
    {
        const QString c = QString::fromLatin1(economicCategory);
        db.exec("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, CODIF, VADEM, PRODU, CATEC, ELEMENTO, "
                "DTPAG, ANULA) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {commitmentKey, advance, number, date(day), kind, creditor, *Decimal::parse(QString::fromLatin1(value)),
                 QString::fromUtf8(history), c, c.mid(7, 2),
                 paid.isNull() ? Value() : Value(date(paid.asText().toLatin1().constData())),
                 annulled.isNull() ? Value() : Value(*Decimal::parse(annulled.asText()))});
    }
    // Writes one DESPESAD row. TIPO is stored as given; the seed uses 'A' for the advances and 'D'
    // for the per diems.
    void accountability(int commitmentKey, int number, const char* day, const char* value, const char* kind)
    {
        db.exec("INSERT INTO DESPESAD (PKEMP, NUMSUB, DTPRESTACAO, TOTALPRESTACAO, TIPO) VALUES (?, ?, ?, ?, ?)",
                {commitmentKey, number, date(day), *Decimal::parse(QString::fromLatin1(value)), kind});
    }
    // Writes one TCMCE_DIARIA row with NUMSUB 1 and fixed type, nature, document date, law and
    // city. That document date is what DIARIA writes as CFPESSD_DataDocumentoDiaria. departure may
    // be null; back, value and days must parse.
    void perDiem(int commitmentKey, const char* kind, const char* registration, const char* cpf, const Value& departure,
                 const char* back, const char* value, const char* days, const char* post, const char* purpose)
    {
        db.exec("INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, TIPO_IDENTIF, MATRICULA, CPF, DT_SAIDA, DT_CHEGADA, VLR_TOTAL, "
                "QTD, TIPODIARIA, NATUREZADIARIA, CARGO_CODIGO, DATADOCUMENTODIARIA, CARGOLEICRIACAO, CIDADE, MOTIVO) "
                "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, '1-Integral', '01-Servidor', ?, '05.05.2015', 'Lei 1.234/2010', "
                "'Cuiabá', ?)",
                {commitmentKey, kind, registration, cpf,
                 departure.isNull() ? Value() : Value(date(departure.asText().toLatin1().constData())), date(back),
                 *Decimal::parse(QString::fromLatin1(value)), *Decimal::parse(QString::fromLatin1(days)), post,
                 QString::fromUtf8(purpose)});
    }
};

} // namespace

// The log checks compare whole lists of lines, so any extra or missing finding fails the test.
TEST_F(AdvanceLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : AdvanceLayoutNames)
        run(layout);
    for (const QString& layout : AdvanceLayoutNames)
        expectGolden(layout + ".XML");

    // The entity's latest advance law; the first decree of the month.
    EXPECT_EQ(column("ADIANTAMENTO.XML", "LEI_Numero"), QStringList({"00150/2014", "00150/2014"}));
    EXPECT_EQ(column("ADIANTAMENTO.XML", "DECR_Numero"), QStringList({"00007/2015", "00007/2015"}));
    EXPECT_EQ(column("ADIANTAMENTO.XML", "ADTO_DataLimite"), QStringList({"31/05/2015", "31/05/2015"}));
    EXPECT_EQ(gentest::lines(entries("ADIANTAMENTO.XML")),
              gentest::lines({
                  "ERRO 2: Histórico do Empenho não pode ser vazia (Empenho n.º 102) | Módulo Contas > Despesa > 1 - Empenho",
                  "ERRO 2: Matricula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 102) | " + RegistrationMenu,
              }));

    // A return of -300.00 is written 300.00, kind 2, the return entry's number.
    EXPECT_EQ(column("DEVOLUCAO_ADIANTAMENTO.XML", "DVADTO_Valor"), QStringList({"300.00"}));
    EXPECT_EQ(column("DEVOLUCAO_ADIANTAMENTO.XML", "DVADTO_NumDocumento"), QStringList({"103"}));

    // Three documents give three rows; none gives one row with value 0.00.
    EXPECT_EQ(column("PRESTACAO_CONTAS_ADIANT_DOC.XML", "PCADDOC_Valor"),
              QStringList({"179.50", "200.00", "120.50", "0.00"}));
    EXPECT_EQ(column("PRESTACAO_CONTAS_ADIANT_DOC.XML", "PESS_Matricula"),
              QStringList({"1234567890", "1234567890", "1234567890", "0000012345"}));

    // The shared opening of both post messages in the DIARIA log.
    const QString posts = "O conteúdo do campo \"Codigo do Cargo\" ";
    // A per diem without its departure date or its commitment has no process
    // number: named here and left out of the file.
    const auto noProcessNumber = [](int row, const QString& parts) {
        return "ERRO " + QString::number(row) + ": Número do Processo incompleto, sem o número ou sem o ano (" + parts
            + "). O arquivo não será gerado enquanto este erro não for corrigido. | " + DailyAllowanceMenu;
    };
    EXPECT_EQ(gentest::lines(entries("DIARIA.XML")),
              gentest::lines({
                  "ERRO 4: A Matricula ou CPF do Funcionário não pode ser vazio (CPF: ) Nº Empenho: 204 | " + DailyAllowanceMenu,
                  "ERRO 4: O conteúdo do campo \"DIAR_Objetivo\" (\"\") é obrigatório e deve estar preenchido com um "
                  "valor válido, Nº Empenho: 204 | " + DailyAllowanceMenu,
                  "ERRO 4: " + posts + "(\"\") é obrigatório quando a diária for concedida a servidor (Nº Empenho: "
                  "204 | " + DailyAllowanceMenu,
                  "ERRO 4: O conteúdo do campo Data de Retorno \"18/05/2015\" não pode ser menor que o conteúdo do "
                  "campo Data de Saida \"20/05/2015\" - Nº Empenho: 204 | " + DailyAllowanceMenu,
                  noProcessNumber(5, "Empenho: 205, Ano da Saída: "),
                  "ERRO 5: Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: 205 - CPF: "
                  "111.222.333-44). Alguns campos deste xml necessitam desta informação para serem preenchidos. | "
                  + DailyAllowanceMenu,
                  "ERRO 5: O conteúdo do campo Data de Saida \"\" não é uma data válida - Nº Empenho: 205 | " + DailyAllowanceMenu,
                  noProcessNumber(6, "Empenho: , Ano da Saída: 2015"),
                  "ERRO 6: " + posts + "(\"99\") não é um valor válido. Nº Empenho:  | " + DailyAllowanceMenu,
              }));
    // By registration with the post; by CPF without post columns; a six-digit post.
    EXPECT_EQ(column("DIARIA.XML", "DIAR_IdentificBeneficiado").mid(0, 3),
              QStringList({"0000012345", "52998224725", "0000000055"}));
    // Only the first three rows are checked, which are the per diems of 201, 202 and 203.
    EXPECT_EQ(column("DIARIA.XML", "CFPESS_Codigo").mid(0, 3), QStringList({"6", "", "0102.03"}));
    EXPECT_EQ(column("DIARIA.XML", "CFPESSD_DataDocumentoDiaria").mid(0, 3),
              QStringList({"05/05/2015", "", "05/05/2015"}));

    // The trailing space is part of the expected text.
    const QString annulmentMenu = "Módulo Contas > Despesas > Liquidação > Diaria ";
    EXPECT_EQ(gentest::lines(entries("ANULACAO_ESTORNO_DIARIA.XML")),
              gentest::lines({
                  "ERRO 1: CPF do Beneficiado da Liquidação (Empenho N.º: 206 Inválido | " + annulmentMenu,
                  "ERRO 3: CPF do Beneficiado da Liquidação (Empenho N.º: 208 não pode ser vazio | " + annulmentMenu,
                  "ERRO 4: CPF do Beneficiado da Liquidação (Empenho N.º: 209 Inválido | " + annulmentMenu,
              }));
    EXPECT_EQ(column("ANULACAO_ESTORNO_DIARIA.XML", "DIAR_IdentificBeneficiado"),
              QStringList({"12345", "529.982.247-25", "", "111.111.111-12"}));

    // Only 205, the third accounted per diem, logs anything here.
    EXPECT_EQ(gentest::lines(entries("PRESTACAO_CONTAS_DIARIA.XML")),
              gentest::lines({noProcessNumber(3, "Empenho: 205, Ano da Saída: "),
                              "ERRO 3: Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: 205 - CPF: "
                              "111.222.333-44). Alguns campos deste xml necessitam desta informação para serem "
                              "preenchidos. | " + DailyAllowanceMenu}));

    const QString requests = "Módulo Contas > Prestação de Contas > 1 - Adiantamentos";
    EXPECT_EQ(gentest::lines(entries("SOLICITACAO.XML")),
              gentest::lines({
                  "ERRO 4: Matricula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 204) | " + RegistrationMenu,
                  "ERRO 4: Descrição da Solicitação não pode ser vazia (Empenho n.º 204) | " + requests,
                  "ERRO 5: Matricula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 205) | " + RegistrationMenu,
                  "ERRO 8: Número do Processo não pode ser vazia (Empenho n.º ) | " + requests,
                  "ERRO 9: Matricula do Fornecedor/Servidor não pode ser vazia (Empenho n.º 208) | " + RegistrationMenu,
              }));
    // The advance liquidated twice in the month gives two requests.
    EXPECT_EQ(column("SOLICITACAO.XML", "SOLIC_NumProcesso").filter("00000000101/2015").size(), 2);
}

// With the period-end option the return is dated the last day of the month,
// without it the return entry's own date.
TEST_F(AdvanceLayouts, ReturnDateFollowsThePeriodEndOption)
{
    // Both runs write the same file, and the second run's output replaces the first before it is
    // read.
    ctx.options.journalDatesAtPeriodEnd = true;
    run("DEVOLUCAO_ADIANTAMENTO");
    EXPECT_EQ(column("DEVOLUCAO_ADIANTAMENTO.XML", "DVADTO_Data"), QStringList({"31/05/2015"}));
    ctx.options.journalDatesAtPeriodEnd = false;
    run("DEVOLUCAO_ADIANTAMENTO");
    EXPECT_EQ(column("DEVOLUCAO_ADIANTAMENTO.XML", "DVADTO_Data"), QStringList({"20/05/2015"}));
}

// The limit date of an advance is the last day of the load month: the 29th
// in February of a leap year.
TEST_F(AdvanceLayouts, LimitDateInFebruaryOfALeapYear)
{
    // MEXER and ctx.year both move to 2016, and ctx gives February with its last day, 29. Advance
    // 101 is re-dated into that month and is the only advance there, so the file has one row.
    db.exec("UPDATE CADCLI SET MEXER = '2016'");
    db.exec("UPDATE DESPES SET DATAE = '10.02.2016' WHERE PKEMP = 1");
    ctx.year = "2016";
    ctx.monthCode = "02";
    ctx.dayCode = "29";
    run("ADIANTAMENTO");
    EXPECT_EQ(column("ADIANTAMENTO.XML", "ADTO_DataLimite"), QStringList({"29/02/2016"}));
    // No DESALD row falls in February 2016, so the decree number is empty.
    EXPECT_EQ(column("ADIANTAMENTO.XML", "DECR_Numero"), QStringList({""}));
}
