// The payment and withholding layouts on a small seeded database: the bytes of
// the ten files of May 2015 for entity 1, and the rules they pin (payment
// number, documents merged per cheque, cash and transfers, an order withheld
// in full, annulments across years, the withholding kinds with and without
// the rule of the accounts 2111301, carried-over allocations, withholdings
// without revenue entry, the December balances of the consignment accounts).

#include "tests/layouts/LayoutRunSupport.h"

#include "layouts/PaymentIdentification.h"

using namespace layouttest;

namespace {

const QStringList PaymentFiles{"PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO",
                               "ANULACAO_PAGAMENTO_EMPENHO", "RECIBO_PAGTO_EVENTUAL", "CONSIGNACAO"};
const QStringList WithholdingFiles{"DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD",
                                   "ANULACAO_ESTORNO_DESC_LIQ_PAGO"};

QStringList allLayouts() { return PaymentFiles + WithholdingFiles; }

Decimal amount(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

class PaymentLayouts : public LayoutRun {
protected:
    PaymentLayouts()
        : LayoutRun("payment-layouts", allLayouts())
    {
        // Allocations: of the year's budget, of commitments of earlier years, of entity 2.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (1, 1, '04', '1', 'N', '33190000001')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (2, 1, '09', '9', 'S', '32110000001')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA, BALCO) VALUES (3, 2, '01', '1', 'N', '33190000001')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Empresa Um', '11222333000181')");
        db.exec("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39.00', 'Outros Serviços de Terceiros')");
        db.exec("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.33.00', 'Passagens e Despesas com Locomoção')");

        // Accounts: a bank account of kind 1, one of kind 2 by its digit, the cash.
        account(1, "001", "0551-2", "12345-6", Value(), "31140000001");
        account(2, "104", "1520", "998877", 2, "31120000002");
        account(3, "000", Value(), "CAIXA 1", Value(), "31110000001");

        // Revenue allocations credited: 2111301, a revenue code of kind 06, 21111060000, another.
        revenue(901, "21113010000", "1999.99.00.00");
        revenue(902, Value(), "1112.04.31.00");
        revenue(903, "21111060000", "1999.99.00.00");
        revenue(904, "21880101000", "1999.99.00.00");

        // PKEMP, NEMPG, FICHA, DATAE, ELEMENTO, CATEC, CODLO_ANT
        commitment(1, 101, 1, "02.05.2015", "39", "3.3.90.39.00", Value());
        commitment(2, 102, 1, "02.05.2015", "11", "3.1.90.11.00", Value());
        commitment(3, 103, 2, "10.11.2014", "39", "3.3.90.39.00", "0107020000");   // carried over
        commitment(4, 104, 1, "01.12.2014", "39", "3.3.90.39.00", Value());
        commitment(5, 105, 1, "02.05.2015", "33", "3.3.90.33.00", Value());
        commitment(6, 106, 3, "02.05.2015", "39", "3.3.90.39.00", Value());         // entity 2

        liquidation(1, 1, "03.05.2015", "1000.00", "RECIBO");
        liquidation(2, 1, "03.05.2015", "1000.00", "FOLHA DE PAGAMENTO");
        liquidation(3, 1, "15.11.2014", "400.00", "NOTA FISCAL");
        liquidation(4, 1, "10.12.2014", "250.00", "NOTA FISCAL");
        liquidation(5, 1, "03.05.2015", "90.00", "RECIBO");
        liquidation(6, 1, "03.05.2015", "70.00", "NOTA FISCAL");
        liquidation(2, 51, "20.05.2015", "-100.00", "FOLHA DE PAGAMENTO");   // annulment of liquidation 1

        // Orders: ORDPG, ORDPGSEQ, DTPAG, VALOR
        order(7, 501, "05.05.2015", "150.00");     // one commitment, two lines of one cheque on two accounts
        order(8, 502, "06.05.2015", "300.00");     // a transfer without cheque number and cash
        order(9, 503, "07.05.2015", "0.00");       // withheld in full
        order(10, 504, "08.05.2015", "400.00");    // carried-over commitment
        order(5, 505, "15.12.2014", "250.00");     // paid last year, annulled in May
        order(11, 506, "22.05.2015", "-50.00");    // annulment of part of order 8
        order(12, 507, "09.05.2015", "70.00");     // entity 2
        order(13, 508, "04.05.2015", "90.00");     // receipt of element 33

        // Sub-entries: PKEMP, NUMSUB, NUMLIQ, NUMSUBA, DATAE, order
        subEntry(1, 11, 1, Value(), "05.05.2015", 7);
        subEntry(1, 12, 1, Value(), "06.05.2015", 8);
        subEntry(1, 13, 1, 12, "22.05.2015", 11);
        subEntry(1, 14, 1, 13, "22.05.2015", Value());    // returns the reversed withholding to revenue
        subEntry(2, 11, 1, Value(), "07.05.2015", 9);
        subEntry(2, 61, Value(), 51, "21.05.2015", Value());
        subEntry(3, 11, 1, Value(), "08.05.2015", 10);
        subEntry(4, 11, 1, Value(), "15.12.2014", 5);
        subEntry(4, 12, 1, 11, "20.05.2015", Value());
        subEntry(5, 11, 1, Value(), "04.05.2015", 13);
        subEntry(6, 11, 1, Value(), "09.05.2015", 12);

        // Apportionments: ORDPG, PKEMP, NUMSUB, DTLAN, VALOR, DESCO, CHEQN, CONTA
        line(7, 1, 11, "05.05.2015", "100.00", "0.00", "123", 1);
        line(7, 1, 11, "05.05.2015", "50.00", "0.00", "123", 2);
        line(8, 1, 12, "06.05.2015", "200.00", "0.00", Value(), 1);
        line(8, 1, 12, "06.05.2015", "100.00", "0.00", "", 3);
        line(9, 2, 11, "07.05.2015", "500.00", "500.00", "DESCONTO", 1);
        line(10, 3, 11, "08.05.2015", "400.00", "0.00", "777", 1);
        line(5, 4, 11, "15.12.2014", "250.00", "0.00", "321", 1);
        line(5, 4, 12, "20.05.2015", "-80.00", "0.00", "321", 1);
        line(11, 1, 13, "22.05.2015", "-50.00", "0.00", Value(), 1);
        line(12, 6, 11, "09.05.2015", "70.00", "0.00", "900", 1);
        line(13, 5, 11, "04.05.2015", "90.00", "0.00", Value(), 3);

        // The paid values, one row per paid sub-entry.
        db.exec("INSERT INTO VIEWVAPAG (PKEMP, NUMSUB, DATAE, VALOR) SELECT PKEMP, NUMSUB, MIN(DTLAN), SUM(VALOR) "
                "FROM RATEIO_PAGAMENTO WHERE VALOR > 0 GROUP BY PKEMP, NUMSUB");

        // Withholdings: PKEMP, NUMSUB, FICHA, VALOR, and their revenue entries (NLANC, CONTA)
        withholding(1, 11, 904, "10.00");
        receipt(1, 11, 904, 9004, 2);
        withholding(2, 11, 901, "300.00");
        receipt(2, 11, 901, 9001, 1);
        withholding(2, 11, 902, "200.00");          // without revenue entry
        withholding(3, 11, 903, "40.00");
        receipt(3, 11, 903, 9002, 3);                // credited to the cash
        withholding(2, 51, 901, "-30.00");           // reversed with the liquidation's annulment
        withholding(1, 13, 901, "-5.00");            // reversed with the payment's annulment
        receipt(1, 14, 901, 9005, 1);

        // Consignment accounts: December of entity 1 (two listed, one not), May, entity 2.
        db.exec("INSERT INTO EXTRA (BALCO_TCE) VALUES ('21880101000')");
        db.exec("INSERT INTO EXTRA (BALCO_TCE) VALUES ('21880102000')");
        db.exec("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('21880101000', 'Consignações - INSS')");
        db.exec("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('21880102000', 'Consignações - Pensão Alimentícia')");
        db.exec("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('21880199000', 'Outras Consignações')");
        balance(1, "12", "21880102000", "10.00", "30.50", "20.00", "20.50");
        balance(1, "12", "21880101000", "100.00", "250.00", "300.00", "50.00");
        balance(1, "12", "21880199000", "1.00", "1.00", "1.00", "1.00");
        balance(1, "05", "21880101000", "5.00", "5.00", "5.00", "5.00");
        balance(2, "12", "21880101000", "7.00", "7.00", "7.00", "7.00");
    }

    void account(int accountCode, const char* bank, const Value& branch, const char* number, const Value& classification,
                 const char* balance)
    {
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, CLASSPI, BALCO) VALUES (?, 1, ?, ?, ?, ?, ?)",
                {accountCode, bank, branch, number, classification, balance});
    }
    void revenue(int allocationNumber, const Value& courtAccount, const char* code)
    {
        db.exec("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, BALCO_TCE, EXTRA) VALUES (?, 1, ?, ?, 'S')",
                {allocationNumber, code, courtAccount});
    }
    void commitment(int commitmentKey, int number, int allocationNumber, const char* day, const char* element, const char* economicCategory,
                    const Value& formerLocation)
    {
        db.exec("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PRODU, ELEMENTO, CATEC, CODIF, CODLO_ANT) "
                "VALUES (?, ?, ?, ?, 'OR', 1000, 'Empenho', ?, ?, 1, ?)",
                {commitmentKey, number, allocationNumber, date(day), element, economicCategory, formerLocation});
    }
    void liquidation(int commitmentKey, int number, const char* day, const char* value, const char* document)
    {
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) VALUES (?, ?, ?, ?, ?)",
                {commitmentKey, number, date(day), amount(value), document});
    }
    void order(int number, int receipt, const char* day, const char* value)
    {
        db.exec("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, DATAE, DTPAG, VALOR, PRODU, COMP) VALUES (?, ?, ?, ?, ?, ?, 'S')",
                {number, receipt, date(day), date(day), amount(value), QStringLiteral("Ordem %1").arg(number)});
    }
    void subEntry(int commitmentKey, int number, const Value& liquidation, const Value& annulled, const char* day,
                  const Value& order)
    {
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, NUMSUBA, DATAE) VALUES (?, ?, ?, ?, ?)",
                {commitmentKey, number, liquidation, annulled, date(day)});
        if (!order.isNull())
            db.exec("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (?, ?, ?)", {commitmentKey, number, order});
    }
    void line(int order, int commitmentKey, int subEntry, const char* day, const char* value, const char* withheld,
              const Value& cheque, int accountCode)
    {
        db.exec("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, VALOR, DESCO, CHEQN, CONTA) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {++m_lines, order, commitmentKey, subEntry, date(day), amount(value), amount(withheld), cheque, accountCode});
    }
    void withholding(int commitmentKey, int subEntry, int allocationNumber, const char* value)
    {
        db.exec("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR) VALUES (?, ?, ?, ?)", {commitmentKey, subEntry, allocationNumber, amount(value)});
    }
    void receipt(int commitmentKey, int subEntry, int allocationNumber, int entry, int accountCode)
    {
        db.exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC, PKEMP, NUMSUB, NLANC, CONTA) VALUES (?, '05.05.2015', 0, ?, ?, ?, ?)",
                {allocationNumber, commitmentKey, subEntry, entry, accountCode});
    }
    void balance(int entity, const char* month, const char* account, const char* opening, const char* credits,
                 const char* debits, const char* closing)
    {
        db.exec("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {entity, month, account, amount(opening), amount(credits), amount(debits), amount(closing)});
    }

    // A column of a written file, its values joined by " | ".
    std::string joined(const QString& file, const QString& name)
    {
        return column(file, name).join(QStringLiteral(" | ")).toStdString();
    }

    int m_lines = 0;
};

} // namespace

TEST(PaymentNumber, ElevenDigitsOfTheOrderAndTheYear)
{
    EXPECT_EQ(gen::payment::paymentNumber("42", "2015"), "00000000042/2015");
    EXPECT_EQ(gen::payment::paymentNumber("42", "2015").size(), 16);
    EXPECT_EQ(gen::payment::paymentNumber("123456789012", "2014"), "23456789012/2014");
}

TEST_F(PaymentLayouts, FilesOfTheMonth)
{
    for (const QString& layout : allLayouts())
        run(layout);
    for (const QString& layout : allLayouts())
        expectGolden(layout + ".XML");
    EXPECT_TRUE(log.entries().empty());

    // One row per order and date: two lines of one commitment add up, the
    // order withheld in full has its row of 0.00; entity 2 and the
    // carried-over allocation stay out.
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO.XML", "PGTO_Numero"),
              "00000000007/2015 | 00000000008/2015 | 00000000009/2015 | 00000000013/2015");
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO.XML", "PGTO_Valor"), "150.00 | 300.00 | 0.00 | 90.00");
}

TEST_F(PaymentLayouts, DocumentsOfThePayments)
{
    run("PAGAMENTO_EMPENHO_DOCUMENTO");
    // The cheque of two accounts merged with the bank of the first, the
    // transfer numbered by its order (kind 5, bank filled), the cash, and the
    // order withheld in full as cash of 0.00.
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "PGTODOC_NumDocumento"),
              "123 | 8 | DINHEIRO | DINHEIRO | DINHEIRO");
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "PGTODOC_TipoDocumento"), "1 | 5 | 3 | 3 | 3");
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "PGTODOC_Valor"),
              "150.00 | 200.00 | 100.00 | 0.00 | 90.00");
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "BCO_Codigo"), "001 | 001 |  |  | ");
    EXPECT_EQ(joined("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "CCBCO_Tipo"), "1 | 1 |  |  | ");
}

TEST_F(PaymentLayouts, MergedDocumentValuesAddExactly)
{
    // Three lines of one cheque on three accounts, whose sum in binary
    // floating point would end in .59.
    db.exec("DELETE FROM RATEIO_PAGAMENTO WHERE ORDPG = 7");
    db.exec("UPDATE DESCON SET BALCO = '31140000009' WHERE CONTA = 3");
    line(7, 1, 11, "05.05.2015", "9121692516867.99", "0.00", "123", 1);
    line(7, 1, 11, "05.05.2015", "9934174240138.46", "0.00", "123", 2);
    line(7, 1, 11, "05.05.2015", "9151891880338.13", "0.00", "123", 3);
    run("PAGAMENTO_EMPENHO_DOCUMENTO");
    EXPECT_EQ(column("PAGAMENTO_EMPENHO_DOCUMENTO.XML", "PGTODOC_Valor").first().toStdString(), "28207758637344.58");
}

TEST_F(PaymentLayouts, AnnulmentsAndWithholdings)
{
    for (const QString& layout : allLayouts())
        run(layout);
    // The payment of December 2014 annulled in May 2015, and part of order 8.
    EXPECT_EQ(joined("ANULACAO_PAGAMENTO_EMPENHO.XML", "PGTO_Numero"),
              "00000000005/2014 | 00000000008/2015");
    EXPECT_EQ(joined("ANULACAO_PAGAMENTO_EMPENHO.XML", "ANUL_NumNotaAnulacao"), "000005/2015 | 000008/2015");
    EXPECT_EQ(joined("ANULACAO_PAGAMENTO_EMPENHO.XML", "ANUL_Motivo"),
              "ANULAÇÃO DE PAGAMENTO | ANULAÇÃO DE PAGAMENTO");

    // 2111301 is kind 05 where it is paid, 98 where it is reversed.
    EXPECT_EQ(joined("DESCONTO_LIQUIDADO.XML", "TDBG_Codigo"), "98 | 05 | 06");
    EXPECT_EQ(joined("DESCONTO_LIQUIDADO.XML", "TDBG_Outro"), "DESCONTO DE EMPENHO |  | ");
    EXPECT_EQ(joined("DESCONTO_LIQUIDADO_PAGO.XML", "TDBG_Codigo"), "98 | 05 | 08");
    EXPECT_EQ(joined("ANULACAO_ESTORNO_DESC_LIQUIDAD.XML", "TDBG_Codigo"), "98");
    EXPECT_EQ(joined("ANULACAO_ESTORNO_DESC_LIQUIDAD.XML", "AEDLIQ_Motivo"), "ESTORNO DE DESCONTO LIQUIDADO");
    EXPECT_EQ(joined("ANULACAO_ESTORNO_DESC_LIQ_PAGO.XML", "TDBG_Codigo"), "98");
    EXPECT_EQ(joined("ANULACAO_ESTORNO_DESC_LIQ_PAGO.XML", "AEDLP_Motivo"), "ANULAÇÃO DE PAGAMENTO");

    // The carried-over commitment under the organ and unit of its former
    // location, credited to the cash (kind 3, no bank).
    EXPECT_EQ(column("DESCONTO_LIQUIDADO_PAGO.XML", "ORG_Codigo").last().toStdString(), "07");
    EXPECT_EQ(column("DESCONTO_LIQUIDADO_PAGO.XML", "UNOR_Codigo").last().toStdString(), "002");
    EXPECT_EQ(joined("DESCONTO_LIQUIDADO_PAGO.XML", "DLP_TipoDocumento"), "5 | 5 | 3");
    EXPECT_EQ(joined("DESCONTO_LIQUIDADO_PAGO.XML", "CCBCO_Tipo"), "2 | 1 | ");

    // December's balances of the listed consignment accounts, numbered from 1.
    EXPECT_EQ(joined("CONSIGNACAO.XML", "CONS_NumSequencial"), "1 | 2");
    EXPECT_EQ(joined("CONSIGNACAO.XML", "CONS_SaldoExercAnterior"), "100.00 | 10.00");
}
