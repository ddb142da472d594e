#pragma once

// Routines the revenue producers share (forecast, collections, ledger, LRF
// targets, active debt): the court revenue code of a revenue code, the report
// of deductions without a court code, and the pieces of their queries: the
// condition on the deduction prefixes, the resource-source columns and the
// roll-up of amounts over the levels of the revenue classification.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace gen {

class LayoutMachinery;
class Row;
struct RunContext;

namespace revenues {

// ---------------------------------------------------------------- codes

// The standard file of the court revenue codes, searched by ESPRC_CODIGO.
inline constexpr char CourtRevenueCodes[] = "ESPECIFICACAO_RECEITA";

// The court revenue code (1.1.1.2.04.31.00) of a revenue code in any notation
// (revenueCodeByLevels of its first 16 characters). When the layout's standard file
// ESPECIFICACAO_RECEITA lacks it, an error is logged with row 0 naming the
// code ("VAZIO" for an empty code or one beginning with "0"). The converted
// code is returned in every case.
QString courtRevenueCode(const Row& row, const QString& code);

// Logs one error (row 0) when a deduction of the run's entity whose reference
// code begins with a deduction prefix has no court code.
void reportDeductionsWithoutCourtCode(LayoutMachinery& machinery);

// The accounts whose entries a check looks at.
enum class AccountKind { Bank, Cash };

// Logs one error (row 0) when a negative collection of the month into an
// account of that kind, of a budget revenue of the run's entity (of every
// entity when the run takes all) whose code does not begin with "9", does not
// name the collection it annuls (NLANC_ANULA). Negative collections of the
// revenues 1328 are no annulments and are left alone.
void reportUnreferencedAnnulments(LayoutMachinery& machinery, AccountKind accounts);

// ---------------------------------------------------------------- query pieces

// `column` begins with a deduction prefix of the run (the second one only
// when the run has it), or, with `negated`, with neither.
QString deductionPrefixCondition(const QString& column, const RunContext& run, bool negated = false);

// The resource source of a revenue allocation `allocation` (RECORC or RECDIS):
// DRIDS_CODIGO, DRGRP_CODIGO, DRESP_CODIGO and DESTREC_CODIGO (six digits,
// "0" without destination).
QString resourceSourceCodes(const QString& allocation = QStringLiteral("RO"));

// The resource source of a revenue allocation `allocation` (RECORC) and its
// destination `destinations` (FONRO): DRIDS_CODIGO, DRGRP_CODIGO,
// DRESP_CODIGO, DESTREC_CODIGO (six digits, "0" without destination) and
// DESTREC_OUTRO (for destination 999999 its description, else empty).
QString resourceSourceColumns(const QString& allocation = QStringLiteral("RO"),
                              const QString& destinations = QStringLiteral("FO"));

// How the code of each level of the revenue classification is formed in a
// query, and which condition a level asks of a row (empty: none). Levels are
// numbered from 1.
struct RevenueLevels {
    int count = 7;
    std::function<QString(int level)> code;
    std::function<QString(int level)> condition;
};

// The level columns of the revenue table: `table`.N1 .. N<count> (the court
// codes of the ancestors), no conditions.
RevenueLevels levelColumns(const QString& table, int count = 7);

// The first 1, 2, 3, 4, 7, 10 and 13 characters of a code in the accounting
// notation (1112.04.31.00); a level is taken when its own digits are not
// zero: character 2, 3 or 4 not "0", characters 6-7, 9-10 or 12-13 not "00".
RevenueLevels leadingCharacters(const QString& codeExpression);

// The levels of a code in the accounting notation (1112.04.31.00) as codes of
// that notation with a zero tail, from the code itself (level 1) up to its
// first digit (level 7): the code; its first 11 characters and "00"; its
// first 8 and "00.00"; its first 5 and "00.00.00"; its first 3 and
// "0.00.00.00"; its first 2 and "00.00.00.00"; its first and "000.00.00.00".
// Levels 1 to 3 are taken when their own digits (characters 12-13, 9-10,
// 6-7) are not zeros; levels 4 to 7 when the code is not zeros from
// character 4, 3, 2 or 1 on. So a code is written at its own level and at
// every level above it, and a code that skips a level (7210.29.01.00) reaches
// one level code (7210.00.00.00) at two levels.
RevenueLevels zeroTailLevels(const QString& codeExpression);

// The levels of a code in the accounting notation (1112.02.00.00) from the
// top down: its first character and "000.00.00.00" (level 1), its first two
// and "00.00.00.00", its first three and "0.00.00.00", its first four and
// ".00.00.00", its first seven and ".00.00", its first ten and ".00", and the
// code itself (level 7). The rule says which levels a row reaches:
// - LastGroupNotZero: a level whose last kept group is not zero (character 1,
//   2, 3 or 4 not "0"; characters 6-7, 9-10 or 12-13 not "00");
// - DiffersFromNextLevel: level 7 always, a level above it when its code
//   differs from the code of the level below (level n + 1).
// For a code beginning with a digit other than 0 both rules reach the code and
// each of its distinct ancestors once; under the second a code beginning with
// 0 also reaches "0000.00.00.00".
enum class LevelRule { LastGroupNotZero, DiffersFromNextLevel };
RevenueLevels topDownLevels(const QString& codeExpression, LevelRule rule);

// The same levels with the code of one level replaced by another when it is
// one of `replacements` (a CASE in the select list).
RevenueLevels replacedAtLevel(RevenueLevels levels, int level, const QList<QPair<QString, QString>>& replacements);

// One select for a level: its level code and its condition (empty: none).
using LevelSelect = std::function<QString(const QString& levelCode, const QString& levelCondition)>;

// One select per level, in level order.
QStringList levelSelects(const RevenueLevels& levels, const LevelSelect& select);

enum class Merge { Distinct, All };   // UNION (equal rows merged) or UNION ALL

// The selects joined by " UNION " or " UNION ALL ".
QString unionOf(const QStringList& selects, Merge merge);

// A derived table of the numbers 1 to `count` in its column NIVEL.
QString levelNumbers(int count);

// The amounts of `finest` rolled up over the levels in one reading of its
// rows. `finest` selects the columns `keys`, the accounting revenue code as
// CODIGO and an amount as VALOR, one row per keys and code; `levels` is
// formed on X.CODIGO. The result has the columns `keys`, NIVEL_CODIGO (the
// level code cast to VARCHAR(`width`)), VALOR and NIVEL: one row per keys and
// level code, whose amount is the sum of the codes below that level code,
// each code counted once even where it reaches the level code at two levels
// (7210.29.01.00 reaches 7210.00.00.00 at levels 4 and 5); NIVEL is the
// lowest level at which a code reached it. With OnePerLevel a level code
// reached at two levels gives a row for each, as one select per level would.
enum class LevelCodes { OncePerCode, OnePerLevel };
QString rolledUp(const QString& finest, const QStringList& keys, const RevenueLevels& levels, int width,
                 LevelCodes codes = LevelCodes::OncePerCode);

// The conditions that are not empty, joined by " AND " (empty when none is).
QString allOf(const QStringList& conditions);

} // namespace revenues
} // namespace gen
