// The bank and account layouts on a small seeded database: the court's kind
// of an account, the bytes of the five files of May 2015 and their log, the
// warehouse balance of other periods, the planning load and the accounts of
// the conversion day 01/01/2009.

#include "tests/layouts/LayoutRunSupport.h"

#include "core/MissingStandardColumn.h"
#include "fixtures/generator/StandardFilesData.h"
#include "layouts/BankAccounts.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList BankLayoutNames{"AGENCIA", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA", "BANCO_NAO_OFICIAL", "ALMOXARIFADO"};
const QString BankAccountMaintenanceMenu = "Módulo Contas > Conta Corrente > Manutenção";

class BankLayouts : public LayoutRun {
protected:
    BankLayouts()
        : LayoutRun("bank-layouts", BankLayoutNames)
    {
        // The court's bank table: 001, 041 and 104 official, the others not.
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        db.exec("UPDATE TABEMPRESA SET CGC = '11222333000181' WHERE EMPRESA = 1");

        const char* const branches[][2] = {
            {"0551-2", "Agência Centro"},
            {"1520", "Agência Exemplo"},
            {"3301-7", "Agência da Avenida Principal de um Nome Comprido Demais"},
            {"4410", "Agência Praça"},
            {"3020-1", "Cooperativa"},
            {"", "Agência sem código"},
        };
        for (const auto& b : branches)
            db.exec("INSERT INTO AGENCIA (AGENCIA, NOMEAGENCIA) VALUES (?, ?)", {b[0], b[1]});

        // CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, CLASSPI, BALCO, BALCO_TCE, DTLAN, DATA_ENCERRA
        account({1, 1, "1234-5", "001", "0551-2", Value(), "31140000001", "11112030301", date("05.05.2015"), Value()});
        account({2, 1, "2222-2", "104", "1520", 2, "31120000001", "11113020101", date("06.05.2015"), Value()});
        account({3, 1, "3333-3", "237", "3301-7", Value(), "31210000001", "11112010103", date("07.05.2015"), Value()});
        account({4, 1, "4444-4", "", "1520", Value(), "31130000001", "11199999999", date("08.05.2015"), Value()});
        account({5, 1, "5555-5", "999", "", 0, "31310000001", "11112030201", date("09.05.2015"), Value()});
        account({6, 1, "6666-6", "998", "4410", Value(), "31120000001", "11112030101", date("10.05.2015"), Value()});
        // A cash account, an account of the other entity and one of April.
        account({7, 1, "CAIXA", "000", Value(), Value(), "31110000001", "11111010100", date("05.05.2015"), Value()});
        account({8, 2, "8888-8", "341", "4410", Value(), "31140000001", "11112030302", date("05.05.2015"), Value()});
        account({9, 1, "9999-9", "341", "4410", Value(), "31140000001", "11112030302", date("05.04.2015"), Value()});
        // Closed in May (one without its bank), and in April.
        account({10, 1, "1010-0", "756", "3020-1", Value(), "31120000001", "11112030399", date("10.04.2014"),
                 date("12.05.2015")});
        account({11, 1, "1111-1", "", "3020-1", 1, "31140000001", "11112030399", date("10.04.2014"), date("20.05.2015")});
        account({12, 1, "1212-1", "001", "0551-2", Value(), "31140000001", "11112030399", date("10.04.2014"),
                 date("20.04.2015")});
        // Of the conversion day.
        account({13, 1, "1313-1", "104", "1520", Value(), "31140000001", "11112030301", date("01.01.2009"), Value()});

        authorisation(1, "05/2015", "237", 12, "2014");
        authorisation(1, "05/2015", "001", 13, "2014");   // an official bank
        authorisation(1, "00/2015", "341", 7, "2015");
        authorisation(1, "04/2015", "756", 8, "2015");
        authorisation(2, "05/2015", "033", 9, "2015");

        entry(1, "01.01.2015", "115610100", "5000.00", "0");
        entry(1, "01.01.2015", "237110100", "0", "5000.00");
        entry(1, "08.05.2015", "115610100", "1000.00", "0");
        entry(1, "20.05.2015", "115610200", Value(), "250.50");
        entry(1, "20.05.2015", "331110100", "250.50", "0");   // not a warehouse account
        entry(2, "20.05.2015", "115610100", "77.00", "0");    // another entity
        entry(1, "08.06.2015", "115610100", "100.00", "0");
        entry(1, "20.06.2015", "115610100", "0", "400.25");
    }

    void account(const QList<Value>& values)
    {
        db.exec("INSERT INTO DESCON (CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, CLASSPI, BALCO, BALCO_TCE, DTLAN, "
                "DATA_ENCERRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void authorisation(int entity, const char* period, const char* bank, int law, const char* year)
    {
        db.exec("INSERT INTO ZEVAZ_BCONOF (EMPRESA, MESANO, CODIGO_BANCO, LEI_NUMERO, ANOLEI) "
                "VALUES (?, ?, ?, ?, ?)",
                {entity, period, bank, law, year});
    }
    void entry(int entity, const char* day, const char* balance, const Value& debit, const Value& credit)
    {
        db.exec("INSERT INTO CONDIA_TCE (UG, IE, DATAE, BALCO, DEBIT, CREDI) VALUES (?, 1, ?, ?, "
                "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)))",
                {entity, date(day), balance, debit, credit});
    }

    // The run becomes one of another load type or month (same folders).
    void switchTo(gen::LoadType load, const QString& month)
    {
        ctx.load = load;
        ctx.loadTypeLabel = gen::loadTypeText(load);
        ctx.monthCode = month;
    }
    // Keeps a written file under another name, for a golden file of its own.
    void keepAs(const QString& file, const QString& copy)
    {
        QFile::remove(outputPath(copy));
        ASSERT_TRUE(QFile::rename(outputPath(file), outputPath(copy)));
    }
};

} // namespace

TEST(BankAccountKind, ClassificationDigitFirstThenTheBalanceCode)
{
    struct Case {
        const char* text;
        const char* kind;
    };
    for (const Case& c : {Case{"2-3112", "2"}, Case{"2-3114", "2"}, Case{"1-3121", "1"}, Case{"0-3114", "1"},
                          Case{"0-3112", "3"}, Case{"0-3113", "3"}, Case{"0-3121", "4"}, Case{"0-3131", "3"},
                          Case{"0-2111", "3"}, Case{"0-", "3"}})
        EXPECT_EQ(gen::bank::accountKind(c.text).toStdString(), c.kind) << c.text;
}

// The kind text the statements select: a null classification counts as 0.
TEST_F(BankLayouts, AccountKindTextOfTheStatements)
{
    db::Query q(db.connection());
    q.prepare("SELECT " + gen::bank::accountKindSql("A") + " FROM DESCON A WHERE A.CONTA IN (1, 2, 3, 5) ORDER BY A.CONTA");
    q.execute();
    QStringList kinds;
    while (q.next())
        kinds << gen::sourceText(q.value(0)) + " " + gen::bank::accountKind(gen::sourceText(q.value(0)));
    EXPECT_EQ(gentest::lines(kinds), gentest::lines({"0-3114 1", "2-3112 2", "0-3121 4", "0-3131 3"}));
}

TEST_F(BankLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : BankLayoutNames) {
        const int ignored = log.ignoredCount();
        run(layout);
        if (layout == "CONTA_BANCARIA") {
            EXPECT_EQ(log.ignoredCount() - ignored, 1);
        }
    }
    for (const QString& layout : BankLayoutNames)
        expectGolden(layout + ".XML");

    EXPECT_EQ(gentest::lines(entries("AGENCIA.XML")),
              gentest::lines({
                  "ERRO 1: Codigo do Banco não pode ser vazio | " + BankAccountMaintenanceMenu,
                  "ERRO 5: Codigo do Banco não encontrado nas Tabela de Bancos do Aplic - Agência:4410 | " + BankAccountMaintenanceMenu,
                  "ERRO 6: Codigo do Banco não encontrado nas Tabela de Bancos do Aplic - Agência: | " + BankAccountMaintenanceMenu,
                  "ERRO 6: Codigo do Agência não pode ser vazio | " + BankAccountMaintenanceMenu,
              }));
    EXPECT_EQ(gentest::lines(entries("CONTA_BANCARIA.XML")),
              gentest::lines({
                  "ERRO 4: Codigo do Banco não pode ser vazio (Conta: 4444-4) | " + BankAccountMaintenanceMenu,
                  "ERRO 5: Codigo do Banco não encontrado nas Tabela de Bancos do Aplic | " + BankAccountMaintenanceMenu
                      + " (Conta: 5555-5)",
                  "ERRO 5: Codigo do Agência não pode ser vazio (Conta: 5555-5) | " + BankAccountMaintenanceMenu,
                  // Row 6's unknown bank names its account in the how-to-fix
                  // text only: the log keeps it as a repetition of row 5's.
              }));
    EXPECT_EQ(gentest::lines(entries("CONTA_BANCARIA_INATIVA.XML")),
              gentest::lines({"ERRO 2: Codigo do Banco não pode ser vazio (Conta: 1111-1) | " + BankAccountMaintenanceMenu}));
    EXPECT_EQ(gentest::lines(entries("BANCO_NAO_OFICIAL.XML")),
              gentest::lines({"ERRO 2: Codigo do Banco (001) não encontrado nas Tabela de Bancos não Oficial do Aplic | "
                              "Módulo ZEV/AZ > Lançamento Manual > 1 Bancos não Oficiais"}));
    EXPECT_TRUE(entries("ALMOXARIFADO.XML").isEmpty());
}

// A failed check keeps the file out; the entity's CNPJ is checked first.
TEST_F(BankLayouts, AnErrorLeavesTheFileUnwritten)
{
    ctx.options.filesWithErrors = false;
    db.exec("UPDATE TABEMPRESA SET CGC = NULL WHERE EMPRESA = 1");
    db.exec("DELETE FROM DESCON WHERE CONTA <> 1");
    run("CONTA_BANCARIA");
    EXPECT_EQ(gentest::lines(entries("CONTA_BANCARIA.XML")),
              gentest::lines({"ERRO 1: CNPJ da Entidade não pode ser vazio (Conta: 1234-5) | " + BankAccountMaintenanceMenu}));
    EXPECT_FALSE(exists("CONTA_BANCARIA.XML"));

    db.exec("UPDATE TABEMPRESA SET CGC = '11222333000181' WHERE EMPRESA = 1");
    run("CONTA_BANCARIA");
    EXPECT_TRUE(exists("CONTA_BANCARIA.XML"));
}

// One record always: a credit balance is written positive, no entries as 0.00,
// the initial load takes the opening entries of the year under month 99.
TEST_F(BankLayouts, WarehouseBalanceOfOtherPeriods)
{
    switchTo(gen::LoadType::Monthly, "06");
    run("ALMOXARIFADO");
    keepAs("ALMOXARIFADO.XML", "ALMOXARIFADO_SALDO_CREDOR.XML");
    expectGolden("ALMOXARIFADO_SALDO_CREDOR.XML");

    switchTo(gen::LoadType::Monthly, "07");
    run("ALMOXARIFADO");
    keepAs("ALMOXARIFADO.XML", "ALMOXARIFADO_SEM_LANCAMENTOS.XML");
    expectGolden("ALMOXARIFADO_SEM_LANCAMENTOS.XML");

    switchTo(gen::LoadType::Initial, "99");
    run("ALMOXARIFADO");
    EXPECT_EQ(column("ALMOXARIFADO.XML", "ALMO_MesReferencia"), QStringList{"99"});
    EXPECT_EQ(column("ALMOXARIFADO.XML", "ALMO_Saldo"), QStringList{"5000.00"});

    // All entities: the other entity's entries count too.
    switchTo(gen::LoadType::Monthly, "05");
    ctx.entity = "0";
    run("ALMOXARIFADO");
    EXPECT_EQ(column("ALMOXARIFADO.XML", "ALMO_Saldo"), QStringList{"826.50"});
}

// The court's bank table of another version (a column missing) or something
// else under its name stops the layout with the file named as it is on the
// disk, and what is wrong with it.
TEST_F(BankLayouts, ABankTableThatCannotServeIsNamedWithItsFault)
{
    const QString bankFile = ctx.standardFilesFolder + "BANCO.XML";
    const QString shownFile = QDir::toNativeSeparators(bankFile);
    ASSERT_TRUE(QFile::remove(bankFile));
    data::RecordSet otherVersion({data::FieldDef::text("BCO_COD", 3), data::FieldDef::text("BCO_NOME", 60),
                                  data::FieldDef::text("BCO_OFICIAL", 1)});
    otherVersion.appendRecord({QStringLiteral("341"), QStringLiteral("Banco"), QStringLiteral("N")});
    data::Packet::save(otherVersion, bankFile);
    try {
        run("BANCO_NAO_OFICIAL");
        ADD_FAILURE() << "a bank table without BCO_CODIGO was used";
    } catch (const MissingStandardColumn& e) {
        EXPECT_EQ(e.message(),
                  "O arquivo padrão \"BANCO.XML\" não tem a coluna \"BCO_CODIGO\": ele não é o arquivo atual do TCE-MT "
                  "(pode ser de outro exercício ou de outra versão do Aplic).\r\rTraga para a pasta \""
                      + QDir::toNativeSeparators(QFileInfo(bankFile).absolutePath())
                      + "\" os arquivos padrões atuais do TCE-MT e tente novamente.");
    }
    m.interruptLayout();

    ASSERT_TRUE(QFile::remove(bankFile));
    ASSERT_TRUE(QDir().mkpath(bankFile));
    try {
        run("BANCO_NAO_OFICIAL");
        ADD_FAILURE() << "a folder was read as the bank table";
    } catch (const data::DataError& e) {
        // Under the name it has, not the lower-case name the layout asks for.
        EXPECT_TRUE(e.message().contains("\"" + shownFile + "\"")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith("Existe uma pasta com esse nome.")) << e.message().toStdString();
    }
    m.interruptLayout();
    ASSERT_TRUE(QDir(bankFile).removeRecursively());
}

// The planning load: the branches of the accounts registered up to 01/01 of
// the year, the authorisations of period 00.
TEST_F(BankLayouts, PlanningLoad)
{
    switchTo(gen::LoadType::Planning, "00");
    run("AGENCIA");
    run("BANCO_NAO_OFICIAL");
    EXPECT_EQ(column("AGENCIA.XML", "AGN_Codigo"), (QStringList{"3020-1", "0551-2", "1520", "3020-1"}));
    EXPECT_EQ(column("BANCO_NAO_OFICIAL.XML", "BCONOF_Codigo"), QStringList{"341"});
    EXPECT_EQ(column("BANCO_NAO_OFICIAL.XML", "LEI_Numero"), QStringList{"00007/2015"});
}

// In January 2009 the accounts registered on the conversion day stay out of
// the month's files.
TEST_F(BankLayouts, AccountsOfTheConversionDayAreNotSentWithTheMonth)
{
    db.exec("UPDATE CADCLI SET MEXER = '2009'");
    db.exec("INSERT INTO DESCON (CONTA, EMPRESA, CONTAC, BANCO, AGENCIA, BALCO, BALCO_TCE, DTLAN) "
            "VALUES (20, 1, '2020-2', '237', '3301-7', '31140000001', '11112030301', '15.01.2009')");
    ctx.year = "2009";
    switchTo(gen::LoadType::Monthly, "01");
    run("AGENCIA");
    run("CONTA_BANCARIA");
    EXPECT_EQ(column("AGENCIA.XML", "AGN_Codigo"), QStringList{"3301-7"});
    EXPECT_EQ(column("CONTA_BANCARIA.XML", "CCBCO_Numero"), QStringList{"2020-2"});
}
