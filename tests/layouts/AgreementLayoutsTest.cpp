// The agreement and consortium layouts on a small seeded database: the bytes
// of the eight files and their log for May 2015, and a table of the shares of
// the four spheres with the check of their sum.

#include "tests/layouts/LayoutRunSupport.h"

#include <QHash>

using namespace layouttest;

namespace {

// Both FilesAndLogOfTheMonth and AFindingKeepsItsFileOut run these layouts in this order.
const QStringList AgreementLayoutNames{"CONVENIO",          "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO",
                          "PRESTACAO_CONTAS_CONVENIO", "PUBLICACAO_CONVENIO",   "RESCISAO_CONVENIO",
                          "CONSORCIO_MUNICIPIOS_INICIO", "CONSORCIO_MUNICIPIOS_FIM"};

// Text after ' | ' in most CONVENIO lines and in every sum message checked by
// SharesOfTheSpheresAndTheirSum.
const QString AgreementMenu = "Módulo Contas > Cadastros Auxiliares > 8 - Convênios";

// agreement() starts from a row that passes every check, so each seeded agreement only names the
// columns that make its case.
class AgreementLayouts : public LayoutRun {
protected:
    AgreementLayouts()
        : LayoutRun("agreement-layouts", AgreementLayoutNames)
    {
        // CODIF 2 is agreement()'s default beneficiary, and CODIF 1 its default grantor.
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'União Federal', '11222333000181')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Município Exemplo', '52998224725')");
        // CODIF, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM
        certificate({1, "100/2015", "01", date("02.03.2015"), date("29.08.2015")});
        certificate({1, "101/2015", "02", date("10.04.2015"), date("07.10.2015")});
        certificate({2, "200/2015", "03", date("05.01.2015"), date("04.07.2015")});
        // Account 7 is agreement()'s default CONTA.
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, BALCO) "
                "VALUES (7, 1, '12345-6', '001', '1234-5', '31120000001')");
        // This row matches the default LEGISLACAONUM '850-2015'. Agreement 4's '851-2015' has no
        // row here, which gives the ADVERTENCIA with Lei '851' and Tipo '23'.
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, NATUREZA) VALUES (1, '00850', 2015, '23-CONVÊNIOS')");

        // Signed in May and amended in May, to a term past its due date with
        // more value (nature 4).
        agreement({{"CONVENIO", 1}, {"NUMCONV", "15"}, {"DATA", date("05.05.2015")}, {"DTPUB", date("07.05.2015")},
                   {"NUMOBRA", 3}});
        // Columns are given in INSERT order; Decimal(500000, 2) is 5000.00. Term '1/2015' becomes
        // CONV_NumAditivo '00000000001/2015', and 30.06.2016 becomes the due date 30/06/2016.
        amendment({1, "1/2015", date("20.05.2015"), date("30.06.2016"), Value(), Decimal(500000, 2),
                   "Prorrogação e acréscimo", Value()});
        // Of the year before, amended in May with less value only (nature 2):
        // no due date.
        agreement({{"CONVENIO", 2}, {"NUMCONV", "16"}, {"ANO", "2014"}, {"DATA", date("10.06.2014")},
                   {"DTVENC", date("30.06.2015")}, {"MODALIDADE", "1 - CONVÊNIO"}, {"CODIF", Value()}});
        amendment({2, "02/2015", date("22.05.2015"), date("30.06.2015"), "2 - SUPRESSÃO DE VALOR", Decimal(-30000, 2),
                   "Supressão de valor", date("25.05.2015")});
        // Modality 2, shares with decimals, no law and no bank account.
        agreement({{"CONVENIO", 3}, {"NUMCONV", "17"}, {"DATA", date("12.05.2015")}, {"MODALIDADE", "2"},
                   {"TIPOFAVOREC", "4 - NÃO GOVERNAMENTAL"}, {"PARTICFAVOR", Decimal(3333, 2)},
                   {"TIPOCONC", "3 - MUNICIPAL"}, {"PARTICCONC", Decimal(6667, 2)}, {"LEGISLACAONUM", Value()},
                   {"CONTA", Value()}, {"VALOR", Decimal(9000, 0)}});
        // Everything a check looks at is missing; the shares add up to 90
        // and the law is not in the register.
        agreement({{"CONVENIO", 4}, {"NUMCONV", "18"}, {"DATA", date("15.05.2015")}, {"DTVENC", Value()},
                   {"DTPUB", Value()}, {"MODALIDADE", Value()}, {"ESPECIF", Value()}, {"FUNCAO", Value()},
                   {"TIPOFAVOREC", "1 - FEDERAL"}, {"PARTICFAVOR", 50}, {"TIPOCONC", "3 - MUNICIPAL"},
                   {"PARTICCONC", 40}, {"LEGISLACAONUM", "851-2015"}});
        // Published and rescinded in May; signed the year before.
        agreement({{"CONVENIO", 5}, {"NUMCONV", "19"}, {"ANO", "2014"}, {"DATA", date("03.02.2014")},
                   {"DTPUB", date("06.05.2015")}, {"DATA_ANU", date("18.05.2015")},
                   {"MOTIVO_ANU", "Descumprimento do plano de trabalho"}, {"DATA_PUBL_ANU", date("21.05.2015")}});
        // Another entity's agreement of May.
        agreement({{"CONVENIO", 6}, {"EMPRESA", 2}, {"NUMCONV", "20"}, {"DATA", date("08.05.2015")},
                   {"DTPUB", date("08.05.2015")}});

        // Accounts rendered on the payments of a commitment of agreement 1:
        // in May (with the protocol 123, an origin left null, an empty
        // origin) and in April.
        db.exec("INSERT INTO DESPES (PKEMP, EMPRESA, CONVENIO) VALUES (40, 1, 1)");
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, VALOR, DATAE) VALUES (40, 1, 1000, '08.05.2015')");
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, VALOR, DATAE) VALUES (40, 2, 500, '20.04.2015')");
        db.exec("INSERT INTO DESPESPRESTACAO (PRESTACAO, PKEMP, NUMSUB, DTPRESTACAO) VALUES (1, 40, 1, '18.05.2015')");
        db.exec("INSERT INTO DESPESPRESTACAO (PRESTACAO, PKEMP, NUMSUB, DTPRESTACAO) VALUES (2, 40, 2, '10.05.2015')");
        db.exec("INSERT INTO DESPESPRESTACAO (PRESTACAO, PKEMP, NUMSUB, DTPRESTACAO) VALUES (3, 40, 2, '30.04.2015')");
        db.exec("INSERT INTO DESPESPRESTACAODOC (PRESTACAO, ORIGEM, DOCUM, TOTAL) VALUES (1, '1', '123', 1000)");
        db.exec("INSERT INTO DESPESPRESTACAODOC (PRESTACAO, ORIGEM, DOCUM, TOTAL) VALUES (2, NULL, 'PROT-45', 300)");
        db.exec("INSERT INTO DESPESPRESTACAODOC (PRESTACAO, ORIGEM, DOCUM, TOTAL) VALUES (2, '', '77', 200)");
        db.exec("INSERT INTO DESPESPRESTACAODOC (PRESTACAO, ORIGEM, DOCUM, TOTAL) VALUES (3, '1', '78', 500)");

        // EMPRESA, CODIGOMUNICIPIO, DATAINICIO, DATAFIM
        consortium({1, "510250", date("01.03.2013"), date("20.05.2015")});
        consortium({1, "510340", date("12.05.2015"), Value()});
        consortium({1, "510010", date("04.05.2015"), date("28.05.2015")});
        consortium({2, "510790", date("06.05.2015"), date("07.05.2015")});
    }

    // An agreement of entity 1 that passes every check, with the given columns changed.
    void agreement(const QHash<QString, Value>& changes)
    {
        // In these defaults, Value() stands for NULL.
        QHash<QString, Value> v{
            {"EMPRESA", 1}, {"ANO", "2015"}, {"DTVENC", date("31.12.2015")}, {"NUMERO", Value()},
            {"TIPO", "1 - CONVÊNIO DE RECEITA"}, {"MODALIDADE", "1 - CONVÊNIO"}, {"TIPOFAVOREC", "3 - MUNICIPAL"},
            {"PARTICFAVOR", 20}, {"TIPOCONC", "1 - FEDERAL"}, {"PARTICCONC", 80}, {"CODIF", 2}, {"CODIF_CONC", 1},
            {"ESPECIF", "Pavimentação de vias urbanas"}, {"DTPUB", date("20.05.2015")}, {"VALOR", Decimal(10000000, 2)},
            {"NUMPARCELA", 12}, {"TIPOPRES", "01 - PARCIAL"}, {"CONTA", 7}, {"LEGISLACAONUM", "850-2015"},
            {"NUMOBRA", Value()}, {"FUNCAO", "15"}, {"DATA_ANU", Value()}, {"MOTIVO_ANU", Value()},
            {"DATA_PUBL_ANU", Value()}};
        // QHash::insert overwrites an existing key, so each change replaces its default. A key
        // that has no default, such as CONVENIO, adds a column.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            v.insert(it.key(), it.value());
        QStringList columns;
        QStringList marks;
        QList<Value> values;
        // QHash order is unspecified, but columns, marks and values are filled in the same pass.
        // Each '?' therefore binds the value of its own column.
        for (auto it = v.begin(); it != v.end(); ++it) {
            columns << it.key();
            marks << "?";
            values << it.value();
        }
        db.exec("INSERT INTO CADCONV (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
    }
    // values must list eight entries in the INSERT's column order. certificate() needs five and
    // consortium() needs four, each in its own order.
    void amendment(const QList<Value>& values)
    {
        db.exec("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, TIPOHIST, VALOR, DESCRICAO, "
                "DTPUBL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void certificate(const QList<Value>& values)
    {
        db.exec("INSERT INTO DESFORCRC (CODIF, DOCNUMCRC, TIPOCERT_TCE, DATAEMICRC, DATAFIM) VALUES (?, ?, ?, ?, ?)",
                values);
    }
    void consortium(const QList<Value>& values)
    {
        db.exec("INSERT INTO ZEVAZ_CONSORCIO (EMPRESA, CODIGOMUNICIPIO, DATAINICIO, DATAFIM) "
                "VALUES (?, ?, ?, ?)",
                values);
    }
};

} // namespace

TEST_F(AgreementLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : AgreementLayoutNames)
        run(layout);
    for (const QString& layout : AgreementLayoutNames)
        expectGolden(layout + ".XML");

    const QString number = "(Convênio n.º 18)";
    EXPECT_EQ(gentest::lines(entries("CONVENIO.XML")),
              gentest::lines({
                  "ERRO 4: Lei/Ano não pode ser vazio | LANÇTO MANUAL > 01.00 - Lei > Cadastre a Lei por completo",
                  "ERRO 5: Modalidade do Convênio não Informado " + number + " | " + AgreementMenu,
                  "ERRO 5: Data de Encerramento não Informado " + number + " | " + AgreementMenu,
                  "ERRO 5: Data de Publicação do Convênio não Informado " + number + " | " + AgreementMenu,
                  "ERRO 5: Objetivo do Convênio não Informado " + number + " | " + AgreementMenu,
                  "ERRO 5: Área de Aplicação do Convênio não Informado " + number + " | " + AgreementMenu,
                  "ERRO 5: A soma dos percentuais do convênio n.º \"18\" deverá ser igual a 100 (calculado = 90) para as "
                  "participações federal, estadual, municipal e não governamental | " + AgreementMenu,
                  "ADVERTENCIA 5: Lei não esta cadastrada na tabela de Leis (Lei: '851' - Tipo: '23') | Configurações > "
                  "Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)",
              }));
    EXPECT_EQ(gentest::lines(entries("PRESTACAO_CONTAS_CONVENIO.XML")),
              gentest::lines({"ERRO 1: Origem do Recurso do da Prestação do Convênio não pode ser vazia (Convênio n.º 15) "
                              "| Módulo Contas > Prestação de Contas > AUX/SUBVENÇÃO/CONTRIBUIÇÕES - CONCEDIDOS > "
                              "Prestação de Contas "}));
    // Each of these logs must be empty; when one is not, its lines are printed.
    for (const char* file : {"PARTICIPANTE_CONVENIO.XML", "PARTICIPANTE_CONVENIO_CERTIDAO.XML", "PUBLICACAO_CONVENIO.XML",
                             "RESCISAO_CONVENIO.XML", "CONSORCIO_MUNICIPIOS_INICIO.XML", "CONSORCIO_MUNICIPIOS_FIM.XML"})
        EXPECT_TRUE(entries(file).isEmpty()) << file << ": " << entries(file).join("\n").toStdString();

    // The agreement signed and amended in May: the agreement itself and its
    // amendment; the amendment that changes the term writes its due date,
    // the one that only takes value away writes none.
    EXPECT_EQ(column("CONVENIO.XML", "CONV_NumAditivo"),
              QStringList({"00000000000/2015", "00000000001/2015", "00000000002/2015", "00000000000/2015",
                           "00000000000/2015"}));
    // Agreements 1, 3 and 4 give nature 1; the two amendments give 4 and 2.
    EXPECT_EQ(column("CONVENIO.XML", "CONV_Natureza"), QStringList({"1", "4", "2", "1", "1"}));
    EXPECT_EQ(column("CONVENIO.XML", "CONV_DataVencimento"),
              QStringList({"31/12/2015", "30/06/2016", "", "31/12/2015", "00/00/0000"}));
    EXPECT_EQ(column("CONVENIO.XML", "CONV_NumParcela"), QStringList({"12", "12", "12", "", "0"}));
    EXPECT_EQ(column("PRESTACAO_CONTAS_CONVENIO.XML", "PCCONV_NumProtocolo"),
              QStringList({"00000000077/2015", "00000000045/2015", "00000000123/2015"}));
    EXPECT_EQ(column("CONSORCIO_MUNICIPIOS_INICIO.XML", "CMI_CodigoMunicipio"), QStringList({"510010", "510340"}));
    EXPECT_EQ(column("CONSORCIO_MUNICIPIOS_FIM.XML", "CMI_CodigoMunicipio"), QStringList({"510250", "510010"}));
}

// Every finding of these layouts is an error: the files with findings stay out.
TEST_F(AgreementLayouts, AFindingKeepsItsFileOut)
{
    // With filesWithErrors off, a layout that has findings writes no file. Layouts whose logs were
    // empty still write theirs.
    ctx.options.filesWithErrors = false;
    for (const QString& layout : AgreementLayoutNames)
        run(layout);
    EXPECT_FALSE(exists("CONVENIO.XML"));
    EXPECT_FALSE(exists("PRESTACAO_CONTAS_CONVENIO.XML"));
    for (const char* file : {"PARTICIPANTE_CONVENIO.XML", "PUBLICACAO_CONVENIO.XML", "CONSORCIO_MUNICIPIOS_FIM.XML"})
        EXPECT_TRUE(exists(file)) << file;
}

// The shares of the four spheres from either side, and the check that they
// add up to exactly 100.
TEST_F(AgreementLayouts, SharesOfTheSpheresAndTheirSum)
{
    // Amendments are deleted first, then agreements, so the CONVENIO rows are exactly the cases,
    // in order.
    db.exec("DELETE FROM CADCONVADITAMENTO");
    db.exec("DELETE FROM CADCONV");
    struct Case {
        const char* beneficiaryKind;
        Value beneficiaryShare;
        const char* grantorKind;
        Value grantorShare;
        QStringList shares;   // federal, state, municipal, non-governmental
        const char* sum;      // the sum in the message; nullptr: no message
    };
    // Sample traces: case 4 gives 60 + 40 to municipal alone. Case 7's NULL share counts as 0, and
    // 0 + 100 passes. Case 10's 70 + 40.5 gives federal 110.50, with the message value '110,5'.
    // Case 11's empty kind drops its 100, leaving a sum of '0'.
    const Case cases[] = {
        {"1 - FEDERAL", 50, "3 - MUNICIPAL", 50, {"50.00", "0.00", "50.00", "0.00"}, nullptr},
        {"3 - MUNICIPAL", 20, "1 - FEDERAL", 80, {"80.00", "0.00", "20.00", "0.00"}, nullptr},
        {"2 - ESTADUAL", 100, "", Value(), {"0.00", "100.00", "0.00", "0.00"}, nullptr},
        {"3 - MUNICIPAL", 60, "3 - MUNICIPAL", 40, {"0.00", "0.00", "100.00", "0.00"}, nullptr},
        {"4 - NÃO GOVERNAMENTAL", Decimal(3333, 2), "3 - MUNICIPAL", Decimal(6667, 2),
         {"0.00", "0.00", "66.67", "33.33"}, nullptr},
        {"1 - FEDERAL", Decimal(3333, 2), "2 - ESTADUAL", Decimal(3333, 2), {"33.33", "33.33", "0.00", "0.00"}, "66,66"},
        {"1 - FEDERAL", Value(), "3 - MUNICIPAL", 100, {"0.00", "0.00", "100.00", "0.00"}, nullptr},
        {"1 - FEDERAL", 50, "3 - MUNICIPAL", 40, {"50.00", "0.00", "40.00", "0.00"}, "90"},
        {"2 - ESTADUAL", Decimal(9950, 2), "4 - NÃO GOVERNAMENTAL", Decimal(25, 2), {"0.00", "99.50", "0.00", "0.25"},
         "99,75"},
        {"1 - FEDERAL", 70, "1 - FEDERAL", Decimal(405, 1), {"110.50", "0.00", "0.00", "0.00"}, "110,5"},
        {"", 100, "3 - MUNICIPAL", Value(), {"0.00", "0.00", "0.00", "0.00"}, "0"},
    };
    // code serves as CONVENIO, as NUMCONV and as the row number, which lets the message use %1 for
    // both.
    int code = 0;
    for (const Case& c : cases) {
        ++code;
        agreement({{"CONVENIO", code}, {"NUMCONV", QString::number(code)}, {"DATA", date("05.05.2015")},
                   {"TIPOFAVOREC", c.beneficiaryKind}, {"PARTICFAVOR", c.beneficiaryShare},
                   {"TIPOCONC", c.grantorKind}, {"PARTICCONC", c.grantorShare}});
    }
    run("CONVENIO");

    const QStringList federal = column("CONVENIO.XML", "CONV_ParticFederal");
    const QStringList state = column("CONVENIO.XML", "CONV_ParticEstadual");
    const QStringList municipal = column("CONVENIO.XML", "CONV_ParticMunicipal");
    const QStringList other = column("CONVENIO.XML", "CONV_ParticNaoGovernamental");
    const QStringList log = entries("CONVENIO.XML");
    // Stops the test if the row count differs, because the loop indexes every column by case.
    ASSERT_EQ(federal.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(QStringList({federal[i], state[i], municipal[i], other[i]}), c.shares);
        // .arg(i + 1) fills both %1 markers. %2 gets the sum, or an empty string when no message
        // is expected.
        const QString message = QString("ERRO %1: A soma dos percentuais do convênio n.º \"%1\" deverá ser igual a 100 "
                                        "(calculado = %2) para as participações federal, estadual, municipal e não "
                                        "governamental | ")
                                    .arg(i + 1)
                                    .arg(c.sum ? c.sum : "")
            + AgreementMenu;
        EXPECT_EQ(log.contains(message), c.sum != nullptr) << log.join("\n").toStdString();
    }
    // The log may hold only sum messages: one for each case that has a sum.
    int messages = 0;
    for (const Case& c : cases)
        messages += c.sum ? 1 : 0;
    EXPECT_EQ(log.size(), messages) << log.join("\n").toStdString();
}
