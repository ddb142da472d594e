// Ledger layouts: the debit and credit movement of every account of the
// court's chart at each of its eight levels (MOVIMENTO_CONTA_CONTABIL_ZEVAZ),
// and the journal entries themselves with the current-account key that the
// court asks for the account's tag (LANCAMENTO_CONTABIL_DIARIO_TCE). The
// opening balances of the year go in the planning and initial loads, the
// movement of the month in the monthly load, and in December the closing of
// the exercise with it.

#include "core/NumberRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/CurrentAccountKey.h"
#include "layouts/PeriodSql.h"
#include "layouts/PreviousStatements.h"
#include "layouts/RevenueRoutines.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileError.h"
#include "platform/text/Cp1252.h"

namespace gen {
namespace {

// ---------------------------------------------------------------- dates and kinds

// The date of the opening movements, a quoted SQL literal: 1 January of the
// year, or in the initial load with the setting DATAMOVDIARIO other than
// "INICIAL" 31 December of the year before.
QString openingMovementDate(const RunContext& c)
{
    if (c.is(LoadType::Initial) && c.movementDateKind != QLatin1String("INICIAL"))
        return QStringLiteral("'31.12.%1'").arg(c.year.toInt() - 1);
    return QStringLiteral("'01.01.%1'").arg(c.year);
}

// The date of a monthly movement: the last day of the month when the journal
// dates go to the period's end, else the entry's own date.
QString monthlyMovementDate(const RunContext& c)
{
    if (c.options.journalDatesAtPeriodEnd)
        return QStringLiteral("'%1.%2.%3'").arg(c.dayCode, c.monthCode, c.year);
    return QStringLiteral("A.DATAE");
}

const QString MonthlyKind = QStringLiteral(
    "CASE WHEN A.EVENTO = '8.13-24A' AND A.GRUPO IN (3,4) THEN '2' "
    "WHEN A.IE IN (32,33,34) THEN '3' WHEN A.ESTORNO = 'S' THEN '6' ELSE '2' END");

const QString PlanningCondition = QStringLiteral(
    "A.IE IN ('2')   AND A.evento IN ('0.I.0001','0.I.0002','0.I.0004', '0.I.0005')");
const QString InitialCondition = QStringLiteral("A.IE IN ('0','1')");
const QString WithoutEvent91403 = QStringLiteral("( A.EVENTO <> '9.14-03' )");

// The entry kinds of the monthly load: the closing kinds only in December.
QString monthlyKinds(const RunContext& c)
{
    return c.monthCode < QLatin1String("12") ? QStringLiteral("( A.IE > 2 AND A.IE < 30 )") : QStringLiteral("A.IE > 2");
}

// The text of a date column as the court file holds it.
Value dateText(const Row& r)
{
    return Value(r.text(QStringLiteral("MCC_DATA")).replace(QLatin1Char('.'), QLatin1Char('/')));
}

// ---------------------------------------------------------------- MOVIMENTO_CONTA_CONTABIL_ZEVAZ

// How many leading characters of its level account each level passes on
// (level 8 passes the account whole).
const int LevelLength[] = {1, 2, 3, 5, 7, 9, 11};

QString levelSelect(int level, const QString& date, const QString& kind, const QString& condition, bool castSums)
{
    const QString account = QStringLiteral("CAST(B.N%1 AS VARCHAR(11))").arg(level);
    const QString prefix =
        level < 8 ? QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(account).arg(LevelLength[level - 1]) : account;
    const auto sum = [castSums](const char* column) {
        const QString s = QStringLiteral("SUM(COALESCE(A.%1, 0))").arg(QLatin1String(column));
        return castSums ? QStringLiteral("CAST(%1 AS NUMERIC(18,2))").arg(s) : s;
    };
    return QStringLiteral("SELECT A.UG AS EMPRESA, %1 AS ECTCE_CODIGO, %2 AS BALCO, %3 AS MCC_DATA, %4 AS TMC_CODIGO, "
                          "%5 AS MCC_VALORDEBITO, %6 AS MCC_VALORCREDITO "
                          "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO WHERE %7 "
                          "GROUP BY 1,2,3,4,5")
        .arg(account, prefix, date, kind, sum("DEBIT"), sum("CREDI"), condition);
}

// The statement of earlier versions: one select per level (and, monthly, per
// group of account classes), each reading the journal again. Kept for the
// benchmark's side-by-side measure.
QString movementQueryPerLevel(const RunContext& c)
{
    QStringList passes;
    if (c.is(LoadType::Monthly)) {
        const QString common = monthlyKinds(c) + QStringLiteral(" AND ") + inMonth(QStringLiteral("A.DATAE"), c);
        // Three groups of accounts: neither class 3 nor 4, class 3, class 4.
        const QString classes[] = {QStringLiteral("NOT IN (3,4)"), QStringLiteral("IN (3)"), QStringLiteral("IN (4)")};
        for (const QString& accountClass : classes)
            for (int level = 1; level <= 8; ++level)
                passes << levelSelect(level, monthlyMovementDate(c), MonthlyKind,
                                      common + QStringLiteral(" AND SUBSTRING(A.BALCO FROM 1 FOR 1) ") + accountClass
                                          + QStringLiteral(" AND ") + WithoutEvent91403,
                                      true);
    } else {
        const QString condition = c.is(LoadType::Initial) ? InitialCondition : PlanningCondition;
        for (int level = 1; level <= 8; ++level)
            passes << levelSelect(level, openingMovementDate(c), QStringLiteral("'1'"), condition, false);
    }
    return passes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,4,2,3,5 ASC");
}

// The movement in one reading of the journal: the entries are summed per
// entity, account, date, kind (and, monthly, group of account classes:
// neither 3 nor 4, 3, 4), and each sum is then added into the account's code
// at each of the eight levels. Every group, level and code gives the row the
// select of that group and level would give on its own, in the same order
// (rows equal in the order come by group, then level).
QString movementQuery(const RunContext& c)
{
    const bool monthly = c.is(LoadType::Monthly);
    QString account, prefix;
    for (int level = 1; level <= 8; ++level) {
        const QString code = QStringLiteral("CAST(B.N%1 AS VARCHAR(11))").arg(level);
        account += QStringLiteral(" WHEN %1 THEN %2").arg(level).arg(code);
        prefix += QStringLiteral(" WHEN %1 THEN %2")
                      .arg(level)
                      .arg(level < 8 ? QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(code).arg(LevelLength[level - 1])
                                     : code);
    }
    QString entries;
    if (monthly) {
        const QString firstCharacter = QStringLiteral("SUBSTRING(A.BALCO FROM 1 FOR 1)");
        entries = QStringLiteral("SELECT A.UG, A.BALCO, %1 AS MCC_DATA, %2 AS TMC_CODIGO, "
                                 "CASE WHEN %3 IN (3) THEN 2 WHEN %3 IN (4) THEN 3 WHEN %3 NOT IN (3,4) THEN 1 END "
                                 "AS GRUPO, SUM(COALESCE(A.DEBIT, 0)) AS DEBITO, SUM(COALESCE(A.CREDI, 0)) AS CREDITO "
                                 "FROM CONDIA_TCE A WHERE %4 AND %5 AND %6 GROUP BY 1, 2, 3, 4, 5")
                      .arg(monthlyMovementDate(c), MonthlyKind, firstCharacter, monthlyKinds(c),
                           inMonth(QStringLiteral("A.DATAE"), c), WithoutEvent91403);
    } else {
        entries = QStringLiteral("SELECT A.UG, A.BALCO, %1 AS MCC_DATA, '1' AS TMC_CODIGO, 1 AS GRUPO, "
                                 "SUM(COALESCE(A.DEBIT, 0)) AS DEBITO, SUM(COALESCE(A.CREDI, 0)) AS CREDITO "
                                 "FROM CONDIA_TCE A WHERE %2 GROUP BY 1, 2, 3, 4, 5")
                      .arg(openingMovementDate(c), c.is(LoadType::Initial) ? InitialCondition : PlanningCondition);
    }
    const auto sum = [monthly](const char* column) {
        const QString s = QStringLiteral("SUM(X.%1)").arg(QLatin1String(column));
        return monthly ? QStringLiteral("CAST(%1 AS NUMERIC(18,2))").arg(s) : s;
    };
    // The entries' sums lead the join (a left join keeps them outside), so
    // that the journal is read once.
    return QStringLiteral("SELECT X.UG AS EMPRESA, CASE L.NIVEL%1 END AS ECTCE_CODIGO, CASE L.NIVEL%2 END AS BALCO, "
                          "X.MCC_DATA, X.TMC_CODIGO, %3 AS MCC_VALORDEBITO, %4 AS MCC_VALORCREDITO, X.GRUPO, L.NIVEL "
                          "FROM (%5) X INNER JOIN CONPLA_TCE B ON B.BALCO = X.BALCO LEFT JOIN (%6) L ON 1 = 1 "
                          "WHERE X.GRUPO IS NOT NULL GROUP BY 1, 2, 3, 4, 5, 8, 9 ORDER BY 1, 4, 2, 3, 5, 8, 9")
        .arg(account, prefix, sum("DEBITO"), sum("CREDITO"), entries, revenues::levelNumbers(8));
}

// An account of the court's chart as people read it: d.d.d.dd.dd.dd.dd.
QString groupedAccount(const QString& account)
{
    return QStringList{account.mid(0, 1), account.mid(1, 1), account.mid(2, 1), account.mid(3, 2),
                       account.mid(5, 2), account.mid(7, 2), account.mid(9, 2)}
        .join(QLatin1Char('.'));
}

const QString DroppedAccountsFile = QStringLiteral("CONTA_DUPLICADA.TXT");
const StateKey<QStringList> DroppedAccounts;   // the lines of DroppedAccountsFile

// In developer mode each dropped row is traced with its amounts.
void traceDroppedRow(const Row& r)
{
    if (!r.run().options.debug)
        return;
    const QString picture = QStringLiteral("###.###.##0,00");
    r.state()[DroppedAccounts]
        << groupedAccount(r.out(QStringLiteral("ECTCE_Codigo"))) + QStringLiteral(" - Debito: ")
               + formatOnPicture(picture, r.decimal(QStringLiteral("MCC_VALORDEBITO"))) + QStringLiteral(" - Credito: ")
               + formatOnPicture(picture, r.decimal(QStringLiteral("MCC_VALORCREDITO")));
}

// The trace of a developer's run, made afresh beside the load folders.
void writeDroppedRowsTrace(LayoutMachinery& m, RunState& state)
{
    if (!m.run().options.debug)
        return;
    QByteArray bytes;
    for (const QString& line : state[DroppedAccounts])
        bytes += cp1252::encode(line) + "\r\n";
    // A trace that cannot be written ends the run, as a layout file would.
    if (const FileOutcome written = writeFileAtomically(m.run().baseFolder + DroppedAccountsFile, bytes); !written)
        throw FileError(written.message());
}

// Whether a closing movement was met (checked after the rows in December).
const StateKey<bool> HasClosingEntries;

// The account being inserted is shown on the window; in December a closing
// movement is noted for the check after the rows.
RowAction showAndNoteClosing(Row& r)
{
    r.machinery().view().setMovementCaption(QStringLiteral(" Inserindo Conta: ")
                                            + groupedAccount(r.out(QStringLiteral("ECTCE_Codigo"))));
    if (r.run().monthCode == QLatin1String("12") && r.out(QStringLiteral("TMC_Codigo")) == QLatin1String("3"))
        r.state()[HasClosingEntries] = true;
    return RowAction::Keep;
}

const LayoutDescription LedgerAccountMovementLayout{
    .name = "MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO",
    .file = "MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML",
    .sources = {{.loads = {LoadType::Planning, LoadType::Initial, LoadType::Monthly}, .sql = movementQuery}},
    .steps = {
        // A level account that the court's chart lacks is left out silently.
        Step::lookup({.name = "PLANO",
                      .sql = "SELECT BALCO FROM CONPLA_TCE WHERE BALCO = ?",
                      .params = [](const Row& r) { return QList<Value>{r.text(QStringLiteral("ECTCE_CODIGO"))}; },
                      .skipWhenMissing = true}),
        Step::routine(showAndNoteClosing),
    },
    .columns = {
        {"ECTCE_Codigo", text(11), col("ECTCE_CODIGO")},
        {"MCC_Data", text(10), raw(), dateText},
        {"TMC_Codigo", text(1), col("TMC_CODIGO")},
        {"MCC_ValorDebito", text(17), asAmount(), col("MCC_VALORDEBITO")},
        {"MCC_ValorCredito", text(17), asAmount(), col("MCC_VALORCREDITO")},
    },
    .dropRepeatedKey = KeyDrop{.columns = {"ECTCE_Codigo", "TMC_Codigo", "MCC_Data"},
                               .caption = [](const Row& r) {
                                   return QStringLiteral(" Conta Ignorada duplicada - Conta: ")
                                       + groupedAccount(r.out(QStringLiteral("ECTCE_Codigo")));
                               },
                               .onDrop = traceDroppedRow},
    .afterLoop = {{LogStatus::Error,
                   [](const RunState& s, const RunContext& run) {
                       return run.monthCode == QLatin1String("12") && !s[HasClosingEntries];
                   },
                   QStringLiteral("É obrigatório enviar o tipo \"2-Movimento Mensal\" e \"3-Encerramento do "
                                  "Exercício\" para esta carga"),
                   QStringLiteral("Módulo Diário > Lançto Final > Encerramento")}},
    .saveOrder = {"ECTCE_Codigo", "TMC_Codigo", "MCC_Data"},
    .hooks = {.beforeLoop = [](LayoutMachinery& m, const SourceRows&) { m.view().setMovementCaption(QString()); },
              .afterRows = writeDroppedRowsTrace},
};

// ---------------------------------------------------------------- LANCAMENTO_CONTABIL_DIARIO_TCE

QString journalQuery(const RunContext& c)
{
    QString condition, kind, date;
    if (c.is(LoadType::Initial)) {
        condition = InitialCondition;
        kind = QStringLiteral("'1'");
        date = openingMovementDate(c);
    } else if (c.is(LoadType::Planning)) {
        condition = PlanningCondition;
        kind = QStringLiteral("'1'");
        date = QStringLiteral("'01.01.%1'").arg(c.year);
    } else {
        condition = inMonth(QStringLiteral("A.DATAE"), c) + QStringLiteral(" AND ") + monthlyKinds(c);
        kind = MonthlyKind;
        date = monthlyMovementDate(c);
    }
    return QStringLiteral("SELECT A.UG AS EMPRESA, A.SEQUENCIA, B.TAG, B.ESPECIFIC, %1 AS MCC_DATA, "
                          "A.BALCO AS ECTCE_CODIGO, A.DISCRI AS LCDTCE_HISTORICO, %2 AS TMC_CODIGO, "
                          "CAST(SUM(COALESCE(A.DEBIT, 0)) AS NUMERIC(18,2)) AS MCC_VALORDEBITO, "
                          "CAST(SUM(COALESCE(A.CREDI, 0)) AS NUMERIC(18,2)) AS MCC_VALORCREDITO "
                          "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                          "WHERE %3 AND %4 GROUP BY 1,2,3,4,5,6,7,8 ORDER BY A.SEQUENCIA")
        .arg(date, kind, condition, WithoutEvent91403);
}

const LayoutDescription DailyLedgerEntryLayout{
    .name = "LANCAMENTO_CONTABIL_DIARIO_TCE",
    .sources = {{.loads = {LoadType::Planning, LoadType::Initial, LoadType::Monthly}, .sql = journalQuery}},
    .standardFiles = {revenues::CourtRevenueCodes},
    .steps = {
        Derive{"ContaCorrente",
               [](Row& r) { return Value(r.isEmpty(QStringLiteral("TAG")) ? QString() : ledger::currentAccountKey(r)); }},
        Check{LogStatus::Error, isEmpty("LCDTCE_HISTORICO"), "Descrição do Lançamento \"{SEQUENCIA}\" não pode ser vazio",
              "Módulo Diario > Lançamento de Rotina > Manutenção > Procure o lançamento e insira uma descrição."},
    },
    .columns = {
        {"ECTCE_Codigo", text(11), col("ECTCE_CODIGO")},
        {"MCC_Data", text(10), raw(), dateText},
        {"TMC_Codigo", text(1), col("TMC_CODIGO")},
        {"LCDTCE_ContaCorrente", text(255), derived("ContaCorrente")},
        {"LCDTCE_NumSequencial", integer(), asInteger(), col("SEQUENCIA")},
        {"LCDTCE_ValorDebito", text(17), asAmount(), col("MCC_VALORDEBITO")},
        {"LCDTCE_ValorCredito", text(17), asAmount(), col("MCC_VALORCREDITO")},
        {"LCDTCE_Historico", text(255), col("LCDTCE_HISTORICO")},
    },
};

const bool registered = registerLayouts({&LedgerAccountMovementLayout, &DailyLedgerEntryLayout})
    && registerPreviousStatement("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", movementQueryPerLevel);

} // namespace
} // namespace gen
