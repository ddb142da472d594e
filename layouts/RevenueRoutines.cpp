/*
 * Converts revenue codes to court codes, runs two database checks that each log at most one error,
 * and builds the SQL text that the revenue producers assemble. Each level builder (levelColumns,
 * leadingCharacters, zeroTailLevels, topDownLevels) returns a RevenueLevels whose code and
 * condition functions give SQL for levels 1 to count, and replacedAtLevel can wrap one level's
 * code. levelSelects turns such levels into one select per level for unionOf to join. rolledUp
 * instead crosses the rows with levelNumbers and groups them in one query. Apart from the two
 * report queries, nothing here runs SQL; the functions only return text.
 */
#include "layouts/RevenueRoutines.h"

#include "core/RevenueCodes.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutRow.h"
#include "layouts/PeriodSql.h"
#include "platform/db/Query.h"
#include "platform/text/SqlLiteral.h"

namespace gen::revenues {

// ---------------------------------------------------------------- codes

QString courtRevenueCode(const Row& row, const QString& code)
{
    // The shown text only feeds the message; the lookup and the result use the code itself.
    const QString shown = code.isEmpty() || code.startsWith(QLatin1Char('0')) ? QStringLiteral("VAZIO") : code;
    // Only the first 16 characters are converted. The result is returned whether or not the lookup
    // below finds it, so the row still gets a code after the error.
    const QString court = revenueCodeByLevels(code.left(16));
    // Nothing here remembers earlier misses, so each row with an unknown code logs its own entry.
    if (!row.standardHas(CourtRevenueCodes, QStringLiteral("ESPRC_CODIGO"), court))
        row.machinery().addLogEntry(
            LogStatus::Error,
            QStringLiteral("Cód. Receita \"") + shown
                + QStringLiteral("\"  não foi parametrizado ou não é valido de acordo com os padrões do APLIC."),
            QStringLiteral("Tente parametriza-la em Configurações > Receitas > Aba Deduções. Verifique as contas de "
                           "dedução desta tela, ou verifique o código de receita no contas."),
            0);
    return court;
}

void reportDeductionsWithoutCourtCode(LayoutMachinery& machinery)
{
    const RunContext& run = machinery.run();
    db::Query query(machinery.connection());
    // Ordered, so that the deduction named is always the same one.
    query.prepare(QStringLiteral("SELECT RD.CODRE FROM RECORC_DEDUCOES RD INNER JOIN RECORC RO ON RO.FICHA = RD.FICHA "
                                 "WHERE RO.EMPRESA = %1 AND %2 AND RD.COD_TCE IS NULL ORDER BY RD.CODRE")
                      .arg(sql::quotedStr(run.entity), deductionPrefixCondition(QStringLiteral("RD.CODRE_REF"), run)));
    query.execute();
    // Only the first result row is read, so one call logs at most one entry however many
    // deductions lack COD_TCE.
    if (query.next())
        machinery.addLogEntry(LogStatus::Error,
                              QStringLiteral("A Receita de Deduções \"") + query.value(0).asText()
                                  + QStringLiteral("\" esta sem parametrização e é necessário."),
                              QStringLiteral("Configurações > Receitas > Aba Receitas de Dedução"), 0);
    query.close();
}

void reportUnreferencedAnnulments(LayoutMachinery& machinery, AccountKind accounts)
{
    const RunContext& run = machinery.run();
    // Only the run's entity: another entity's entries must not hold back this
    // entity's files.
    const QString entity = run.entity == QLatin1String("0")
        ? QString()
        : QStringLiteral(" AND B.EMPRESA = ") + sql::quotedStr(run.entity);
    db::Query query(machinery.connection());
    // %1 picks the accounts by whether BALCO begins with 3111 (Cash) or not (Bank), %2 limits
    // DTLAN to the run's month, and %3 is the entity filter, empty when the run's entity is "0".
    // FIRST 1 stops the read at one row.
    query.prepare(QStringLiteral("SELECT FIRST 1 A.NLANC FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                                 "INNER JOIN DESCON C ON C.CONTA = A.CONTA "
                                 "WHERE B.CODRE NOT LIKE '9%' AND A.VAREC < 0 AND %1 AND B.EXTRA = 'N' "
                                 "AND A.NLANC_ANULA IS NULL AND %2 "
                                 "AND NOT ((B.CODRE LIKE '1328%') AND (CAST(A.VAREC AS NUMERIC(14,2)) < 0))%3")
                      .arg(accounts == AccountKind::Bank ? QStringLiteral("NOT C.BALCO LIKE '3111%'")
                                                         : QStringLiteral("C.BALCO LIKE '3111%'"),
                           inMonth(QStringLiteral("A.DTLAN"), run), entity));
    query.execute();
    // At most one entry per call, just as with the deductions.
    if (query.next())
        machinery.addLogEntry(LogStatus::Error,
                              QStringLiteral("Existem Lançamentos sem referencia de Anulação. Necessário referencia-los "
                                             "para que o gerador entenda para qual lançamento esta anulação pertence. "),
                              QStringLiteral("Configurações > Receitas > Aba Receitas de Anulação e Desconto."), 0);
    query.close();
}

// ---------------------------------------------------------------- query pieces

QString deductionPrefixCondition(const QString& column, const RunContext& run, bool negated)
{
    // The first prefix is always tested; the second only when it is not empty.
    QStringList prefixes{run.deductionPrefix1};
    if (!run.deductionPrefix2.isEmpty())
        prefixes << run.deductionPrefix2;
    QStringList tests;
    // With `negated` the tests are NOT and joined by AND, so the column must match neither prefix;
    // otherwise OR. For example, prefixes 95 and 97 with RO.CODRE negated give (NOT (RO.CODRE
    // STARTING WITH '95') AND NOT (RO.CODRE STARTING WITH '97')).
    for (const QString& prefix : prefixes)
        tests << (negated ? QStringLiteral("NOT (%1 STARTING WITH %2)") : QStringLiteral("%1 STARTING WITH %2"))
                     .arg(column, sql::quotedStr(prefix));
    return QLatin1Char('(') + tests.join(negated ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString resourceSourceCodes(const QString& allocation)
{
    // LPAD pads the destination to six characters ('12' gives '000012'), and COALESCE gives '0'
    // where FONRO is null.
    return QStringLiteral("%1.FONINDUSO AS DRIDS_CODIGO, %1.FONGRUPO AS DRGRP_CODIGO, %1.FONCODIGO AS DRESP_CODIGO, "
                          "COALESCE(LPAD(%1.FONRO, 6, '0'), '0') AS DESTREC_CODIGO")
        .arg(allocation);
}

QString resourceSourceColumns(const QString& allocation, const QString& destinations)
{
    // For destination 999999 the destination's description is used, or 'OUTROS' when that is null;
    // every other row gets an empty string.
    return resourceSourceCodes(allocation)
        + QStringLiteral(", CASE WHEN %1.FONRO = '999999' THEN COALESCE(%2.DESCRICAO, 'OUTROS') ELSE '' END "
                         "AS DESTREC_OUTRO")
              .arg(allocation, destinations);
}

RevenueLevels levelColumns(const QString& table, int count)
{
    // A level n gives `table`.Nn, for example RT.N3. The condition is empty for every level, so no
    // level filters rows.
    return {count, [table](int level) { return QStringLiteral("%1.N%2").arg(table).arg(level); },
            [](int) { return QString(); }};
}

RevenueLevels leadingCharacters(const QString& codeExpression)
{
    // Per level: the characters taken, and the first and number of the
    // characters that must not be zeros (none at level 1).
    struct Cut {
        int length;
        int from;
        int digits;
    };
    // `length` is taken from character 1, and `from` is a 1-based SUBSTRING position. For
    // 1112.04.31.00 at level 5 the code is '1112.04', and characters 6-7 are '04', so the level is
    // taken. At level 7 characters 12-13 are '00', so it is not.
    static const Cut Cuts[] = {{1, 0, 0}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {7, 6, 2}, {10, 9, 2}, {13, 12, 2}};
    return {7,
            [codeExpression](int level) {
                // Levels index Cuts directly, so `level` must lie in 1..7.
                return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2)").arg(codeExpression).arg(Cuts[level - 1].length);
            },
            [codeExpression](int level) {
                const Cut& cut = Cuts[level - 1];
                // Level 1 has no condition, so every row reaches it.
                if (cut.digits == 0)
                    return QString();
                return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3) <> '%4'")
                    .arg(codeExpression)
                    .arg(cut.from)
                    .arg(cut.digits)
                    .arg(QString(cut.digits, QLatin1Char('0')));
            }};
}

namespace {

// A level's code: the first `kept` characters of the code and a zero tail
// after them; the code itself where nothing is cut (`kept` 0).
QString keptWithZeroTail(const QString& codeExpression, int kept, const char* tail)
{
    // `kept` 0 stands for the code unchanged: level 1 here and level 7 in topDownLevels.
    if (kept == 0)
        return codeExpression;
    // With `kept` 5 and tail "00.00.00", 1112.04.31.00 gives '1112.' || '00.00.00', that is
    // 1112.00.00.00.
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) || '%3'")
        .arg(codeExpression)
        .arg(kept)
        .arg(QLatin1String(tail));
}

} // namespace

RevenueLevels zeroTailLevels(const QString& codeExpression)
{
    // Per level: the characters kept and the zero tail after them, and the
    // characters (first, count) that must not equal `zeros`.
    struct Cut {
        int kept;
        const char* tail;
        int from;
        int count;
        const char* zeros;
    };
    // Listed from the code itself upwards. For 1112.04.31.00, level 1 fails (characters 12-13 are
    // '00'), and level 2 passes on '31' with code 1112.04.31. || '00', which is the code itself
    // again.
    static const Cut Cuts[] = {
        {0, "", 12, 2, "00"},
        {11, "00", 9, 2, "00"},
        {8, "00.00", 6, 2, "00"},
        {5, "00.00.00", 4, 10, "0.00.00.00"},
        {3, "0.00.00.00", 3, 11, "00.00.00.00"},
        {2, "00.00.00.00", 2, 12, "000.00.00.00"},
        {1, "000.00.00.00", 1, 13, "0000.00.00.00"},
    };
    return {7,
            [codeExpression](int level) {
                const Cut& cut = Cuts[level - 1];
                return keptWithZeroTail(codeExpression, cut.kept, cut.tail);
            },
            [codeExpression](int level) {
                const Cut& cut = Cuts[level - 1];
                return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3) <> '%4'")
                    .arg(codeExpression)
                    .arg(cut.from)
                    .arg(cut.count)
                    .arg(QLatin1String(cut.zeros));
            }};
}

RevenueLevels topDownLevels(const QString& codeExpression, LevelRule rule)
{
    // Per level: the characters kept and the zero tail after them, and the
    // last kept group (first character, count).
    struct Cut {
        int kept;
        const char* tail;
        int from;
        int count;
    };
    static const Cut Cuts[] = {
        {1, "000.00.00.00", 1, 1}, {2, "00.00.00.00", 2, 1}, {3, "0.00.00.00", 3, 1}, {4, ".00.00.00", 4, 1},
        {7, ".00.00", 6, 2},       {10, ".00", 9, 2},        {0, "", 12, 2},
    };
    // Both rules share these level codes and differ only in the condition.
    const auto code = [codeExpression](int level) {
        const Cut& cut = Cuts[level - 1];
        return keptWithZeroTail(codeExpression, cut.kept, cut.tail);
    };
    // Tests only the last kept group. For 1112.02.00.00, levels 6 and 7 fail on '00', and level 5
    // passes on '02' with code 1112.02.00.00, so the code itself is reached once, at level 5.
    if (rule == LevelRule::LastGroupNotZero)
        return {7, code, [codeExpression](int level) {
                    const Cut& cut = Cuts[level - 1];
                    return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3) <> '%4'")
                        .arg(codeExpression)
                        .arg(cut.from)
                        .arg(cut.count)
                        .arg(QString(cut.count, QLatin1Char('0')));
                }};
    // Compares two SQL expressions inside the query. For 1112.02.00.00, levels 6 and 5 give the
    // same code as the level below them and are dropped, while level 4 (1112.00.00.00) differs and
    // is kept.
    return {7, code, [code](int level) {
                return level == 7 ? QString() : QStringLiteral("%1 <> %2").arg(code(level), code(level + 1));
            }};
}

RevenueLevels replacedAtLevel(RevenueLevels levels, int level, const QList<QPair<QString, QString>>& replacements)
{
    const auto code = levels.code;
    // Only `level` is wrapped. Its condition is left as it was, so it still tests the unreplaced
    // characters.
    levels.code = [code, level, replacements](int l) {
        if (l != level)
            return code(l);
        // The inner code appears twice, as the CASE subject and in ELSE, so an unmatched code
        // keeps its value.
        QString text = QStringLiteral("CASE %1").arg(code(l));
        for (const auto& [from, to] : replacements)
            text += QStringLiteral(" WHEN %1 THEN %2").arg(sql::quotedStr(from), sql::quotedStr(to));
        return text + QStringLiteral(" ELSE %1 END").arg(code(l));
    };
    return levels;
}

QStringList levelSelects(const RevenueLevels& levels, const LevelSelect& select)
{
    QStringList out;
    // A missing condition function counts as no condition, the same as an empty string.
    for (int level = 1; level <= levels.count; ++level)
        out << select(levels.code(level), levels.condition ? levels.condition(level) : QString());
    return out;
}

QString unionOf(const QStringList& selects, Merge merge)
{
    // With Distinct, equal rows coming from different levels or parts are merged into one.
    return selects.join(merge == Merge::All ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
}

QString levelNumbers(int count)
{
    QStringList numbers;
    for (int level = 1; level <= count; ++level)
        numbers << QStringLiteral("SELECT %1 AS NIVEL FROM RDB$DATABASE").arg(level);
    return numbers.join(QStringLiteral(" UNION ALL "));
}

QString rolledUp(const QString& finest, const QStringList& keys, const RevenueLevels& levels, int width,
                 LevelCodes codes)
{
    QString levelCode;
    for (int level = 1; level <= levels.count; ++level) {
        // The cast gives every WHEN branch one type, whatever each level's expression yields.
        const QString code = QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(levels.code(level)).arg(width);
        const QString condition = levels.condition ? levels.condition(level) : QString();
        // A level with a condition yields null where the row does not reach it, and the later
        // WHERE NIVEL_CODIGO IS NOT NULL drops those pairs.
        levelCode += QStringLiteral(" WHEN %1 THEN %2")
                         .arg(level)
                         .arg(condition.isEmpty() ? code : QStringLiteral("CASE WHEN %1 THEN %2 END").arg(condition, code));
    }
    QStringList x, k;
    for (const QString& key : keys) {
        x << QStringLiteral("X.") + key;
        k << key;
    }
    const QString xKeys = x.join(QStringLiteral(", "));
    const QString kKeys = k.join(QStringLiteral(", "));
    // Per row of `finest`: its level codes, each once (the lowest level that
    // reaches it); then per key and level code the sum of those rows. The
    // rows of `finest` lead (a left join keeps them outside), so that they
    // are read once.
    const QString perLevel = QStringLiteral("SELECT %1, X.CODIGO, X.VALOR, L.NIVEL, CASE L.NIVEL%2 END AS NIVEL_CODIGO "
                                            "FROM (%3) X LEFT JOIN (%4) L ON 1 = 1")
                                 .arg(xKeys, levelCode, finest, levelNumbers(levels.count));
    // Grouping by NIVEL as well keeps a level code reached at two levels as two rows.
    if (codes == LevelCodes::OnePerLevel)
        return QStringLiteral("SELECT %1, NIVEL_CODIGO, SUM(VALOR) AS VALOR, NIVEL FROM (%2) Y "
                              "WHERE NIVEL_CODIGO IS NOT NULL GROUP BY %1, NIVEL_CODIGO, NIVEL")
            .arg(kKeys, perLevel);
    // Collapses the levels at which one code reaches the same level code into a single row,
    // keeping the lowest level, so the sum below counts that code once.
    const QString perCode = QStringLiteral("SELECT %1, CODIGO, VALOR, NIVEL_CODIGO, MIN(NIVEL) AS NIVEL FROM (%2) Y "
                                           "WHERE NIVEL_CODIGO IS NOT NULL GROUP BY %1, CODIGO, VALOR, NIVEL_CODIGO")
                                .arg(kKeys, perLevel);
    // Sums the codes under each level code. NIVEL is the lowest level at which any of them reached
    // it.
    return QStringLiteral("SELECT %1, NIVEL_CODIGO, SUM(VALOR) AS VALOR, MIN(NIVEL) AS NIVEL FROM (%2) Z "
                          "GROUP BY %1, NIVEL_CODIGO")
        .arg(kKeys, perCode);
}

QString allOf(const QStringList& conditions)
{
    QStringList given;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            given << c;
    // Empty entries are skipped, so there is no stray AND; an empty or all-empty list gives an
    // empty string.
    return given.join(QStringLiteral(" AND "));
}

} // namespace gen::revenues
