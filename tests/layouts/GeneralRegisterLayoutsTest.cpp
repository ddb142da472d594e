// The general register layouts on a small seeded database: the bytes of the
// two files and the log of May 2015, the creditors of the immediate load, the
// identification rule; and, on the demo municipality, both files with rows
// and without errors in the monthly load of May and the immediate load of
// 15/05/2015.

#include "core/DocumentMasks.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PersonIdentification.h"
#include "tests/layouts/LayoutRunSupport.h"

#include <QDir>
#include <QFile>
#include <utility>

using namespace layouttest;
using gen::IdentificationFault;
using gen::IdentificationKind;

namespace {

// These names serve as the ticked layouts. In the demo test they are also the producer names
// passed to the registry.
const QStringList GeneralRegisterLayoutNames{"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO"};
// The menu path that ends every expected error line of the creditor files.
const QString SupplierMenu = "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores";

// One row of DESFOR. Its fields follow the order of add's column list, except the phone and fax
// columns, which add derives from supplierCode.
struct Creditor {
    int supplierCode;
    Value name, taxId, typeCode, firmType, size, simples, nationality, street, number, district, city, stateCode, postalCode,
        cityCode, municipalRegistration, stateRegistration, registered, sent;
};

// A fixture with fourteen creditors. Creditors 1 to 9 are registered in May 2015 and not yet sent.
// Creditors 10 to 14 stay out of the May file because they were sent already, registered earlier,
// or serve only as partners.
class GeneralRegisterLayouts : public LayoutRun {
protected:
    GeneralRegisterLayouts()
        : LayoutRun("general-register-layouts", GeneralRegisterLayoutNames)
    {
        // The court's standard files go into the run's folder. The producer reads MUNICIPIO.XML
        // among them, as the test that removes that file shows.
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        // Two municipality rows share one name but have different codes. Creditor 2 has a city but
        // no city code.
        db.exec("INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, UF) VALUES ('5108402', 'Várzea Grande', 'MT')");
        db.exec("INSERT INTO TABMUNICIPIO (CODIGO, NOMECIDADE, UF) VALUES ('5108401', 'Várzea Grande', 'MT')");
        const QDate may = date("12.05.2015");
        // A null Value, used for every column left empty.
        const Value none;
        // A firm with everything; a person at an address without number whose
        // municipality comes from the accounting product's table; a firm
        // without inscriptions nor court firm type, and an odd Simples option.
        add({1, "Empresa Um Ltda", "11222333000181", "01", 1, "ME", "S", "1", "Rua A", "120", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", "12345", "987654", may, none});
        // Creditor 2's postal code keeps its hyphen.
        add({2, "Pessoa Dois", "52998224725", "02", none, none, none, none, "Rua B", none, "Porto", "Várzea Grande", "MT",
             "78110-100", none, "555", "666", may, "N"});
        // Creditor 3's CNPJ is already punctuated, yet it appears in the file in the same masked
        // form as creditor 1's bare digits.
        add({3, "Empresa Três EPP", "11.444.777/0001-61", "01", none, "EPP", "X", "2 - Estrangeira", "Av. C", "7",
             "Jardim", "Cuiabá", "MT", "78040000", "5103403", none, none, may, none});
        // Checks 1 to 14, a few on each row.
        add({4, none, none, "01", 1, none, none, "1", "Rua D", "1", "Centro", "Cuiabá", "MT", "78005000", "5103403", none,
             none, may, none});
        // Creditor 5 has a CPF that is judged invalid and has no street. The file still writes it,
        // masked as "123.456.789-00".
        add({5, "CPF Errado", "123.456.789-00", "02", none, none, none, "1", none, "2", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", none, none, may, none});
        add({6, "CNPJ Errado", "11222333000100", "01", 4, none, none, "1", "Rua F", "3", none, "Cuiabá", "MT", "78005000",
             "5103403", none, none, may, none});
        // Creditor 7's twelve digits are judged neither a CPF nor a CNPJ, so the file reports both
        // an invalid identification and an invalid type. This creditor also has no city and no
        // city code.
        add({7, "Com CEI", "123456789012", "03", none, none, none, "1", "Rua G", "4", "Centro", none, "MT", "78005000",
             none, none, none, may, none});
        // Creditor 8's city code has no match, and its postal code is missing.
        add({8, "Pessoa Oito", "11144477735", "03", none, none, none, "1", "Rua H", "5", "Centro", "Atlântida", "MT", none,
             "9999999", "1", "2", may, none});
        // Creditor 9's postal code has seven digits, and its state is missing.
        add({9, "Empresa Nove", "60701190000104", "01", 3, "ME", "S", "1", "Rua I", "6", "Centro", "Cuiabá", none,
             "7806000", "5103403", none, none, may, none});
        // Sent already, registered in April, registered in May of the year before.
        add({10, "Enviada", "45997418000153", "01", 2, none, none, "1", "Rua J", "7", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", none, none, may, "S"});
        // Registered in April, so it is outside the May file, although the immediate load sends
        // it.
        add({11, "De Abril", "39053344705", "02", none, none, none, "1", "Rua K", "8", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", none, none, date("20.04.2015"), none});
        add({12, "Do Ano Anterior", "12345678909", "02", none, none, none, "1", "Rua L", "9", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", none, none, date("12.05.2014"), none});
        // Partners only: one without identification nor name, one already sent.
        add({13, none, none, "02", none, none, none, none, none, none, none, none, none, none, none, none, none,
             date("01.01.2014"), none});
        // Creditor 14 shares creditor 11's identification but is marked as sent, so it is left out
        // as a partner.
        add({14, "Sócio Enviado", "39053344705", "02", none, none, none, "1", "Rua N", "1", "Centro", "Cuiabá", "MT",
             "78005000", "5103403", none, none, date("01.01.2014"), "S"});

        // Partnerships are given as firm, partner and board-of-trade date.
        partner(1, 2, date("10.03.2010"));
        partner(1, 8, Value());
        partner(1, 14, date("10.03.2010"));
        partner(3, 13, date("05.06.2012"));
        partner(4, 2, date("01.02.2013"));
        partner(10, 11, date("01.02.2013"));
        partner(11, 2, date("01.02.2013"));
    }

    // Odd codes get a phone number and only creditor 1 gets a fax, so both the filled and the
    // empty cases of those columns occur.
    void add(const Creditor& c)
    {
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, TIPO_EMPRESA_TCE, TIPO_EMPRESA, SIMPLESNACIONAL, "
                "NACIONALIDADE, ENDER, NUMERO, BAIRRO, CEPCI, UF, CEP, TELEF, FAX, CODCIDADE, INSCIM, INEST, DTCAD, "
                "ENVIADO_TCE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {c.supplierCode, c.name, c.taxId, c.typeCode, c.firmType, c.size, c.simples, c.nationality, c.street, c.number,
                 c.district, c.city, c.stateCode, c.postalCode, c.supplierCode % 2 ? Value("6533221100") : Value(), c.supplierCode == 1 ? "65999887766" : Value(),
                 c.cityCode, c.municipalRegistration, c.stateRegistration, c.registered, c.sent});
    }
    void partner(int firm, int person, const Value& board)
    {
        db.exec("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO, DT_JUNTACOMER) VALUES (?, ?, ?)", {firm, person, board});
    }
    // Switches the fixture's context to the immediate load, then sets the month code to "05" after
    // the switch.
    void immediateLoad()
    {
        toImmediateLoad(ctx);
        ctx.monthCode = "05";
    }
};

} // namespace

TEST_F(GeneralRegisterLayouts, FilesAndLogOfTheMonth)
{
    // Both layouts run before either golden comparison.
    for (const QString& layout : GeneralRegisterLayoutNames)
        run(layout);
    for (const QString& layout : GeneralRegisterLayoutNames)
        expectGolden(layout + ".XML");

    // For example, errorLine(5, "X") gives "ERRO 5: X | " followed by the supplier menu. The two
    // type errors carry a longer suffix, so they are written out in full.
    auto errorLine = [](int row, const QString& text) { return QStringLiteral("ERRO %1: %2 | ").arg(row).arg(text) + SupplierMenu; };
    EXPECT_EQ(gentest::lines(entries("CADASTRO_GERAL.XML")),
              gentest::lines({
                  errorLine(4, "CPF/CNPJ do Fornecedor n.º 4 não pode ser vazio"),
                  "ERRO 4: Tipo do Fornecedor n.º 4 Inválido | " + SupplierMenu
                      + " - Informar(1 para Pessoa Juridica ou 2 para Pessoa Fisica)",
                  errorLine(4, "Nome do Fornecedor n.º 4 não pode ser vazio"),
                  errorLine(5, "CPF do Fornecedor n.º 5 Inválido"),
                  errorLine(5, "Endereco do Fornecedor n.º 5 não pode ser vazio"),
                  errorLine(6, "CNPJ do Fornecedor n.º 6 Inválido"),
                  errorLine(6, "Bairro do Endereço do Fornecedor n.º 6 não pode ser vazio"),
                  errorLine(7, "CPF/CNPJ do Fornecedor n.º 7 Inválido"),
                  "ERRO 7: Tipo do Fornecedor n.º 7 Inválido | " + SupplierMenu
                      + " - Informar(1 para Pessoa Juridica ou 2 para Pessoa Fisica)",
                  errorLine(7, "Cidade do Fornecedor n.º 7 não pode ser vazio"),
                  errorLine(7, "Código do Municipio do Fornecedor n.º 7 não pode ser vazio"),
                  errorLine(8, "O Código do Municipio \"Atlântida\" do Fornecedor n.º \"8\" é inválido. Código Inválido => "
                          "\"999999\""),
                  errorLine(8, "CEP da Cidade do Fornecedor n.º 8 não pode ser vazio"),
                  errorLine(9, "CEP da Cidade do Fornecedor n.º 9 inválido (7806000)"),
                  errorLine(9, "UF da Cidade do Fornecedor n.º 9 não pode ser vazio"),
              }));
    // Registered in May and not yet sent: creditors 1 to 9.
    EXPECT_EQ(column("CADASTRO_GERAL.XML", "CG_Identificacao"),
              QStringList({"11.222.333/0001-81", "529.982.247-25", "11.444.777/0001-61", "", "123.456.789-00",
                           "11.222.333/0001-00", "12.345.67890-12", "111.444.777-35", "60.701.190/0001-04"}));

    // Creditor 13, a partner of firm 3, lacks both identification and name, and firm 4 lacks
    // identification. Firm 10 was sent before, so its partnership only warns that the parent row
    // is absent.
    EXPECT_EQ(gentest::lines(entries("CADASTRO_GERAL_SOCIO.XML")),
              gentest::lines({
                  "ERRO 3: CPF/CNPJ do Fornecedor (Código: 13) não pode ser vazio | " + SupplierMenu,
                  "ERRO 3: Nome do Fornecedor (Código: 13) não pode ser vazio | " + SupplierMenu,
                  "ERRO 4: CPF/CNPJ do Fornecedor (Código: 4) não pode ser vazio | " + SupplierMenu,
                  "ADVERTENCIA 5: Advertência de Integridade Referencial - Lançamento feito no XML "
                  "\"CADASTRO_GERAL_SOCIO.XML\" não encontrado no XML Pai \"CADASTRO_GERAL\". Campos: "
                  "\"CG_Identificacao\" - Resultado Procurado: \"45.997.418/0001-53\" | Esta é uma ocorrencia de "
                  "verificação da existencia do registro em outras tabelas. Se houver problemas de envio referente a "
                  "este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.",
              }));
}

// The immediate load sends the creditors taking part in a tender sent on the
// reference date, whenever they were registered, each once; a document row
// alone does not make a creditor one of them.
TEST_F(GeneralRegisterLayouts, ImmediateLoadSendsTheParticipantsOfTheTendersOfTheDay)
{
    // Tenders 1 and 3 were sent on 15.05.2015, and tender 2 a day later.
    db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, DTENVIO_TCE) VALUES (1, 1, '15.05.2015')");
    db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, DTENVIO_TCE) VALUES (2, 1, '16.05.2015')");
    db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, DTENVIO_TCE) VALUES (3, 2, '15.05.2015')");
    // Creditor 1 takes part in two tenders of the day but must be written only once. Creditor 3
    // takes part only in the tender of the 16th. The pair type is fixed by std::pair{1, 1}, so the
    // other braces deduce the same type.
    for (auto [tender, creditor] : {std::pair{1, 1}, {1, 10}, {1, 11}, {2, 3}, {3, 1}})
        db.exec("INSERT INTO PROLIC (NUMLIC, CODIF) VALUES (?, ?)", {tender, creditor});
    // Creditor 2 takes part in no tender and, despite these rows, is absent from the creditors
    // file.
    db.exec("INSERT INTO DOCUMENTOS_RTF (NUMERO) VALUES (2)");
    db.exec("INSERT INTO DOCUMENTOS_RTF (NUMERO) VALUES (1)");
    immediateLoad();
    for (const QString& layout : GeneralRegisterLayoutNames)
        run(layout);

    // Creditor 10 took part in a tender but was sent before, so only creditors 1 and 11 remain.
    EXPECT_EQ(column("CADASTRO_GERAL.XML", "CG_Identificacao"), QStringList({"11.222.333/0001-81", "390.533.447-05"}));
    // The partners not yet sent of the firms taking part: creditor 10 was
    // sent before, so its partner's row names a firm missing from the file.
    EXPECT_EQ(column("CADASTRO_GERAL_SOCIO.XML", "CG_Identificacao"),
              QStringList({"11.222.333/0001-81", "11.222.333/0001-81", "45.997.418/0001-53", "390.533.447-05"}));
    // Partner 14 of firm 1 is already sent, so firm 1 keeps only partners 2 and 8.
    EXPECT_EQ(column("CADASTRO_GERAL_SOCIO.XML", "CGS_Identificacao"),
              QStringList({"529.982.247-25", "111.444.777-35", "390.533.447-05", "529.982.247-25"}));
    // Partner 8 was given no board date, hence the empty field.
    EXPECT_EQ(column("CADASTRO_GERAL_SOCIO.XML", "CGS_DataJuntaComercial"),
              QStringList({"10/03/2010", "", "01/02/2013", "01/02/2013"}));
    // Only one entry is expected, in line with the one firm that is missing from the parent file.
    EXPECT_EQ(entries("CADASTRO_GERAL_SOCIO.XML").size(), 1);
}

// Without the court's table of municipalities the run ends before the first row.
TEST_F(GeneralRegisterLayouts, MissingMunicipalityTableEndsTheRun)
{
    // Once the court's municipality table is removed, the registry run throws and no file is left
    // behind.
    QFile::remove(ctx.standardFilesFolder + "MUNICIPIO.XML");
    EXPECT_ANY_THROW(gen::ProducerRegistry::instance().run("CADASTRO_GERAL", m));
    EXPECT_FALSE(exists("CADASTRO_GERAL.XML"));
}

// The kind follows the length of the masked text: eleven digits make a CPF and fourteen a CNPJ.
// Other lengths, such as a twelve-digit CEI, are Other with an invalid length.
TEST(PersonIdentification, KindAndFaultByTheLengthOfTheMaskedText)
{
    struct Case {
        const char* register_;
        IdentificationKind kind;
        IdentificationFault fault;
    };
    // A CPF made of one repeated digit is judged invalid. Punctuation alone, as in "-./", counts
    // as empty.
    const Case cases[] = {
        {"52998224725", IdentificationKind::Cpf, IdentificationFault::None},
        {"529.982.247-25", IdentificationKind::Cpf, IdentificationFault::None},
        {"52998224724", IdentificationKind::Cpf, IdentificationFault::InvalidCpf},
        {"11111111111", IdentificationKind::Cpf, IdentificationFault::InvalidCpf},
        {"11222333000181", IdentificationKind::Cnpj, IdentificationFault::None},
        {"11.222.333/0001-81", IdentificationKind::Cnpj, IdentificationFault::None},
        {"11222333000182", IdentificationKind::Cnpj, IdentificationFault::InvalidCnpj},
        {"123456789012", IdentificationKind::Other, IdentificationFault::InvalidLength},   // a CEI
        {"1234567890", IdentificationKind::Other, IdentificationFault::InvalidLength},
        {"123456789012345", IdentificationKind::Other, IdentificationFault::InvalidLength},
        {"", IdentificationKind::Empty, IdentificationFault::Empty},
        {"-./", IdentificationKind::Empty, IdentificationFault::Empty},
    };
    for (const Case& c : cases) {
        const gen::Identification id = gen::judgeIdentification(maskCnpjCpfCei(QString::fromLatin1(c.register_)));
        EXPECT_EQ(id.kind, c.kind) << c.register_;
        EXPECT_EQ(id.fault, c.fault) << c.register_;
        // valid() must be true exactly in the cases whose fault is None.
        EXPECT_EQ(id.valid(), c.fault == IdentificationFault::None) << c.register_;
    }
}

// On the demo municipality both layouts are written with rows and without
// errors by the monthly load of May and by the immediate load of 15/05/2015.
TEST(DemoMunicipalityGeneralRegister, BothLoadsWriteBothFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("general-register-demo")));
    const QString folder = testsupport::tempDir("general-register-demo");
    // false gives the monthly load and true gives the immediate one.
    for (const bool immediate : {false, true}) {
        gen::RunContext ctx = gentest::monthlyContext(folder);
        // The standard files are written again on each pass, into that context's folder.
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        // Unlike the fixture's immediateLoad, this does not set the month code again after the
        // switch.
        if (immediate)
            toImmediateLoad(ctx);
        gen::GenerationLog log;
        gentest::RecordingView view;
        // One machinery serves both layouts of a pass, with finishProducer called after each.
        gen::LayoutMachinery m(ctx, log, view, connection, gentest::packets());
        m.setSelection(gen::LayoutSelection::allOf(GeneralRegisterLayoutNames));
        for (const QString& layout : GeneralRegisterLayoutNames) {
            gen::ProducerRegistry::instance().run(layout, m);
            m.finishProducer();
        }
        // Only entries with Error status fail the test, so warnings such as referential ones are
        // allowed here.
        for (const gen::LogEntry& e : log.entries())
            EXPECT_NE(e.status, gen::LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
        for (const QString& layout : GeneralRegisterLayoutNames)
            EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0)
                << layout.toStdString() << (immediate ? " (immediate)" : " (monthly)");
    }
}
