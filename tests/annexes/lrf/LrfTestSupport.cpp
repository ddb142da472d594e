/*
 * Seeds the small accounting database and provides the helpers the LRF tests share.
 * seedSmallAccounts fills entities, revenue budget and allocation tables, revenue entries, expense
 * allocations, commitments, liquidations and DESALD rows in one transaction, with dates placed on
 * both sides of the first bimester of 2015. allBoxes gathers every file box caption so that a run
 * ticks them all. readFile returns a file's bytes, or a marker when the file cannot be opened.
 */
#include "tests/annexes/lrf/LrfTestSupport.h"

#include "annexes/lrf/CitizenFiles.h"

#include <QDate>
#include <QFile>

namespace lrftest {
namespace {

QDate day(int year, int month, int d) { return QDate(year, month, d); }
// Dereferences unchecked, so every literal given here must be a valid decimal.
Decimal money(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Runs one parameterised statement per row, binding the row's values in order to its ?
// placeholders.
void insert(db::Connection& c, const QString& sql, const QList<QList<Value>>& rows)
{
    for (const QList<Value>& row : rows)
        c.execute(sql, row);
}

} // namespace

void seedSmallAccounts(db::Connection& c)
{
    // Every insert shares one transaction, committed once at the end.
    c.startTransaction();
    c.execute("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('MUNICIPIO TESTE', '2015')");
    insert(c, "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)",
           {{1, "PREFEITURA MUNICIPAL"}, {2, QString::fromUtf8("CÂMARA MUNICIPAL")}, {3, QString::fromUtf8("FUNDO MUNICIPAL DE SAÚDE")}});

    // Revenue budget: two lines of the same deduction code, a deduction of zero,
    // a code beginning with 9 that is no deduction.
    insert(c, "INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (?, ?, ?, ?)",
           {{1, 1, "1112.02.00.00", money("1000.00")},
            {2, 1, "9721.01.11.00", money("200.00")},
            {3, 2, "9721.01.11.00", money("50.50")},
            {4, 3, "9722.01.01.00", money("0.00")},
            {5, 3, "9111.00.00.00", money("80.00")}});
    insert(c, "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR) VALUES (?, ?, ?, ?)",
           {{1, 1, "1112.02.00.00", money("1000.00")},
            {2, 2, "1112.02.00.00", money("500.00")},
            {3, 1, "9721.01.11.00", money("200.00")},
            {4, 2, "9721.01.11.00", money("50.50")},
            {5, 1, "1721.01.02.00", money("3000.00")},
            {6, 3, "9111.00.00.00", money("80.00")}});
    // RECEIT entries straddle the first bimester: 31 January counts in month 1 and 1 February in
    // month 2, while 1 March 2015 and 31 December 2014 fall outside. Ficha 5's 1234.56 shows up
    // under 1.7.2.1.01.02 in REC_RZDA, the code of RECDIS ficha 5.
    insert(c, "INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (?, ?, ?)",
           {{1, day(2015, 1, 10), money("100.00")},
            {1, day(2015, 1, 31), money("50.00")},
            {1, day(2015, 2, 1), money("25.00")},
            {2, day(2015, 2, 28), money("10.00")},
            {3, day(2015, 1, 31), money("100.00")},
            {4, day(2015, 2, 15), money("20.00")},
            {1, day(2015, 3, 1), money("999.00")},
            {5, day(2014, 12, 31), money("7.00")},
            {5, day(2015, 2, 10), money("1234.56")},
            {6, day(2015, 1, 5), money("5.00")}});
    // RECALP values may be negative, and ficha 5's entry on 5 March lies after the first bimester.
    insert(c, "INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)",
           {{1, day(2015, 1, 15), money("100.00")},
            {1, day(2015, 2, 10), money("-30.00")},
            {3, day(2015, 2, 20), money("10.00")},
            {5, day(2015, 3, 5), money("500.00")}});

    // Expense: one extra-budgetary allocation, one without element.
    insert(c, "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, FUNCAO, SUBFUNCAO, DOTAC, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?)",
           {{10, 1, "3.1.90.11.00", "10", "301", money("10000.00"), "N"},
            {11, 1, "3.3.90.39.00", "04", "122", money("5000.00"), "N"},
            {12, 2, "3.1.90.11.00", "10", "301", money("2000.00"), "N"},
            {13, 1, "4.4.90.52.00", "10", "302", money("3000.00"), "N"},
            {14, 1, "3.3.90.39.00", "04", "122", money("700.00"), "S"},
            {15, 3, "3.1.90.16.00", "10", "301", money("400.00"), "N"},
            {16, 2, Value(), "01", "031", money("100.00"), "N"}});
    // Each commitment carries its own CATEC. Commitment 6, on allocation 15 (3.1.90.16.00), uses
    // 3.3.90.36.00, and the DSA_ORCD group 1.20 golden line depends on that.
    insert(c, "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC) VALUES (?, ?, ?, ?, ?)",
           {{1, 10, day(2015, 1, 31), money("1500.00"), "3.1.90.11.00"},
            {2, 10, day(2015, 2, 1), money("800.00"), "3.1.90.11.00"},
            {3, 11, day(2015, 2, 10), money("300.00"), "3.3.90.39.00"},
            {4, 12, day(2015, 1, 5), money("250.00"), "3.1.90.11.00"},
            {5, 14, day(2015, 1, 20), money("100.00"), "3.3.90.39.00"},
            {6, 15, day(2015, 1, 11), money("60.00"), "3.3.90.36.00"},
            {7, 13, day(2015, 3, 2), money("999.00"), "4.4.90.52.00"}});
    // Liquidations tie to commitments by PKEMP and are split by NUMSUB; commitment 1, for example,
    // is liquidated 1000 on 31 January and 500 on 15 February.
    insert(c, "INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (?, ?, ?, ?)",
           {{1, 1, day(2015, 1, 31), money("1000.00")},
            {1, 2, day(2015, 2, 15), money("500.00")},
            {3, 1, day(2015, 2, 28), money("300.00")},
            {4, 1, day(2015, 2, 1), money("250.00")},
            {6, 1, day(2015, 1, 20), money("20.00")},
            {6, 2, day(2015, 2, 20), money("40.00")},
            {5, 1, day(2015, 2, 5), money("100.00")}});
    // The rows dated 1 March 2015 and 31 December 2014 lie outside the first bimester, and the
    // -200 on 10 February is a negative movement.
    insert(c, "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (?, ?, ?)",
           {{10, day(2015, 1, 10), money("1000.00")},
            {10, day(2015, 2, 10), money("-200.00")},
            {13, day(2015, 1, 31), money("300.00")},
            {12, day(2015, 3, 1), money("50.00")},
            {11, day(2014, 12, 31), money("10.00")}});
    c.commit();
}

QSet<QString> allBoxes()
{
    QSet<QString> captions;
    // Captions come from lrf::fileBoxes(), so the set also holds the boxes that write no file.
    for (const lrf::FileBox& box : lrf::fileBoxes())
        captions << box.caption;
    return captions;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so a failed comparison shows absence
    // instead of an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace lrftest
