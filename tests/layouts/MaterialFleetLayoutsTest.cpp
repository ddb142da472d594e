// The material and fleet layouts on a small seeded database: the bytes of the
// five files and their log in May 2015, the opening stock of the initial
// load, and the duplicate-key check of the exits by requisition.

#include "tests/layouts/LayoutRunSupport.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"

#include <QFile>

using namespace layouttest;

namespace {

const QStringList MaterialFleetLayoutNames{"MOVIMENTO_MATERIAL", "MOVIMENTO_MATERIAL_REQUISICAO", "VEICULO", "USO_MENSAL_VEICULO",
                          "SEGURO_OBRIGATORIO_VEICULO"};

const QString VehicleMenu = "Módulo Compras > 06.Frota > 06.01 Cadastro de Veículos";

class MaterialFleetLayouts : public LayoutRun {
protected:
    MaterialFleetLayouts()
        : LayoutRun("material-fleet-layouts", MaterialFleetLayoutNames)
    {
        // Allocations: one of the city hall, one without organ, one of the
        // chamber. The city hall's budget rows are entered out of their
        // order: the first is the lowest allocation, 10.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (1, 1, '04', '01')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (2, 1, NULL, NULL)");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (3, 2, '01', '01')");
        db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (20, 1, '06', '02')");
        db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (10, 1, '07', '3')");
        db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE) VALUES (30, 2, '01', '01')");

        // Purchase-order items: without sub-detail, with one, with none
        // given; on the allocation without organ; of the chamber; fuel.
        // Order 400 has no allocation.
        order(100, 1, 1, "30", "01", "00");
        order(100, 2, 1, "30", "01", "01");
        order(100, 3, 1, "30", "02", Value());
        order(200, 1, 2, "30", "03", "00");
        order(300, 1, 3, "30", "01", "00");
        order(500, 1, 1, "30", "01", "02");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('PAPEL', 'Papel A4', 'RESMA', 'M')");
        db.exec("INSERT INTO CADEST (CADPRO, DISC1, UNID1, TIPOPRO) VALUES ('GASOLINA', 'Gasolina comum', 'L', 'C')");
        db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('L', 'Litro')");
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR, PLACA) VALUES (1, 'Frota da Saúde', 'ABC1234')");
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR, PLACA) VALUES (2, 'Gabinete', NULL)");
        db.exec("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR, PLACA) VALUES (3, 'Frota de Obras', 'ABCD1234')");

        // The opening stock of both entities; one item without allocation.
        requisition(1, "00000", 100, "31.12.2014", "N");
        item(1, 1, "PAPEL", 1, "10", "100.00", "0", "0");
        item(1, 2, "PAPEL", 1, "5.5", "55.25", "0.5", "5.25");
        requisition(2, "00000", 400, "31.12.2014", "N");
        item(2, 1, "PAPEL", 1, "3", "30.00", "0", "0");
        requisition(3, "00000", 300, "31.12.2014", "N");
        item(3, 1, "PAPEL", 2, "2", "20.00", "0", "0");

        // May: entries; exits of the same day and class, and of another
        // requisition; an exit on the allocation without organ; an entry
        // without allocation; an exit of the chamber; an exit of April.
        requisition(10, "00010", 100, "05.05.2015", "N");
        item(10, 1, "PAPEL", 1, "4", "40.00", "0", "0");
        item(10, 2, "PAPEL", 1, "2", "30.00", "0", "0");
        item(10, 3, "PAPEL", 1, "1", "10.00", "0", "0");
        requisition(11, "00011", 100, "05.05.2015", "S", 1);
        item(11, 1, "PAPEL", 1, "0", "0", "2", "20.00");
        item(11, 2, "PAPEL", 1, "0", "0", "1.5", "22.50");
        requisition(12, "00012", 100, "12.05.2015", "S", 2);
        item(12, 1, "PAPEL", 1, "0", "0", "1", "10.00");
        requisition(13, "00013", 200, "13.05.2015", "S");
        item(13, 1, "PAPEL", 1, "0", "0", "1", "7.00");
        requisition(14, "00014", 400, "14.05.2015", "N");
        item(14, 1, "PAPEL", 1, "1", "9.00", "0", "0");
        requisition(15, "00015", 300, "06.05.2015", "S");
        item(15, 1, "PAPEL", 2, "0", "0", "1", "10.00");
        requisition(16, "00016", 100, "20.04.2015", "S");
        item(16, 1, "PAPEL", 1, "0", "0", "1", "10.00");

        // Fuel for the vehicles, one requisition each.
        int key = 20;
        for (const char* plate : {"ABC1234", "XYZ9876", "ABCD1234", "NODEP12", "OUT1234"}) {
            requisition(key, QString::number(key).rightJustified(5, '0'), 500, "15.05.2015", "S", 3);
            item(key, 1, "GASOLINA", 1, "0", "0", "40", "200.00", plate);
            ++key;
        }

        // Departments and sectors of the vehicles' assets; sector 9 has no
        // department.
        department(1, 1, "04", "01");
        department(2, 2, "01", "01");
        department(3, 1, "05", "1");
        db.exec("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (9, 99)");
        asset(1, "3001", "10.05.2015", 1);
        asset(2, "3002", "11.05.2015", 3);
        asset(3, "3003", "12.05.2015", 1);
        asset(4, "3004", "13.05.2015", 9);
        asset(5, "3005", "10.06.2014", 1);
        asset(6, "3006", "14.05.2015", 2);

        // Vehicles: every fuel and a few types, with and without odometer,
        // plates of seven and of eight characters, one without type, one
        // without department, one of an earlier year, one of the chamber,
        // and one outside the asset register that paid its insurance.
        vehicle({"ABC1234", "G", "Ambulância", "1", "S", "8.5", 1, "10.05.2015", "105.65"});
        vehicle({"XYZ9876", "D", "Caminhão basculante", "2", "N", "3", 2, "12.05.2015", Value()});
        vehicle({"ABCD1234", "A", "Motocicleta", Value(), "S", Value(), 3, Value(), Value()});
        vehicle({"NODEP12", "F", "Trator", "4", "S", "12", 4, Value(), Value()});
        vehicle({"OLD5555", "F", "Ônibus escolar", "7", "S", "4", 5, "20.05.2015", "100.00"});
        vehicle({"CAM2222", "G", "Sedã", "5", "N", "11", 6, "20.05.2015", "80.00"});
        vehicle({"OUT1234", "G", "Caminhonete", "3", "S", "9", Value(), "21.05.2015", "90.00"});

        // Gate-log exits: several of one vehicle in May (and one in April),
        // one without odometer, the eight-character plate, one without
        // department, one without fuel requisition.
        exit(1, "ABC1234", "28.04.2015", 50, 100);
        exit(2, "ABC1234", "04.05.2015", 100, 180);
        exit(3, "ABC1234", "20.05.2015", 260, 350);
        exit(4, "ABC1234", "10.05.2015", 180, 260);
        exit(5, "XYZ9876", "06.05.2015", 1000, 1100);
        exit(6, "ABCD1234", "07.05.2015", 5000, 5100);
        exit(7, "NODEP12", "08.05.2015", 10, 20);
        exit(8, "OLD5555", "09.05.2015", 700, 800);
    }

    void order(int number, int item, int allocationNumber, const char* element, const char* detail, const Value& subDetail)
    {
        db.exec("INSERT INTO ICADPED_FIC (NUMPED, ITEM, FICHA, ELEMENTO, DESDOBRO, SUBDESDOBRO) VALUES (?, ?, ?, ?, ?, ?)",
                {number, item, allocationNumber, element, detail, subDetail});
    }
    void requisition(int key, const QString& number, int order, const char* day, const char* exit,
                     const Value& costCentre = Value())
    {
        db.exec("INSERT INTO REQUI (REQUI, NUM, NUMPED, DATAE, SAID, CODCCUSTO) VALUES (?, ?, ?, ?, ?, ?)",
                {key, number, order, date(day), exit, costCentre});
    }
    void item(int requisition, int item, const char* material, int entity, const char* quantityIn, const char* valueIn,
              const char* quantityOut, const char* valueOut, const Value& plate = Value())
    {
        const auto amount = [](const char* text) { return Value(*Decimal::parse(QString::fromLatin1(text))); };
        db.exec("INSERT INTO ICADREQ (REQUI, ITEM, CADPRO, EMPRESA, QUAN1, VATO1, QUAN2, VATO2, PLACA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {requisition, item, material, entity, amount(quantityIn), amount(valueIn), amount(quantityOut),
                 amount(valueOut), plate});
    }
    void department(int code, int entity, const char* organ, const char* unit)
    {
        db.exec("INSERT INTO PT_CADPATD (CODIGO_DES, EMPRESA_DES, ORGAO_DES, UNIDADE_DES) VALUES (?, ?, ?, ?)",
                {code, entity, organ, unit});
        db.exec("INSERT INTO PT_CADPATS (CODIGO_SET, CODIGO_DES_SET) VALUES (?, ?)", {code, code});
    }
    void asset(int code, const char* plate, const char* day, int sector)
    {
        db.exec("INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, DATAE_PAT, "
                "ORIG_PAT, CODIGO_CPL_PAT, CODIGO_SET_PAT) VALUES (?, 1, 5, ?, 'Veículo', ?, 'F', '123110301', ?)",
                {code, plate, date(day), sector});
    }
    struct Vehicle {
        const char* plate;
        const char* fuel;
        const char* model;
        Value type;
        const char* odometer;
        Value consumption;
        Value asset;
        Value insuranceDay;
        Value insuranceValue;
    };
    void vehicle(const Vehicle& v)
    {
        db.exec("INSERT INTO VEICULO (PLACA, COMBUSTIVEL, MODELO, ANO, RENAVAM, HORIMETRO, CONSMAX, CODIGO_TIPO_VEI, "
                "CODIGO_BEM_PAR, DTPAGODPVAT, VRPAGODPVAT) VALUES (?, ?, ?, '2014', '00123456789', ?, ?, ?, ?, ?, ?)",
                {v.plate, v.fuel, QString::fromUtf8(v.model), v.odometer,
                 v.consumption.isNull() ? Value() : Value(*Decimal::parse(v.consumption.asText())), v.type, v.asset,
                 v.insuranceDay.isNull() ? Value() : Value(date(v.insuranceDay.asText().toLatin1().constData())),
                 v.insuranceValue.isNull() ? Value() : Value(*Decimal::parse(v.insuranceValue.asText()))});
    }
    void exit(int code, const char* plate, const char* day, int start, int end)
    {
        db.exec("INSERT INTO PORTARIA (CODIGO, PLACA, SAIDA, KMINI, KMFIM) VALUES (?, ?, ?, ?, ?)",
                {code, plate, date(day), start, end});
    }
    // Keeps a written file under another name, for a golden file of its own.
    void keepAs(const QString& file, const QString& copy)
    {
        QFile::remove(outputPath(copy));
        ASSERT_TRUE(QFile::rename(outputPath(file), outputPath(copy)));
    }
};

} // namespace

TEST_F(MaterialFleetLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : MaterialFleetLayoutNames)
        run(layout);
    for (const QString& layout : MaterialFleetLayoutNames)
        expectGolden(layout + ".XML");

    const QString requisitionMenu = "Módulo Compras > Movimento > Requisição de Entrada ou Saida > Centro de Custo ou "
                                   "Verifique se a foi Ficha vinculada ao pedido.";
    EXPECT_EQ(gentest::lines(entries("MOVIMENTO_MATERIAL.XML")),
              gentest::lines({
                  // Rows 1 (an entry without allocation) and 6 (an exit on the
                  // allocation without organ): the log keeps one of the two.
                  "ERRO 1: Orgão e Unidade não foi informada e é obrigatória. Entidade: 1 | " + requisitionMenu,
              }));
    EXPECT_TRUE(entries("MOVIMENTO_MATERIAL_REQUISICAO.XML").isEmpty());
    EXPECT_EQ(gentest::lines(entries("VEICULO.XML")),
              gentest::lines({"ERRO 2: Tipo do Veículo não Informado (Veiculo:ABCD1234) | Módulo Compras > Menu Frota > "
                              "Cadastro de Veículos "}));
    EXPECT_TRUE(entries("USO_MENSAL_VEICULO.XML").isEmpty());
    EXPECT_EQ(gentest::lines(entries("SEGURO_OBRIGATORIO_VEICULO.XML")),
              gentest::lines({
                  "ADVERTENCIA 1: Veículo pago o Seguro Obrigatório porém não cadastrado no patrimônio. Ignorado para "
                  "geração! (Veiculo Placa: OUT1234) | " + VehicleMenu,
                  "ERRO 3: Valor de pagamento do Seguro Obrigatório não foi Informado (Veiculo Placa: XYZ9876) | "
                      + VehicleMenu,
              }));

    // Sub-detail 00 (or none): unit 99 and no quantity; 01: unit 09 and the
    // quantity. The entry and the exit of one class and day are two rows.
    EXPECT_EQ(column("MOVIMENTO_MATERIAL.XML", "MVMAT_Tipo"),
              QStringList({"03", "03", "03", "06", "06", "06", "03", "06", "06"}));
    EXPECT_EQ(column("MOVIMENTO_MATERIAL.XML", "DELDE_Codigo"),
              QStringList({"00", "00", "00", "00", "00", "00", "01", "01", "02"}));
    EXPECT_EQ(column("MOVIMENTO_MATERIAL.XML", "MVMAT_UnidadeMedida"),
              QStringList({"99", "99", "99", "99", "99", "99", "09", "09", "09"}));
    EXPECT_EQ(column("MOVIMENTO_MATERIAL.XML", "MVMAT_Quantidade"),
              QStringList({"", "", "", "", "", "", "2.00", "1.50", "200.00"}));

    // The seven-character plate gets its hyphen, the eight-character one none.
    EXPECT_EQ(column("VEICULO.XML", "VEIC_Identificacao"), QStringList({"ABC1234", "ABCD1234", "XYZ9876"}));
    EXPECT_EQ(column("VEICULO.XML", "VEIC_Placa"), QStringList({"ABC-1234", "", "XYZ-9876"}));
    // 100 to 350 over three exits of May; the vehicle without odometer has
    // plate and month only; the one without department is left out.
    EXPECT_EQ(column("USO_MENSAL_VEICULO.XML", "VEIC_Identificacao"), QStringList({"ABC1234", "ABCD1234", "XYZ9876"}));
    EXPECT_EQ(column("USO_MENSAL_VEICULO.XML", "UMVEIC_KmRodado"), QStringList({"250", "100", ""}));
    EXPECT_EQ(column("USO_MENSAL_VEICULO.XML", "UMVEIC_OdomInicial"), QStringList({"100", "5000", ""}));
    // The vehicle outside the asset register is left out of the file.
    EXPECT_EQ(column("SEGURO_OBRIGATORIO_VEICULO.XML", "VEIC_Identificacao"),
              QStringList({"ABC1234", "OLD5555", "XYZ9876"}));
    EXPECT_EQ(column("SEGURO_OBRIGATORIO_VEICULO.XML", "SGVEIC_Valor"), QStringList({"105.65", "100.00", "0.00"}));
}

// The initial load writes the opening stock of every entity, whichever is
// chosen, with the organ and unit of the entity's lowest budget allocation and
// element 99 for an item without allocation.
TEST_F(MaterialFleetLayouts, OpeningStockOfEveryEntity)
{
    ctx.load = gen::LoadType::Initial;
    ctx.loadTypeLabel = gen::loadTypeText(gen::LoadType::Initial);
    ctx.monthCode = "99";
    ctx.dayCode = "99";
    run("MOVIMENTO_MATERIAL");
    keepAs("MOVIMENTO_MATERIAL.XML", "MOVIMENTO_MATERIAL_CARGA_INICIAL.XML");
    expectGolden("MOVIMENTO_MATERIAL_CARGA_INICIAL.XML");
    EXPECT_TRUE(entries("MOVIMENTO_MATERIAL.XML").isEmpty());
    const QString file = "MOVIMENTO_MATERIAL_CARGA_INICIAL.XML";
    EXPECT_EQ(column(file, "ORG_Codigo"), QStringList({"01", "07", "07", "07"}));
    EXPECT_EQ(column(file, "UNOR_Codigo"), QStringList({"001", "003", "003", "003"}));
    EXPECT_EQ(column(file, "ELDE_Codigo"), QStringList({"30", "30", "99", "30"}));
    EXPECT_EQ(column(file, "MVMAT_Tipo"), QStringList({"05", "05", "05", "05"}));
    // In less out: 5.5 - 0.5 of the item with sub-detail.
    EXPECT_EQ(column(file, "MVMAT_Quantidade"), QStringList({"", "", "", "5.00"}));
    EXPECT_EQ(column(file, "MVMAT_ValorTotal"), QStringList({"20.00", "100.00", "30.00", "50.00"}));
}

// Two exits with the same eight key values: the duplicate-key check logs the
// group when the file is closed and keeps the file from being written.
TEST_F(MaterialFleetLayouts, RepeatedRequisitionKeyKeepsTheFileOut)
{
    ctx.options.filesWithErrors = false;
    const gen::LayoutDescription* registered =
        gen::ProducerRegistry::instance().description("MOVIMENTO_MATERIAL_REQUISICAO");
    ASSERT_NE(registered, nullptr);
    gen::LayoutDescription fed = *registered;
    fed.sources = {{.rows = [this](gen::LayoutMachinery&, gen::RunState&) -> std::optional<gen::SourceRows> {
        const auto row = [this](const char* requisition, const char* plate) {
            return std::vector<Value>{Value(1), Value("04"), Value("01"), Value("30"), Value("01"), Value("00"),
                                      Value(date("05.05.2015")), Value("06"), Value(requisition), Value(plate),
                                      Value(*Decimal::parse("10.00"))};
        };
        return gen::SourceRows({"EMPRESA", "ORG_CODIGO", "UNOR_CODIGO", "ELDE_CODIGO", "SELDE_CODIGO", "DELDE_CODIGO",
                                "MVMAT_DATA", "MVMAT_TIPO", "MVMAT_NUMREQUISICAO", "VEIC_IDENTIFICACAO", "MVMAT_VALOR"},
                               {row("11", "ABC1234"), row("12", ""), row("11", "XYZ9876")});
    }}};
    gen::runLayout(fed, m);
    m.finishProducer();

    const QString duplicate =
        "ERRO %1: Registro Duplicado. Resultado => \"ORG_Codigo = '04' and UNOR_Codigo = '001' and ELDE_Codigo = '30' "
        "and SELDE_Codigo = '01' and DELDE_Codigo = '00' and MVMAT_Data = '05/05/2015' and MVMAT_Tipo = '06' and "
        "MVMAT_NumRequisicao = '11'\") | Contate o Suporte para Orientações.";
    const QStringList logged = entries("MOVIMENTO_MATERIAL_REQUISICAO.XML");
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_EQ(logged.first(), duplicate.arg(1));
    EXPECT_FALSE(exists("MOVIMENTO_MATERIAL_REQUISICAO.XML"));
}
