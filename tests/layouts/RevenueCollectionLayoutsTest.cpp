// The revenue collection layouts on a small seeded database, monthly load of
// May 2015 for entity 1: the four files, the levels each amount reaches, the
// level rows the court does not take, the negative earnings of 1328 reported
// as deductions and added to a deduction of the same day and account, the
// dates of an annulment of April, the warning of a negative collection and
// the error of an annulment that names no collection.

#include "tests/layouts/LayoutRunSupport.h"

#include <QRegularExpression>

using namespace layouttest;

namespace {

const QStringList RevenueCollectionLayoutNames{"RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS", "ANULACAO_ESTORNO_REC_ARREC_BCO",
                          "ANULACAO_ESTORNO_REC_ARREC_OTR"};

const char* const RevenueCollectionCourtCodes[] = {
    "1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00", "1.1.1.2.00.00.00", "1.1.1.2.04.00.00",
    "1.1.1.2.04.31.00", "1.1.2.0.00.00.00", "1.1.2.1.00.00.00", "1.1.2.1.99.00.00", "1.1.2.1.99.01.00",
    "1.3.0.0.00.00.00", "1.3.2.0.00.00.00", "1.3.2.8.00.00.00", "1.3.2.8.00.11.00", "1.7.0.0.00.00.00",
    "1.7.2.0.00.00.00", "1.7.2.1.00.00.00", "1.7.2.1.01.00.00", "1.7.2.1.01.02.00", "1.9.0.0.00.00.00",
    "1.9.1.0.00.00.00", "1.9.1.9.00.00.00", "1.9.1.9.99.00.00", "2.0.0.0.00.00.00", "2.4.0.0.00.00.00",
    "2.4.2.0.00.00.00", "2.4.2.2.00.00.00", "2.4.2.2.01.00.00", "7.0.0.0.00.00.00", "7.2.0.0.00.00.00",
    "7.2.1.0.00.00.00", "7.2.1.0.29.00.00", "7.2.1.0.29.01.00", "9.0.0.0.00.00.00", "9.3.0.0.00.00.00",
    "9.3.2.0.00.00.00", "9.5.0.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.7.00.00.00", "9.5.1.7.21.00.00",
    "9.5.1.7.21.01.00", "9.5.1.7.21.01.02",
};

const char* const Unreferenced =
    "Existem Lançamentos sem referencia de Anulação. Necessário referencia-los para que o gerador entenda para qual "
    "lançamento esta anulação pertence.  | Configurações > Receitas > Aba Receitas de Anulação e Desconto.";

class RevenueCollectionLayouts : public LayoutRun {
protected:
    RevenueCollectionLayouts()
        : LayoutRun("revenue-collection-layouts", RevenueCollectionLayoutNames)
    {
        ctx.deductionPrefix1 = "95";
        ctx.deductionPrefix2 = "96";
        writeCourtRevenueCodes(ctx.standardFilesFolder, RevenueCollectionCourtCodes);

        db.exec("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('000100', 'RECURSOS ORDINÁRIOS')");
        db.exec("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('999999', 'OUTRAS FONTES DE RECURSOS')");

        // CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO
        account(10, 1, "001", "0551-2", "12345-6", "31140000001");   // kind 1
        account(11, 1, "104", "1520", "998-1", "31120000001");       // kind 3
        account(20, 1, "000", Value(), "CAIXA 1", "31110000001");
        account(30, 2, "001", "0551-2", "777-7", "31140000001");

        // FICHA, EMPRESA, CODRE, court code (CODRE_ORIGEM), destination
        allocation(1, 1, "1112.04.31.00", "1112.04.31.00");
        allocation(2, 1, "1121.99.01.00", "1121.99.01.00");
        allocation(3, 1, "7210.29.01.00", "7210.29.01.00");          // skips level 4
        allocation(4, 1, "1328.00.11.00", "1328.00.11.00");
        allocation(5, 1, "2422.01.00.00", "2422.01.00.00", "999999", "02");
        allocation(6, 1, "1721.01.02.00", "1721.01.02.00");
        allocation(7, 1, "9517.21.01.02", "9517.21.01.02");          // the deduction of FPM
        allocation(8, 2, "1112.04.31.00", "1112.04.31.00");
        allocation(9, 1, "9900.01.00.00", "1919.99.00.00");          // a "9" revenue of a court code "1"
        db.exec("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, COD_TCE, VALOR) "
                "VALUES (6, '1721.01.02.00', '9517.21.01.02', '9517.21.01.02', 200)");

        // NLANC, FICHA, CONTA, date, amount, annulled entry; deduction of
        entry(1, 1, 10, "05.05.2015", "50.00");
        entry(2, 2, 10, "05.05.2015", "30.00");
        entry(3, 3, 11, "06.05.2015", "100.00");
        entry(4, 4, 10, "07.05.2015", "20.00");
        entry(5, 4, 10, "08.05.2015", "-12.50");                     // negative earnings of 1328
        entry(6, 6, 10, "08.05.2015", "1000.00");
        entry(7, 7, 10, "08.05.2015", "-200.00", Value(), 6);       // deduction of FPM, same day and account
        entry(8, 5, 11, "11.05.2015", "70.00");
        entry(9, 1, 10, "20.04.2015", "40.00");
        entry(10, 1, 10, "12.05.2015", "-40.00", 9);                // annuls April's collection
        entry(11, 1, 20, "13.05.2015", "60.00");
        entry(12, 1, 20, "14.05.2015", "-25.00", 11);
        entry(13, 3, 20, "13.05.2015", "90.00");
        entry(14, 3, 20, "15.05.2015", "-90.00", 13);
        entry(15, 2, 20, "13.05.2015", "5.00");
        entry(16, 2, 10, "01.05.2015", "30.00");
        entry(17, 2, 10, "18.05.2015", "-30.00", 16);
        entry(18, 8, 30, "10.05.2015", "-15.00");                    // entity 2: names no collection
        entry(19, 9, 11, "19.05.2015", "-8.75");
    }

    void account(int accountCode, int entity, const char* bank, const Value& branch, const char* number, const char* balance)
    {
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, BALCO) VALUES (?, ?, ?, ?, ?, ?)",
                {accountCode, entity, bank, branch, number, balance});
    }
    void allocation(int allocationNumber, int entity, const char* code, const Value& court, const char* destination = "000100",
                    const char* detail = "00")
    {
        db.exec("UPDATE OR INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO) VALUES (?, 'Receita', ?, 'S') "
                "MATCHING (CODRE)",
                {code, court});
        for (const char* table : {"RECDIS", "RECORC"})
            db.exec(QString("INSERT INTO %1 (FICHA, EMPRESA, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                            "VALUES (?, ?, ?, '0', '1', ?, ?)").arg(table),
                    {allocationNumber, entity, code, detail, destination});
    }
    void entry(int number, int allocationNumber, int accountCode, const char* date, const char* amount, const Value& annulled = Value(),
               const Value& deductionOf = Value())
    {
        db.exec("INSERT INTO RECEIT (NLANC, FICHA, fichadeduz, CONTA, DTLAN, VAREC, NLANC_ANULA, HISTO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {number, allocationNumber, deductionOf, accountCode, this->date(date), *Decimal::parse(QString::fromLatin1(amount)),
                 annulled, annulled.isNull() ? Value() : Value(QStringLiteral("ESTORNO DO LANÇAMENTO %1").arg(annulled.asInt()))});
    }

};

TEST_F(RevenueCollectionLayouts, BankCollectionsAtEveryLevelWithTheDeductionsAndTheNegativeEarnings)
{
    run("RECEITA_ARRECADADA_BCO");
    expectGolden("RECEITA_ARRECADADA_BCO.XML");
    const QStringList r = rows("RECEITA_ARRECADADA_BCO.XML", {"ESPRC_Codigo", "RCARB_Data", "BCO_Codigo", "AGN_Codigo",
                                                              "CCBCO_Numero", "CCBCO_Tipo", "RCARB_ValBanco",
                                                              "DRIDS_Codigo", "DRGRP_Codigo", "DRESP_Codigo",
                                                              "DESTREC_CODIGO", "DESTREC_OUTRO"});
    const auto has = [&r](const QString& code, const QString& rest) {
        return r.contains(code + ' ' + rest + ' ');
    };
    // IRRF of 05/05 at each of its levels; at the first two with 1121.99 of the same day and account.
    for (const char* level : {"1.1.1.2.04.31.00", "1.1.1.2.04.00.00", "1.1.1.2.00.00.00", "1.1.1.0.00.00.00"})
        EXPECT_TRUE(has(level, "05/05/2015 001 0551-2 12345-6 1 50.00 0 1 00 000100")) << level;
    for (const char* level : {"1.1.0.0.00.00.00", "1.0.0.0.00.00.00"})
        EXPECT_TRUE(has(level, "05/05/2015 001 0551-2 12345-6 1 80.00 0 1 00 000100")) << level;
    // The level row 1121.99.00.00 is not written; the code's own level is.
    EXPECT_TRUE(r.filter(QRegularExpression("^1\\.1\\.2\\.1\\.99\\.00\\.00 ")).isEmpty());
    EXPECT_TRUE(has("1.1.2.1.99.01.00", "05/05/2015 001 0551-2 12345-6 1 30.00 0 1 00 000100"));
    // A code that skips a level reaches 7.2.1.0.00.00.00 twice: counted once.
    EXPECT_EQ(r.filter(QRegularExpression("^7\\.2\\.1\\.0\\.00\\.00\\.00 ")),
              QStringList{"7.2.1.0.00.00.00 06/05/2015 104 1520 998-1 3 100.00 0 1 00 000100 "});
    // The negative earnings of 1328 under the three deduction codes, made positive,
    // and added to the deduction of the same day and account under 9.0.0.0.00.00.00.
    EXPECT_TRUE(has("9.3.2.0.00.00.00", "08/05/2015 001 0551-2 12345-6 1 12.50 0 1 00 000100"));
    EXPECT_TRUE(has("9.3.0.0.00.00.00", "08/05/2015 001 0551-2 12345-6 1 12.50 0 1 00 000100"));
    EXPECT_TRUE(has("9.0.0.0.00.00.00", "08/05/2015 001 0551-2 12345-6 1 212.50 0 1 00 000100"));
    EXPECT_TRUE(has("9.5.1.7.21.01.02", "08/05/2015 001 0551-2 12345-6 1 200.00 0 1 00 000100"));
    EXPECT_TRUE(r.filter("1.3.2.8.00.11.00").size() == 1);   // the positive earnings only
    // Destination 999999 with its description.
    EXPECT_TRUE(r.contains("2.4.2.2.01.00.00 11/05/2015 104 1520 998-1 3 70.00 0 1 02 999999 OUTRAS FONTES DE RECURSOS"));
    // A negative collection of a court code outside "9" is written positive, with a warning per level.
    EXPECT_TRUE(has("1.9.1.9.99.00.00", "19/05/2015 104 1520 998-1 3 8.75 0 1 00 000100"));
    const QStringList e = entries("RECEITA_ARRECADADA_BCO.XML");
    ASSERT_EQ(e.size(), 5) << gentest::lines(e);
    EXPECT_TRUE(e[0].startsWith("ADVERTENCIA ")) << e[0].toStdString();
    EXPECT_TRUE(e[0].endsWith(QString::fromUtf8(
        ": ADVERTÊNCIA: Cód. Receita \"1.0.0.0.00.00.00\" - Valor: \"-08,75\" com valor Negativo. | Este valor sera "
        "incluido como positivo e feito uma devolução em outro xml.")))
        << e[0].toStdString();
}

// A code whose fourth digit is 0 reaches its parent's level code at two
// levels; beside a sibling code, each level row holds the amounts of every
// code below it, written once.
TEST_F(RevenueCollectionLayouts, LevelRowsAddUpTheSiblingCodesBelowThem)
{
    std::vector<const char*> codes(std::begin(RevenueCollectionCourtCodes), std::end(RevenueCollectionCourtCodes));
    codes.insert(codes.end(), {"7.2.1.1.00.00.00", "7.2.1.1.01.00.00"});
    writeCourtRevenueCodes(ctx.standardFilesFolder, codes);
    allocation(10, 1, "7211.01.00.00", "7211.01.00.00");
    entry(20, 10, 11, "06.05.2015", "1000.00");
    entry(21, 10, 20, "13.05.2015", "500.00");

    run("RECEITA_ARRECADADA_BCO");
    const QStringList bank = rows("RECEITA_ARRECADADA_BCO.XML", {"ESPRC_Codigo", "RCARB_Data", "RCARB_ValBanco"});
    run("RECEITA_ARRECADADA_OUTROS");
    const QStringList cash = rows("RECEITA_ARRECADADA_OUTROS.XML", {"ESPRC_Codigo", "RCARO_Data", "RCARO_Valor"});
    struct Case {
        const char* code;
        const char* bank;
        const char* cash;
    };
    const Case cases[] = {
        {"7.2.1.0.29.01.00", "06/05/2015 100.00", "13/05/2015 90.00"},
        {"7.2.1.1.00.00.00", "06/05/2015 1000.00", "13/05/2015 500.00"},
        {"7.2.1.0.00.00.00", "06/05/2015 1100.00", "13/05/2015 590.00"},
        {"7.2.0.0.00.00.00", "06/05/2015 1100.00", "13/05/2015 590.00"},
        {"7.0.0.0.00.00.00", "06/05/2015 1100.00", "13/05/2015 590.00"},
    };
    for (const Case& c : cases) {
        const QRegularExpression code('^' + QRegularExpression::escape(QString::fromLatin1(c.code)) + ' ');
        EXPECT_EQ(bank.filter(code), QStringList{QString::fromLatin1(c.code) + ' ' + c.bank}) << c.code;
        EXPECT_EQ(cash.filter(code), QStringList{QString::fromLatin1(c.code) + ' ' + c.cash}) << c.code;
    }
    EXPECT_TRUE(entries("RECEITA_ARRECADADA_BCO.XML").filter("ERRO").isEmpty());
}

TEST_F(RevenueCollectionLayouts, CashCollectionsPerDay)
{
    run("RECEITA_ARRECADADA_OUTROS");
    expectGolden("RECEITA_ARRECADADA_OUTROS.XML");
    const QStringList r = rows("RECEITA_ARRECADADA_OUTROS.XML", {"ESPRC_Codigo", "RCARO_Data", "RCARO_Tipo", "RCARO_Valor",
                                                                 "DESTREC_CODIGO"});
    EXPECT_TRUE(r.contains("1.1.1.2.04.31.00 13/05/2015 1 60.00 000100"));
    EXPECT_TRUE(r.contains("1.1.0.0.00.00.00 13/05/2015 1 65.00 000100"));
    EXPECT_TRUE(r.filter("1.1.2.1.99.00.00").isEmpty());
    EXPECT_EQ(r.filter("7.2.1.0.00.00.00").size(), 1);
    EXPECT_TRUE(entries("RECEITA_ARRECADADA_OUTROS.XML").isEmpty());
}

TEST_F(RevenueCollectionLayouts, BankAnnulmentCarriesBothDatesAndNoCreditorAccount)
{
    run("ANULACAO_ESTORNO_REC_ARREC_BCO");
    expectGolden("ANULACAO_ESTORNO_REC_ARREC_BCO.XML");
    const QStringList r = rows("ANULACAO_ESTORNO_REC_ARREC_BCO.XML",
                               {"ESPRC_Codigo", "RCARB_Data", "CCBCO_Numero", "CCBCO_Tipo", "AERAB_Tipo", "AERAB_Data",
                                "AERAB_NumSequencial", "AERAB_Valor", "AERAB_Motivo", "BCO_CodigoCredora",
                                "AGN_CodigoCredora", "CCBCO_NumeroCredora", "CCBCO_TipoCredora"});
    EXPECT_TRUE(r.contains(QString::fromUtf8(
        "1.1.1.2.04.31.00 20/04/2015 12345-6 1 1 12/05/2015 10 40.00 ESTORNO DO LANÇAMENTO 9    ")));
    // The annulled 1121.99 collection: its own level, not the level row 1121.99.00.00.
    EXPECT_TRUE(r.filter("1.1.2.1.99.00.00").isEmpty());
    EXPECT_EQ(r.filter("1.1.2.1.99.01.00").size(), 1);
    // Cash annulments, the negative earnings and entity 2's entry are not here.
    EXPECT_TRUE(r.filter("7.2.1.0").isEmpty());
    EXPECT_TRUE(r.filter(QRegularExpression("^9\\.")).isEmpty());
    EXPECT_TRUE(entries("ANULACAO_ESTORNO_REC_ARREC_BCO.XML").isEmpty());
}

TEST_F(RevenueCollectionLayouts, CashAnnulmentWritesEveryRow)
{
    run("ANULACAO_ESTORNO_REC_ARREC_OTR");
    expectGolden("ANULACAO_ESTORNO_REC_ARREC_OTR.XML");
    const QStringList r = rows("ANULACAO_ESTORNO_REC_ARREC_OTR.XML", {"ESPRC_Codigo", "RCARO_Data", "RCARO_Tipo",
                                                                      "AERAO_Tipo", "AERAO_Data", "AERAO_Valor",
                                                                      "AERAO_Motivo"});
    // The code that skips a level is written twice at 7.2.1.0.00.00.00.
    EXPECT_EQ(r.filter(QRegularExpression("^7\\.2\\.1\\.0\\.00\\.00\\.00 ")),
              QStringList(2, QString::fromUtf8("7.2.1.0.00.00.00 13/05/2015 1 1 15/05/2015 90.00 ANULAÇÃO DE RECEITA NO CAIXA ")));
    EXPECT_TRUE(r.contains(QString::fromUtf8("1.1.1.2.04.31.00 13/05/2015 1 1 14/05/2015 25.00 ANULAÇÃO DE RECEITA NO CAIXA ")));
    EXPECT_TRUE(entries("ANULACAO_ESTORNO_REC_ARREC_OTR.XML").isEmpty());
}

TEST_F(RevenueCollectionLayouts, AnnulmentWithoutReferenceHoldsBackTheFilesOfItsEntityOnly)
{
    // Entity 2's negative bank collection names no collection: its own run logs
    // the error for the bank annulments, entity 1's run (above) does not.
    ctx.entity = "2";
    run("ANULACAO_ESTORNO_REC_ARREC_BCO");
    EXPECT_EQ(entries("ANULACAO_ESTORNO_REC_ARREC_BCO.XML"), QStringList{"ERRO 0: " + QString::fromUtf8(Unreferenced)});
    run("ANULACAO_ESTORNO_REC_ARREC_OTR");
    EXPECT_TRUE(entries("ANULACAO_ESTORNO_REC_ARREC_OTR.XML").isEmpty());

    // One in a cash account of entity 1, for the cash annulments; negative
    // earnings of 1328 and a deduction are no annulments.
    ctx.entity = "1";
    entry(20, 1, 20, "20.05.2015", "-3.00");
    run("ANULACAO_ESTORNO_REC_ARREC_OTR");
    EXPECT_EQ(entries("ANULACAO_ESTORNO_REC_ARREC_OTR.XML"),
              QStringList{"ERRO 0: " + QString::fromUtf8(Unreferenced)});
}

} // namespace
