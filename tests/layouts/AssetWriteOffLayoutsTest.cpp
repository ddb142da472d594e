// The asset write-off, depreciation and revaluation layouts on a small seeded
// database: the bytes of the eleven files and the log of May 2015; the tender
// number under the client record's numbering "M"; the authoriser's
// registration number.

#include "tests/layouts/LayoutRunSupport.h"

using namespace layouttest;

namespace {

const QStringList AssetWriteOffLayoutNames{"BAIXA_BENS_MOVEIS",
                          "BAIXA_BENS_IMOVEIS",
                          "DEPRECIACAO_BENS_IMOVEIS",
                          "DEPRECIACAO_BENS_MOVEIS",
                          "ITEM_DEPRECIACAO_BENS_IMOVEIS",
                          "ITEM_DEPRECIACAO_BENS_MOVEIS",
                          "REAVALIACAO_BENS",
                          "ITEM_REAVALIACAO_BENS_IMOVEIS",
                          "ITEM_REAVALIACAO_BENS_MOVEIS",
                          "COMISSAO_REAVALIACAO_BENS",
                          "MEMBRO_COMISSAO_REAVALIAC_BENS"};

const QString WriteOffMovableAccount = "123110101";
const QString WriteOffRealEstateAccount = "123210101";

// Write-off kinds: not mapped, sale with tender (01), donation (02), theft
// (03), sale of real estate (4), disposal (05).
enum Kind { Unmapped = 1, Sale = 2, Donation = 3, Theft = 4, PropertySale = 5, Disposal = 6 };
// Commissions: appointed in May, in February, in May without movements.
enum Commission { MayCommission = 1, FebruaryCommission = 2, InventoryCommission = 3 };

// What a write-off movement names besides its kind.
struct WriteOff {
    Value tender = Value();
    Value law = Value();
    Value policeReport = Value();
    Value process = Value();
};

class AssetWriteOffLayouts : public LayoutRun {
protected:
    AssetWriteOffLayouts()
        : LayoutRun("asset-write-off-layouts", AssetWriteOffLayoutNames)
    {
        const auto kind = [&](int code, const Value& court) {
            db.exec("INSERT INTO PT_CADBAI (CODIGO_BAI, CODIGO_TCE_BAI) VALUES (?, ?)", {code, court});
        };
        kind(Unmapped, Value());
        kind(Sale, 1);
        kind(Donation, 2);
        kind(Theft, 3);
        kind(PropertySale, 4);
        kind(Disposal, 5);
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Comprador Ltda', '11222333000181')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Sem Documento', NULL)");
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (1, '00012', 2015)");

        // Tenders: an auction of 2014 by the tender register's modality; one
        // with neither date nor process; a competition with its court kind.
        const auto tender = [&](int number, const Value& tenderKey, const char* tenderNumber, const Value& process,
                                const char* modality) {
            db.exec("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, LICITACAO, PROCLIC, MODLIC) VALUES (?, ?, ?, ?, ?)",
                    {number, tenderKey, tenderNumber, process, modality});
        };
        tender(1, 101, "000031/2014", "000031/14", "LEIL");
        tender(2, Value(), "000032/2015", Value(), "PE01");
        tender(3, 103, "000033/2015", "000033/15", "TOM3");
        db.exec("INSERT INTO CADLIC (NUMLIC, DATAE, ESPECIETCE) VALUES (101, ?, NULL)", {date("20.11.2014")});
        db.exec("INSERT INTO CADLIC (NUMLIC, DATAE, ESPECIETCE) VALUES (103, ?, '05')", {date("02.03.2015")});

        const auto commission = [&](int code, const char* ordinance, const char* day) {
            db.exec("INSERT INTO PT_COMISSAO_REAV (CODIGO_COM, PORTARIA_COM, DTPORTARIA_COM) VALUES (?, ?, ?)",
                    {code, ordinance, date(day)});
        };
        commission(MayCommission, "12", "04.05.2015");
        commission(FebruaryCommission, "7", "10.02.2015");
        commission(InventoryCommission, "15", "20.05.2015");
        // Members: by registration (twice), by CPF, without a type, by
        // registration without one; a member of February's commission.
        const auto member = [&](int commission, const Value& type, const Value& registration, const Value& cpf) {
            db.exec("INSERT INTO PT_MEMBRO_COM_REAV (CODIGO_MEM, CODIGO_COM_MEM, TIPO_MEM, MATRIC_MEM, CPF_MEM) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {++m_members, commission, type, registration, cpf});
        };
        member(MayCommission, "1 - Servidor", "4521", Value());
        member(MayCommission, "1 - Servidor", "4521", Value());
        member(MayCommission, "2 - Externo", Value(), "529.982.247-25");
        member(MayCommission, Value(), Value(), "111.444.777-35");
        member(InventoryCommission, "1 - Servidor", Value(), Value());
        member(FebruaryCommission, "1 - Servidor", "9999", Value());

        // Movable write-offs of May: an unmapped kind (with a supplier, not
        // looked for); sales by the auction, by the tender without date or
        // process (no supplier) and without tender; a theft; a donation
        // whose police report is left out; a disposal. A sale of April and a
        // write-off of the chamber are not in the file.
        asset({.code = 11, .plate = "1001", .supplier = 1});
        writeOff(11, Unmapped, "03.05.2015", "100.00");
        asset({.code = 12, .plate = "1002", .supplier = 1});
        writeOff(12, Sale, "05.05.2015", "250.00", {.tender = 1});
        asset({.code = 13, .plate = "1003", .supplier = 2});
        writeOff(13, Sale, "06.05.2015", "300.00", {.tender = 2});
        asset({.code = 14, .plate = "1004", .supplier = 1});
        writeOff(14, Sale, "07.05.2015", "350.00");
        asset({.code = 15, .plate = "1005"});
        writeOff(15, Theft, "08.05.2015", "400.00", {.policeReport = "BO 123/2015", .process = "PA 45/2015"});
        asset({.code = 16, .plate = "1006", .supplier = 1});
        writeOff(16, Donation, "09.05.2015", "450.00", {.policeReport = "BO 124/2015", .process = "PA 46/2015"});
        asset({.code = 17, .plate = "1007"});
        writeOff(17, Disposal, "10.05.2015", "500.00", {.law = "00012"});
        asset({.code = 21, .plate = "1011", .supplier = 1});
        writeOff(21, Sale, "30.04.2015", "50.00", {.tender = 1});
        asset({.code = 22, .plate = "1012", .entity = 2, .supplier = 1});
        writeOff(22, Donation, "11.05.2015", "60.00");

        // Real-estate write-offs: a sale by the competition under a
        // registered law; a sale without tender under an unregistered law; an
        // unmapped kind without law.
        asset({.code = 1, .plate = "501", .group = 1, .account = WriteOffRealEstateAccount});
        writeOff(1, PropertySale, "12.05.2015", "10000.00", {.tender = 3, .law = "12"});
        asset({.code = 2, .plate = "502", .group = 1, .account = WriteOffRealEstateAccount});
        writeOff(2, PropertySale, "13.05.2015", "20000.00", {.law = "77"});
        asset({.code = 3, .plate = "503", .group = 1, .account = WriteOffRealEstateAccount});
        writeOff(3, Unmapped, "14.05.2015", "30000.00");

        // Depreciations: two of one asset by one ordinance on one day, one of
        // a property by February's commission, one of the chamber, one of
        // April. Revaluations: a gain of a movable asset, one of zero, a gain
        // of a property.
        asset({.code = 18, .plate = "1008"});
        revaluation(18, MayCommission, "31.05.2015", "-150.00");
        revaluation(18, MayCommission, "31.05.2015", "-50.00");
        asset({.code = 4, .plate = "504", .group = 1, .account = WriteOffRealEstateAccount});
        revaluation(4, FebruaryCommission, "31.05.2015", "-1000.00");
        asset({.code = 23, .plate = "1013", .entity = 2});
        revaluation(23, MayCommission, "31.05.2015", "-80.00");
        revaluation(18, MayCommission, "30.04.2015", "-10.00");
        asset({.code = 19, .plate = "1009"});
        revaluation(19, MayCommission, "29.05.2015", "300.00");
        asset({.code = 20, .plate = "1010"});
        revaluation(20, MayCommission, "29.05.2015", "0.00");
        asset({.code = 5, .plate = "505", .group = 1, .account = WriteOffRealEstateAccount});
        revaluation(5, FebruaryCommission, "29.05.2015", "2500.55");
    }

    struct Asset {
        int code = 0;
        const char* plate = "";
        int group = 3;
        int entity = 1;
        QString account = WriteOffMovableAccount;
        Value supplier = Value();
    };
    void asset(const Asset& a)
    {
        db.exec("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, CODIGO_CPL_PAT, "
                "CODIGO_FOR_PAT) VALUES (?, ?, ?, ?, ?, ?)",
                {a.code, a.entity, a.group, a.plate, a.account, a.supplier});
    }

    // A write-off of the asset's whole value (a negative movement).
    void writeOff(int asset, int kind, const char* day, const char* value, const WriteOff& w = {})
    {
        db.exec("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, DATA_MOV, VALOR_MOV, CODIGO_BAI_MOV, "
                "NUMLIC_MOV, DOCUMENTO_MOV, BOLETIM_OCORRENCIA_MOV, PROC_ADM_MOV) VALUES (?, ?, 'B', ?, ?, ?, ?, ?, ?, ?)",
                {++m_movements, asset, date(day), -*Decimal::parse(QString::fromLatin1(value)), kind, w.tender, w.law,
                 w.policeReport, w.process});
    }
    void revaluation(int asset, int commission, const char* day, const char* value)
    {
        db.exec("INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, TIPO_MOV, DATA_MOV, VALOR_MOV, CODIGO_COM_MOV) "
                "VALUES (?, ?, 'R', ?, ?, ?)",
                {++m_movements, asset, date(day), *Decimal::parse(QString::fromLatin1(value)), commission});
    }

    int m_movements = 0;
    int m_members = 0;
};

} // namespace

TEST_F(AssetWriteOffLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : AssetWriteOffLayoutNames)
        run(layout);
    for (const QString& layout : AssetWriteOffLayoutNames)
        expectGolden(layout + ".XML");

    const QString unmapped = "Tipo de Baixa da Modalidade não foi parametrizado. | Entre no Menu Configurações > "
                             "Lançto. Manual > 20.00 Tipo de Baixa e parametrize os códigos em vermelho.";
    const QString register_ = "Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens";
    EXPECT_EQ(gentest::lines(entries("BAIXA_BENS_MOVEIS.XML")),
              gentest::lines({
                  "ERRO 1: " + unmapped,
                  "ADVERTENCIA 3: Identificação do Fornecedor não Encontrado no Cadastro do Patrimônio (Patrimônio "
                  "n.º 31003)!!! | " + register_ + " e informe o Fornecedor.",
                  "ERRO 3: Número da Licitação incompleto, sem o número ou sem o ano (Processo: 2, Ano: ). O arquivo "
                  "não será gerado enquanto este erro não for corrigido. | " + register_ + " (Patrimônio n.º 31003).",
                  "ERRO 4: Numero do Processo Licitatório não Encontrado no Cadastro do Patrimônio (Patrimônio n.º "
                  "31004). Obrigatorio quando o tipo de baixa for \"1-Venda (com licitação)\" | " + register_ + ".",
              }));
    EXPECT_EQ(gentest::lines(entries("BAIXA_BENS_IMOVEIS.XML")),
              gentest::lines({
                  "ADVERTENCIA 2: Lei não esta cadastrada na tabela de Leis (Lei: '77') | Configurações > Lançamento "
                  "Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)",
                  "ERRO 2: Número da Licitação não informado para o Imóvel n.º 00000000000000001502) | Módulo Patrimônio",
                  "ERRO 3: Lei/Ano não pode ser vazio.Chapa: 1/503 | PATRIMONIO > Cadastro > Aba Origem > Numero e data "
                  "do Docto.",
                  "ERRO 3: " + unmapped,
              }));
    EXPECT_EQ(gentest::lines(entries("DEPRECIACAO_BENS_IMOVEIS.XML")),
              gentest::lines({"ERRO 1: Matricula do Ordenador de Despesa não Informado. Empresa: 1 | Módulo TCE-MT > "
                              "Configurações > Entidade"}));
    EXPECT_EQ(gentest::lines(entries("DEPRECIACAO_BENS_MOVEIS.XML")),
              gentest::lines({"ERRO 1: Ordenador de Despesa que autorizou o lançamento contábil não encontrado. | "
                              "Configurações > Entidades > Aba Autorizador de Despesa > Campo Matricula."}));
    const QString commissionRegister = "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão.";
    EXPECT_EQ(gentest::lines(entries("MEMBRO_COMISSAO_REAVALIAC_BENS.XML")),
              gentest::lines({
                  "ERRO 1: Identificação do Membro da Comissão não Informado. CPF/Matricula: CPF111.444.777-35 | "
                      + commissionRegister,
                  "ERRO 4: Matricula do Responsável não pode ser vazio. | " + commissionRegister
                      + " Veja qual matricula esta cadastrada. Vá agora no Gerador TCE > Configurações > Lanç. Manual > "
                        "11.00 Responsaveis > 11.01 Cadastro e veja se o mesmo código se encontra cadastrado.",
              }));
    for (const char* layout : {"ITEM_DEPRECIACAO_BENS_IMOVEIS", "ITEM_DEPRECIACAO_BENS_MOVEIS", "REAVALIACAO_BENS",
                                  "ITEM_REAVALIACAO_BENS_IMOVEIS", "ITEM_REAVALIACAO_BENS_MOVEIS",
                                  "COMISSAO_REAVALIACAO_BENS"})
        EXPECT_TRUE(entries(QString::fromLatin1(layout) + ".XML").isEmpty()) << layout;

    // Movable assets: the police report only under modality 03; the tender
    // only under 01 (one whose tender has neither date nor process is left
    // out rather than written with a number without its year, one without a
    // tender names none); the supplier under 01, 02, 06 and 07.
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "BXMOV_NumBoletimOcorrencia"),
              QStringList({"", "", "", "BO 123/2015", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "PLIC_Numero"), QStringList({"", "00001/2014", "", "", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "MLIC_Codigo"), QStringList({"", "07", "08", "", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "CG_Identificacao"),
              QStringList({"", "11.222.333/0001-81", "11.222.333/0001-81", "", "11.222.333/0001-81", ""}));
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "BXMOV_Valor").first(), "100.00");
    // Real estate: the tender in eleven digits with the modality of its kind.
    EXPECT_EQ(column("BAIXA_BENS_IMOVEIS.XML", "PLIC_Numero"), QStringList({"00000000003/2015", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_IMOVEIS.XML", "MLIC_Codigo"), QStringList({"05", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_IMOVEIS.XML", "LEI_Numero"), QStringList({"00012/2015", "00077/2015", ""}));

    // Two depreciations of one asset, ordinance and day make one item.
    EXPECT_EQ(column("ITEM_DEPRECIACAO_BENS_MOVEIS.XML", "IDPMOV_Valor"), QStringList({"200.00"}));
    EXPECT_EQ(column("ITEM_DEPRECIACAO_BENS_IMOVEIS.XML", "DPIMOV_NumPortaria"), QStringList({"00000000007/2015"}));
    // A revaluation of zero is "3" with 0.00; depreciations are losses.
    EXPECT_EQ(column("ITEM_REAVALIACAO_BENS_MOVEIS.XML", "IRVMOV_ResultadoAvaliacao"),
              QStringList({"1", "3", "2", "2"}));
    EXPECT_EQ(column("ITEM_REAVALIACAO_BENS_MOVEIS.XML", "IRVMOV_Valor"),
              QStringList({"300.00", "0.00", "150.00", "50.00"}));
    // Each commission once per day and kind, depreciations included.
    EXPECT_EQ(column("REAVALIACAO_BENS.XML", "CMRVBENS_NumPortaria"),
              QStringList({"00000000012/2015", "00000000007/2015", "00000000012/2015", "00000000007/2015"}));
    EXPECT_EQ(column("REAVALIACAO_BENS.XML", "RVBENS_Tipo"), QStringList({"2", "1", "2", "1"}));
    // Commissions appointed in May, with or without movements.
    EXPECT_EQ(column("COMISSAO_REAVALIACAO_BENS.XML", "CMRVBENS_NumPortaria"),
              QStringList({"00000000012/2015", "00000000015/2015"}));
}

// With the client record's tender numbering "M" the tender number is the
// register's LICITACAO (ten characters), read as five digits.
TEST_F(AssetWriteOffLayouts, TenderNumberFromTheTenderRegisterWithNumberingM)
{
    db.exec("UPDATE CADCLI SET ZEVAZ_NUMLIC = 'M'");
    run("BAIXA_BENS_MOVEIS");
    run("BAIXA_BENS_IMOVEIS");
    EXPECT_EQ(column("BAIXA_BENS_MOVEIS.XML", "PLIC_Numero"), QStringList({"", "31201/2014", "", "", "", ""}));
    EXPECT_EQ(column("BAIXA_BENS_IMOVEIS.XML", "PLIC_Numero"), QStringList({"00000033201/2015", "", ""}));
}

// The authoriser's registration number in ten digits, without an entry.
TEST_F(AssetWriteOffLayouts, AuthoriserRegistrationNumber)
{
    db.exec("UPDATE TABEMPRESA SET MATR_ORDENA = '8.734' WHERE EMPRESA = 1");
    run("DEPRECIACAO_BENS_MOVEIS");
    run("DEPRECIACAO_BENS_IMOVEIS");
    EXPECT_EQ(column("DEPRECIACAO_BENS_MOVEIS.XML", "PESS_Matricula"), QStringList({"0000008734"}));
    EXPECT_EQ(column("DEPRECIACAO_BENS_IMOVEIS.XML", "PESS_Matricula"), QStringList({"0000008734"}));
    EXPECT_TRUE(log.entries().empty());
}
