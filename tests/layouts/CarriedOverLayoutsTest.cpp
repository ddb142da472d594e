// The carried-over commitment and reimbursement layouts on a small seeded
// database: the bytes of their files (the initial inscriptions, the year-end
// inscriptions of December, the empty inscription file of another month, the
// month's movements with and without the dates at the period's end, the
// items of the liquidations, the reimbursements) and the entries they log.

#include "tests/layouts/LayoutRunSupport.h"

#include <QFile>

using namespace layouttest;

namespace {

const QStringList CarriedOverFiles{"INSCRICAO_RESTO_PAGAR", "MOVIMENTO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
                                   "RECEITA_RESSARCIMENTO"};

class CarriedOverLayouts : public LayoutRun {
protected:
    CarriedOverLayouts()
        : LayoutRun("carried-over-layouts", CarriedOverFiles)
    {
        // Allocations: processed carried-over, unprocessed carried-over, the year's budget, entity 2 carried-over.
        allocation(1, 1, "S", "32110000001", "S");
        allocation(2, 1, "S", "32110000002", Value());
        allocation(3, 1, "N", "33190000001", Value());
        allocation(4, 2, "S", "32110000001", "N");
        db.exec("UPDATE DESDIS SET FONINDUSO = '1', FONGRUPO = '5', FONCODIGO = '40', FONRO = '999999' WHERE FICHA = 3");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Um', '11222333000181')");
        db.exec("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('999999', 'Recursos de outras fontes')");
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, BALCO) VALUES (1, 1, '001', '12345-6', '31120000001')");
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, BALCO) VALUES (2, 1, '000', 'CAIXA', '31110000001')");

        // PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT, FONRO of its year, history
        commitment(1, 101, 1, "10.11.2014", "1000.00", "0107020000", "000102", "Serviços de limpeza");
        commitment(2, 102, 1, "15.12.2014", "400.00", "0107020000", "000102", "Material de consumo");   // never liquidated
        commitment(3, 103, 2, "03.03.2013", "800.00", "0104010000", "999999", "Obra da escola");
        commitment(4, 103, 2, "25.05.2015", "-100.00", "0104010000", "999999", "Cancelamento por prescrição");
        db.exec("UPDATE DESPES SET PKEMPA = '4' WHERE PKEMP = '3'");                  // the entry that reduces it
        commitment(5, 104, 2, "20.06.2014", "90.00", "01", "000102", "Sem unidade do exercício anterior");
        commitment(6, 201, 3, "02.02.2015", "2000.00", Value(), Value(), "Empenho do exercício");
        commitment(7, 301, 4, "05.05.2014", "60.00", "0101010000", "000102", "Outra entidade");

        liquidation(1, 1, Value(), "20.11.2014", "1000.00");
        liquidation(3, 1, Value(), "12.05.2015", "300.00");
        liquidation(3, 2, 1, "18.05.2015", "-60.00");
        liquidation(6, 1, Value(), "10.02.2015", "1200.00");
        liquidation(7, 1, Value(), "07.05.2015", "60.00");

        // PKEMP, NUMSUB, DTLAN, VALOR, CONTA
        payment(1, 11, "05.05.2015", "200.00", 2);   // cash
        payment(1, 12, "08.05.2015", "300.00", 1);   // bank
        payment(1, 13, "20.05.2015", "100.00", 1);   // bank, merged with the one before at the period's end
        payment(1, 14, "22.05.2015", "-50.00", 1);   // annulled bank payment
        payment(3, 11, "13.05.2015", "120.00", 2);   // cash
        payment(3, 12, "14.05.2015", "-20.00", 2);   // annulled cash payment
        payment(5, 11, "10.05.2015", "90.00", 1);    // without organ and unit of its year
        payment(1, 15, "08.04.2015", "10.00", 1);    // another month

        // The year-end inscription of the year's commitment.
        db.exec("INSERT INTO FRESPA (EMPRESA, PKEMP, NEMPG, DATAE, CODIF, CODLO_ANT, CFPRO_ANT, CFPRO, PROCESSADO, "
                "NPROCESSADO) VALUES (1, '6', 201, '02.02.2015', 1, '0104010000', NULL, '10.301.0003.2020', 1000.00, 500.00)");

        // The journal: UG, IE, DATAE, BALCO, CREDI, ESTORNO
        entry(1, 4, "10.05.2015", "41921060100", "100.00", "N");
        entry(1, 4, "11.05.2015", "41921060100", "25.00", "N");      // same account, kind and month
        entry(1, 10, "12.05.2015", "41932995101", "50.00", "N");
        entry(1, 10, "15.05.2015", "41932995101", "20.00", "S");     // a reversal
        entry(1, 34, "31.05.2015", "41921060100", "5.00", "N");
        entry(1, 12, "16.05.2015", "41921060100", "9.00", "N");      // not a kind of the file
        entry(1, 4, "16.05.2015", "44510000000", "9.00", "N");       // not a reimbursement account
        entry(1, 4, "16.04.2015", "41921060100", "9.00", "N");       // another month
        entry(2, 4, "16.05.2015", "41921060100", "9.00", "N");       // entity 2
    }

    void allocation(int allocationNumber, int entity, const char* extra, const char* balance, const Value& processed)
    {
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, BALCO, RPROC, FONINDUSO, FONGRUPO, FONCODIGO, "
                "FONRO) VALUES (?, ?, '09', '9', ?, ?, ?, '0', '1', '00', '000100')",
                {allocationNumber, entity, extra, balance, processed});
    }
    void commitment(int commitmentKey, int number, int allocationNumber, const char* day, const char* value, const Value& location,
                    const Value& source, const char* history)
    {
        db.exec("INSERT INTO DESPES (PKEMP, EMPRESA, NEMPG, FICHA, DATAE, TPEM, VADEM, CODIF, PRODU, CODLO_ANT, CFPRO_ANT, "
                "CATEC_ANT, FRI, FRG, FRC, FONRO) VALUES (?, 1, ?, ?, ?, 'OR', ?, 1, ?, ?, '04.122.0001.2001', "
                "'3.3.90.39.01', ?, ?, ?, ?)",
                {QString::number(commitmentKey), number, allocationNumber, date(day), *Decimal::parse(QString::fromLatin1(value)),
                 QString::fromUtf8(history), location, source.isNull() ? Value() : Value("2"),
                 source.isNull() ? Value() : Value("7"), source.isNull() ? Value() : Value("12"), source});
    }
    void liquidation(int commitmentKey, int number, const Value& annulled, const char* day, const char* value)
    {
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, DOC) VALUES (?, ?, ?, ?, ?, 'NOTA FISCAL')",
                {commitmentKey, number, annulled, date(day), *Decimal::parse(QString::fromLatin1(value))});
    }
    void payment(int commitmentKey, int sub, const char* day, const char* value, int account)
    {
        const Value amount = *Decimal::parse(QString::fromLatin1(value));
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, VALOR, DATAE) VALUES (?, ?, 1, ?, ?)",
                {commitmentKey, sub, amount, date(day)});
        db.exec("INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO, CONTA) VALUES (?, ?, ?, ?, ?, 0, ?)",
                {++m_line, commitmentKey, sub, date(day), amount, account});
    }
    void entry(int entity, int kind, const char* day, const char* account, const char* credit, const char* reversal)
    {
        db.exec("INSERT INTO CONDIA_TCE (UG, SEQUENCIA, IE, DATAE, BALCO, DEBIT, CREDI, ESTORNO) "
                "VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
                {entity, ++m_sequence, kind, date(day), account, *Decimal::parse(QString::fromLatin1(credit)), reversal});
    }

    void switchTo(gen::LoadType load, const QString& month)
    {
        ctx.load = load;
        ctx.loadTypeLabel = gen::loadTypeText(load);
        ctx.monthCode = month;
        ctx.dayCode = month == "12" ? QStringLiteral("31") : ctx.dayCode;
    }
    void keepAs(const QString& file, const QString& copy)
    {
        QFile::remove(outputPath(copy));
        ASSERT_TRUE(QFile::rename(outputPath(file), outputPath(copy)));
    }

    int m_line = 0;
    int m_sequence = 0;
};

} // namespace

TEST_F(CarriedOverLayouts, InitialLoadInscribesTheCommitmentsOfEarlierYears)
{
    switchTo(gen::LoadType::Initial, "99");
    ctx.dayCode = QStringLiteral("99");
    run("INSCRICAO_RESTO_PAGAR");
    keepAs("INSCRICAO_RESTO_PAGAR.XML", "INSCRICAO_RESTO_PAGAR.inicial.XML");
    expectGolden("INSCRICAO_RESTO_PAGAR.inicial.XML");

    // Entity 1's commitments of earlier years with a positive value, by
    // date: the processed ones due on their latest liquidation, the
    // unprocessed ones not.
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.inicial.XML", "EMP_Numero"),
              QStringList({"000103/2013", "000104/2014", "000101/2014", "000102/2014"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.inicial.XML", "IRP_Tipo"), QStringList({"1", "1", "2", "2"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.inicial.XML", "IRP_DataExigibilidade"),
              QStringList({"", "", "20/11/2014", ""}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.inicial.XML", "DESTREC_OUTRO"),
              QStringList({"Recursos de outras fontes", "", "", ""}));
    // Only the processed commitment never liquidated is told.
    EXPECT_EQ(entries("INSCRICAO_RESTO_PAGAR.XML"),
              QStringList({"ERRO 4: Informe da Data da Exigibilidade quando o Tipo for = 2 (Processado).  Empenho: "
                           "000102/2014 |  Sistema Contas > Empenho "}));
}

TEST_F(CarriedOverLayouts, DecemberInscribesTheYearsProcessedAndUnprocessedAmountsAsTwoRows)
{
    switchTo(gen::LoadType::Monthly, "12");
    run("INSCRICAO_RESTO_PAGAR");
    keepAs("INSCRICAO_RESTO_PAGAR.XML", "INSCRICAO_RESTO_PAGAR.dezembro.XML");
    expectGolden("INSCRICAO_RESTO_PAGAR.dezembro.XML");

    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "IRP_Tipo"), QStringList({"2", "1"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "IRP_Valor"), QStringList({"1000.00", "500.00"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "IRP_DataExigibilidade"), QStringList({"10/02/2015", ""}));
    // The functional of the year where none of an earlier year is kept; the
    // allocation's resource source where the commitment keeps none.
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "FN_Codigo"), QStringList({"10", "10"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "DESTREC_Codigo"), QStringList({"999999", "999999"}));
    EXPECT_EQ(column("INSCRICAO_RESTO_PAGAR.dezembro.XML", "DRESP_Codigo"), QStringList({"40", "40"}));
    EXPECT_TRUE(entries("INSCRICAO_RESTO_PAGAR.XML").isEmpty());
}

TEST_F(CarriedOverLayouts, OtherMonthsBeginAndCloseTheInscriptionFileWithoutRows)
{
    ctx.options.emptyFiles = true;
    run("INSCRICAO_RESTO_PAGAR");
    expectGolden("INSCRICAO_RESTO_PAGAR.XML");
    EXPECT_TRUE(column("INSCRICAO_RESTO_PAGAR.XML", "EMP_Numero").isEmpty());
    EXPECT_TRUE(entries("INSCRICAO_RESTO_PAGAR.XML").isEmpty());
}

TEST_F(CarriedOverLayouts, MovementsOfTheMonthWithTheirOwnDates)
{
    ctx.options.journalDatesAtPeriodEnd = false;
    run("MOVIMENTO_RESTO_PAGAR");
    expectGolden("MOVIMENTO_RESTO_PAGAR.XML");

    const QStringList modalities = column("MOVIMENTO_RESTO_PAGAR.XML", "TMOVRP_ModalidadeMovimento");
    const QStringList values = column("MOVIMENTO_RESTO_PAGAR.XML", "MOVRP_Valor");
    QStringList pairs;
    for (int i = 0; i < modalities.size(); ++i)
        pairs << modalities[i] + "=" + values[i];
    // Cash 200.00 (3), bank 300.00 and 100.00 on their days (2), the annulled
    // bank payment (5), the liquidation and its annulment (4, 9), the cash
    // payment and its annulment (3, 7), the cancellation (1) and the
    // commitment without its organ and unit.
    pairs.sort();
    EXPECT_EQ(pairs, QStringList({"1=100.00", "2=100.00", "2=300.00", "2=90.00", "3=120.00", "3=200.00", "4=300.00",
                                  "5=50.00", "7=20.00", "9=60.00"}));
    // Organ and unit are both missing: the second check repeats the first's
    // text, which the log keeps once.
    EXPECT_EQ(entries("MOVIMENTO_RESTO_PAGAR.XML"),
              QStringList({"ERRO 3: Unidade Orçamentária Inválido (Empenho n.º 00104/2014) | Módulo Contas > Despesa > Empenho"}));
    EXPECT_EQ(log.ignoredCount(), 1);
}

TEST_F(CarriedOverLayouts, AtThePeriodsEndEveryMovementIsDatedOnItsLastDayAndPaymentsMerge)
{
    run("MOVIMENTO_RESTO_PAGAR");
    keepAs("MOVIMENTO_RESTO_PAGAR.XML", "MOVIMENTO_RESTO_PAGAR.data31.XML");
    expectGolden("MOVIMENTO_RESTO_PAGAR.data31.XML");

    const QStringList dates = column("MOVIMENTO_RESTO_PAGAR.data31.XML", "MOVRP_Data");
    ASSERT_FALSE(dates.isEmpty());
    for (const QString& d : dates)
        EXPECT_EQ(d, "31/05/2015");
    // The two bank payments of commitment 101 are one row of 400.00.
    const QStringList numbers = column("MOVIMENTO_RESTO_PAGAR.data31.XML", "EMP_Numero");
    const QStringList modalities = column("MOVIMENTO_RESTO_PAGAR.data31.XML", "TMOVRP_ModalidadeMovimento");
    const QStringList values = column("MOVIMENTO_RESTO_PAGAR.data31.XML", "MOVRP_Valor");
    QStringList bank;
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i] == "000101/2014" && modalities[i] == "2")
            bank << values[i];
    EXPECT_EQ(bank, QStringList({"400.00"}));
    // The justification goes with the payments only.
    const QStringList justifications = column("MOVIMENTO_RESTO_PAGAR.data31.XML", "MOVRP_JustificativaForaOrdem");
    for (int i = 0; i < modalities.size(); ++i)
        EXPECT_EQ(justifications[i].isEmpty(), modalities[i] != "2" && modalities[i] != "3") << i;
}

TEST_F(CarriedOverLayouts, ItemsOfTheLiquidationsOfCarriedOverCommitments)
{
    run("ITEM_RESTO_PAGAR_NAO_PROCESSAD");
    expectGolden("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML");
    // The liquidation of the unprocessed commitment and its annulment, under
    // the element and sub-element of its year, detail "00", no quantity, unit "99".
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "IRP_Valor"), QStringList({"300.00", "60.00"}));
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "ELDE_Codigo"), QStringList({"39", "39"}));
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "SELDE_Codigo"), QStringList({"01", "01"}));
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "DELDE_Codigo"), QStringList({"00", "00"}));
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "IRP_Quantidade"), QStringList({"0.00", "0.00"}));
    EXPECT_EQ(column("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML", "IRP_UnidadeMedida"), QStringList({"99", "99"}));
    EXPECT_TRUE(entries("ITEM_RESTO_PAGAR_NAO_PROCESSAD.XML").isEmpty());
}

TEST_F(CarriedOverLayouts, ReimbursementsNameOnePdfForTheMonthAndWarnOnceWhileItIsMissing)
{
    ctx.options.journalDatesAtPeriodEnd = false;
    run("RECEITA_RESSARCIMENTO");
    expectGolden("RECEITA_RESSARCIMENTO.XML");
    EXPECT_EQ(column("RECEITA_RESSARCIMENTO.XML", "TMC_Codigo"), QStringList({"2", "2", "3", "2", "6"}));
    EXPECT_EQ(column("RECEITA_RESSARCIMENTO.XML", "RR_Valor"),
              QStringList({"100.00", "25.00", "5.00", "50.00", "20.00"}));
    EXPECT_EQ(column("RECEITA_RESSARCIMENTO.XML", "RR_NomeArqPDF"), QStringList(5, QStringLiteral("RR_201505_00000.PDF")));
    EXPECT_EQ(entries("RECEITA_RESSARCIMENTO.XML"),
              QStringList({"ADVERTENCIA 1: Indicativo: Crie ou altere Arquivo RR_201505_00000.PDF confome solicitado "
                           "pelo Aplic | Lançto n.º 0"}));
    EXPECT_EQ(log.ignoredCount(), 4);

    // With the PDF in the load's folder nothing is told; at the period's end
    // the rows of an account and kind are one.
    gentest::writeFile(outputPath("RR_201505_00000.PDF"), "%PDF");
    log.clear();
    ctx.options.journalDatesAtPeriodEnd = true;
    run("RECEITA_RESSARCIMENTO");
    EXPECT_TRUE(entries("RECEITA_RESSARCIMENTO.XML").isEmpty());
    EXPECT_EQ(column("RECEITA_RESSARCIMENTO.XML", "MCC_Data"), QStringList(4, QStringLiteral("31/05/2015")));
    EXPECT_EQ(column("RECEITA_RESSARCIMENTO.XML", "RR_Valor"), QStringList({"125.00", "5.00", "50.00", "20.00"}));
}
