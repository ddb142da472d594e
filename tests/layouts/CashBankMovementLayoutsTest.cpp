// The cash and bank movement layouts on a small seeded database: the bytes of
// the files of May 2015 and of the initial load, the cash balance over
// several months, the accounts closed in and before the month, the bank
// checks of the transfers between accounts, the reconciliation's dates,
// sequence numbers and document checks, the transfers between entities and
// December's comparison with the ledger movement file.

#include "tests/layouts/LayoutRunSupport.h"

#include "fixtures/generator/StandardFilesData.h"
#include "layouts/BankReconciliation.h"

#include <QFile>

using namespace layouttest;

namespace {

const QStringList CashBankMovementLayoutNames{"MOVIMENTO_CAIXA", "MOVIMENTO_BANCO", "TRANSFERENCIA_BANCARIA", "CONCILIACAO_BANCARIA",
                          "TRANSFERENCIA_FINANCEIRA_RLZD", "MOVIMENTO_CONTA_CONTABIL_ZEVAZ"};
const QString CashBankMaintenanceMenu = "Módulo Contas > Conta Corrente > Manutenção";

class CashBankMovementLayouts : public LayoutRun {
protected:
    CashBankMovementLayouts()
        : LayoutRun("cash-bank-layouts", CashBankMovementLayoutNames)
    {
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        db.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (3, 'FUNDO', 7, NULL)");

        // CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, CLASSPI, BALCO, BALCO_TCE, DTLAN, DATA_ENCERRA
        account({1, 1, "1234-5", "001", "0551-2", Value(), "31140000001", "11112030301", date("10.04.2014"), Value()});
        account({2, 1, "2222-2", "104", "1520", 2, "31120000001", "11113020101", date("06.02.2015"), Value()});
        // Closed in May, closed in April, registered in June.
        account({3, 1, "3333-3", "237", "3301-7", Value(), "31210000001", "11112030201", date("10.04.2014"),
                 date("20.05.2015")});
        account({4, 1, "4444-4", "341", "4410", Value(), "31140000001", "11112030302", date("10.04.2014"),
                 date("20.04.2015")});
        account({5, 1, "5555-5", "756", "3020-1", Value(), "31140000001", "11112030302", date("10.06.2015"), Value()});
        account({6, 1, "CAIXA", "000", Value(), Value(), "31110000001", "11111010100", date("02.01.2015"), Value()});
        // Without bank and with a branch of no digit; of an unknown bank.
        account({7, 1, "7777-7", "", "AG-X", Value(), "31140000001", "11112030301", date("10.04.2014"), Value()});
        account({8, 1, "8888-8", "999", "12", Value(), "31140000001", "11112030301", date("10.04.2014"), Value()});
        // Of the other entity; of 2013 without entries this year.
        account({9, 2, "9999-9", "001", "0551-2", Value(), "31140000001", "11112030301", date("10.04.2014"), Value()});
        account({10, 1, "1010-1", "001", "0551-2", Value(), "31140000001", "11112030301", date("10.04.2013"), Value()});
        // Destinations of transfers only: without bank and branch digits, of an unknown bank.
        account({11, 1, "1111-1", "", "--", Value(), "31140000001", "11112030301", date("10.06.2015"), Value()});
        account({12, 1, "1212-1", "998", "7", Value(), "31140000001", "11112030301", date("10.06.2015"), Value()});

        book(1, "01.01.2015", "0", "10000.00");
        book(1, "10.03.2015", "500.00", "0");
        book(1, "05.05.2015", "0", "2000.00");
        book(1, "20.05.2015", "300.50", "0");
        book(2, "12.05.2015", "0", "1234.56");
        book(3, "01.01.2015", "0", "700.00");
        book(3, "15.05.2015", "700.00", "0");
        book(4, "01.01.2015", "0", "50.00");
        book(4, "10.04.2015", "50.00", "0");
        book(5, "15.06.2015", "0", "10.00");
        book(6, "01.01.2015", "0", "150.00");
        book(9, "05.05.2015", "0", "99.00");

        journal(1, "01.01.2015", "11111010100", "150.00", "0");
        journal(1, "05.03.2015", "11111010100", "200.00", "0");
        journal(1, "20.03.2015", "11111010100", "0", "80.00");
        journal(1, "05.05.2015", "11111010100", "300.00", "0");
        journal(1, "22.05.2015", "11111010100", "0", "120.25");
        journal(1, "23.05.2015", "11111010200", "10.00", "0");
        journal(2, "05.05.2015", "11111010100", "999.00", "0");
        journal(1, "05.05.2015", "11112030301", "0", "300.00");   // not a cash account

        transfer(1, 1, 2, "12.05.2015", "1000.00");
        transfer(2, 1, 2, "12.05.2015", "234.56");
        transfer(3, 7, 1, "13.05.2015", "10.00");
        transfer(4, 1, 11, "14.05.2015", "20.00");
        transfer(5, 8, 1, "15.05.2015", "30.00");
        transfer(6, 6, 1, "16.05.2015", "40.00");   // from the cash account
        transfer(7, 1, 2, "12.04.2015", "50.00");   // of April
        transfer(8, 1, 12, "17.05.2015", "60.00");

        // CONTA, DTLAN, GRUPO, CHEQN, NOME, DEBIT, CREDI, DTBAIXA
        item({1, date("26.05.2015"), 1, "101", "Cheque não compensado", "300.50", Value(), Value()});
        item({1, date("15.03.2015"), 1, "055", "Cheque de março", "80.00", Value(), date("10.06.2015")});
        item({1, date("31.05.2015"), 2, "DEP1", "Depósito não creditado", Value(), "420.00", Value()});
        item({1, date("28.05.2015"), 3, Value(), "Tarifa bancária", "12.50", Value(), Value()});
        item({1, date("27.04.2015"), 4, "REN", "Rendimento", Value(), "8.75", date("05.06.2015")});
        item({1, date("02.05.2015"), 1, "099", "Cheque compensado", "1.00", Value(), date("10.05.2015")});
        item({1, date("30.12.2014"), 1, "900", "Cheque do exercício anterior", "45.00", Value(), date("08.01.2015")});
        item({2, date("20.05.2015"), 3, "", "Tarifa sem documento", "3.00", Value(), Value()});
        item({2, date("21.05.2015"), 5, Value(), "Ajuste do saldo contábil", "5.00", Value(), Value()});

        entityTransfer(1, 1, 2, "10.05.2015", "8500.00", "Duodécimo");
        entityTransfer(2, 1, 2, "28.05.2015", "-150.00", "Devolução do duodécimo");
        entityTransfer(3, 2, 1, "15.05.2015", "300.00", "Ressarcimento");
        entityTransfer(4, 3, 1, "16.05.2015", "75.00", "Aporte");
        entityTransfer(5, 1, 2, "10.04.2015", "8400.00", "Duodécimo de abril");
    }

    void account(const QList<Value>& values)
    {
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, CLASSPI, BALCO, BALCO_TCE, DTLAN, "
                "DATA_ENCERRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void book(int accountCode, const char* day, const char* debit, const char* credit)
    {
        db.exec("INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (?, ?, CAST(? AS NUMERIC(15,2)), "
                "CAST(? AS NUMERIC(15,2)))",
                {accountCode, date(day), debit, credit});
    }
    void journal(int entity, const char* day, const char* balance, const char* debit, const char* credit, int kind = 4)
    {
        db.exec("INSERT INTO CONDIA_TCE (UG, IE, DATAE, BALCO, DEBIT, CREDI, EVENTO, ESTORNO) VALUES (?, ?, ?, ?, "
                "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), '5.1.0001', 'N')",
                {entity, kind, date(day), balance, debit, credit});
    }
    void transfer(int number, int origin, int destination, const char* day, const char* value)
    {
        db.exec("INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM, CONTADESTINO, DTLAN, VALOR) "
                "VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(15,2)))",
                {number, origin, destination, date(day), value});
    }
    void item(const QList<Value>& values)
    {
        db.exec("INSERT INTO CONCILIA_PENDENCIA (CONTA, DTLAN, GRUPO, CHEQN, NOME, DEBIT, CREDI, DTBAIXA) "
                "VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), ?)",
                values);
    }
    void entityTransfer(int number, int origin, int destination, const char* day, const char* value, const char* history)
    {
        db.exec("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, DTLAN, VALOR, HISTO) "
                "VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), ?)",
                {number, origin, destination, date(day), value, history});
    }
    // The court's chart rows of an account whose ancestors are itself
    // from level 4 on.
    void chartAccount(const char* account, const char* n1, const char* n2, const char* n3)
    {
        db.exec("INSERT INTO CONPLA_TCE (BALCO, TITCO, N1, N2, N3, N4, N5, N6, N7, N8) VALUES (?, 'Conta', ?, ?, ?, ?, ?, "
                "?, ?, ?)",
                {account, n1, n2, n3, account, account, account, account, account});
    }

    void switchTo(gen::LoadType load, const QString& month, const QString& day)
    {
        ctx.load = load;
        ctx.loadTypeLabel = gen::loadTypeText(load);
        ctx.monthCode = month;
        ctx.dayCode = day;
    }
    void keepAs(const QString& file, const QString& copy)
    {
        QFile::remove(outputPath(copy));
        ASSERT_TRUE(QFile::rename(outputPath(file), outputPath(copy)));
    }
};

} // namespace

TEST_F(CashBankMovementLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : CashBankMovementLayoutNames.mid(0, 5))
        run(layout);
    for (const QString& layout : CashBankMovementLayoutNames.mid(0, 5))
        expectGolden(layout + ".XML");

    // The cash account of the entity: the month's movement and the balance
    // from the opening of the year through May; another cash account beside it.
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_Saldo"), (QStringList{"449.75", "10.00"}));
    // Open in May (the one closed in May included), registered by May, with entries.
    EXPECT_EQ(column("MOVIMENTO_BANCO.XML", "CCBCO_Numero"), (QStringList{"1234-5", "2222-2", "3333-3"}));
    EXPECT_EQ(column("MOVIMENTO_BANCO.XML", "MOVBC_Saldo"), (QStringList{"11199.50", "1234.56", "0.00"}));
    EXPECT_TRUE(entries("MOVIMENTO_BANCO.XML").isEmpty());

    EXPECT_EQ(gentest::lines(entries("TRANSFERENCIA_BANCARIA.XML")),
              gentest::lines({
                  "ERRO 3: Codigo do Banco não pode ser vazio (Conta: 7777-7) | " + CashBankMaintenanceMenu,
                  "ERRO 3: Codigo do Agência não pode ser vazio | " + CashBankMaintenanceMenu + " (Conta: 7777-7)",
                  "ERRO 4: Codigo do Banco não pode ser vazio (Conta: 1111-1) | " + CashBankMaintenanceMenu,
                  "ERRO 4: Codigo do Agência não pode ser vazio  (Conta: 1111-1) | " + CashBankMaintenanceMenu,
                  "ERRO 5: Codigo do Banco não encontrado nas Tabela de Bancos do Aplic (Conta: 8888-8) | " + CashBankMaintenanceMenu,
                  "ERRO 6: Codigo do Banco não encontrado nas Tabela de Bancos do Aplic (Conta: 1212-1) | " + CashBankMaintenanceMenu,
              }));

    EXPECT_EQ(gentest::lines(entries("CONCILIACAO_BANCARIA.XML")),
              gentest::lines({"ERRO 11: O Numero do Documento referente a Conciliação Bancária de data \"20/05/2015\" e "
                              "Conta \"2222-2\" não foi Informado e é Necessário para Tipos de Ocorrências 2,3,4,5. | "
                              "Contas > Conta Corrente > 4 - Conciliação Bancária"}));

    // The transfer without the court code of its origin names the origin.
    EXPECT_EQ(gentest::lines(entries("TRANSFERENCIA_FINANCEIRA_RLZD.XML")),
              gentest::lines({"ERRO 4: Codigo da Entidade(TCE MT) não foi encontrado (Entidade KORV: 3) | "
                              "Módulo TCE-MT > Configurações > Entidade"}));
    // A negative granted transfer is written as received, positive.
    EXPECT_EQ(column("TRANSFERENCIA_FINANCEIRA_RLZD.XML", "TTRF_Tipo"), (QStringList{"1", "2", "2", "2"}));
    EXPECT_EQ(column("TRANSFERENCIA_FINANCEIRA_RLZD.XML", "TRFREAL_Valor"),
              (QStringList{"8500.00", "150.00", "300.00", "75.00"}));
}

// An error keeps the file out.
TEST_F(CashBankMovementLayouts, AnErrorLeavesTheFileUnwritten)
{
    ctx.options.filesWithErrors = false;
    run("TRANSFERENCIA_BANCARIA");
    EXPECT_FALSE(exists("TRANSFERENCIA_BANCARIA.XML"));
    db.exec("DELETE FROM TRANSFERENCIA WHERE NTRANSF IN (3, 4, 5, 8)");
    run("TRANSFERENCIA_BANCARIA");
    EXPECT_EQ(column("TRANSFERENCIA_BANCARIA.XML", "TBANC_NumSequencial"), (QStringList{"1", "2"}));
}

// Cash: one record of zeros for a month without entries, the balance of the
// months before carried, the opening of the book in the initial load.
TEST_F(CashBankMovementLayouts, CashBalanceOverSeveralMonths)
{
    switchTo(gen::LoadType::Monthly, "04", "30");
    run("MOVIMENTO_CAIXA");
    keepAs("MOVIMENTO_CAIXA.XML", "MOVIMENTO_CAIXA_SEM_LANCAMENTOS.XML");
    expectGolden("MOVIMENTO_CAIXA_SEM_LANCAMENTOS.XML");

    switchTo(gen::LoadType::Monthly, "03", "31");
    run("MOVIMENTO_CAIXA");
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_ValDebito"), QStringList{"200.00"});
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_ValCredito"), QStringList{"80.00"});
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_Saldo"), QStringList{"270.00"});

    switchTo(gen::LoadType::Monthly, "01", "31");
    run("MOVIMENTO_CAIXA");
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_Saldo"), QStringList{"150.00"});

    switchTo(gen::LoadType::Initial, "99", "99");
    run("MOVIMENTO_CAIXA");
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_MesReferencia"), QStringList{"99"});
    EXPECT_EQ(column("MOVIMENTO_CAIXA.XML", "MOVCX_Saldo"), QStringList{"150.00"});
}

// The initial load: the opening balance as debit and balance of the accounts
// registered before the year; the reconciliation at 01/01.
TEST_F(CashBankMovementLayouts, InitialLoad)
{
    switchTo(gen::LoadType::Initial, "99", "99");
    run("MOVIMENTO_BANCO");
    run("CONCILIACAO_BANCARIA");
    keepAs("MOVIMENTO_BANCO.XML", "MOVIMENTO_BANCO_INICIAL.XML");
    keepAs("CONCILIACAO_BANCARIA.XML", "CONCILIACAO_BANCARIA_INICIAL.XML");
    expectGolden("MOVIMENTO_BANCO_INICIAL.XML");
    expectGolden("CONCILIACAO_BANCARIA_INICIAL.XML");
}

// An account closed in April is in April's file and not in May's, one closed
// in May in May's and not in June's; one registered in June only from June.
TEST_F(CashBankMovementLayouts, AccountsByTheirRegistrationAndClosingMonths)
{
    switchTo(gen::LoadType::Monthly, "04", "30");
    run("MOVIMENTO_BANCO");
    EXPECT_EQ(column("MOVIMENTO_BANCO.XML", "CCBCO_Numero"), (QStringList{"1234-5", "2222-2", "3333-3", "4444-4"}));
    switchTo(gen::LoadType::Monthly, "06", "30");
    run("MOVIMENTO_BANCO");
    EXPECT_EQ(column("MOVIMENTO_BANCO.XML", "CCBCO_Numero"), (QStringList{"1234-5", "2222-2", "5555-5"}));
}

TEST(BankReconciliationRules, DatesSequenceNumbersAndDocumentTexts)
{
    using namespace gen::reconciliation;
    struct Case {
        const char* kind;
        const char* date;
        bool initial;
        const char* month;
        const char* written;
    };
    const Case cases[] = {
        {"6", "21.03.2015", false, "03", "31/03/2015"},   // a balance: the end of the month
        {"1", "10.04.2013", false, "03", "31/03/2015"},
        {"2", "15.02.2015", false, "03", "01/03/2015"},   // an item of an earlier month
        {"3", "15.03.2014", false, "03", "01/03/2015"},   // of an earlier year, same month
        {"4", "15.03.2015", false, "03", "15/03/2015"},
        {"5", "30.12.2014", true, "99", "30/12/2014"},    // the initial load keeps the date
        {"6", "01.01.2015", true, "99", "01/01/2015"},
    };
    for (const Case& c : cases) {
        const QDate d = QDate::fromString(c.date, "dd.MM.yyyy");
        EXPECT_EQ(writtenDate(c.kind, d, c.initial, c.month, "2015", "31").toStdString(), c.written) << c.kind << c.date;
    }
    EXPECT_EQ(sequenceNumber(7, "03"), 70003);
    EXPECT_EQ(sequenceNumber(12, "99"), 120099);
    EXPECT_TRUE(needsDocument(" 3 "));
    EXPECT_FALSE(needsDocument("1"));
    EXPECT_FALSE(needsDocument(""));
    EXPECT_EQ(documentKindMissing("15/03/2015", "1234-5"),
              "O Tipo do Documento referente a Conciliação Bancária de data \"15/03/2015\" e Conta \"1234-5\" não foi "
              "Informado.");
}

// December: the transfers of the file against the ledger movement file of the run.
TEST_F(CashBankMovementLayouts, DecemberComparesTheTransfersWithTheLedger)
{
    switchTo(gen::LoadType::Monthly, "12", "31");
    entityTransfer(10, 1, 2, "10.12.2015", "1000.00", "Duodécimo");
    entityTransfer(11, 1, 2, "28.12.2015", "-100.00", "Devolução");
    entityTransfer(12, 2, 1, "15.12.2015", "200.00", "Ressarcimento");
    const QString ledgerFile = "MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML";
    const QString granted =
        "O movimento contábil devedor de transferências financeiras concedidas (tabela MOVIMENTO_CONTA_CONTABIL, contas "
        "35112000000) deverá ser igual à soma das transferências financeiras realizadas deste XML. | Verifique no Modulo "
        "Contas se foi concedidas transferencias de valores para outra entidade.";
    const QString received =
        "O movimento contábil devedor de transferências financeiras recebida (tabela MOVIMENTO_CONTA_CONTABIL, contas "
        "45112000000) deverá ser igual à soma das transferências financeiras recebidas deste XML. | Verifique no Modulo "
        "Contas se foi recebida transferencias de valores de outras entidades.";

    // Without the ledger file.
    run("TRANSFERENCIA_FINANCEIRA_RLZD");
    EXPECT_EQ(gentest::lines(entries("TRANSFERENCIA_FINANCEIRA_RLZD.XML")),
              gentest::lines({"ERRO 0: Para Dezembro é necessário ter o xml \"MOVIMENTO_CONTA_CONTABIL_ZEVAZ\" gerado para "
                              "comparar o movimento devedor das Transferencias Financerias Concedidas e credor das "
                              "Transferencias Financeiras Recebidas. | Gere o Movimento_conta_contabil_ZEVAZ",
                              "ERRO 0: " + granted, "ERRO 0: " + received}));

    // The ledger: granted 1000.00, received 100.00 + 200.00, a closing line apart.
    chartAccount("35112000000", "30000000000", "35000000000", "35100000000");
    chartAccount("45112000000", "40000000000", "45000000000", "45100000000");
    journal(1, "10.12.2015", "35112000000", "1000.00", "0");
    journal(1, "28.12.2015", "45112000000", "0", "100.00");
    journal(1, "15.12.2015", "45112000000", "0", "200.00");
    journal(1, "31.12.2015", "45112000000", "300.00", "0", 33);
    log.clear();
    run("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO");
    ASSERT_TRUE(exists(ledgerFile));
    run("TRANSFERENCIA_FINANCEIRA_RLZD");
    EXPECT_TRUE(entries("TRANSFERENCIA_FINANCEIRA_RLZD.XML").isEmpty());

    // A cent apart in the file.
    db.exec("UPDATE TRANSFENTIDADE SET VALOR = 999.99 WHERE TRANSFENTIDADE = 10");
    log.clear();
    run("TRANSFERENCIA_FINANCEIRA_RLZD");
    EXPECT_EQ(gentest::lines(entries("TRANSFERENCIA_FINANCEIRA_RLZD.XML")), gentest::lines({"ERRO 0: " + granted}));
}
