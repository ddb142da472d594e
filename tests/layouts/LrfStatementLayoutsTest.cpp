// The LRF statements on a small seeded database: the expense and revenue of
// the entities of types 7 and 9 whichever entity is chosen, the revenue
// targets of January (a negative forecast, the merged levels, the deductions)
// and of May (deductions only), the disbursement schedule of a budget line
// whose twelfth does not divide evenly, the budget-impact estimates with and
// without their PDF, and the two vetoed layouts run ticked.

#include "tests/layouts/LayoutRunSupport.h"

#include <QFile>
#include <QRegularExpression>

using namespace layouttest;

namespace {

// The seven layouts handed to the LayoutRun base; every run(...) in the tests below names one of
// these.
const QStringList LrfStatementLayoutNames{"UG_DESPESA",           "UG_RECEITA",
                          "LRF_META_ARRECADACAO", "LRF_CRONOGRAMA_DESEMBOLSO",
                          "LRF_ESTIMATIVA_IMPACTO", "LRF_AUDIENCIA_PUBLICA",
                          "LRF_PUBLICACAO_ANEXOS"};

// The court codes the standard file knows (1.9.1.1.99.00.00 is left out).
const char* const LrfStatementCourtCodes[] = {
    "1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00", "1.1.1.2.00.00.00", "1.1.1.2.04.00.00",
    "1.1.1.2.04.31.00", "1.1.2.0.00.00.00", "1.1.2.1.00.00.00", "1.1.2.1.99.00.00", "1.1.2.1.99.01.00",
    "9.0.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.7.00.00.00", "9.5.1.7.21.00.00",
    "9.5.1.7.21.01.00", "9.5.1.7.21.01.02",
};

// Fixture whose constructor seeds one May 2015 database for every test. A test changes ctx (month,
// entity, deduction prefixes, load type) before calling run, so the same rows can be read as
// January, as the chamber or as planning.
class LrfStatementLayouts : public LayoutRun {
protected:
    LrfStatementLayouts()
        : LayoutRun("lrf-statement-layouts", LrfStatementLayoutNames)
    {
        // The "95" prefix matches the deduction code 9517.21.01.02 seeded in revenue().
        // DeductionsOfEitherPrefixAreSelected sets it to "96" and then expects no targets file, so
        // the deduction rows depend on this value.
        ctx.deductionPrefix1 = "95";
        // Writes the listed court codes to the standard file. 1.9.1.1.99.00.00 is absent, which is
        // why a collection on 1911.99.00.00 is logged as ERRO 0.
        writeCourtRevenueCodes(ctx.standardFilesFolder, LrfStatementCourtCodes);

        // Entities 3 (type 7) and 4 (type 9). Their COD_TCE values 1003 and 1004 are the only
        // UG_Codigo values the UG tests expect; entity 1's rows must not appear.
        db.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (3, 'FUNDO', 7, '1003')");
        db.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (4, 'AUTARQUIA', 9, '1004')");
        expense();
        revenue();
        budget();
        registers();
    }

    // Liquidations of May of entities 3 and 4 (two of one classification
    // added up), one of April and one of the city hall.
    void expense()
    {
        // FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO) VALUES (1, 3, 'N', '09', '272')");
        // Allocation 2 is of entity 4, 3 of entity 1, and 4 of entity 3 but with EXTRA 'S'.
        // Allocation numbers 1 to 4 do not clash with allocation 10 inserted by budget().
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO) VALUES (2, 4, 'N', '04', '122')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO) VALUES (3, 1, 'N', '04', '122')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO) VALUES (4, 3, 'S', '09', '272')");
        // Counts up from zero, so the commitments get PKEMP 1 to 4 in call order. The lambda
        // returns the new key so it can feed the liquidation lambda directly.
        int commitmentKey = 0;
        const auto commitment = [&](int allocationNumber, const char* element) {
            const QStringList e = QString::fromLatin1(element).split('.');
            db.exec("INSERT INTO DESPES (PKEMP, FICHA, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO) VALUES (?, ?, ?, ?, ?, ?)",
                    {QString::number(++commitmentKey), allocationNumber, e[0], e[1], e[2], e[3]});
            return commitmentKey;
        };
        // Every liquidation is NUMSUB 1. The amount literal is parsed and dereferenced, so it must
        // be a valid decimal.
        const auto liquidation = [&](int commitment, const char* date, const char* amount) {
            db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, 1, ?, ?)",
                    {commitment, this->date(date), *Decimal::parse(QString::fromLatin1(amount))});
        };
        // The May liquidations of allocation 1 add up to 1000.00 + 250.50 = 1250.50, the single
        // expected 1003 row. The April 999.00 stays out.
        const int pension = commitment(1, "3.1.90.01");
        liquidation(pension, "05.05.2015", "1000.00");
        liquidation(pension, "20.05.2015", "250.50");
        liquidation(pension, "20.04.2015", "999.00");
        // Gives the 80.00 row of 1004. The expected rows leave out the 70.00 of entity 1 and the
        // 60.00 of the EXTRA 'S' allocation.
        liquidation(commitment(2, "3.3.90.39"), "12.05.2015", "80.00");
        liquidation(commitment(3, "3.3.90.39"), "12.05.2015", "70.00");
        liquidation(commitment(4, "3.1.90.01"), "12.05.2015", "60.00");
    }

    // CODRE_ORIGEM carries the court code and may be null, as it is for 1911.99.00.00.
    void revenueCode(const char* code, const Value& court)
    {
        db.exec("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM) VALUES (?, 'Receita', ?)", {code, court});
    }

    // Collections of May of entity 3 and the forecast of the city hall.
    void revenue()
    {
        revenueCode("1112.04.31.00", "1112.04.31.00");
        revenueCode("1121.99.01.00", "1121.99.01.00");
        revenueCode("1911.99.00.00", Value());
        db.exec("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (1, 3, 'N', '1112.04.31.00')");
        db.exec("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (2, 1, 'N', '1112.04.31.00')");
        db.exec("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (3, 3, 'N', '1911.99.00.00')");
        // Entity 3 collects 300.00 + 45.10 = 345.10 in May, the one expected UG_RECEITA row. The
        // 900.00 of allocation 2 belongs to entity 1 and is not written.
        db.exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '04.05.2015', 300.00)");
        db.exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '28.05.2015', 45.10)");
        db.exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (2, '04.05.2015', 900.00)");

        // FICHA, EMPRESA, CODRE, sources
        db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (1, 1, '1112.04.31.00', '0', '1', '00', '100')");
        // A null FONRO on this line shows up as DESTREC_CODIGO "000000", against "000100" for the
        // ISS.
        db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (2, 1, '1121.99.01.00', '0', '1', '02', NULL)");
        db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (3, 2, '1112.04.31.00', '0', '1', '00', '100')");
        // The ISS of January negative; the other bimesters positive.
        db.exec("INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VNOVEMBRO, VDEZEMBRO) "
                "VALUES ('1112.04.31.00', -700.00, 200.00, 50.00, 10.00, 20.00)");
        // 1121.99.01.00 forecasts 40.00 in January and nothing in February, so its first bimester
        // is 40.00.
        db.exec("INSERT INTO PREREC (CODRE, VJANEIRO, VMAIO) VALUES ('1121.99.01.00', 40.00, 60.00)");
        // The deduction of the ISS and its forecast under "9" and the code it deducts.
        db.exec("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, COD_TCE, VALOR) "
                "VALUES (1, '1112.04.31.00', '9517.21.01.02', '9517.21.01.02', 100.00)");
        // The deduction's forecast is filed under the ISS code prefixed with "9". Its first
        // bimester is -140 + -40 = -180, written as 180.00 in bimester 1, while bimester 2 has no
        // months and is 0.00.
        db.exec("INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO) VALUES ('91112.04.31.00', -140.00, -40.00)");
    }

    // A budget line of 1000.00 (twelfths of 83.33, December 83.37) and one of
    // the chamber.
    void budget()
    {
        // Allocation 10 of entity 1, with its source fields, for the disbursement schedule.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (10, 1, 'N', '04', '122', '0', '1', '00', '100')");
        const char* insert = "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                             "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, DOTAC) "
                             "VALUES (?, ?, '02', '01', '04', '122', '0004', '2001', '3', '3', '90', '39', '00', ?)";
        // Decimal(100000, 2) is 1000.00. Each of months 1 to 11 gets 83.33, and December takes the
        // rest: 1000.00 − 11 × 83.33 = 83.37.
        db.exec(insert, {10, 1, Decimal(100000, 2)});
        db.exec(insert, {11, 2, Decimal(240000, 2)});
    }

    void registers()
    {
        // The estimate's CODIGO becomes the sequence in its PDF name, LRFEI_yyyymm_NNNNN.PDF.
        const char* estimate = "INSERT INTO ZEVAZ_LRF_ESTIMATIVA (CODIGO, ENTIDADE, DATA, TIPO, DECLARACAO, ATO) "
                               "VALUES (?, ?, ?, 2, 'S', ?)";
        // Code 3 (November 2014) is expected only in the planning run, as LRFEI_201500_00003.PDF.
        // Codes 7 and 8 are entity 1's May estimates. Code 9 (entity 2) and code 10 (June) are
        // never expected.
        db.exec(estimate, {3, 1, date("10.11.2014"), QStringLiteral("Revisão geral")});
        db.exec(estimate, {7, 1, date("15.05.2015"), QStringLiteral("Criação de cargos")});
        db.exec(estimate, {8, 1, date("18.05.2015"), QStringLiteral("Reajuste do piso")});
        db.exec(estimate, {9, 2, date("18.05.2015"), QStringLiteral("Da câmara")});
        db.exec(estimate, {10, 1, date("18.06.2015"), QStringLiteral("De junho")});

        // Audiences 1 and 2 fall in May, with MES written '5' and '05'. Both are expected, each
        // with a warning for its missing PDF. The September audience is not.
        db.exec("INSERT INTO ZEVAZ_LRF_AUDIENCIA (CODIGO, EMPRESA, DATA, EXERCICIO, QUADRIMESTRE, MES, ANO) "
                "VALUES (1, 1, '27.05.2015', '2015', '1', '5', '2015')");
        db.exec("INSERT INTO ZEVAZ_LRF_AUDIENCIA (CODIGO, EMPRESA, DATA, EXERCICIO, QUADRIMESTRE, MES, ANO) "
                "VALUES (2, 1, '29.05.2015', '2015', '1', '05', '2015')");
        db.exec("INSERT INTO ZEVAZ_LRF_AUDIENCIA (CODIGO, EMPRESA, DATA, EXERCICIO, QUADRIMESTRE, MES, ANO) "
                "VALUES (3, 1, '27.09.2015', '2015', '2', '09', '2015')");
        db.exec("INSERT INTO ZEVAZ_LRF_ANEXOS (CODIGO, EMPRESA, EXERCICIO, TIPO, PERIODO, PERIODICIDADE, DATA, "
                "VEICCOMUNICACAO, MES, ANO) VALUES (1, 1, '2015', 'RREO', '2', 'Bimestral', '28.05.2015', "
                "'Diário Oficial', '05', '2015')");
        db.exec("INSERT INTO ZEVAZ_LRF_ANEXOS (CODIGO, EMPRESA, EXERCICIO, TIPO, PERIODO, PERIODICIDADE, DATA, "
                "VEICCOMUNICACAO, MES, ANO) VALUES (2, 1, '2015', 'RGF', '1', 'Quadrimestral', '29.05.2015', "
                "'Jornal', '05', '2015')");
    }

    // Month "01" and day "31". The forecast rows and the disbursement schedule are expected only
    // after this call, so tests call it before run.
    void january()
    {
        ctx.monthCode = "01";
        ctx.dayCode = "31";
    }

};

TEST_F(LrfStatementLayouts, ExpenseAndRevenueOfTheEntitiesOfTypes7And9WhicheverIsChosen)
{
    // UG_DESPESA and UG_RECEITA are generated under the default entity first.
    run("UG_DESPESA");
    run("UG_RECEITA");
    EXPECT_EQ(rows("UG_DESPESA.XML", {"UG_Codigo", "UGDESP_MesReferencia", "UGDESP_Valor", "UGDESP_CodigoResumido"}),
              (QStringList{"1003 5 1250.50 1003.09.272.3.1.90.01", "1004 5 80.00 1004.04.122.3.3.90.39"}));
    EXPECT_EQ(rows("UG_RECEITA.XML", {"UG_Codigo", "ESPRC_Codigo", "UGREC_MesReferencia", "UGREC_Valor"}),
              (QStringList{"1003 1.1.1.2.04.31.00 05 345.10"}));
    EXPECT_TRUE(entries("UG_DESPESA.XML").isEmpty());
    EXPECT_TRUE(entries("UG_RECEITA.XML").isEmpty());
    expectGolden("UG_DESPESA.XML");
    expectGolden("UG_RECEITA.XML");

    // The same rows for the chamber.
    ctx.entity = "2";
    // Rerun with the chamber chosen; the same UG codes 1003 and 1004 are expected.
    run("UG_DESPESA");
    EXPECT_EQ(column("UG_DESPESA.XML", "UG_Codigo"), (QStringList{"1003", "1004"}));
}

TEST_F(LrfStatementLayouts, RevenueCodeOutsideTheStandardFileKeepsTheUnitRevenueFileOut)
{
    // A 10.00 collection on allocation 3, whose code lies outside the standard file. The expected
    // log holds just that ERRO 0 entry.
    db.exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (3, '04.05.2015', 10.00)");
    run("UG_RECEITA");
    EXPECT_EQ(entries("UG_RECEITA.XML"),
              (QStringList{"ERRO 0: Cód. Receita \"1911.99.00.00\"  não foi parametrizado ou não é valido de acordo "
                           "com os padrões do APLIC. | Tente parametriza-la em Configurações > Receitas > Aba "
                           "Deduções. Verifique as contas de dedução desta tela, ou verifique o código de receita no "
                           "contas."}));
}

TEST_F(LrfStatementLayouts, TargetsOfJanuaryHoldTheForecastMadePositiveAndTheDeductions)
{
    january();
    run("LRF_META_ARRECADACAO");
    // Each row is read as code, month, bimester, value, resource code and destination code, joined
    // by spaces.
    const QStringList written =
        rows("LRF_META_ARRECADACAO.XML", {"ESPRC_Codigo", "PVRC_MesReferencia", "LRFMA_BimestreReferencia",
                                          "LRFMA_Valor", "DRESP_Codigo", "DESTREC_CODIGO"});
    // The ISS of the first bimester: -700 + 200 = -500, written 500.00.
    EXPECT_TRUE(written.contains("1.1.1.2.04.31.00 01 1 500.00 00 000100"));
    // The seven-character level 1121.99 is merged by the court; its deeper levels are sent.
    EXPECT_TRUE(written.filter(QRegularExpression("^1\\.1\\.2\\.1\\.99\\.00\\.00 ")).isEmpty());
    // The deeper level is sent with the 40.00 of January. Its source code 02 and null FONRO give
    // "02 000000".
    EXPECT_TRUE(written.contains("1.1.2.1.99.01.00 01 1 40.00 02 000000"));
    // Deductions under month "00", negative made positive without a warning.
    EXPECT_TRUE(written.contains("9.5.1.7.21.01.02 00 1 180.00 00 000100"));
    EXPECT_TRUE(written.contains("9.5.1.7.21.01.02 00 2 0.00 00 000100"));
    const QStringList warnings = entries("LRF_META_ARRECADACAO.XML");
    // The warning shows the sum with a comma separator, "-500,00", and appears exactly once.
    EXPECT_TRUE(warnings.filter("\"1.1.1.2.04.31.00\" - Valor: \"-500,00\" com valor Negativo. | Este valor sera "
                                "incluido como positivo no xml. Caso não seja, revise os lançamentos no Modulo "
                                "Orçamento > COronograma > Previsão Arrecadação ")
                    .size() == 1);
    // The deduction forecast of -180 is negative too, yet no warning names a "9." code.
    EXPECT_TRUE(warnings.filter("\"9.").isEmpty());
    EXPECT_TRUE(warnings.filter("ERRO").isEmpty());
    expectGolden("LRF_META_ARRECADACAO.XML");
}

// The log numbers the deduction rows within their own query, not after the
// forecast rows that come before them in the file.
TEST_F(LrfStatementLayouts, DeductionRowsAreNumberedWithinTheirOwnQuery)
{
    january();
    // A second deduction, 30.00, on 1121.99.01.00 whose COD_TCE is the ISS code. Its January
    // forecast of -30 yields a warning at each level of 1.1.1.2.04.31.00.
    db.exec("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, COD_TCE, VALOR) "
            "VALUES (1, '1121.99.01.00', '9517.21.01.03', '1112.04.31.00', 30.00)");
    db.exec("INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO) VALUES ('91121.99.01.00', -30.00, 0)");
    run("LRF_META_ARRECADACAO");
    // The deduction rows come ordered by code and bimester: "1" is the first
    // of them, "11" the seventh, and so on down the levels.
    const QStringList negative = entries("LRF_META_ARRECADACAO.XML").filter("\"-30,00\"");
    // Each code has six bimester rows, so the warnings for consecutive levels are numbered 1, 7,
    // 13, 19, 25 and 31. For example, i = 2 gives ADVERTENCIA 13 for 1.1.1.0.00.00.00.
    ASSERT_EQ(negative.size(), 6) << gentest::lines(negative);
    const char* const expected[] = {"1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00",
                                    "1.1.1.2.00.00.00", "1.1.1.2.04.00.00", "1.1.1.2.04.31.00"};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(negative[i].startsWith(QStringLiteral("ADVERTENCIA %1: ").arg(1 + 6 * i))
                    && negative[i].contains(QStringLiteral("\"%1\"").arg(QLatin1String(expected[i]))))
            << negative[i].toStdString();
}

TEST_F(LrfStatementLayouts, TargetsOutsideJanuaryHoldOnlyTheDeductions)
{
    // Runs under the fixture's default month, not January.
    run("LRF_META_ARRECADACAO");
    const QStringList months = column("LRF_META_ARRECADACAO.XML", "PVRC_MesReferencia");
    ASSERT_FALSE(months.isEmpty());
    // Every row is expected under month "00", the month of the deduction rows.
    EXPECT_EQ(months.filter("00").size(), months.size());
    EXPECT_TRUE(entries("LRF_META_ARRECADACAO.XML").isEmpty());
}

TEST_F(LrfStatementLayouts, DeductionsOfEitherPrefixAreSelected)
{
    // With only "96" no deduction is selected and no file is expected. Setting the second prefix
    // to "95" brings 9.5.1.7.21.01.02 back.
    ctx.deductionPrefix1 = "96";
    run("LRF_META_ARRECADACAO");
    EXPECT_FALSE(exists("LRF_META_ARRECADACAO.XML"));
    ctx.deductionPrefix2 = "95";
    run("LRF_META_ARRECADACAO");
    EXPECT_TRUE(column("LRF_META_ARRECADACAO.XML", "ESPRC_Codigo").contains("9.5.1.7.21.01.02"));
}

TEST_F(LrfStatementLayouts, ScheduleOfJanuarySplitsTheBudgetLineInTwelfths)
{
    // Under the fixture's default month the schedule file is not expected at all.
    run("LRF_CRONOGRAMA_DESEMBOLSO");
    EXPECT_FALSE(exists("LRF_CRONOGRAMA_DESEMBOLSO.XML"));

    january();
    run("LRF_CRONOGRAMA_DESEMBOLSO");
    QStringList expected;
    // Months are padded to two digits, "01" to "11".
    for (int month = 1; month <= 11; ++month)
        expected << QStringLiteral("%1 83.33").arg(month, 2, 10, QLatin1Char('0'));
    expected << "12 83.37";
    EXPECT_EQ(rows("LRF_CRONOGRAMA_DESEMBOLSO.XML", {"LRFCD_MesReferencia", "LRFCD_Valor"}), expected);
    expectGolden("LRF_CRONOGRAMA_DESEMBOLSO.XML");
}

TEST_F(LrfStatementLayouts, EstimatesOfTheMonthExpectTheirPdf)
{
    // Only estimate 8's PDF is placed beside the output, so only estimate 7 draws the "Indicativo"
    // warning.
    gentest::writeFile(outputPath("LRFEI_201505_00008.PDF"), "%PDF");
    run("LRF_ESTIMATIVA_IMPACTO");
    EXPECT_EQ(column("LRF_ESTIMATIVA_IMPACTO.XML", "LRFEI_NomeArqPDF"),
              (QStringList{"LRFEI_201505_00007.PDF", "LRFEI_201505_00008.PDF"}));
    EXPECT_EQ(entries("LRF_ESTIMATIVA_IMPACTO.XML"),
              (QStringList{"ADVERTENCIA 1: Indicativo: Crie ou altere Arquivo LRFEI_201505_00007.PDF confome "
                           "solicitado pelo Aplic | "}));
    expectGolden("LRF_ESTIMATIVA_IMPACTO.XML");

    // Under a planning load with month "00", only the 2014 estimate (code 3) is expected.
    ctx.load = gen::LoadType::Planning;
    ctx.monthCode = "00";
    run("LRF_ESTIMATIVA_IMPACTO");
    EXPECT_EQ(column("LRF_ESTIMATIVA_IMPACTO.XML", "LRFEI_NomeArqPDF"), (QStringList{"LRFEI_201500_00003.PDF"}));
}

TEST_F(LrfStatementLayouts, VetoedLayoutsRunTickedWriteTheRegistersOfTheMonth)
{
    // Run with the fixture's defaults; both files and the two missing-PDF warnings for the May
    // audiences are expected.
    run("LRF_AUDIENCIA_PUBLICA");
    run("LRF_PUBLICACAO_ANEXOS");
    EXPECT_EQ(entries("LRF_AUDIENCIA_PUBLICA.XML"),
              (QStringList{"ADVERTENCIA 1: Indicativo: Arquivo LRFAP_201505_00001.PDF não encontrado | ",
                           "ADVERTENCIA 2: Indicativo: Arquivo LRFAP_201505_00002.PDF não encontrado | "}));
    expectGolden("LRF_AUDIENCIA_PUBLICA.XML");
    expectGolden("LRF_PUBLICACAO_ANEXOS.XML");
}

} // namespace
