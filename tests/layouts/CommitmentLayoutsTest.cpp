// The commitment layouts on a small seeded database: the bytes of the four
// files and the log of May 2015.

#include "tests/layouts/LayoutRunSupport.h"

#include <QRegularExpression>

using namespace layouttest;

namespace {

// The four layouts, in the order the month test runs them and compares their golden files; the
// same list goes to the base fixture with the run's name.
const QStringList CommitmentLayoutNames{"EMPENHO", "EMPENHO_SUBFUNCAO", "EMPENHO_OBRA_PROJETO", "ANULACAO_EMPENHO"};

// Each test starts from the rows this constructor seeds: six allocations, two creditors, four
// works, one tender, one contract and one agreement with their amendments, and eighteen DESPES
// entries of May 2015 and around it.
class CommitmentLayouts : public LayoutRun {
protected:
    CommitmentLayouts()
        : LayoutRun("commitment-layouts", CommitmentLayoutNames)
    {
        // Allocations: a budget one (unit "1"), an extra-budgetary one, the
        // education funds and one of the chamber.
        const auto allocation = [&](int allocationNumber, int entity, const char* organ, const char* unit, int subfunction,
                                    const char* extra, const Value& kind) {
            // Function 10, program '0010', action '2001' and the source parts are the same for
            // every allocation; only the number, entity, organ, unit, subfunction, the EXTRA flag
            // and TIPO vary, and Value() leaves TIPO null.
            db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA, "
                    "FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO) VALUES (?, ?, ?, ?, 10, ?, '0010', '2001', ?, '0', '1', '2', '100', ?)",
                    {allocationNumber, entity, organ, unit, subfunction, extra, kind});
        };
        // Allocations 1 and 2 differ only in EXTRA, "N" against "S"; 3 to 5 are fund allocations
        // of kinds EI and EF under subfunctions 366 and 367; 6 belongs to entity 2.
        allocation(1, 1, "04", "1", 301, "N", Value());
        allocation(2, 1, "04", "1", 301, "S", Value());
        allocation(3, 1, "05", "02", 366, "N", "EI");
        allocation(4, 1, "05", "02", 367, "N", "EI");
        allocation(5, 1, "05", "02", 366, "N", "EF");
        allocation(6, 2, "01", "1", 31, "N", Value());
        // One creditor with a fourteen-digit document and one with an eleven-digit document.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Um', '11222333000181')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Pessoa Dois', '52998224725')");
        // Works 1 to 4 carry the type '03', an empty type, a null type and '01'; entries 1, 16, 17
        // and 4 point at them.
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG, COD_GEOOBRA) VALUES (1, '03', 'GEO-0001')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG, COD_GEOOBRA) VALUES (2, '', 'GEO-0002')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG, COD_GEOOBRA) VALUES (3, NULL, 'GEO-0003')");
        db.exec("INSERT INTO CADOBRA (NUMERO, ZEVAZ_TIPOENG, COD_GEOOBRA) VALUES (4, '01', 'GEO-0004')");
        db.exec("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (1, 1)");
        db.exec("INSERT INTO CADLIC (NUMLIC, PROCLIC) VALUES (1, '000012/15')");
        // Contract '0012' is the one entry 1 names; agreement 1 is the one entry 2 names.
        db.exec("INSERT INTO CONTRATOS (CODIGO, ANO) VALUES ('0012', '2015')");
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPOHIST) "
                "VALUES ('0012', '001/2015', '10.04.2015', '31.12.2015', '2 - ACRESCIMO')");
        db.exec("INSERT INTO CADCONV (CONVENIO, NUMCONV, ANO, DTVENC) VALUES (1, '3', '2014', '30.06.2015')");
        db.exec("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, VALOR) "
                "VALUES (1, '1/2015', '10.03.2015', '31.12.2015', 100)");

        // PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CATEC and its parts, LICIT, PROCLIC,
        // NUMLICMOD, NUMLIC, TIPO_FUNDMT, CODIF, CONTRATO, CONVENIO, CODOBRA, PKEMPA
        commitment(1, 123, 1, "05.05.2015", "ES", "1500.00", "Serviços de engenharia", "3.3.90.39.16",
                   "PREGÃO PRESENCIAL", "000012/15", "0001215", 1, Value(), 1, "0012", Value(), 1);
        // Entry 124 has a purchase text but no tender process, number or key and a null ground;
        // the month test expects warning 2 for it.
        commitment(2, 124, 1, "12.05.2015", "GL", "800.00", "Material de consumo", "3.3.90.30.00", "DISPENSA 24",
                   Value(), Value(), Value(), Value(), 2, Value(), 1, Value());
        // A null history, so the month test expects error 3 for entry 125.
        commitment(3, 125, 1, "20.05.2015", "OR", "300.00", Value(), "3.1.90.11.00", Value(), Value(), Value(),
                   Value(), Value(), 1, Value(), Value(), Value());
        // Ground "0", so the month test expects error 4 quoting "0" for entry 126.
        commitment(4, 126, 1, "21.05.2015", "AD", "200.00", "Adiantamento", "3.3.90.39.17", "MAT / SERV - TOMADA",
                   "000034/15", "0003415", Value(), "0", 1, Value(), Value(), 4);
        commitment(5, 127, 1, "22.05.2015", "RD", "90.00", "Reforço", "3.3.90.39.00");
        // Annuls key 1 (number 123); the short overload gives it a null ground because an annulled
        // key is passed.
        commitment(6, 123, 1, "25.05.2015", "AN", "-250.00", "Anulação parcial", "3.3.90.39.16", "1");
        // A zero-valued entry.
        commitment(7, 129, 1, "23.05.2015", "ES", "0.00", "Sem valor", "3.3.90.39.00");
        // Allocation 2 is the extra-budgetary one.
        commitment(8, 130, 2, "23.05.2015", "ES", "10.00", "Extra", "3.3.90.39.00");
        // Dated in April, outside the May run.
        commitment(9, 131, 1, "30.04.2015", "ES", "10.00", "Abril", "3.3.90.39.00");
        // An empty history on the annulment of key 4; the log names it "000126/2015", the number
        // padded to six digits followed by the year.
        commitment(10, 126, 1, "28.05.2015", "DA", "-50.00", "", "3.3.90.39.17", "4");
        commitment(11, 127, 1, "28.05.2015", "AN", "-90.00", "Anula reforço", "3.3.90.39.00", "5");
        commitment(12, 134, 3, "10.05.2015", "OR", "700.00", "Fundo EI 366", "3.3.90.39.00");
        commitment(13, 135, 4, "10.05.2015", "OR", "710.00", "Fundo EI 367", "3.3.90.39.00");
        commitment(14, 136, 5, "10.05.2015", "OR", "720.00", "Fundo EF 366", "3.3.90.39.00");
        // Annuls fund entry key 12 of allocation 3.
        commitment(15, 134, 3, "15.05.2015", "AN", "-100.00", "Anula fundo", "3.3.90.39.00", "12");
        // Entries 16 and 17 reach works 2 and 3, whose types are empty and null, and yet the works
        // file's log stays empty.
        commitment(16, 138, 1, "11.05.2015", "ES", "40.00", "Obra sem tipo", "3.3.90.39.00", Value(), Value(), Value(),
                   Value(), "2", 1, Value(), Value(), 2);
        commitment(17, 139, 1, "11.05.2015", "ES", "41.00", "Obra sem cadastro de tipo", "3.3.90.39.00", Value(),
                   Value(), Value(), Value(), "2", 1, Value(), Value(), 3);
        // Allocation 6 belongs to entity 2.
        commitment(18, 140, 6, "11.05.2015", "ES", "42.00", "Câmara", "3.3.90.39.00");
    }

    // An entry; annulments name the entry they annul, the others carry the
    // commitment's details (with the ground "2" unless given).
    void commitment(int commitmentKey, int number, int allocationNumber, const char* day, const char* kind, const char* value,
                    const Value& history, const char* economicCategory, const Value& annulled = Value())
    {
        // Licit, tender process, modality number and tender key stay null, and the creditor is 1;
        // the ground is "2" only for a non-annulment.
        commitment(commitmentKey, number, allocationNumber, day, kind, value, history, economicCategory, Value(), Value(), Value(), Value(),
                   annulled.isNull() ? Value("2") : Value(), 1, Value(), Value(), Value(), annulled);
    }
    void commitment(int commitmentKey, int number, int allocationNumber, const char* day, const char* kind, const char* value,
                    const Value& history, const char* economicCategory, const Value& licit, const Value& tenderProcess,
                    const Value& modalityTenderNumber, const Value& tenderKey, const Value& ground, int creditor,
                    const Value& contract, const Value& agreement, const Value& work, const Value& annulled = Value())
    {
        // The category is split by fixed positions, so it must be written as d.d.dd.dd.dd:
        // "3.3.90.39.16" gives CATEGORIA "3", GRUPO "3", MODALIDADE "90", ELEMENTO "39" and
        // DESDOBRO "16".
        const QString c = QString::fromLatin1(economicCategory);
        // NEMPG is stored as text (123 becomes "123") and VADEM as a parsed Decimal, so "-250.00"
        // keeps its sign and cents.
        db.exec("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, CATEC, CATEGORIA, GRUPO, MODALIDADE, "
                "ELEMENTO, DESDOBRO, LICIT, PROCLIC, NUMLICMOD, NUMLIC, TIPO_FUNDMT, CODIF, CONTRATO, CONVENIO, CODOBRA, "
                "PKEMPA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {commitmentKey, QString::number(number), allocationNumber, date(day), kind, *Decimal::parse(QString::fromLatin1(value)),
                 history, c, c.mid(0, 1), c.mid(2, 1), c.mid(4, 2), c.mid(7, 2), c.mid(10, 2), licit, tenderProcess,
                 modalityTenderNumber, tenderKey, ground, creditor, contract, agreement, work, annulled});
    }
};

} // namespace

TEST_F(CommitmentLayouts, FilesAndLogOfTheMonth)
{
    // Every layout is run before any golden comparison, so a failed comparison cannot stop a later
    // layout from being written.
    for (const QString& layout : CommitmentLayoutNames)
        run(layout);
    for (const QString& layout : CommitmentLayoutNames)
        expectGolden(layout + ".XML");

    const QString menu = "Módulo Contas > Despesa > 1 - Empenho";
    // The warning's text is compared exactly, including the two spaces before "|" and the space
    // after the menu.
    EXPECT_EQ(gentest::lines(entries("EMPENHO.XML")),
              gentest::lines({
                  "ADVERTENCIA 2: Número da Licitação do Empenho é Obrigatório informar quando EMP_FundamentoCompraDireta "
                  "= \"1\" ou EMP_CompraDiretaProcesso = \"S\" (Empenho: 124)  | " + menu + " ",
                  "ERRO 3: Histórico do Empenho não Informado (Empenho: 125) | " + menu,
                  "ERRO 4: Tipo do Fundamento de Compra Direta \"0\" do Empenho não Informado ou esta inválida. "
                  "(Empenho: 126) | " + menu,
              }));
    EXPECT_EQ(gentest::lines(entries("ANULACAO_EMPENHO.XML")),
              gentest::lines({"ERRO 3: Histórico do Empenho de Anulação não pode ser vazio (Empenho: 000126/2015) | " + menu}));
    // Neither the subfunction file nor the works file logs anything, even for the works with no
    // type.
    EXPECT_TRUE(entries("EMPENHO_SUBFUNCAO.XML").isEmpty());
    EXPECT_TRUE(entries("EMPENHO_OBRA_PROJETO.XML").isEmpty());

    // Every file names the commitment the same way.
    const QRegularExpression number("^\\d{6}/2015$");
    // Each file's EMP_Numero must be six digits, "/" and 2015; for example, entry 123 becomes
    // "000123/2015".
    for (const QString& layout : CommitmentLayoutNames)
        for (const QString& n : column(layout + ".XML", "EMP_Numero"))
            EXPECT_TRUE(number.match(n).hasMatch()) << layout.toStdString() << ": " << n.toStdString();
}

// With the tender numbering "M" the tender number has the form of the tender
// files: eleven digits, "/" and the year.
TEST_F(CommitmentLayouts, TenderNumberOfTheModalityNumbering)
{
    // Sets the numbering to 'M' on every CADCLI row before the run.
    db.exec("UPDATE CADCLI SET ZEVAZ_NUMLIC = 'M'");
    run("EMPENHO");
    // Only the first tender number is checked: eleven zero-padded digits, "/" and the year.
    EXPECT_EQ(column("EMPENHO.XML", "PLIC_Numero").first(), "00000000012/2015");
}
