// The asset loan and inventory layouts: the loan term text with its findings;
// on a small seeded database the bytes of the seven files and the log of May
// 2015; the inventory without a commission by the end of the month and for an
// entity without movements.

#include "layouts/LoanTerm.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QFile>

using namespace layouttest;

namespace {

// ---------------------------------------------------------------- loan term

TEST(LoanTerm, TextAndFindingOfTheTermNumber)
{
    const QString assetRegister =
        "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio Grupo/Chapa: ";
    struct Case {
        const char* number;
        const char* year;
        const char* groupAndPlate;
        QString text;
        QString description;   // empty: no finding
        QString howToFix;
        bool leaveOut = false;
    };
    const Case cases[] = {
        // A dated term, with or without the asset.
        {"00123", "2015", "", "00000000123/2015", "", ""},
        {"00123", "2015", "3/1001", "00000000123/2015", "", ""},
        // Only the digits count; a term without date has no number and its row is left out.
        {"1-23", "2015", "", "00000000123/2015", "", ""},
        {"123", "", "3/1001", "",
         "Número do Termo do Comodato incompleto, sem o número ou sem o ano (Termo: 123, Ano: ). O arquivo não "
         "será gerado enquanto este erro não for corrigido.",
         "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e informe a data do Termo do patrimônio "
         "Grupo/Chapa: 3/1001",
         true},
        // Empty and zero: the term's own text with a single blank, or the
        // asset's.
        {"", "2015", "", "", "Número do Termo do Comodato não pode ser vazio", " "},
        {"0", "2015", "", "", "Número do Termo do Comodato não pode ser vazio", " "},
        {"00000", "", "", "", "Número do Termo do Comodato não pode ser vazio", " "},
        {"", "2015", "3/1001", "", "Número do Termo não pode ser vazio", assetRegister + "3/1001"},
        {"0", "2015", "1/501", "", "Número do Termo não pode ser vazio", assetRegister + "1/501"},
        {"TERMO", "2015", "1/501", "", "Número do Termo não pode ser vazio", assetRegister + "1/501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.year + " " + c.groupAndPlate);
        const gen::assets::LoanTerm term = gen::assets::loanTerm(
            QString::fromUtf8(c.number), QString::fromUtf8(c.year), QString::fromUtf8(c.groupAndPlate));
        EXPECT_EQ(term.text, c.text);
        EXPECT_EQ(term.leaveOut, c.leaveOut);
        ASSERT_EQ(term.finding.has_value(), !c.description.isEmpty());
        if (term.finding) {
            EXPECT_EQ(term.finding->description, c.description);
            EXPECT_EQ(term.finding->howToFix, c.howToFix);
        }
    }
}

// ---------------------------------------------------------------- layouts

const QStringList AssetLoanInventoryLayoutNames{"COMODATO_BENS",
                          "ITEM_COMODATO_BENS_MOVEIS",
                          "ITEM_COMODATO_BENS_IMOVEIS",
                          "COMISSAO_INV_BENS_MOVEIS",
                          "MEMBRO_COM_INV_BENS_MOVEIS",
                          "MEMBRO_INVENTARIO_BENS_MOVEIS",
                          "INVENTARIO_BENS_MOVEIS"};

const QString LoanMovableAccount = "123110101";
const QString LoanRealEstateAccount = "123210101";

class AssetLoanInventoryLayouts : public LayoutRun {
protected:
    AssetLoanInventoryLayouts()
        : LayoutRun("asset-loan-inventory-layouts", AssetLoanInventoryLayoutNames)
    {
        db.exec("INSERT INTO PT_CADPATS (CODIGO_SET, NOSET_SET) VALUES (1, 'Almoxarifado Central')");
        db.exec("INSERT INTO PT_CADPATS (CODIGO_SET, NOSET_SET) VALUES (2, 'Posto de Saúde')");

        // Movable assets on loan. Two lent under one term (one a vehicle),
        // with two acquisitions, a write-off, and movements of the kinds
        // the inventory leaves out; one received; one of neither kind
        // without a term number; one of the chamber; a term of April.
        asset({.code = 11, .plate = "1001", .acquired = "10.03.2014", .kind = "Cedido", .term = "00123/2015", .termDate = "12.05.2015",
               .deadline = "31.12.2016", .sector = 1, .description = "Ambulância"});
        db.exec("INSERT INTO VEICULO (PLACA, CODIGO_BEM_PAR) VALUES ('ABC1234', 11)");
        movement(11, "A", "10.03.2014", "1500.00");
        movement(11, "A", "10.04.2014", "500.00");
        movement(11, "C", "12.05.2015", "2000.00");
        movement(11, "S", "14.05.2015", "2000.00");
        asset({.code = 12, .plate = "1002", .acquired = "02.02.2014", .kind = "CEDIDO", .term = "00123/2015", .termDate = "12.05.2015",
               .deadline = "31.12.2016", .sector = 2, .description = "Cadeira de rodas"});
        movement(12, "A", "02.02.2014", "300.00");
        movement(12, "B", "28.05.2015", "-100.00");
        asset({.code = 13, .plate = "1003", .kind = "recebido", .term = "00124/2015", .termDate = "20.05.2015",
               .sector = 1, .description = "Mesa de reunião recebida"});
        asset({.code = 14, .plate = "1004", .kind = "EMPRESTADO", .term = "", .termDate = "21.05.2015", .sector = 1,
               .description = "Projetor"});
        asset({.code = 15, .plate = "1005", .entity = 2, .acquired = "05.01.2014", .kind = "CEDIDO", .term = "00200/2015",
               .termDate = "05.05.2015", .description = "Notebook da câmara"});
        movement(15, "A", "05.01.2014", "4000.00");
        asset({.code = 16, .plate = "1006", .acquired = "30.04.2015", .kind = "CEDIDO", .term = "00099/2015", .termDate = "30.04.2015",
               .description = "Bebedouro"});
        movement(16, "A", "30.04.2015", "250.00");

        // Real estate on loan: received in May under a term of May; lent
        // under a term of May but acquired in 2013; received in May without
        // a term; received in May under a term number without date.
        asset({.code = 21, .plate = "501", .group = 1, .account = LoanRealEstateAccount, .acquired = "10.05.2015",
               .kind = "RECEBIDO", .term = "00125/2015", .termDate = "10.05.2015", .deadline = "10.05.2019",
               .sector = 2, .description = "Prédio do posto de saúde cedido pelo Estado"});
        movement(21, "A", "10.05.2015", "90000.00");
        movement(21, "A", "10.06.2015", "5000.00");
        asset({.code = 22, .plate = "502", .group = 1, .account = LoanRealEstateAccount, .acquired = "15.03.2013",
               .kind = "CEDIDO", .term = "00126/2015", .termDate = "25.05.2015", .deadline = "25.05.2020",
               .sector = 1, .description = "Terreno da antiga estação"});
        movement(22, "A", "15.03.2013", "70000.00");
        asset({.code = 23, .plate = "503", .group = 1, .account = LoanRealEstateAccount, .acquired = "02.05.2015",
               .kind = "RECEBIDO", .term = Value(), .termDate = Value(), .description = "Sala comercial"});
        asset({.code = 24, .plate = "504", .group = 1, .account = LoanRealEstateAccount, .acquired = "03.05.2015",
               .kind = "RECEBIDO", .term = "00127", .termDate = Value(), .description = "Galpão"});
        // Acquired after the month: its movement of May is not counted.
        asset({.code = 25, .plate = "505", .group = 1, .account = LoanRealEstateAccount, .acquired = "01.06.2015",
               .kind = "C", .description = "Casa"});
        movement(25, "A", "31.05.2015", "7777.00");

        // Commissions: appointed in May (revaluation), in May (inventory),
        // in June. Members of the inventory commission: by registration, by
        // a valid CPF, by an invalid CPF of type 2, without a type, by
        // registration without one.
        commission(1, "12", "04.05.2015");
        commission(2, "15", "20.05.2015");
        commission(3, "30", "05.06.2015");
        member(1, "1 - Servidor", "3377", Value());
        member(2, "1 - Servidor", "4521", Value());
        member(2, "2 - Externo", Value(), "529.982.247-25");
        member(2, "2 - Externo", Value(), "123.456.789-00");
        member(2, Value(), Value(), "111.444.777-35");
        member(2, "1 - Servidor", Value(), Value());
    }

    struct Asset {
        int code = 0;
        const char* plate = "";
        int group = 3;
        int entity = 1;
        QString account = LoanMovableAccount;
        Value acquired = Value();
        Value kind = Value();
        Value term = Value();
        Value termDate = Value();
        Value deadline = Value();
        Value sector = Value();
        const char* description = "";
    };
    void asset(const Asset& a)
    {
        const auto day = [this](const Value& v) { return v.isNull() ? v : Value(date(v.asText().toLatin1())); };
        db.exec("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, CODIGO_CPL_PAT, DATAE_PAT, "
                "ORIG_PAT, ORIGTIPO_PAT, LEI_PAT, DATA_LEI_PAT, DTPRAZOCOM_PAT, CODIGO_SET_PAT, DISCR_PAT) "
                "VALUES (?, ?, ?, ?, ?, ?, 'O', ?, ?, ?, ?, ?, ?)",
                {a.code, a.entity, a.group, a.plate, a.account, day(a.acquired), a.kind, a.term, day(a.termDate),
                 day(a.deadline), a.sector, QString::fromUtf8(a.description)});
    }
    // A movement of the asset's entity.
    void movement(int asset, const char* kind, const char* day, const char* value)
    {
        db.exec("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, DATA_MOV, VALOR_MOV, EMPRESA_MOV) "
                "VALUES (?, ?, ?, ?, ?, (SELECT EMPRESA_PAT FROM PT_CADPAT WHERE CODIGO_PAT = ?))",
                {++m_movements, asset, kind, date(day), *Decimal::parse(QString::fromLatin1(value)), asset});
    }
    void commission(int code, const char* ordinance, const char* day)
    {
        db.exec("INSERT INTO PT_COMISSAO_REAV (CODIGO_COM, PORTARIA_COM, DTPORTARIA_COM) VALUES (?, ?, ?)",
                {code, ordinance, date(day)});
    }
    void member(int commission, const Value& type, const Value& registration, const Value& cpf)
    {
        db.exec("INSERT INTO PT_MEMBRO_COM_REAV (CODIGO_MEM, CODIGO_COM_MEM, TIPO_MEM, MATRIC_MEM, CPF_MEM) "
                "VALUES (?, ?, ?, ?, ?)",
                {++m_members, commission, type, registration, cpf});
    }

    int m_movements = 0;
    int m_members = 0;
};

} // namespace

TEST_F(AssetLoanInventoryLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : AssetLoanInventoryLayoutNames)
        run(layout);
    for (const QString& layout : AssetLoanInventoryLayoutNames)
        expectGolden(layout + ".XML");

    const QString assetRegister = "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio ";
    EXPECT_EQ(gentest::lines(entries("COMODATO_BENS.XML")),
              gentest::lines({"ERRO 4: Número do Termo do Comodato não pode ser vazio |  "}));
    // The term's error before the kind's.
    EXPECT_EQ(gentest::lines(entries("ITEM_COMODATO_BENS_MOVEIS.XML")),
              gentest::lines({
                  "ERRO 4: Número do Termo não pode ser vazio | " + assetRegister + "Grupo/Chapa: 3/1004",
                  "ERRO 4: Tipo do Comodato não pode ser vazio | " + assetRegister + "Grupo: 3 Chapa: 1004",
              }));
    // A term without a date has no number: named and left out.
    EXPECT_EQ(gentest::lines(entries("ITEM_COMODATO_BENS_IMOVEIS.XML")),
              gentest::lines({"ERRO 1: Número do Termo não pode ser vazio | " + assetRegister + "Grupo/Chapa: 1/503",
                              "ERRO 2: Número do Termo do Comodato incompleto, sem o número ou sem o ano (Termo: 00127, "
                              "Ano: ). O arquivo não será gerado enquanto este erro não for corrigido. | Entre no Módulo Patrimônio > Menu "
                              "Patrimônio > Cadastro de Bens e informe a data do Termo do patrimônio Grupo/Chapa: 1/504"}));
    EXPECT_TRUE(entries("COMISSAO_INV_BENS_MOVEIS.XML").isEmpty());
    const QString commissionRegister = "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão.";
    const QString noRegistration =
        "Matricula do Responsável não pode ser vazio. | " + commissionRegister
        + " Veja qual matricula esta cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual > 11.00 "
          "Responsaveis > 11.01 Cadastro e veja se o mesmo código se encontra cadastrado.";
    // Only members by registration are judged here; the others are masked.
    EXPECT_EQ(gentest::lines(entries("MEMBRO_COM_INV_BENS_MOVEIS.XML")),
              gentest::lines({"ERRO 6: " + noRegistration}));
    EXPECT_EQ(column("MEMBRO_COM_INV_BENS_MOVEIS.XML", "MCIBM_IdentificMembro"),
              QStringList({"0000003377", "0000004521", "529.982.247-25", "123.456.789-00", "111.444.777-35", ""}));
    // Here every member is judged, and one without a type is an error.
    EXPECT_EQ(gentest::lines(entries("MEMBRO_INVENTARIO_BENS_MOVEIS.XML")),
              gentest::lines({
                  "ERRO 4: CPF do Responsavel N.º: \"123.456.789-00\" é Inválido | " + commissionRegister
                      + " Veja qual matricula esta cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual "
                        "> 11.00 Responsaveis > 11.01 Cadastro e veja se o mesmo código se encontra cadastrado.",
                  "ERRO 5: Identificação do Membro da Comissão não Informado. CPF/Matricula: CPF111.444.777-35 | "
                      + commissionRegister,
                  "ERRO 6: " + noRegistration,
              }));
    EXPECT_TRUE(entries("INVENTARIO_BENS_MOVEIS.XML").isEmpty());

    // One term row for the two assets lent under it; the term of the
    // property acquired in 2013 has no item.
    EXPECT_EQ(column("COMODATO_BENS.XML", "COMD_NumTermo"),
              QStringList({"00000000125/2015", "00000000123/2015", "00000000124/2015", "", "00000000126/2015"}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_MOVEIS.XML", "COMD_NumTermo"),
              QStringList({"00000000123/2015", "00000000123/2015", "00000000124/2015", ""}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_MOVEIS.XML", "MOV_NumRP"),
              QStringList({"00000000000000031001", "00000000000000031002", "", ""}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_MOVEIS.XML", "ICOMD_Valor"),
              QStringList({"2000.00", "300.00", "0.00", "0.00"}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_MOVEIS.XML", "VEIC_Identificacao"), QStringList({"ABC1234", "", "", ""}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_IMOVEIS.XML", "COMD_NumTermo"),
              QStringList({"", "00000000125/2015"}));
    EXPECT_EQ(column("ITEM_COMODATO_BENS_IMOVEIS.XML", "ICOMD_Tipo"), QStringList({"2", "2"}));

    // The inventory commission of May 20; the entity's movements up to May 31
    // of assets acquired by then, without 'S' and 'C': 1500 + 500 + 300 -
    // 100 + 250 + 90000 + 70000.
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "CMINV_NumPortaria"), QStringList({"00000000015/2015"}));
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "INV_ValTotal"), QStringList({"162450.00"}));
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "INV_NomeArqPDF"), QStringList({"INV_201505_00015.PDF"}));
}

// Without a commission appointed by the end of the month the inventory still
// has its one row, with no ordinance and the error.
TEST_F(AssetLoanInventoryLayouts, InventoryWithoutCommissionByTheEndOfTheMonth)
{
    db.exec("DELETE FROM PT_COMISSAO_REAV WHERE CODIGO_COM <> 3");
    run("INVENTARIO_BENS_MOVEIS");
    // The file of this case is compared under a name of its own.
    const QString copy = "INVENTARIO_BENS_MOVEIS.no-commission.XML";
    QFile::remove(outputPath(copy));
    ASSERT_TRUE(QFile::copy(outputPath("INVENTARIO_BENS_MOVEIS.XML"), outputPath(copy)));
    expectGolden(copy);
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "CMINV_NumPortaria"), QStringList({""}));
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "INV_NomeArqPDF"), QStringList({"INV_201505_00000.PDF"}));
    EXPECT_EQ(gentest::lines(entries("INVENTARIO_BENS_MOVEIS.XML")),
              gentest::lines({"ERRO 1: Numero da Portaria não pode ser vazia. | Módulo Patrimonio > Menu Tabelas > "
                              "Cadastro de Comissão > Deverá haver pelo menos uma comissão cadastrada com sua "
                              "portaria. Caso ja tenha cadastrado, verifique tambem os registros de movimentação de "
                              "bens se foi informado o código de comissão. (Necessário para todos os registros)"}));
}

// An entity without movements up to the end of the month gets its row with
// 0.00; every entity chosen counts the movements of all.
TEST_F(AssetLoanInventoryLayouts, InventoryValueByEntity)
{
    db.exec("DELETE FROM PT_MOVBEM WHERE EMPRESA_MOV = 2");
    ctx.entity = "2";
    run("INVENTARIO_BENS_MOVEIS");
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "INV_ValTotal"), QStringList({"0.00"}));
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "CMINV_NumPortaria"), QStringList({"00000000015/2015"}));
    EXPECT_TRUE(log.entries().empty());

    db.exec("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, DATAE_PAT) VALUES (31, 2, '01.02.2015')");
    db.exec("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, DATA_MOV, VALOR_MOV, EMPRESA_MOV) "
            "VALUES (100, 31, 'A', '01.02.2015', 40.00, 2)");
    ctx.entity = "0";
    run("INVENTARIO_BENS_MOVEIS");
    EXPECT_EQ(column("INVENTARIO_BENS_MOVEIS.XML", "INV_ValTotal"), QStringList({"162490.00"}));
}
