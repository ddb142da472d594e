// Ledger layouts on a small seeded ledger: the movement of the level
// accounts, its dates by load and setting, the drop of a repeated level
// account and the December closing check; the journal entries with their
// current-account keys, table-tested tag by tag, and their errors.

#include "tests/layouts/LayoutRunSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "layouts/CurrentAccountKey.h"

#include <QFile>
#include <QMap>

using namespace gen;
using layouttest::LayoutRun;

namespace {

// The movement is produced by the producer whose name ends in _NOVO, but it is still written as
// MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML.
const QString Movement = QStringLiteral("MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML");
const QString Journal = QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE.XML");
const QString MovementProducer = QStringLiteral("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO");
const QString JournalProducer = QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE");

// ---------------------------------------------------------------- the key, tag by tag

ledger::EntryLine sampleLine()
{
    // Holds one value for each column the keys read. BALCO starts with 35, which makes tag 6 take
    // ORGAORECEBEDOR (1002), and ORGAOCONCESSOR is null.
    ledger::EntryLine line;
    const QList<QPair<const char*, Value>> values{
        {"DOT_CODIGORESUMIDO", "05.001.12.361.0012.02012.3.3.90.30.1.1.00."},
        {"DESTREC_CODIGO", "000100"},
        {"NDESP_CODIGO", "3"},
        {"CTEC_CODIGO", "3"},
        {"NDESP_CODIGO2", "3"},
        {"MDAP_CODIGO", "90"},
        {"ELDE_CODIGO", "30"},
        {"ESPRC_CODIGO", "1112.02.00.00"},
        {"FN_CODIGO", "12"},
        {"SFN_CODIGO", "361"},
        {"PRG_CODIGO", "0012"},
        {"PRAT_NUMERO", "2012"},
        {"PPA_EXERCICIO", 2014},
        {"DRIDS_CODIGO", 1},
        {"DRGRP_CODIGO", 2},
        {"DRESP_CODIGO", "00"},
        {"CG_IDENTIFICACAO", "12345678000195"},
        {"BCO_CODIGO", "001"},
        {"AGN_CODIGO", "0551-2"},
        {"CCBCO_NUMERO", "1234-5"},
        {"CCBCO_TIPO", "1"},
        {"EMP_NUMERO", "000137/2015"},
        {"ORG_CODIGO", "05"},
        {"UNOR_CODIGO", "001"},
        {"IMOV_MATRICULA", "01000042"},
        {"MOV_NUMRP", "01000042"},
        {"CONT_NUMERO", "12/2015"},
        {"CONT_NUMADITIVO", "1/2015"},
        {"CONT_TIPO", "01"},
        {"CONV_NUMERO", "15/2015"},
        {"CONV_NUMADITIVO", "2/2015"},
        {"PGTODOC_NUMDOCUMENTO", "NF77"},
        {"PGTODOC_TIPODOCUMENTO", "01"},
        {"PGTO_NUMERO", 88},
        {"EMPOP_CODIGO", 7},
        {"EMPOP_ANO", 2015},
        {"COD_TCE", "1001"},
        {"ORGAORECEBEDOR", "1002"},
        {"ORGAOCONCESSOR", Value()},
        {"BALCO", "35113000000"},
    };
    for (const auto& [name, value] : values)
        line.set(QString::fromLatin1(name), value);
    return line;
}

// The lookups supply what is not on the line: the court's form of the revenue code, the work's
// code and the commitment's month.
TEST(CurrentAccountKey, EachTagJoinsItsParts)
{
    const ledger::EntryLine line = sampleLine();
    ledger::KeyLookups found;
    found.courtRevenueCode = "1.1.1.2.02.00.00";
    found.workCode = QStringLiteral("MT-777");
    found.commitmentMonth = QStringLiteral("01/2015");
    // source joins the DRIDS, DRGRP, DRESP and DESTREC codes, and bank joins BCO, AGN,
    // CCBCO_NUMERO and CCBCO_TIPO. allocation is DOT_CODIGORESUMIDO followed by DESTREC_CODIGO,
    // cnpj is CG_IDENTIFICACAO's 14 digits formatted, and commitment joins ORG_CODIGO, UNOR_CODIGO
    // and EMP_NUMERO.
    const QString source = "1|2|00|000100";
    const QString bank = "001|0551-2|1234-5|1";
    const QString allocation = "05.001.12.361.0012.02012.3.3.90.30.1.1.00.000100";
    const QString cnpj = "12.345.678/0001-95";
    const QString commitment = "05|001|000137/2015";
    // Indexed by tag. "2015|05" is the year and month passed to keyForTag.
    const QStringList expected{
        "",                                                            // 0
        bank,                                                          // 1
        bank + "|" + source,                                           // 2
        cnpj,                                                          // 3
        cnpj + "|" + source,                                           // 4
        cnpj + "|2015|05",                                             // 5
        "1002|" + source,                                              // 6 (35...)
        "1002|" + source + "|3|2015|05",                               // 7
        source,                                                        // 8
        source + "|3",                                                 // 9
        source + "|3|2015|05",                                         // 10
        allocation,                                                    // 11
        commitment + "|" + cnpj,                                       // 12
        "1.1.1.2.02.00.00",                                            // 13
        "1.1.1.2.02.00.00|" + source,                                  // 14
        "01000042",                                                    // 15
        "12/2015|1/2015|01",                                           // 16
        "15/2015|2/2015",                                              // 17
        "NF77|01|88",                                                  // 18
        commitment,                                                    // 19
        commitment + "|2015|05",                                       // 20
        "01000042",                                                    // 21
        "12|361|0012|2014|02012",                                      // 22
        "MT-777|2015",                                                 // 23
        commitment + "|" + allocation + "|" + cnpj,                    // 24
        commitment + "|" + allocation + "|" + cnpj,                    // 25
        cnpj + "|01/2015|12|361|3|3|90|30|" + source,                  // 26
        cnpj + "|" + source,                                           // 27
        "",                                                            // 28
    };
    for (int tag = 0; tag < expected.size(); ++tag)
        EXPECT_EQ(ledger::keyForTag(tag, line, "2015", "05", found), expected[tag]) << "tag " << tag;
}

TEST(CurrentAccountKey, TagsWithAlternatives)
{
    ledger::EntryLine line = sampleLine();
    const ledger::KeyLookups none;
    // A transfer received names the granting organ, or the entity itself.
    line.set("BALCO", "45112000000");
    // With BALCO starting with 45 and ORGAOCONCESSOR null, the entity's own COD_TCE 1001 is used.
    EXPECT_EQ(ledger::keyForTag(6, line, "2015", "05", none), "1001|1|2|00|000100");
    line.set("BALCO", "11351010000");
    // An account starting with neither 35 nor 45 gives tag 6 no key at all.
    EXPECT_EQ(ledger::keyForTag(6, line, "2015", "05", none), "");
    line.set("ORGAORECEBEDOR", Value());
    // Once ORGAORECEBEDOR is null, tag 7 falls back to COD_TCE 1001, and the year and month appear
    // exactly as passed.
    EXPECT_EQ(ledger::keyForTag(7, line, "99", "99", none), "1001|1|2|00|000100|3|99|99");
    // A contract entry without contract data.
    for (const char* column : {"CONT_NUMERO", "CONT_NUMADITIVO", "CONT_TIPO"})
        line.set(column, Value());
    // Null contract fields become zero placeholders rather than empty parts.
    EXPECT_EQ(ledger::keyForTag(16, line, "2015", "05", none), "000000/0000|000000/0000|00");
    // A work not found leaves the key empty; an entry without a work names the year only.
    EXPECT_EQ(ledger::keyForTag(23, line, "2015", "05", none), "");
    line.set("EMPOP_CODIGO", Value());
    EXPECT_EQ(ledger::keyForTag(23, line, "2015", "05", none), "|2015");
    // Without the commitment's month that part and its bar are left out.
    EXPECT_EQ(ledger::keyForTag(26, line, "2015", "05", none), "12.345.678/0001-95|12|361|3|3|90|30|1|2|00|000100");
    // The supplier must be valid for exactly these tags.
    for (int tag = 0; tag <= 28; ++tag)
        EXPECT_EQ(ledger::namesSupplier(tag), QList<int>({3, 4, 5, 12, 24, 25, 26, 27}).contains(tag)) << tag;
}

// ---------------------------------------------------------------- the seeded ledger

const int LevelLength[] = {1, 2, 3, 5, 7, 9, 11};

// Seeds a chart of accounts and works. Each test adds diary lines with line() and runs the
// producers.
class LedgerLayouts : public LayoutRun {
protected:
    LedgerLayouts()
        : LayoutRun("ledger-layouts", {"MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "LANCAMENTO_CONTABIL_DIARIO_TCE"})
    {
        // The court's revenue codes, which the keys of revenue accounts are built from.
        gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        // Entries keep their own dates unless a test turns this on.
        ctx.options.journalDatesAtPeriodEnd = false;
        db.exec("INSERT INTO CADOBRA (NUMERO, DESCRICAO, COD_GEOOBRA) VALUES (7, 'Escola', 'MT-777')");
        // Work 8 has an empty court code; EntryErrors uses it for the missing-code error.
        db.exec("INSERT INTO CADOBRA (NUMERO, DESCRICAO, COD_GEOOBRA) VALUES (8, 'Praça', '')");
        // Level 5 of this account names an account the chart lacks.
        chart("21311010000", 3, 5, "21311090000");
        // Tags here: 1 bank, 13 revenue code, 16 contract, 6 transfer or advance, 23 work, 4
        // supplier and source, 0 none.
        chart("11111190100", 1);
        chart("41120000000", 13);
        chart("81211010000", 16);
        chart("11351010000", 6);
        // 35113000000 starts with 35, so its tag 6 key takes ORGAORECEBEDOR.
        chart("35113000000", 6);
        chart("12315010000", 23);
        chart("21311020000", 4);
        // These two get a null tag, so their lines carry an empty key.
        chart("33111010000", 0);
        chart("23711010000", 0);
    }

    // An account of the chart with its ancestors (one level possibly naming another account).
    void chart(const QString& account, int tag, int level = 0, const QString& other = {})
    {
        // Levels 1 to 7 are the account's first 1, 2, 3, 5, 7, 9 or 11 characters padded with
        // zeros to 11, level 8 is the account, and the level numbered `level` is replaced by
        // `other`. E.g. 11111190100 gives 10000000000, 11000000000, 11100000000, 11111000000 and
        // 11111190000, then the account itself three times.
        QStringList levels;
        for (int k = 1; k <= 8; ++k)
            levels << (k == level ? other
                                  : k == 8 ? account : account.left(LevelLength[k - 1]).leftJustified(11, QLatin1Char('0')));
        // Ancestors not yet charted are inserted first, each with its own ancestors and no tag.
        // The account itself and `other` are skipped, so `other` stays out of the chart.
        for (const QString& ancestor : levels.mid(0, 7))
            if (ancestor != account && ancestor != other && !charted.contains(ancestor))
                chart(ancestor, 0);
        // Tag 0 is stored as a null TAG.
        QList<Value> values{account, tag == 0 ? Value() : Value(tag)};
        for (const QString& l : levels)
            values << l;
        db.exec("INSERT INTO CONPLA_TCE (BALCO, TAG, N1, N2, N3, N4, N5, N6, N7, N8) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
        // Recorded so that later accounts sharing an ancestor do not insert it again.
        charted << account;
    }

    // One diary line. day is dd.MM.yyyy and debit and credit are decimal texts. details add
    // columns or replace a base one, and entity defaults to 1.
    struct Line {
        int entry;
        int kind;
        const char* day;
        const char* account;
        const char* debit;
        const char* credit;
        Value history = "Lançamento";
        QList<QPair<const char*, Value>> details = {};
        int entity = 1;
    };
    void line(const Line& l)
    {
        QString columns = "UG, SEQUENCIA, IE, DATAE, BALCO, DEBIT, CREDI, DISCRI, EVENTO, ESTORNO";
        // Debit and credit are bound as text and cast to NUMERIC(15,2) by the database.
        QString marks = "?, ?, ?, ?, ?, CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), ?, ?, ?";
        // Each line defaults to event 1.0.0001 and to not reversed ("N").
        QList<Value> values{l.entity, l.entry, l.kind, date(l.day), l.account, l.debit, l.credit, l.history,
                            "1.0.0001", "N"};
        // A detail naming a base column, such as EVENTO or ESTORNO, overwrites the value at that
        // column's position in the split list. Any other detail appends its column and a mark.
        for (const auto& [column, value] : l.details) {
            if (columns.contains(QString::fromLatin1(column))) {
                values[columns.split(", ").indexOf(QString::fromLatin1(column))] = value;
                continue;
            }
            columns += QStringLiteral(", ") + column;
            marks += QStringLiteral(", ?");
            values << value;
        }
        // Columns and marks go into one INSERT, with the values bound in the same order.
        db.exec("INSERT INTO CONDIA_TCE (" + columns + ") VALUES (" + marks + ")", values);
    }

    // The month of May, with every case of the keys.
    void seedMay()
    {
        // A revenue line's code, bank account and source parts.
        const QList<QPair<const char*, Value>> revenue{{"CODRE", "1112.02.00.00"}, {"BANCO", "001"},
                                                      {"AGENCIA", "0551-2"},        {"CONTA_XML", "1234-5"},
                                                      {"CONTA_TIPO", "1"},          {"FONINDUSO", 1},
                                                      {"FONGRUPO", 1},              {"FONCODIGO", "00"},
                                                      {"FONRO", "100"}};
        // Two lines of one entry on accounts of different tags: each its own key.
        line({1, 4, "12.05.2015", "11111190100", "100.00", "0", "Arrecadação de IPTU", revenue});
        line({1, 4, "12.05.2015", "41120000000", "0", "100.00", "Arrecadação de IPTU", revenue});
        // A contract entry without contract data.
        line({2, 10, "15.05.2015", "81211010000", "50.00", "0", "Contrato"});
        line({2, 10, "15.05.2015", "23711010000", "0", "50.00", "Contrato"});
        // Tag 6 on an advance (neither 35 nor 45) and on a transfer granted.
        const QList<QPair<const char*, Value>> transfer{{"ORGAORECEBEDOR", "1002"}, {"FONINDUSO", 1},
                                                       {"FONGRUPO", 1}, {"FONCODIGO", "00"}, {"FONRO", "100"}};
        // 11351010000 starts with neither 35 nor 45, so its tag 6 key is empty, while 35113000000
        // takes ORGAORECEBEDOR 1002.
        line({3, 10, "15.05.2015", "11351010000", "20.00", "0", "Adiantamento", transfer});
        line({3, 10, "15.05.2015", "35113000000", "0", "20.00", "Adiantamento", transfer});
        // A tagged entry of kind 5, which the key's query does not read.
        const QList<QPair<const char*, Value>> supplier{{"FORN_TIPO", "2"}, {"FORN_IDENT", "12345678000195"}};
        // 21311010000 is the account whose level 5 names an account the chart lacks.
        line({4, 5, "20.05.2015", "33111010000", "30.00", "0", "Consumo", supplier});
        line({4, 5, "20.05.2015", "21311010000", "0", "30.00", "Consumo", supplier});
        // A work with its court code, bought from a supplier.
        QList<QPair<const char*, Value>> work = supplier;
        work << qMakePair("OBRA_NUMERO", Value(7)) << qMakePair("OBRA_ANO", Value(2015)) << qMakePair("FONINDUSO", Value(1))
             << qMakePair("FONGRUPO", Value(1)) << qMakePair("FONCODIGO", Value("00")) << qMakePair("FONRO", Value("100"));
        line({5, 10, "25.05.2015", "12315010000", "40.00", "0", "Obra", work});
        line({5, 10, "25.05.2015", "21311020000", "0", "40.00", "Obra", work});
        // Another entity, an internal event left out, a reversal, another month.
        line({6, 10, "25.05.2015", "33111010000", "9.00", "0", "Outra entidade", {}, 2});
        line({6, 10, "25.05.2015", "23711010000", "0", "9.00", "Outra entidade", {}, 2});
        line({7, 10, "26.05.2015", "33111010000", "8.00", "0", "Ajuste", {{"EVENTO", "9.14-03"}}});
        line({7, 10, "26.05.2015", "23711010000", "0", "8.00", "Ajuste", {{"EVENTO", "9.14-03"}}});
        QList<QPair<const char*, Value>> reversal = supplier;
        reversal << qMakePair("ESTORNO", Value("S"));
        // Debit and credit swap sides compared with entry 4, and ESTORNO is "S".
        line({8, 10, "28.05.2015", "21311010000", "5.00", "0", "Estorno", reversal});
        line({8, 10, "28.05.2015", "33111010000", "0", "5.00", "Estorno", reversal});
        // June lines fall outside the monthly run of May.
        line({9, 10, "02.06.2015", "33111010000", "7.00", "0", "Junho"});
        line({9, 10, "02.06.2015", "23711010000", "0", "7.00", "Junho"});
    }

    void seedOpening()
    {
        // Opening balances dated 1 January, of kinds 1 and 0. The initial load reads them and
        // leaves May's entries out.
        line({20, 1, "01.01.2015", "11111190100", "1000.00", "0", "Saldo inicial",
              {{"BANCO", "001"}, {"AGENCIA", "0551-2"}, {"CONTA_XML", "1234-5"}, {"CONTA_TIPO", "1"}}});
        line({20, 1, "01.01.2015", "23711010000", "0", "1000.00", "Saldo inicial"});
        // A work of 2014 with no work number.
        line({21, 0, "01.01.2015", "12315010000", "300.00", "0", "Obra em andamento", {{"OBRA_ANO", 2014}}});
        line({21, 0, "01.01.2015", "23711010000", "0", "300.00", "Obra em andamento"});
    }

    void switchTo(LoadType load, const QString& month, const QString& day)
    {
        ctx.load = load;
        ctx.loadTypeLabel = loadTypeText(load);
        ctx.monthCode = month;
        ctx.dayCode = day;
    }
    void runBoth()
    {
        // Movement first, then journal, as in the fixture's selection.
        run(MovementProducer);
        run(JournalProducer);
    }
    void keepAs(const QString& file, const QString& copy)
    {
        // QFile::rename refuses an existing target, so an older copy is removed first. Renaming
        // also frees the name for the next run.
        QFile::remove(outputPath(copy));
        ASSERT_TRUE(QFile::rename(outputPath(file), outputPath(copy)));
    }

    QStringList charted;
};

TEST_F(LedgerLayouts, MonthlyMovementAndEntriesOfMay)
{
    seedMay();
    runBoth();
    EXPECT_TRUE(entries(Movement).isEmpty()) << entries(Movement).join("\n").toStdString();
    EXPECT_TRUE(entries(Journal).isEmpty()) << entries(Journal).join("\n").toStdString();
    // Level 5 of 21311010000 is not in the chart; its levels 7 and 8 are the account itself.
    const QStringList accounts = column(Movement, "ECTCE_Codigo");
    EXPECT_FALSE(accounts.contains("21311090000"));
    // Levels 6 to 8 of 11111190100 are the account itself, yet it appears only once: the repeated
    // level account is dropped.
    EXPECT_EQ(accounts.count("11111190100"), 1);
    EXPECT_FALSE(accounts.contains("80000000000") && column(Movement, "MCC_ValorDebito").contains("8.00"));
    // The last row of the query: the reversal's expense account on 28 May.
    EXPECT_EQ(view.movementCaption.toStdString(), " Inserindo Conta: 3.3.1.11.01.00.00");
    // The same account is also the last one dropped as duplicated.
    EXPECT_TRUE(view.droppedCaption.endsWith(" Conta Ignorada duplicada - Conta: 3.3.1.11.01.00.00"))
        << view.droppedCaption.toStdString();
    // Each line of entry 1 has the key of its own account's tag: the bank, the revenue code.
    const QStringList keys = column(Journal, "LCDTCE_ContaCorrente");
    EXPECT_EQ(keys.mid(0, 2), QStringList({"001|0551-2|1234-5|1", "1.1.1.2.02.00.00"}));
    expectGolden(Movement);
    expectGolden(Journal);
}

TEST_F(LedgerLayouts, PeriodEndDatesPutEveryMovementOnTheLastDay)
{
    seedMay();
    ctx.options.journalDatesAtPeriodEnd = true;
    runBoth();
    for (const QString& file : {Movement, Journal})
        for (const QString& day : column(file, "MCC_Data"))
            EXPECT_EQ(day, "31/05/2015") << file.toStdString();
    // Kept under other names so the golden files of the two date settings do not collide.
    keepAs(Movement, "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_FIM_PERIODO.XML");
    keepAs(Journal, "LANCAMENTO_CONTABIL_DIARIO_TCE_FIM_PERIODO.XML");
    expectGolden("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_FIM_PERIODO.XML");
    expectGolden("LANCAMENTO_CONTABIL_DIARIO_TCE_FIM_PERIODO.XML");
}

TEST_F(LedgerLayouts, InitialLoadDatesTheOpeningBySetting)
{
    seedOpening();
    seedMay();
    switchTo(LoadType::Initial, "99", "99");
    // INICIAL dates the opening on 1 January 2015, and FINAL on 31 December 2014, the day before.
    for (const char* kind : {"INICIAL", "FINAL"}) {
        ctx.movementDateKind = QString::fromLatin1(kind);
        runBoth();
        const QString day = ctx.movementDateKind == "INICIAL" ? "01/01/2015" : "31/12/2014";
        for (const QString& file : {Movement, Journal})
            for (const QString& date : column(file, "MCC_Data"))
                EXPECT_EQ(date, day) << kind;
        // Only the opening entries 20 and 21, two lines each, reach the journal.
        EXPECT_EQ(column(Journal, "LCDTCE_NumSequencial"), QStringList({"20", "20", "21", "21"}));
        // Renaming frees the output names for the next pass and keeps one golden pair per setting.
        keepAs(Movement, QStringLiteral("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_%1.XML").arg(kind));
        keepAs(Journal, QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE_%1.XML").arg(kind));
        expectGolden(QStringLiteral("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_%1.XML").arg(kind));
        expectGolden(QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE_%1.XML").arg(kind));
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(LedgerLayouts, DecemberNeedsTheClosingOfTheExercise)
{
    // A December with ordinary entries only, of kind 10.
    line({30, 10, "10.12.2015", "33111010000", "12.00", "0", "Dezembro"});
    line({30, 10, "10.12.2015", "23711010000", "0", "12.00", "Dezembro"});
    switchTo(LoadType::Monthly, "12", "31");
    runBoth();
    const QString closing =
        "ERRO 0: É obrigatório enviar o tipo \"2-Movimento Mensal\" e \"3-Encerramento do Exercício\" para esta carga"
        " | Módulo Diário > Lançto Final > Encerramento";
    // A single entry on row 0. With files written despite errors, the file is still compared.
    EXPECT_EQ(entries(Movement), QStringList{closing});
    keepAs(Movement, "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_SEM_ENCERRAMENTO.XML");
    expectGolden("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_SEM_ENCERRAMENTO.XML");

    // With the closing entries (and a closing adjustment that stays a monthly movement).
    log.clear();
    // Kind 34 lines are the closing entries, which show up in the movement as TMC code 3.
    line({31, 34, "31.12.2015", "23711010000", "12.00", "0", "Encerramento"});
    line({31, 34, "31.12.2015", "33111010000", "0", "12.00", "Encerramento"});
    line({32, 32, "31.12.2015", "33111010000", "1.00", "0", "Ajuste", {{"EVENTO", "8.13-24A"}, {"GRUPO", 3}}});
    line({32, 32, "31.12.2015", "23711010000", "0", "1.00", "Ajuste", {{"EVENTO", "8.13-24A"}, {"GRUPO", 3}}});
    run(MovementProducer);
    EXPECT_TRUE(entries(Movement).isEmpty());
    const QStringList kinds = column(Movement, "TMC_Codigo");
    EXPECT_TRUE(kinds.contains("3"));
    EXPECT_FALSE(kinds.contains("6"));

    // No such check in the other months.
    log.clear();
    switchTo(LoadType::Monthly, "11", "30");
    run(MovementProducer);
    EXPECT_TRUE(entries(Movement).isEmpty());
}

TEST_F(LedgerLayouts, EntryErrors)
{
    // An account of tag 14, whose key needs the revenue code.
    chart("62110000000", 14);
    // An empty history.
    line({40, 10, "05.05.2015", "33111010000", "1.00", "0", Value()});
    line({40, 10, "05.05.2015", "23711010000", "0", "1.00", Value()});
    // A supplier of kind 3 on a supplier's account.
    line({41, 10, "06.05.2015", "21311020000", "2.00", "0", "Fornecedor", {{"FORN_TIPO", "3"}}});
    line({41, 10, "06.05.2015", "23711010000", "0", "2.00", "Fornecedor"});
    // No revenue code on a revenue account.
    line({42, 4, "07.05.2015", "62110000000", "3.00", "0", "Receita"});
    line({42, 4, "07.05.2015", "23711010000", "0", "3.00", "Receita"});
    // A work without its court code.
    line({43, 10, "08.05.2015", "12315010000", "4.00", "0", "Obra", {{"OBRA_NUMERO", 8}, {"OBRA_ANO", 2015}}});
    line({43, 10, "08.05.2015", "23711010000", "0", "4.00", "Obra"});
    run(JournalProducer);

    // The history error is on row 1, the others on row 0, in entry order.
    EXPECT_EQ(entries(Journal),
              QStringList({
                  "ERRO 1: Descrição do Lançamento \"40\" não pode ser vazio | Módulo Diario > Lançamento de Rotina > "
                  "Manutenção > Procure o lançamento e insira uma descrição.",
                  "ERRO 0: Tipo de Fornecedor invalido ou não informado. Lançto Sequencial (Diário): \"41\" | Módulo "
                  "Contas > Fornecedores > Tipo de Fornecedor > Informe. (Obs.: Se for Carga Inicial, será preciso "
                  "corrigir o fornecedor no contas e no diário informar o cnpj correto na geração dos lançamentos "
                  "iniciais) ",
                  "ERRO 0: Cód. Receita Não Informada para a sequencia: 42 | Completar categoria de receita",
                  "ERRO 0: Código da GeoObra invalido ou não informado. Lançto. Sequencial (Diário): \"43\" | Módulo "
                  "Contas > Empenho > Verifique o Código da Obra do empenho e entre na obra para informar no campo "
                  "GeoObra o código. (Se for carga inicial, precisará fazer isso no ano anterior)",
              }))
        << entries(Journal).join("\n").toStdString();
    // The rows are written all the same (the file is kept out by the errors).
    const QStringList keys = column(Journal, "LCDTCE_ContaCorrente");
    // Four entries of two lines each: no row is dropped because of its error.
    EXPECT_EQ(keys.size(), 8);
    // One key is the year alone, after an empty work part.
    EXPECT_TRUE(keys.contains("|2015"));
}

// The entry lines behind the keys are read many entries at a time, in the
// journal's entry order: every row still gets the line of its own entry, the
// first line met when an entry has two on the same account.
TEST_F(LedgerLayouts, EveryEntryOfALongMonthFindsItsOwnLine)
{
    // The bank code is n padded to three digits and the account number is n, e.g. n = 5 gives 005
    // and 5.
    const auto bank = [](int n) {
        return QList<QPair<const char*, Value>>{{"BANCO", QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'))},
                                                {"AGENCIA", "0551-2"}, {"CONTA_XML", QString::number(n)},
                                                {"CONTA_TIPO", "1"}};
    };
    QStringList expected;
    for (int n = 1; n <= 150; ++n) {
        // Entries out of insertion order; a line of kind 5 (which the key does not read) every seventh.
        const int entry = n % 2 ? 1000 + n : 2000 - n;
        // Multiples of 7 get kind 5, whose key is expected empty.
        const int kind = n % 7 ? 10 : 5;
        line({entry, kind, "12.05.2015", "11111190100", "1.00", "0", "Depósito", bank(n)});
        line({entry, kind, "12.05.2015", "23711010000", "0", "1.00", "Depósito"});
        // n = 75 gives entry 1075 a second bank line, with bank 999.
        if (n == 75)   // a second line on the same account: the first is the key's
            line({entry, kind, "12.05.2015", "11111190100", "1.00", "0", "Depósito", bank(999)});
    }
    run(JournalProducer);
    QMap<int, QString> keyOfEntry;
    const QStringList entriesRead = column(Journal, "LCDTCE_NumSequencial");
    const QStringList keys = column(Journal, "LCDTCE_ContaCorrente");
    const QStringList accounts = column(Journal, "ECTCE_Codigo");
    // The map keeps the last row per entry, so entry 1075's second row must carry the first line's
    // key too.
    for (int i = 0; i < keys.size(); ++i)
        if (accounts[i] == "11111190100")
            keyOfEntry[entriesRead[i].toInt()] = keys[i];
    // Each of the 150 entries has its own bank row.
    ASSERT_EQ(keyOfEntry.size(), 150);
    for (int n = 1; n <= 150; ++n) {
        const int entry = n % 2 ? 1000 + n : 2000 - n;
        // Bank n's key, or empty for kind 5 lines.
        const QString want = n % 7 ? QStringLiteral("%1|0551-2|%2|1").arg(n, 3, 10, QLatin1Char('0')).arg(n) : QString();
        EXPECT_EQ(keyOfEntry.value(entry), want) << entry;
    }
}

TEST_F(LedgerLayouts, DeveloperModeTracesTheDroppedRows)
{
    seedMay();
    // Debug mode writes the dropped rows to CONTA_DUPLICADA.TXT in the base folder.
    ctx.options.debug = true;
    run(MovementProducer);
    QFile trace(ctx.baseFolder + "CONTA_DUPLICADA.TXT");
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    // Lines end in CRLF, and SkipEmptyParts drops the empty piece after the last one.
    const QStringList lines = QString::fromLatin1(trace.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Each dropped row shows the formatted account with its debit and credit, right-aligned with
    // comma decimals.
    EXPECT_TRUE(lines.contains("1.1.1.11.19.01.00 - Debito:         100,00 - Credito:           0,00"))
        << lines.join("\n").toStdString();
    // The dropped caption starts with the number of dropped rows, which matches the trace's line
    // count.
    EXPECT_EQ(view.droppedCaption.section(' ', 0, 0).toInt(), lines.size());
}

} // namespace
