// The asset register layouts on a small seeded database: the bytes of the
// four files and the log of May 2015, and the day from which a purchase needs
// its invoice.

#include "tests/layouts/LayoutRunSupport.h"

using namespace layouttest;

namespace {

const QStringList AssetLayoutNames{"BENS_IMOVEIS", "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO", "BENS_IMOVEIS_EMPENHO"};

const QString MovableAccount = "123110101";
const QString RealEstateAccount = "123210101";

class AssetLayouts : public LayoutRun {
protected:
    AssetLayouts()
        : LayoutRun("asset-layouts", AssetLayoutNames)
    {
        // Departments (organ, unit) through their sectors: a unit of one
        // character, one of two, and a department without organ and unit.
        const auto department = [&](int code, const Value& organ, const Value& unit) {
            db.exec("INSERT INTO PT_CADPATD (CODIGO_DES, ORGAO_DES, UNIDADE_DES) VALUES (?, ?, ?)", {code, organ, unit});
            db.exec("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (?, ?)", {code, code});
        };
        department(1, "04", "1");
        department(2, "05", "01");
        department(3, Value(), Value());

        // Allocations: a budget one, an extra-budgetary one, one of the
        // chamber and one with a unit of one character.
        const auto allocation = [&](int allocationNumber, int entity, const char* organ, const char* unit, const char* extra) {
            db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA) VALUES (?, ?, ?, ?, ?)",
                    {allocationNumber, entity, organ, unit, extra});
        };
        allocation(1, 1, "04", "01", "N");
        allocation(2, 1, "07", "02", "S");
        allocation(3, 2, "01", "01", "N");
        allocation(4, 1, "06", "1", "N");
        // Commitment 123 of the city hall and, with the same number, of the
        // chamber; an extra-budgetary one with its former location code.
        const auto commitment = [&](int commitmentKey, int entity, const char* number, int allocationNumber, const Value& formerLocation) {
            db.exec("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODLO_ANT) "
                    "VALUES (?, ?, ?, ?, ?, 'ES', 1000, ?)",
                    {commitmentKey, entity, number, allocationNumber, date("04.05.2015"), formerLocation});
        };
        commitment(1, 1, "123", 1, Value());
        commitment(2, 1, "124", 2, "0109030");
        commitment(3, 2, "123", 3, Value());
        commitment(4, 1, "125", 4, Value());
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Cartório do 1º Ofício', '03.564.245/0001-10')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Doador Cadastrado Ltda', '11.222.333/0001-81')");

        // Real estate: bought with its law and commitment; donated without a
        // location, law or acquisition movement, its donor's name from the
        // creditors; incorporated without a reason and with a law of number
        // zero; written off in June; received on loan; acquired in April.
        asset({.code = 1, .plate = "501", .group = 1, .description = "Terreno urbano", .location = "Rua A, 10",
               .origin = "C", .law = "00012/2015", .commitment = "123", .notary = 1, .account = RealEstateAccount});
        asset({.code = 2, .plate = "502", .group = 1, .description = "Casa doada", .origin = "D",
               .donorId = "11222333000181", .account = RealEstateAccount});
        movement(2, "R", "300.00", RealEstateAccount);
        asset({.code = 3, .plate = "503", .group = 1, .description = "Prédio antigo", .location = "Rua B, 20",
               .origin = "P", .law = "00000/2015", .commitment = "125", .account = RealEstateAccount});
        asset({.code = 4, .plate = "504", .group = 1, .description = "Sala baixada em junho", .location = "Rua C",
               .origin = "C", .account = RealEstateAccount, .writtenOff = "10.06.2015"});
        asset({.code = 5, .plate = "505", .group = 1, .description = "Imóvel em comodato", .location = "Rua D",
               .origin = "O", .originKind = "recebido", .account = RealEstateAccount});
        asset({.code = 6, .plate = "506", .group = 1, .description = "Imóvel de abril", .location = "Rua E",
               .origin = "C", .account = RealEstateAccount, .day = "30.04.2015"});

        // Movable assets: bought with invoice and two acquisition movements;
        // bought without invoice (a commitment named by number only);
        // donated without donor; donated with the donor's name from the
        // creditors; transferred; incorporated without description; bought on
        // an extra-budgetary commitment; bought with an empty commitment in a
        // department without organ and unit; transferred and written off in
        // May; transferred and written off in June; received on loan.
        asset({.code = 11, .plate = "1001", .description = "Computador", .origin = "C", .invoice = "555"});
        movement(11, "A", "250.50", MovableAccount);
        asset({.code = 12, .plate = "1002", .description = "Impressora", .origin = "C", .sector = 2});
        asset({.code = 13, .plate = "1003", .description = "Cadeira doada", .origin = "D"});
        asset({.code = 14, .plate = "1004", .description = "Mesa doada", .origin = "D", .donorId = "11222333000181"});
        asset({.code = 15, .plate = "1005", .description = "Armário transferido", .origin = "F"});
        asset({.code = 16, .plate = "1006", .description = "", .origin = "I"});
        asset({.code = 17, .plate = "1007", .description = "Bebedouro", .origin = "C", .invoice = "777", .sector = 2});
        asset({.code = 18, .plate = "1008", .description = "Ventilador", .origin = "C", .invoice = "888", .sector = 3});
        asset({.code = 19, .plate = "1009", .description = "Estante baixada em maio", .origin = "F",
               .writtenOff = "20.05.2015"});
        asset({.code = 20, .plate = "1010", .description = "Estante baixada em junho", .origin = "F",
               .writtenOff = "10.06.2015"});
        asset({.code = 21, .plate = "1011", .description = "Veículo em comodato", .origin = "O", .originKind = "RECEBIDO"});
        paidBy(11, 1, "123");
        paidBy(12, Value(), "125");
        paidBy(17, 2, "124");
        paidBy(18, Value(), Value());
    }

    struct Asset {
        int code = 0;
        const char* plate = "";
        int group = 3;
        Value description = Value();
        Value location = Value();
        const char* origin = "C";
        Value originKind = Value();
        Value law = Value();
        Value commitment = Value();
        Value invoice = Value();
        Value notary = Value();
        Value donorId = Value();
        QString account = MovableAccount;
        const char* writtenOff = nullptr;
        const char* day = "05.05.2015";
        int sector = 1;
    };

    // An asset of the city hall with its acquisition movement of 1000.00.
    void asset(const Asset& a)
    {
        db.exec("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, PROPRI_PAT, "
                "DATAE_PAT, ORIG_PAT, ORIGTIPO_PAT, OBS_PAT, CPFCNPJ_DOACAO_PAT, LEI_PAT, NEMPG_PAT, NOTA_PAT, "
                "CODIGO_CAR_PAT, CODIGO_CPL_PAT, DTPAG_PAT, CODIGO_BAI_PAT, CODIGO_SET_PAT) "
                "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {a.code, a.group, a.plate, a.description, a.location, date(a.day), a.origin, a.originKind, a.donorId,
                 a.law, a.commitment, a.invoice, a.notary, a.account,
                 a.writtenOff ? Value(date(a.writtenOff)) : Value(), a.writtenOff ? Value(1) : Value(), a.sector});
        if (a.code != 2)
            movement(a.code, "A", "1000.00", a.account);
    }
    void movement(int asset, const char* kind, const char* value, const QString& account)
    {
        db.exec("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, VALOR_MOV, CODIGO_CPL_MOV) "
                "VALUES (?, ?, ?, ?, ?)",
                {++m_movements, asset, kind, *Decimal::parse(QString::fromLatin1(value)), account});
    }
    void paidBy(int asset, const Value& commitmentKey, const Value& number)
    {
        db.exec("INSERT INTO PT_CADPAT_EMPEN (CODIGO_PAT_PTE, NEMPG_PTE, ANOEMP_PTE, PKEMP_PTE) VALUES (?, ?, ?, ?)",
                {asset, number, number.isNull() ? Value() : Value("2015"), commitmentKey});
    }

    int m_movements = 0;
};

} // namespace

TEST_F(AssetLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : AssetLayoutNames)
        run(layout);
    for (const QString& layout : AssetLayoutNames)
        expectGolden(layout + ".XML");

    EXPECT_EQ(gentest::lines(entries("BENS_IMOVEIS.XML")),
              gentest::lines({
                  "ERRO 2: Localização do Bem não pode ser vazio (Grupo/Chapa: 1502) | Módulo Patrimônio > Menu "
                  "Patrimônio > Cadastro de Bens > Aba Bens Imoveis > Campo Propriedade. ",
                  "ERRO 3: Motivo da Incorporação do Bem não pode ser vazio (Grupo/Chapa: 1503) | Módulo Patrimônio > "
                  "Menu Patrimônio > Cadastro de Bens > Aba Dados Cadastrais > Campo Observaçoes Complementares. ",
              }));
    const QString menu = "Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens";
    EXPECT_EQ(gentest::lines(entries("BENS_MOVEIS.XML")),
              gentest::lines({
                  "ERRO 2: Campo Nota Fiscal não pode ser vazio (GRUPO: 3 - CHAPA: 1002) | " + menu,
                  "ERRO 3: Número do CPF/CPNJ do Doador do Bem não pode ser vazio | " + menu + " (GRUPO: 3 - CHAPA: 1003)",
                  "ERRO 3: Nome do Doador do Bem não pode ser vazio | " + menu + " (GRUPO: 3 - CHAPA: 1003)",
                  "ERRO 6: Descrição do Bem não pode ser vazio (GRUPO: 3 - CHAPA: 1006) | " + menu,
              }));
    const QString change = "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio "
                           "Grupo/Chapa: 31008";
    EXPECT_EQ(gentest::lines(entries("BENS_MOVEIS_EMPENHO.XML")),
              gentest::lines({
                  "ERRO 4: Número do Empenho não pode ser vazio | " + change,
                  "ERRO 4: Código do Orgão não pode ser vazio | " + change,
                  "ERRO 4: Código da Unidade não pode ser vazio | " + change,
              }));
    EXPECT_TRUE(entries("BENS_IMOVEIS_EMPENHO.XML").isEmpty());

    // The property is named by the same key in both files.
    EXPECT_EQ(column("BENS_IMOVEIS.XML", "IMOV_Matricula").first(), "00000000000000001501");
    EXPECT_EQ(column("BENS_IMOVEIS_EMPENHO.XML", "IMOV_Matricula"),
              QStringList({"00000000000000001501", "00000000000000001503"}));
    // Only the city hall's commitment 123 pays for its property.
    EXPECT_EQ(column("BENS_IMOVEIS_EMPENHO.XML", "UNOR_Codigo"), QStringList({"001", "01"}));
    // Without an acquisition movement the value is 0.00; two are summed.
    EXPECT_EQ(column("BENS_IMOVEIS.XML", "IMOV_Valor"), QStringList({"1000.00", "0.00", "1000.00"}));
    EXPECT_EQ(column("BENS_MOVEIS.XML", "MOV_ValAquisicao").first(), "1250.50");
    // Unit "1" of the department becomes "01", "01" becomes "001"; the
    // extra-budgetary commitment takes its former location code.
    EXPECT_EQ(column("BENS_MOVEIS_EMPENHO.XML", "UNOR_Codigo"), QStringList({"01", "001", "003", "0"}));
    EXPECT_EQ(column("BENS_MOVEIS_EMPENHO.XML", "ORG_Codigo"), QStringList({"04", "05", "09", ""}));
}

// A purchase acquired before 01/01/2006 needs no invoice; one acquired on
// that day does.
TEST_F(AssetLayouts, InvoiceFromTheFirstDayOf2006)
{
    struct Case {
        const char* year;
        const char* month;
        const char* day;
        bool error;
    };
    for (const Case& c : {Case{"2005", "12", "31.12.2005", false}, Case{"2006", "01", "01.01.2006", true}}) {
        db.exec("DELETE FROM PT_MOVBEM");
        db.exec("DELETE FROM PT_CADPAT_EMPEN");
        db.exec("DELETE FROM PT_CADPAT");
        db.exec("UPDATE CADCLI SET MEXER = ?", {c.year});
        ctx.monthCode = c.month;
        log.clear();
        asset({.code = 1, .plate = "1", .description = "Mesa", .origin = "C", .day = c.day});
        run("BENS_MOVEIS");
        EXPECT_EQ(column("BENS_MOVEIS.XML", "MOV_DataAquisicao"), QStringList({QString::fromLatin1(c.day).replace('.', '/')}));
        EXPECT_EQ(entries("BENS_MOVEIS.XML").size(), c.error ? 1 : 0) << c.day;
    }
}

// The name of an asset in the messages is cut to 40 characters, however long
// its group and plate, and the file is still built.
TEST_F(AssetLayouts, LongGroupAndPlateAreCutInTheMessages)
{
    db.exec("DELETE FROM PT_MOVBEM");
    db.exec("DELETE FROM PT_CADPAT_EMPEN");
    db.exec("DELETE FROM PT_CADPAT");
    asset({.code = 1, .plate = "123456789012345", .group = 1234567890, .description = "", .origin = "F"});
    run("BENS_MOVEIS");
    EXPECT_EQ(gentest::lines(entries("BENS_MOVEIS.XML")),
              gentest::lines({"ERRO 1: Descrição do Bem não pode ser vazio (GRUPO: 1234567890 - CHAPA: 1234567890123) | "
                              "Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens"}));
    EXPECT_EQ(column("BENS_MOVEIS.XML", "MOV_NumRP"), QStringList({"67890123456789012345"}));
}
