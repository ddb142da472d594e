// The public debt layouts on a small seeded database, monthly load of May
// 2015 for entity 1 (and the initial load): debts with a contract, with
// securities and with neither, the eight checks of a debt and the entries of
// the law and contract routines before them, what each debt type requires
// and writes, the balances before the year, and the month's movements of the
// debts: liquidations and their annulment, apportioned payments summed by
// instalment and day (two parts of one instalment on one day give one row),
// a reversal, and the two movement errors.

#include "tests/layouts/LayoutRunSupport.h"

#include <QRegularExpression>

using namespace layouttest;

namespace {

const QStringList PublicDebtLayoutNames{"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO", "MOVIMENTO_DIVIDA_PUBLICA"};

const QStringList DebtColumns{"DVPB_NumSequencial", "LEI_Numero", "DVPB_Data", "TDVPB_Codigo", "TDVPB_Outro",
                              "DVPB_NumDocumento", "TMO_Codigo", "DVPB_ValorAutorizadoLei", "DVPB_ValorContratado",
                              "DVPB_QtdeParcela", "DVPB_ValorParcela", "DVPB_DataPrimeiraParcela", "BCO_Codigo",
                              "CG_Identificacao", "DVPB_ContratoTitulo", "CONT_Numero", "CONT_NumAditivo",
                              "CONT_Tipo", "TIT_NumInicial", "DVPB_SeqInscricao"};

const QStringList MovementColumns{"DVPB_NumSequencial", "MDVPB_Data", "MDVPB_Tipo", "MDVPB_NumSequencial",
                                  "MDVPB_Valor", "MDVPB_NumParcela", "MDVPB_DataVencimento", "ORG_Codigo",
                                  "UNOR_Codigo", "EMP_Numero"};

const char* const PublicDebtMenu = "Menu Aplic > Lançamento Manual > 12-Divida Pública > Inscrição";

// A debt of the register; empty values are left null.
struct Debt {
    int code;
    int entity;
    const char* type;
    const char* inscribed;
    Value law = {};
    const char* lawDate = nullptr;
    const char* otherType = nullptr;
    const char* document = nullptr;
    const char* authorised = nullptr;
    const char* bank = nullptr;
    Value creditor = {};
    const char* flag = nullptr;
    const char* contract = nullptr;
    Value firstSecurity = {};
    Value courtOrderSequence = {};
};

class PublicDebtLayouts : public LayoutRun {
protected:
    PublicDebtLayouts()
        : LayoutRun("public-debt-layouts", PublicDebtLayoutNames)
    {
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Banco Credor S.A.', '12345678000195')");
        db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Credor sem documento', '  ')");
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (1, '01480', 2014)");
        db.exec("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO) VALUES ('0000012', 1, '2014', '3')");
        db.exec("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO) VALUES ('0000013', 1, '2014', '')");
        // Amended in April by a history the court does not know.
        db.exec("INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO) VALUES ('0000014', 1, '2014', '2')");
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPOHIST) "
                "VALUES ('0000014', '001/2015', '01.04.2015', '31.12.2015', '9 - Outro')");

        // A loan on a contract, a court-ordered payment and a fiscal debt on
        // securities, all complete.
        add({.code = 1, .entity = 1, .type = "2", .inscribed = "04.05.2015", .law = 1480, .lawDate = "10.03.2014",
             .authorised = "500000.00", .creditor = 1, .flag = "1", .contract = "0000012"});
        add({.code = 2, .entity = 1, .type = "11", .inscribed = "11.05.2015", .document = "PREC-77/2015",
             .creditor = 1, .flag = "0", .courtOrderSequence = 7});
        add({.code = 3, .entity = 1, .type = "1", .inscribed = "12.05.2015", .document = "TERMO-1", .bank = "001",
             .flag = "2", .firstSecurity = 1001, .courtOrderSequence = 3});
        // Another type with nothing of what it needs, on a contract without a type.
        add({.code = 4, .entity = 1, .type = "9", .inscribed = "13.05.2015", .authorised = "0", .bank = "0",
             .flag = "1", .contract = "0000013"});
        // A law the register does not know, a creditor without CPF/CNPJ, a missing contract.
        add({.code = 5, .entity = 1, .type = "16", .inscribed = "14.05.2015", .law = 999, .lawDate = "01.02.2014",
             .authorised = "10.00", .creditor = 2, .flag = "1", .contract = "0000099"});
        add({.code = 6, .entity = 1, .type = "99", .inscribed = "31.05.2015", .law = 1480, .lawDate = "10.03.2014",
             .otherType = "Parcelamento junto ao INSS", .authorised = "1234.5"});
        add({.code = 7, .entity = 1, .type = "2", .inscribed = "01.01.2015", .law = 1480, .lawDate = "10.03.2014",
             .authorised = "100.00", .creditor = 1});
        add({.code = 8, .entity = 1, .type = "11", .inscribed = "10.11.2014", .document = "PREC-1/2014",
             .creditor = 1, .courtOrderSequence = 1});
        add({.code = 9, .entity = 2, .type = "2", .inscribed = "20.05.2015", .law = 1480, .lawDate = "10.03.2014",
             .authorised = "100.00", .creditor = 1});
        add({.code = 10, .entity = 1, .type = "2", .inscribed = "20.05.2014", .law = 1480, .lawDate = "10.03.2014",
             .authorised = "100.00", .creditor = 1});   // May of the year before
        add({.code = 11, .entity = 1, .type = "17", .inscribed = "29.05.2015", .law = 1480, .lawDate = "10.03.2014",
             .authorised = "80.00", .creditor = 1, .flag = "1", .contract = "0000014"});

        // Balances: two of debt 8 before the year, one on its first day, one of another entity.
        balance(8, "30.06.2014", "9500.00", 36);
        balance(8, "31.12.2014", "9000.00", 30);
        balance(8, "01.01.2015", "8900.00", 29);
        balance(9, "31.12.2014", "100.00", 1);

        // The movements: commitments of the debt elements (71, 73) and one of another element.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA) VALUES (1, 1, '02', '01', 'N')");
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, EXTRA) VALUES (2, 2, '01', '01', 'N')");
        commitment("1", 15, 1, "02.03.2015", 71, 1);
        commitment("2", 16, 1, "03.03.2015", 73, Value());   // names no debt
        commitment("3", 17, 1, "04.03.2015", 39, 1);         // not a debt element
        commitment("4", 18, 1, "05.03.2015", 71, 7);
        commitment("5", 1, 2, "05.03.2015", 71, 9);          // another entity

        // PKEMP, NUMSUB, date, value, due date
        liquidation(1, 1, "05.05.2015", "1000.00", "10.05.2015");
        liquidation(1, 2, "12.05.2015", "500.00", "20.06.2015");
        liquidation(1, 3, "20.05.2015", "-200.00");   // annuls part of 2
        liquidation(1, 4, "05.04.2015", "300.00");     // April
        liquidation(2, 1, "06.05.2015", "50.00");
        liquidation(3, 1, "07.05.2015", "99.00");
        liquidation(4, 1, "08.05.2015", "700.00", "15.05.2015");
        liquidation(5, 1, "08.05.2015", "70.00");

        // PKEMP, NUMSUB, liquidation, instalment
        instalment(1, 10, 1, 1);
        instalment(1, 11, 2, 2);
        instalment(1, 12, 1, Value());
        instalment(4, 10, 1, 1);

        // ID, PKEMP, NUMSUB, date, value
        payment(1, 1, 10, "15.05.2015", "600.00");   // two parts of one instalment on one day
        payment(2, 1, 10, "15.05.2015", "400.00");
        payment(3, 1, 11, "18.05.2015", "500.00");
        payment(4, 1, 11, "25.05.2015", "-100.00");  // reversed
        payment(5, 1, 12, "26.05.2015", "10.00");    // no instalment
        payment(6, 4, 10, "15.05.2015", "700.00");
    }

    void add(const Debt& d)
    {
        const auto text = [](const char* t) { return t ? Value(QString::fromUtf8(t)) : Value(); };
        const auto amountOf = [](const char* t) { return t ? Value(*Decimal::parse(QString::fromLatin1(t))) : Value(); };
        db.exec("INSERT INTO ZEVAZ_DIVIDAPUBLICA (CODIGO, EMPRESA, TIPO, LEI, DTLEI, DATAINSC, OUTRO_TIPO, "
                "NUMDOCUMENTO, TIPOMOEDA, VALORAUTORIZADO, VALORCONTRATADO, QTDPARCELA, VALORPARCELA, "
                "DTPRIMEIRAPARCELA, BANCO, CODIF, CONTRATOTITULO, CONTRATO, NUMINICIAL, SEQPRECATORIO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, 24, ?, ?, ?, ?, ?, ?, ?, ?)",
                {d.code, d.entity, d.type, d.law.isNull() ? Value() : Value(d.law.asText()),
                 d.lawDate ? Value(date(d.lawDate)) : Value(), date(d.inscribed), text(d.otherType),
                 text(d.document), amountOf(d.authorised), amountOf("240000.00"), amountOf("10000.00"),
                 date("10.06.2015"), text(d.bank), d.creditor, text(d.flag), text(d.contract), d.firstSecurity,
                 d.courtOrderSequence});
    }
    void balance(int debt, const char* day, const char* value, int instalments)
    {
        db.exec("INSERT INTO ZEVAZ_DIVIDASALDO (CODDIVIDA, DATAREF, VALOR, QTDPARCELA) VALUES (?, ?, ?, ?)",
                {debt, date(day), *Decimal::parse(QString::fromLatin1(value)), instalments});
    }
    void commitment(const char* commitmentKey, int number, int allocationNumber, const char* day, int element, const Value& debt)
    {
        db.exec("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, ELEMENTO, ZEVAZ_DIVIDA) VALUES (?, ?, ?, ?, ?, ?)",
                {commitmentKey, number, allocationNumber, date(day), element, debt});
    }
    void liquidation(int commitmentKey, int number, const char* day, const char* value, const char* due = nullptr)
    {
        db.exec("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, VENCI) VALUES (?, ?, ?, ?, ?)",
                {commitmentKey, number, date(day), *Decimal::parse(QString::fromLatin1(value)),
                 due ? Value(date(due)) : Value()});
    }
    void instalment(int commitmentKey, int number, int liquidation, const Value& instalment)
    {
        db.exec("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, PARCELA_DIVIDA) VALUES (?, ?, ?, ?)",
                {commitmentKey, number, liquidation, instalment});
    }
    void payment(int id, int commitmentKey, int number, const char* day, const char* value)
    {
        db.exec("INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (?, ?, ?, ?, ?)",
                {id, commitmentKey, number, date(day), *Decimal::parse(QString::fromLatin1(value))});
    }

    void switchTo(gen::LoadType load, const QString& month)
    {
        ctx.load = load;
        ctx.loadTypeLabel = gen::loadTypeText(load);
        ctx.monthCode = month;
    }

    // The file's rows, their columns joined by "|".
    QStringList rows(const QString& file, const QStringList& names)
    {
        return LayoutRun::rows(file, names, QLatin1Char('|'));
    }
};

QString checkOf(const char* description, int code)
{
    return QString::fromUtf8(description) + QStringLiteral("Código: \"%1\" | ").arg(code) + QString::fromUtf8(PublicDebtMenu);
}

TEST_F(PublicDebtLayouts, DebtsOfTheMonthWithTheirContractSecuritiesOrNeither)
{
    run("DIVIDA_PUBLICA");
    expectGolden("DIVIDA_PUBLICA.XML");
    const QStringList r = rows("DIVIDA_PUBLICA.XML", DebtColumns);
    ASSERT_EQ(r.size(), 7) << gentest::lines(r);
    EXPECT_EQ(r[0], "1|01480/2014|04/05/2015|2|||1|500000.00|240000.00|24|10000.00|10/06/2015||12.345.678/0001-95|1|"
                    "00000000012/2014|00000000000/2014|3||");
    // Contract flag "0": written empty, no contract columns; a court order writes its sequence.
    EXPECT_EQ(r[1], "2||11/05/2015|11||PREC-77/2015|1||240000.00|24|10000.00|10/06/2015||12.345.678/0001-95||||||7");
    // Securities: the first security's number.
    EXPECT_EQ(r[2], "3||12/05/2015|1||TERMO-1|1||240000.00|24|10000.00|10/06/2015|001||2||||1001|3");
    EXPECT_EQ(r[5], "6|01480/2014|31/05/2015|99|Parcelamento junto ao INSS||1|1234.50|240000.00|24|10000.00|"
                    "10/06/2015||||||||");
    EXPECT_EQ(r[6], "11|01480/2014|29/05/2015|17|||1|80.00|240000.00|24|10000.00|10/06/2015||12.345.678/0001-95|1|"
                    "00000000014/2014|00000000001/2015|2||");

    // The routines' own entries come before the checks of the same row.
    EXPECT_EQ(entries("DIVIDA_PUBLICA.XML"),
              QStringList({
                  QString::fromUtf8("ERRO 4: Lei/Ano não pode ser vazio | LANÇTO MANUAL > 12.00 - Divida Publica > "
                                    "12.01 Inscrição > Campo Lei e Ano"),
                  "ERRO 4: " + checkOf("A Lei da Divida Pública não pode ser vazio. ", 4),
                  "ERRO 4: " + checkOf("A Identificação do Tipo de Divida Pública não pode ser vazio. ", 4),
                  "ERRO 4: " + checkOf("O Numero do Termo de Confissão da Divida Fiscal ou Documento do "
                                       "Precatório/ARO/Oper. Credito da Divida Pública não pode ser vazio. ", 4),
                  "ERRO 4: " + checkOf("O Valor Autorizado por Lei não foi Informado. ", 4),
                  "ERRO 4: " + checkOf("O Código do Banco não foi Informado. ", 4),
                  "ERRO 4: " + checkOf("O conteúdo do campo \"CONT_Tipo\" (\"\") não pertence ao intervalo de "
                                       "valores válidos (\"1...21\"). ", 4),
                  "ERRO 5: " + checkOf("O Numero do Contrato da Divida Pública não pode ser vazio quando "
                                       "DVPB_ContratoTitulo for igual a 1. ", 5),
                  QString::fromUtf8("ADVERTENCIA 5: Lei não esta cadastrada na tabela de Leis (Lei: '999') | "
                                    "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. "
                                    "Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)"),
                  "ERRO 5: " + checkOf("A Identificação da Empresa (CNPJ/CPF) não foi Informado. ", 5),
                  "ERRO 5: " + checkOf("O conteúdo do campo \"CONT_Tipo\" (\"\") não pertence ao intervalo de "
                                       "valores válidos (\"1...21\"). ", 5),
                  QString::fromUtf8("ERRO 7: Tipo de Histórico do Aditamento Inválido. (Contrato: 0000014) | "
                                    "Módulo Contas > Cadastros Auxiliares > 12 - Contratos > Aba Aditamentos"),
              }))
        << gentest::lines(entries("DIVIDA_PUBLICA.XML"));
}

// What each debt type requires (the checks of a debt with nothing but its
// type) and writes (a debt with every value given).
TEST_F(PublicDebtLayouts, EachTypeRequiresAndWritesItsOwnValues)
{
    struct TypeRule {
        const char* type;
        const char* required;
        const char* writes;   // law | other type | document | authorised | bank | creditor | court-order sequence
    };
    const TypeRule rules[] = {
        {"1", "document bank", "||DOC-1||237||5"},
        {"2", "law authorised creditor", "01480/2014|||750.00||12.345.678/0001-95|"},
        {"6", "law document authorised", "01480/2014||DOC-1|750.00|||"},
        {"8", "law document authorised bank", "01480/2014||DOC-1|750.00|237||"},
        {"9", "law other document authorised bank", "01480/2014|Outra|DOC-1|750.00|237||"},
        {"11", "document creditor", "||DOC-1|||12.345.678/0001-95|5"},
        {"16", "law authorised creditor", "01480/2014|||750.00||12.345.678/0001-95|"},
        {"17", "law authorised creditor", "01480/2014|||750.00||12.345.678/0001-95|"},
        {"99", "law other authorised", "01480/2014|Outra||750.00|||"},
    };
    int code = 100;
    for (const TypeRule& rule : rules) {
        add({.code = ++code, .entity = 1, .type = rule.type, .inscribed = "10.06.2015"});
        add({.code = code + 100, .entity = 1, .type = rule.type, .inscribed = "10.06.2015", .law = 1480,
             .lawDate = "10.03.2014", .otherType = "Outra", .document = "DOC-1", .authorised = "750.00",
             .bank = "237", .creditor = 1, .courtOrderSequence = 5});
    }
    switchTo(gen::LoadType::Monthly, "06");
    run("DIVIDA_PUBLICA");

    const std::pair<const char*, const char*> checks[] = {
        {"law", "A Lei da Divida"},           {"other", "Identificação do Tipo"},
        {"document", "Termo de Confissão"},   {"authorised", "Valor Autorizado"},
        {"bank", "Código do Banco"},          {"creditor", "(CNPJ/CPF)"},
    };
    const QStringList logged = entries("DIVIDA_PUBLICA.XML");
    const QStringList written = rows("DIVIDA_PUBLICA.XML", {"DVPB_NumSequencial", "LEI_Numero", "TDVPB_Outro",
                                                            "DVPB_NumDocumento", "DVPB_ValorAutorizadoLei", "BCO_Codigo",
                                                            "CG_Identificacao", "DVPB_SeqInscricao"});
    code = 100;
    for (const TypeRule& rule : rules) {
        SCOPED_TRACE(rule.type);
        ++code;
        QStringList logs;
        for (const auto& [name, text] : checks)
            for (const QString& e : logged)
                if (e.contains(QString::fromUtf8(text)) && e.contains(QStringLiteral("Código: \"%1\"").arg(code)))
                    logs << QString::fromLatin1(name);
        EXPECT_EQ(logs.join(' '), QString::fromLatin1(rule.required));
        EXPECT_TRUE(written.contains(QString::number(code + 100) + '|' + QString::fromLatin1(rule.writes)))
            << gentest::lines(written);
    }
    // A debt with every value it needs logs nothing.
    for (const QString& e : logged)
        EXPECT_FALSE(e.contains(QRegularExpression("Código: \"2\\d\\d\""))) << e.toStdString();
}

TEST_F(PublicDebtLayouts, MovementsOfTheMonthByDateDebtCommitmentAndKind)
{
    run("MOVIMENTO_DIVIDA_PUBLICA");
    expectGolden("MOVIMENTO_DIVIDA_PUBLICA.XML");
    EXPECT_EQ(rows("MOVIMENTO_DIVIDA_PUBLICA.XML", MovementColumns),
              QStringList({
                  "1|05/05/2015|6|1|1000.00|||||",
                  "0|06/05/2015|6|2|50.00|||||",   // no debt
                  "7|08/05/2015|6|3|700.00|||||",
                  "1|12/05/2015|6|4|500.00|||||",
                  // Two parts of one instalment on one day; the liquidation of
                  // number 1 of another commitment does not repeat the sum.
                  "1|15/05/2015|4|5|1000.00|1|10/05/2015|02|001|000015/2015",
                  "7|15/05/2015|4|6|700.00|1|15/05/2015|02|001|000018/2015",
                  "1|18/05/2015|4|7|500.00|2|20/06/2015|02|001|000015/2015",
                  "1|20/05/2015|8|8|200.00|||||",
                  "1|25/05/2015|10|9|100.00|||||",
                  "1|26/05/2015|4|10|10.00|0|10/05/2015|02|001|000015/2015",   // no instalment
              }));
    EXPECT_EQ(entries("MOVIMENTO_DIVIDA_PUBLICA.XML"),
              QStringList({QString::fromUtf8("ERRO 2: Número da Divida não pode ser vazio. Empenho: 16 | Entre no "
                                             "Módulo Contas > Empenho > e altere o Empenho: 16"),
                           QString::fromUtf8("ERRO 10: Número da Parcela da Divida não pode ser vazio | Entre no "
                                             "Módulo Contas > Parcela > e altere a Parcela do Empenho: 15")}));
}

TEST_F(PublicDebtLayouts, InitialLoadTakesDebtsUpToTheFirstOfJanuaryAndTheBalancesBeforeIt)
{
    switchTo(gen::LoadType::Initial, "99");
    run("DIVIDA_PUBLICA");
    run("DIVIDA_PUBLICA_SALDO");
    run("MOVIMENTO_DIVIDA_PUBLICA");
    expectGolden("DIVIDA_PUBLICA_SALDO.XML");
    EXPECT_EQ(rows("DIVIDA_PUBLICA.XML", {"DVPB_NumSequencial", "DVPB_Data"}),
              QStringList({"7|01/01/2015", "8|10/11/2014", "10|20/05/2014"}));
    // Several balances of one debt give one row each; the first of January is not before the year.
    EXPECT_EQ(rows("DIVIDA_PUBLICA_SALDO.XML", {"DVPB_NumSequencial", "DVPBS_Saldo", "DVPBS_QtdeParcelasRestantes"}),
              QStringList({"8|9500.00|36", "8|9000.00|30"}));
    EXPECT_FALSE(exists("MOVIMENTO_DIVIDA_PUBLICA.XML"));
    EXPECT_TRUE(entries("DIVIDA_PUBLICA.XML").isEmpty()) << gentest::lines(entries("DIVIDA_PUBLICA.XML"));

    // The debt of the first of January is sent again by January's monthly load.
    switchTo(gen::LoadType::Monthly, "01");
    run("DIVIDA_PUBLICA");
    EXPECT_EQ(column("DIVIDA_PUBLICA.XML", "DVPB_NumSequencial"), QStringList{"7"});
}

} // namespace
