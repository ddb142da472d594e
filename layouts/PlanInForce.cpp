/*
 * Reads the plan tables to decide which programmes and actions of a module are in force, either as
 * entered with the plan (no date) or as of a date once amending laws that apply by then are taken
 * in. programmesInForce and actionsInForce return nothing when PPA_CADASTRO has no law of the
 * module. guidelinesPlanYear maps the guidelines' start year onto one of the plan's four years,
 * and actionsInForce uses that index to drop actions without targets in it. Dated queries repeat
 * the LawApplies condition, binding the same date once per placeholder.
 */
#include "layouts/PlanInForce.h"

#include "generator/SourceRows.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>

namespace gen::plan {
namespace {

QString moduleName(Module module)
{
    // Any module other than Ldo is treated as PPA; the text is compared with PPA_CADASTRO.MODULO.
    return module == Module::Ldo ? QStringLiteral("LDO") : QStringLiteral("PPA");
}

// The programme flag of the module, a column of PPA_PROGRAMA.
QString flagColumn(Module module)
{
    return module == Module::Ldo ? QStringLiteral("LDO") : QStringLiteral("PPA");
}

bool hasLawOfModule(db::Connection& connection, Module module)
{
    // One row is enough to know that a law of the module exists.
    const SourceRows rows = SourceRows::fetch(
        connection, QStringLiteral("SELECT FIRST 1 CODLEI FROM PPA_CADASTRO WHERE MODULO = ?"), {moduleName(module)});
    return rows.count() > 0;
}

QString text(const SourceRows& rows, int row, const QString& column)
{
    // Looks the column up by name, so callers need not know its position in the select list.
    return rows.value(row, rows.requireIndex(column)).asText();
}

// The targets in the columns ANO1..ANO4 and META1..META4 (with a suffix).
Targets targetsOf(const SourceRows& rows, int row, const QString& suffix = {})
{
    Targets t;
    for (int k = 0; k < 4; ++k) {
        // The suffix follows the year number, so k = 0 reads ANO1 and META1 when no suffix is
        // given.
        t.financial[k] = rows.value(row, rows.requireIndex(QStringLiteral("ANO%1%2").arg(k + 1).arg(suffix))).asDecimal();
        t.physical[k] = rows.value(row, rows.requireIndex(QStringLiteral("META%1%2").arg(k + 1).arg(suffix))).asDecimal();
    }
    return t;
}

// "SUM(COALESCE(A.ANO1, 0)) AS ANO1, ..." for the eight target columns.
QString targetSums(const QString& alias)
{
    QStringList sums;
    // For alias "A" this yields ANO1..ANO4, then META1..META4, each named to match what targetsOf
    // reads. COALESCE turns null targets into 0 so that no sum comes back null.
    for (const char* name : {"ANO", "META"})
        for (int k = 1; k <= 4; ++k)
            sums << QStringLiteral("SUM(COALESCE(%1.%2%3, 0)) AS %2%3").arg(alias, QLatin1String(name)).arg(k);
    return sums.join(QStringLiteral(", "));
}

// An amending law applies by the date: DTINIALT on or before it.
const QString LawApplies = QStringLiteral("L.DTINIALT IS NOT NULL AND L.DTINIALT <= ?");

} // namespace

// ---------------------------------------------------------------- programmes

QList<Programme> programmesInForce(db::Connection& connection, Module module, const QDate& date)
{
    QList<Programme> out;
    if (!hasLawOfModule(connection, module))
        return out;
    const QString flag = flagColumn(module);
    const QString columns = QStringLiteral(
        "SELECT A.CODPROG, A.CODLEI, A.PROGRAMA, A.JUSTIF, A.PPA, A.LDO, A.TIPO_LANC, A.CODLEI_LDO FROM PPA_PROGRAMA A ");
    QString sql;
    QList<Value> params;
    // Without a date, only the programmes entered with the plan ("NV") and flagged for the module
    // are read.
    if (!date.isValid()) {
        sql = columns + QStringLiteral("WHERE A.TIPO_LANC = 'NV' AND A.%1 = 'S' ORDER BY A.CODPROG").arg(flag);
    } else {
        // Programmes marked 'EX' by an amending law that applies by the date. The condition is
        // added to both halves of the union, so an excluded programme is dropped whether it was
        // entered or included.
        const QString excluded = QStringLiteral(
            " AND A.CODPROG NOT IN (SELECT X.CODPROG FROM PPA_PROGALT X INNER JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI "
            "WHERE X.SITUACAO = 'EX' AND ") + LawApplies + QLatin1Char(')');
        // UNION drops duplicate rows between the two halves; ORDER BY 1 sorts on CODPROG, the
        // first selected column.
        sql = columns + QStringLiteral("WHERE A.TIPO_LANC = 'NV' AND A.%1 = 'S'").arg(flag) + excluded
            + QStringLiteral(" UNION ") + columns
            + QStringLiteral("INNER JOIN PPA_CADASTRO L ON L.CODLEI = A.CODLEI WHERE A.TIPO_LANC = 'IN' AND A.%1 = 'S' AND ")
                  .arg(flag)
            + LawApplies + excluded + QStringLiteral(" ORDER BY 1");
        // Three placeholders, in order: the exclusion in the first half, LawApplies in the second
        // half, and the exclusion in the second half.
        params = {date, date, date};
    }
    const SourceRows rows = SourceRows::fetch(connection, sql, params);
    // Fields are read by position, so they depend on the column order in `columns`.
    for (int r = 0; r < rows.count(); ++r) {
        Programme p;
        p.programmeId = rows.value(r, 0).asInt();
        p.lawId = rows.value(r, 1);
        p.code = rows.value(r, 2).asText();
        p.justification = rows.value(r, 3).asText();
        p.ppa = rows.value(r, 4).asText();
        p.ldo = rows.value(r, 5).asText();
        p.entryType = rows.value(r, 6).asText();
        p.ldoLawId = rows.value(r, 7);
        out.append(p);
    }
    return out;
}

// ---------------------------------------------------------------- plan year

QString PlanYear::financialColumn() const
{
    // Without a plan law, index stays 0, so physicalColumn gives an empty text here.
    if (!planFound)
        return QStringLiteral("0000");
    return index > 0 ? QStringLiteral("ANO%1").arg(index) : QString();
}

QString PlanYear::physicalColumn() const
{
    return index > 0 ? QStringLiteral("META%1").arg(index) : QString();
}

PlanYear guidelinesPlanYear(db::Connection& connection)
{
    PlanYear y;
    // Should a module have several new laws, the first registered (lowest
    // CODLEI) counts.
    const SourceRows guidelines = SourceRows::fetch(
        connection, QStringLiteral("SELECT FIRST 1 ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'LDO' "
                                   "ORDER BY CODLEI"));
    // Without a guidelines law, "1900" goes through the same range test below as any other year.
    y.guidelinesYear = guidelines.count() > 0 ? guidelines.value(0, 0).asText().trimmed() : QStringLiteral("1900");
    const SourceRows plan = SourceRows::fetch(
        connection, QStringLiteral("SELECT FIRST 1 ANOINI FROM PPA_CADASTRO WHERE TIPO_LANC = 'NV' AND MODULO = 'PPA' "
                                   "ORDER BY CODLEI"));
    if (plan.count() == 0)
        return y;
    y.planFound = true;
    y.planFirstYear = plan.value(0, 0).asText().trimmed();
    bool yearOk = false;
    bool firstOk = false;
    const int year = y.guidelinesYear.toInt(&yearOk);
    const int first = y.planFirstYear.toInt(&firstOk);
    // For example, plan ANOINI 2022 and guidelines 2024 give index 3 (ANO3/META3). 2026, or any
    // text that is not a number, leaves index at 0.
    if (yearOk && firstOk && year >= first && year <= first + 3)
        y.index = year - first + 1;
    return y;
}

// ---------------------------------------------------------------- actions

Targets& Targets::operator+=(const Targets& o)
{
    for (int k = 0; k < 4; ++k) {
        financial[k] = financial[k] + o.financial[k];
        physical[k] = physical[k] + o.physical[k];
    }
    return *this;
}

QList<Action> actionsInForce(db::Connection& connection, Module module, const QDate& date, const PlanYear& year)
{
    QList<Action> out;
    if (!hasLawOfModule(connection, module))
        return out;
    const bool withDate = date.isValid();

    QString sql = QStringLiteral(
                      "SELECT A.PROJATIV, A.CODLEI, A.CODACAO, A.CODPROG, A.EMPRESA, A.FUNCAO, A.SUBFUNCAO, A.TIPO_LANC, "
                      "MAX(B.PROGRAMA) AS PROGRAMA, ")
        + targetSums(QStringLiteral("A"))
        + QStringLiteral(" FROM PPA_ACOES A INNER JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG WHERE B.%1 = 'S' ")
              .arg(flagColumn(module));
    QList<Value> params;
    if (!withDate) {
        sql += QStringLiteral("AND A.TIPO_LANC = 'NV' ");
    } else {
        // With a date, both entered and included actions are read, less those marked 'EX' by an
        // applying law. Included actions are filtered again after the fetch against lawsInForce.
        sql += QStringLiteral(
                   "AND A.TIPO_LANC IN ('NV', 'IN') AND A.CODACAO NOT IN (SELECT X.CODACAO FROM PPA_ACAOALT X "
                   "INNER JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI WHERE X.SITUACAO = 'EX' AND ")
            + LawApplies + QStringLiteral(") ");
        params.append(date);
    }
    // The action code first, then the rest of the group, so that the actions
    // keep one order.
    sql += QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8");
    const SourceRows actions = SourceRows::fetch(connection, sql, params);

    // The amendments in force and the amending laws that apply by the date.
    QHash<QPair<qint64, qint64>, Targets> amendments;
    QSet<qint64> lawsInForce;
    if (withDate) {
        // Amendment targets ('AL') are summed per action code and programme. The GROUP BY makes
        // each key occur once in the hash.
        const SourceRows changes = SourceRows::fetch(
            connection,
            QStringLiteral("SELECT X.CODACAO, X.CODPROG, ") + targetSums(QStringLiteral("X"))
                + QStringLiteral(" FROM PPA_ACAOALT X INNER JOIN PPA_CADASTRO L ON L.CODLEI = X.CODLEI "
                                 "WHERE X.SITUACAO = 'AL' AND ")
                + LawApplies + QStringLiteral(" GROUP BY 1, 2"),
            {date});
        for (int r = 0; r < changes.count(); ++r)
            amendments.insert({changes.value(r, 0).asInt(), changes.value(r, 1).asInt()}, targetsOf(changes, r));
        // Every law whose DTINIALT falls by the date, of any module, counts as applying.
        const SourceRows laws = SourceRows::fetch(
            connection, QStringLiteral("SELECT L.CODLEI FROM PPA_CADASTRO L WHERE ") + LawApplies, {date});
        for (int r = 0; r < laws.count(); ++r)
            lawsInForce.insert(laws.value(r, 0).asInt());
    }

    const SourceRows settings =
        SourceRows::fetch(connection, QStringLiteral("SELECT FIRST 1 LDO_ZERO FROM PPA_PARAMETRO"));
    // The setting holds only when the first PPA_PARAMETRO row has LDO_ZERO exactly "S"; with no
    // row it is false.
    const bool allZero = settings.count() > 0 && settings.value(0, 0).asText() == QLatin1String("S");

    QHash<QString, int> merged;   // the key of a merged action -> its place in `out`
    for (int r = 0; r < actions.count(); ++r) {
        const qint64 actionId = actions.value(r, 2).asInt();
        const qint64 programmeId = actions.value(r, 3).asInt();
        const Targets initial = targetsOf(actions, r);
        // An action without amendments gets a default-constructed Targets from value().
        const Targets amended = withDate ? amendments.value({actionId, programmeId}) : Targets{};
        // An included action counts once its law applies.
        if (text(actions, r, QStringLiteral("TIPO_LANC")) == QLatin1String("IN")
            && !lawsInForce.contains(actions.value(r, 1).asInt()))
            continue;
        // With index 2, k = 1: an action is skipped when ANO2 plus its amendment and META2 plus
        // its amendment are both zero. A nonzero value in either keeps it. With allZero set, or
        // index 0, nothing is skipped here.
        if (!allZero && year.index > 0) {
            const int k = year.index - 1;
            if ((initial.financial[k] + amended.financial[k]).isZero()
                && (initial.physical[k] + amended.physical[k]).isZero())
                continue;
        }
        // The six fields are joined with the 0x1f separator so that adjacent values cannot run
        // together: "1","23" and "12","3" give different keys.
        const QString key = QStringList{text(actions, r, "PROJATIV"), text(actions, r, "CODLEI"), QString::number(programmeId),
                                        text(actions, r, "EMPRESA"), text(actions, r, "FUNCAO"),
                                        text(actions, r, "SUBFUNCAO")}
                                .join(QChar(0x1f));
        auto found = merged.constFind(key);
        // The query also groups by CODACAO and TIPO_LANC, neither of which is in the key, so
        // several fetched rows can merge into one action. The first occurrence appends it, and
        // later rows add their targets.
        if (found == merged.constEnd()) {
            Action a;
            a.projectActivity = text(actions, r, "PROJATIV");
            a.lawId = actions.value(r, 1);
            a.programmeId = programmeId;
            a.entity = actions.value(r, 4).asInt();
            a.function = text(actions, r, "FUNCAO");
            a.subfunction = text(actions, r, "SUBFUNCAO");
            a.programmeCode = text(actions, r, "PROGRAMA");
            a.initial = initial;
            a.amended = amended;
            // The hash keeps an index rather than a reference because appending to `out` may move
            // its elements.
            found = merged.insert(key, int(out.size()));
            out.append(a);
        } else {
            Action& a = out[*found];
            a.initial += initial;
            a.amended += amended;
        }
        Action& a = out[*found];
        // Final is recomputed after every merged row, so it ends up covering all of them. With
        // allZero set, all three target sets are reset to defaults instead.
        a.final = allZero ? Targets{} : a.initial + a.amended;
        if (allZero)
            a.initial = a.amended = Targets{};
    }
    // Actions keep the order of their first row in the query's ORDER BY.
    return out;
}

} // namespace gen::plan
