// The active debt layouts on a small seeded database, monthly load of May 2015
// for entity 1 (and the initial load): two inscriptions of one month and kind
// under one code summed into the code and each ancestor, what a write-off
// carries by its modality, a write-off whose law two entities registered, the
// debtor as the enforcement files write it, the inscription month of the
// non-tax write-off, the checks of the debtor and the inscription, and the
// error of a revenue code the court does not know, logged once per code.

#include "tests/layouts/LayoutRunSupport.h"

#include <QRegularExpression>

using namespace layouttest;

namespace {

// The six layouts this fixture prepares, passed to LayoutRun.
const QStringList Layouts{"INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT", "BAIXA_DIV_ATIVA_TRIBUT",
                          "BAIXA_DIV_ATIVA_NAO_TRIBUT", "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT"};

// The court codes of the seeded revenues and their ancestors; 1113.05 (ISS) is missing.
const char* const CourtCodes[] = {
    "1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00", "1.1.1.2.00.00.00", "1.1.1.2.02.00.00",
    "1.1.1.2.04.00.00", "1.1.1.2.04.31.00", "1.9.0.0.00.00.00", "1.9.1.0.00.00.00", "1.9.1.8.00.00.00",
    "1.9.1.8.21.00.00",
};

// Expected unknown-code message; %1 takes the revenue code in its stored form, such as
// "1113.05.00.00", and the tests prefix "ERRO 0: ".
const char* const UnknownCode =
    "Cód. Receita \"%1\"  não foi parametrizado ou não é valido de acordo com os padrões do APLIC. | Tente "
    "parametriza-la em Configurações > Receitas > Aba Deduções. Verifique as contas de dedução desta tela, ou "
    "verifique o código de receita no contas.";

// The constructor seeds debtors, the remission law, inscriptions, write-offs and enforcements, so
// every test starts from the same data; the helpers bind their values positionally.
class ActiveDebtLayouts : public LayoutRun {
protected:
    ActiveDebtLayouts()
        : LayoutRun("active-debt-layouts", Layouts)
    {
        // The code list must be written before any run; codes absent from it, like those under
        // 1113, produce the unknown-code error.
        writeCourtRevenueCodes(ctx.standardFilesFolder, CourtCodes);

        // The expected rows write this debtor as stored, and enforcement cuts it to "12.345.678".
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Devedora Ltda', '12.345.678/0001-95')");
        // Stored as bare digits: non-tax inscriptions write it as 529.982.247-25, and enforcement
        // cuts it to "5299822472".
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Pessoa Devedora', '52998224725')");
        // The law of the remissions, registered by entities 1 and 2.
        for (int entity : {1, 2})
            db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (?, 1480, 2014)", {entity});

        // CODIGO, entity, date, reference year, code, kind, value
        taxInscription(1, 1, "04.05.2015", "2014", "1112.02.00.00", "2", "100.00");
        // Same month, code, kind and reference year as inscription 1, so the two sum to 200.00 at
        // 1.1.1.2.02.00.00 and to 250.00 with inscription 3 at every ancestor.
        taxInscription(2, 1, "20.05.2015", "2014", "1112.02.00.00", "2", "100.00");   // same month and kind
        taxInscription(3, 1, "12.05.2015", "2014", "1112.04.31.00", "2", "50.00");
        // Inscriptions 4 and 5 share the unknown code but differ in kind (1 and 3), giving two
        // groups of five levels; the errors are logged only for the first group.
        taxInscription(4, 1, "09.05.2015", "2013", "1113.05.00.00", "1", "30.00");    // unknown to the court
        taxInscription(5, 1, "10.05.2015", "2013", "1113.05.00.00", "3", "35.00");
        // Dated April, so the May load leaves it out.
        taxInscription(6, 1, "15.04.2015", "2014", "1112.02.00.00", "2", "11.00");    // April
        taxInscription(7, 1, "03.11.2014", "2013", "1112.04.31.00", "3", "70.00");    // before the year
        // Entity 2 is outside the run for entity 1.
        taxInscription(8, 2, "05.05.2015", "2014", "1112.02.00.00", "2", "900.00");   // another entity

        // CODIGO, entity, date, reference year, code, debtor, court process, description, value
        nonTaxInscription(10, 1, "05.05.2015", "2014", "1918.21.00.00", 1, "   ", "Multa aplicada", "300.00");
        // The blank description is written as an empty field, and the process number appears in
        // the row.
        nonTaxInscription(11, 1, "05.05.2015", "2014", "1918.21.00.00", 2, "12345/2015", "  ", "120.00");
        // Debtor 99 is not in DESFOR, so this inscription yields the empty-debtor error; its five
        // rows still appear.
        nonTaxInscription(12, 1, "07.05.2015", "2014", "1918.21.00.00", 99, Value(), "Sem devedor", "10.00");
        // Dated February 2014, so only the initial load reads it.
        nonTaxInscription(13, 1, "28.02.2014", "2013", "1918.21.00.00", 1, Value(), "Anterior", "80.00");

        // CODIGO, inscription, date, modality, law, law year, reason, principal, charges
        taxWriteOff(1, 3, "18.05.2015", "1", 1480, "2014", "Remissão", "40.00", "0.00");
        // Modality 4 writes its charges of 1.25 but no law or reason.
        taxWriteOff(2, 3, "19.05.2015", "4", 1480, "2014", "Pagamento", "5.00", "1.25");
        // On inscription 7 from November 2014, so its rows carry 2014 11 2013 and kind 3; modality
        // 7 writes only the reason.
        taxWriteOff(3, 7, "20.05.2015", "7", 1480, "2014", "Prescrição", "20.00", "2.00");
        // April write-off, outside the May load.
        taxWriteOff(4, 7, "20.04.2015", "7", Value(), Value(), "Abril", "1.00", "0.00");
        // Its inscription belongs to entity 2.
        taxWriteOff(5, 8, "20.05.2015", "1", 1480, "2014", "Outra entidade", "9.00", "0.00");
        // Inscription 999 does not exist, so no row is written.
        taxWriteOff(6, 999, "20.05.2015", "1", 1480, "2014", "Sem inscrição", "9.00", "0.00");

        nonTaxWriteOff(1, 10, "21.05.2015", "1", 1480, "2014", "Remissão", "60.00", "0.00");
        // Same inscription, date, modality, law and reason as write-off 1, so the two sum to
        // 75.00.
        nonTaxWriteOff(2, 10, "21.05.2015", "1", 1480, "2014", "Remissão", "15.00", "0.00");   // summed with 1
        // On inscription 12, whose debtor is missing, so its row has an empty identification and
        // logs the debtor error.
        nonTaxWriteOff(3, 12, "22.05.2015", "4", Value(), Value(), Value(), "4.00", "0.40");
        // A null inscription gives no entity, so the entity-1 run skips it.
        nonTaxWriteOff(4, Value(), "22.05.2015", "7", Value(), Value(), "Sem inscrição", "1.00", "0.00");

        // CODIGO, inscription, taxpayer, protocol, date, situation, value
        db.exec("INSERT INTO ZEVAZ_EXECDIVTRIB (CODIGO, CODINSC, CODIF, NUMPROTOC, DATAEXEC, SITUACAO, VALOREXEC) "
                "VALUES (1, 1, 1, 'PROT-2015-1', '25.05.2015', '1', 70)");
        // Dated December 2014 on inscription 7, so only the initial load reads it, with debtor 2.
        db.exec("INSERT INTO ZEVAZ_EXECDIVTRIB (CODIGO, CODINSC, CODIF, NUMPROTOC, DATAEXEC, SITUACAO, VALOREXEC) "
                "VALUES (2, 7, 2, 'PROT-2014-9', '10.12.2014', '2', 65)");
        // The non-tax enforcement table has no debtor column; the expected row shows debtor 1, the
        // debtor of inscription 10.
        db.exec("INSERT INTO ZEVAZ_EXECDIVNTRIB (CODIGO, CODINSC, NUMPROTOC, DATAEXEC, SITUACAO, VALOREXEC) "
                "VALUES (1, 10, 'PROT-N-1', '26.05.2015', '2', 250)");
        // Inscription 13 and a March 2015 date: this enforcement appears only in the initial load.
        db.exec("INSERT INTO ZEVAZ_EXECDIVNTRIB (CODIGO, CODINSC, NUMPROTOC, DATAEXEC, SITUACAO, VALOREXEC) "
                "VALUES (2, 13, 'PROT-N-0', '01.03.2015', '1', 80)");
    }

    void taxInscription(int code, int entity, const char* date, const char* reference, const char* revenue,
                        const char* kind, const char* value)
    {
        // this->date is needed because the parameter named date hides the member function.
        db.exec("INSERT INTO ZEVAZ_INSCDIVTRIB (CODIGO, EMPRESA, DATAINSCRICAO, ANOREF, CODRE, TIPO, VALOR) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {code, entity, this->date(date), reference, revenue, kind, amount(value)});
    }
    void nonTaxInscription(int code, int entity, const char* date, const char* reference, const char* revenue,
                           int debtor, const Value& process, const char* description, const char* value)
    {
        db.exec("INSERT INTO ZEVAZ_INSCDIVNTRIB (CODIGO, EMPRESA, DATAINSCRICAO, ANOREF, CODRE, CODIF, PROCESSOTCE, "
                "DESCRICAO, VALOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {code, entity, this->date(date), reference, revenue, debtor, process, description, amount(value)});
    }
    void writeOff(const char* table, int code, const Value& inscription, const char* date, const char* modality,
                  const Value& law, const Value& lawYear, const Value& reason, const char* principal,
                  const char* charges)
    {
        // The table name is spliced into the text with arg, while the values stay bound
        // parameters.
        db.exec(QStringLiteral("INSERT INTO %1 (CODIGO, CODINSC, DTBAIXA, MODALIDADE, LEI_NUMERO, ANOLEI, MOTIVO, "
                               "VLRPRINCIPAL, VLRENCARGOS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(table)),
                {code, inscription, this->date(date), modality, law, lawYear,
                 reason, amount(principal), amount(charges)});
    }
    void taxWriteOff(int code, const Value& inscription, const char* date, const char* modality, const Value& law,
                     const Value& lawYear, const Value& reason, const char* principal, const char* charges)
    {
        writeOff("ZEVAZ_BXDIVTRIB", code, inscription, date, modality, law, lawYear, reason, principal, charges);
    }
    void nonTaxWriteOff(int code, const Value& inscription, const char* date, const char* modality, const Value& law,
                        const Value& lawYear, const Value& reason, const char* principal, const char* charges)
    {
        writeOff("ZEVAZ_BXDIVNTRIB", code, inscription, date, modality, law, lawYear, reason, principal, charges);
    }
    // Turns seed literals such as "100.00" into Decimal by dereferencing the parse result
    // unchecked.
    static Decimal amount(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

    // The load, its label and the month code are set together, so the next run uses all three; the
    // initial-load test passes "99".
    void switchTo(gen::LoadType load, const QString& month)
    {
        ctx.load = load;
        ctx.loadTypeLabel = gen::loadTypeText(load);
        ctx.monthCode = month;
    }

};

TEST_F(ActiveDebtLayouts, TaxInscriptionsAreSummedIntoTheirCodeAndEachAncestor)
{
    run("INSCRICAO_DIV_ATIVA_TRIBUT");
    expectGolden("INSCRICAO_DIV_ATIVA_TRIBUT.XML");
    const QStringList r = rows("INSCRICAO_DIV_ATIVA_TRIBUT.XML", {"IDVAT_AnoInscricao", "IDVAT_MesInscricao",
                                                                  "IDVAT_AnoReferencia", "ESPRC_Codigo",
                                                                  "IDVAT_TipoInscricao", "IDVAT_Valor"});
    // The spaces around the year match only the reference-year column, not the inscription year
    // that opens each row.
    const QStringList of2014 = r.filter(" 2014 ");
    // 200.00 at .02 plus 50.00 at .04.31 makes 250.00 at each of the four shared ancestors.
    EXPECT_EQ(of2014, QStringList({"2015 05 2014 1.0.0.0.00.00.00 2 250.00", "2015 05 2014 1.1.0.0.00.00.00 2 250.00",
                                   "2015 05 2014 1.1.1.0.00.00.00 2 250.00", "2015 05 2014 1.1.1.2.00.00.00 2 250.00",
                                   "2015 05 2014 1.1.1.2.02.00.00 2 200.00", "2015 05 2014 1.1.1.2.04.00.00 2 50.00",
                                   "2015 05 2014 1.1.1.2.04.31.00 2 50.00"}))
        << gentest::lines(r);
    // ISS under two kinds: five levels each; its two unknown codes are logged once each.
    EXPECT_EQ(r.filter(" 2013 ").size(), 10);
    EXPECT_EQ(entries("INSCRICAO_DIV_ATIVA_TRIBUT.XML"),
              QStringList({"ERRO 0: " + QString::fromUtf8(UnknownCode).arg("1113.00.00.00"),
                           "ERRO 0: " + QString::fromUtf8(UnknownCode).arg("1113.05.00.00")}));
    // Each unknown code's second-kind entry is counted as ignored rather than logged again.
    EXPECT_EQ(log.ignoredCount(), 2);   // the second kind's entries
}

TEST_F(ActiveDebtLayouts, NonTaxInscriptionsKeepEachInscriptionAndNeedTheirDebtor)
{
    run("INSCRICAO_DIV_ATIVA_NAO_TRIBUT");
    expectGolden("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML");
    const QStringList r = rows("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML",
                               {"IDVATN_MesInscricao", "ESPRC_Codigo", "CG_Identificacao", "IDVATN_NumSequencial",
                                "IDVATN_Valor", "IDVATN_NumProcessoTCE", "IDVATN_Descricao"});
    // A process of blanks is written empty, which leaves a double space before the description.
    EXPECT_TRUE(r.contains("05 1.9.1.8.21.00.00 12.345.678/0001-95 10 300.00  Multa aplicada")) << gentest::lines(r);
    // This row is at the top level: each inscription keeps its own five level rows, not a sum.
    EXPECT_TRUE(r.contains("05 1.0.0.0.00.00.00 529.982.247-25 11 120.00 12345/2015 ")) << gentest::lines(r);
    // Inscription 12 still appears at all five levels despite its missing debtor.
    EXPECT_EQ(r.filter(" 12 10.00 ").size(), 5);
    // Logged at the inscription's first level row; its other four repeat it.
    EXPECT_EQ(entries("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML"),
              QStringList{QString::fromUtf8("ERRO 1: Código do Devedor não pode ser vazio (Código Cadastro:12) | "
                                            "Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > NÃO Tributária")});
    // Only the first of the five level rows logs; the other four are counted as ignored.
    EXPECT_EQ(log.ignoredCount(), 4);
}

TEST_F(ActiveDebtLayouts, TaxWriteOffsCarryLawReasonOrChargesByModalityAndCountOnce)
{
    run("BAIXA_DIV_ATIVA_TRIBUT");
    expectGolden("BAIXA_DIV_ATIVA_TRIBUT.XML");
    const QStringList r = rows("BAIXA_DIV_ATIVA_TRIBUT.XML",
                               {"IDVAT_AnoInscricao", "IDVAT_MesInscricao", "IDVAT_AnoReferencia", "ESPRC_Codigo",
                                "IDVAT_TipoInscricao", "BXDVAT_ModalidadeBaixa", "BXDVAT_MesReferencia", "BXDVAT_Data",
                                "BXDVAT_NumSequencial", "BXDVAT_ValorPrincipal", "BXDVAT_ValorEncargos", "LEI_Numero",
                                "BXDVAT_Motivo"});
    // Three write-offs of May of entity 1, each at the six levels of its code;
    // April's, another entity's and one without inscription are left out.
    ASSERT_EQ(r.size(), 18) << gentest::lines(r);
    // The law of the remission is registered by two entities: the amount is counted once.
    EXPECT_EQ(r.filter(" 1.1.1.2.04.31.00 "),
              QStringList({QString::fromUtf8("2014 11 2013 1.1.1.2.04.31.00 3 7 05 20/05/2015 3 20.00   Prescrição"),
                           QString::fromUtf8("2015 05 2014 1.1.1.2.04.31.00 2 1 05 18/05/2015 1 40.00  01480/2014 Remissão"),
                           "2015 05 2014 1.1.1.2.04.31.00 2 4 05 19/05/2015 2 5.00 1.25  "}))
        << gentest::lines(r);
    // Anchored at the row start with escaped dots, so it matches only the top-level remission row:
    // one row of 40.00, not two.
    EXPECT_EQ(r.filter(QRegularExpression("^2015 05 2014 1\\.0\\.0\\.0\\.00\\.00\\.00 2 1 ")),
              QStringList{QString::fromUtf8("2015 05 2014 1.0.0.0.00.00.00 2 1 05 18/05/2015 1 40.00  01480/2014 Remissão")});
    EXPECT_TRUE(entries("BAIXA_DIV_ATIVA_TRIBUT.XML").isEmpty());
}

TEST_F(ActiveDebtLayouts, NonTaxWriteOffsSumByInscriptionAndCheckDebtorAndInscription)
{
    run("BAIXA_DIV_ATIVA_NAO_TRIBUT");
    expectGolden("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML");
    const QStringList r = rows("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML",
                               {"IDVATN_AnoInscricao", "IDVATN_MesInscricao", "IDVATN_AnoReferencia", "ESPRC_Codigo",
                                "BXDVATN_Data", "CG_Identificacao", "IDVATN_NumSequencial", "BXDVATN_ModalidadeBaixa",
                                "BXDVATN_ValorPrincipal", "BXDVATN_ValorEncargos", "LEI_Numero", "BXDVATN_Motivo"});
    // Two groups (the summed remissions of inscription 10 and write-off 3 of inscription 12) times
    // five levels.
    ASSERT_EQ(r.size(), 10) << gentest::lines(r);
    // Two equal remissions of one inscription are summed; its month of May is written "5".
    EXPECT_TRUE(r.contains(QString::fromUtf8(
        "2015 5 2014 1.9.1.8.21.00.00 21/05/2015 12.345.678/0001-95 10 1 75.00  01480/2014 Remissão")))
        << gentest::lines(r);
    // The empty field between the date and 12 is the missing debtor; modality 4 writes its charges
    // of 0.40.
    EXPECT_TRUE(r.contains("2015 5 2014 1.9.1.8.21.00.00 22/05/2015  12 4 4.00 0.40  ")) << gentest::lines(r);
    EXPECT_EQ(entries("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML"),
              QStringList{QString::fromUtf8("ERRO 2: Código do Devedpr não pode ser vazio | Módulo ZUV - UZ > "
                                            "Lançamento Manual > Dívida Ativa > NÃO Tributária > Aba Lançamento de "
                                            "Baixa ")})
        << gentest::lines(entries("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML"));

    // A write-off without inscription has no entity: only a run of every
    // entity reads it, and then its inscription is missing.
    ctx.entity = "0";
    // With entity "0" the null-inscription write-off 4 is read and logs the missing-inscription
    // error.
    run("BAIXA_DIV_ATIVA_NAO_TRIBUT");
    EXPECT_TRUE(entries("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML")
                    .contains(QString::fromUtf8("ERRO 1: Código do Inscrição não pode ser vazio | Módulo ZUV - UZ > "
                                                "Lançamento Manual > Dívida Ativa > Não Tributária > Aba Lançamento "
                                                "de Baixa")))
        << gentest::lines(entries("BAIXA_DIV_ATIVA_NAO_TRIBUT.XML"));
}

TEST_F(ActiveDebtLayouts, EnforcementWritesTheStoredDebtorCutToTenCharacters)
{
    run("EXECUCAO_DIV_ATIVA_TRIBUTARIA");
    run("EXECUCAO_DIV_ATIVA_NAO_TRIBUT");
    expectGolden("EXECUCAO_DIV_ATIVA_TRIBUTARIA.XML");
    expectGolden("EXECUCAO_DIV_ATIVA_NAO_TRIBUT.XML");
    // Only enforcement 1 is dated May 2015; its debtor "12.345.678/0001-95" is cut to its first
    // ten characters, and it appears at the five levels of 1112.02.
    EXPECT_EQ(rows("EXECUCAO_DIV_ATIVA_TRIBUTARIA.XML",
                   {"IDVAT_AnoInscricao", "IDVAT_MesInscricao", "IDVAT_AnoReferencia", "ESPRC_Codigo",
                    "IDVAT_TipoInscricao", "CG_Identificacao", "EDAT_NumProtocolo", "EDAT_Data", "EDAT_Situacao",
                    "EDAT_Valor"}),
              QStringList({"2015 05 2014 1.0.0.0.00.00.00 2 12.345.678 PROT-2015-1 25/05/2015 1 70.00",
                           "2015 05 2014 1.1.0.0.00.00.00 2 12.345.678 PROT-2015-1 25/05/2015 1 70.00",
                           "2015 05 2014 1.1.1.0.00.00.00 2 12.345.678 PROT-2015-1 25/05/2015 1 70.00",
                           "2015 05 2014 1.1.1.2.00.00.00 2 12.345.678 PROT-2015-1 25/05/2015 1 70.00",
                           "2015 05 2014 1.1.1.2.02.00.00 2 12.345.678 PROT-2015-1 25/05/2015 1 70.00"}));
    // The last row is the deepest level, 1.9.1.8.21.00.00, of enforcement PROT-N-1.
    EXPECT_EQ(rows("EXECUCAO_DIV_ATIVA_NAO_TRIBUT.XML", {"IDVATN_MesInscricao", "ESPRC_Codigo", "CG_Identificacao",
                                                         "EDANT_NumProtocolo", "IDVATN_NumSequencial", "EDANT_Valor"})
                  .last(),
              "05 1.9.1.8.21.00.00 12.345.678 PROT-N-1 10 250.00");
    EXPECT_TRUE(entries("EXECUCAO_DIV_ATIVA_TRIBUTARIA.XML").isEmpty());
    EXPECT_TRUE(entries("EXECUCAO_DIV_ATIVA_NAO_TRIBUT.XML").isEmpty());
}

TEST_F(ActiveDebtLayouts, InitialLoadTakesInscriptionsBeforeTheYearAndEveryEnforcement)
{
    // For the initial load, inscriptions and enforcements of every date before the year are read.
    switchTo(gen::LoadType::Initial, "99");
    for (const char* layout : {"INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                               "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT"})
        run(layout);
    // Only inscription 7, dated November 2014, predates the year; inscriptions 1 to 6 of 2015 are
    // left out.
    EXPECT_EQ(rows("INSCRICAO_DIV_ATIVA_TRIBUT.XML", {"IDVAT_AnoInscricao", "IDVAT_MesInscricao", "ESPRC_Codigo",
                                                      "IDVAT_Valor"}),
              QStringList({"2014 11 1.0.0.0.00.00.00 70.00", "2014 11 1.1.0.0.00.00.00 70.00",
                           "2014 11 1.1.1.0.00.00.00 70.00", "2014 11 1.1.1.2.00.00.00 70.00",
                           "2014 11 1.1.1.2.04.00.00 70.00", "2014 11 1.1.1.2.04.31.00 70.00"}));
    // Only non-tax inscription 13, of February 2014, at its five levels.
    EXPECT_EQ(column("INSCRICAO_DIV_ATIVA_NAO_TRIBUT.XML", "IDVATN_NumSequencial"), QStringList(5, "13"));
    // Collapses the repeated level rows of each enforcement into one line per protocol, in sorted
    // order.
    const auto distinct = [](QStringList texts) {
        texts.removeDuplicates();
        texts.sort();
        return texts;
    };
    // Debtor 2's bare digits are cut to ten as "5299822472", with no formatting.
    EXPECT_EQ(distinct(rows("EXECUCAO_DIV_ATIVA_TRIBUTARIA.XML", {"EDAT_NumProtocolo", "CG_Identificacao"})),
              QStringList({"PROT-2014-9 5299822472", "PROT-2015-1 12.345.678"}));
    EXPECT_EQ(distinct(column("EXECUCAO_DIV_ATIVA_NAO_TRIBUT.XML", "EDANT_NumProtocolo")),
              QStringList({"PROT-N-0", "PROT-N-1"}));
    // The write-offs are no part of the initial load.
    run("BAIXA_DIV_ATIVA_TRIBUT");
    // The initial load writes no write-off file at all.
    EXPECT_FALSE(exists("BAIXA_DIV_ATIVA_TRIBUT.XML"));
}

} // namespace
