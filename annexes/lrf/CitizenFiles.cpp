/*
 * Builds each file's statement and column list once, at static initialisation, from helpers that
 * write a correlated sub-select once and stamp it for either month of the bimester. The statements
 * keep {STARTn}/{ENDn} and {ENTITY:column} placeholders, which expandStatement fills at run time.
 * The health files join one SELECT per health group with UNION. runOrder copies the entries of
 * fileBoxes, so both lists point at the same FileDescription objects.
 */
#include "annexes/lrf/CitizenFiles.h"

// The ten citizen LRF files: budgeted and realised revenue deductions, expense
// per element, expense per function and sub-function, health expense and
// revenue. Each file is one statement; its lines follow the rows in the order
// the database returns them.

namespace lrf {
namespace {

// A sub-select written once with {START}/{END} for "the month", made into the
// first or the second month of the bimester.
QString inMonth(QString perMonth, int month)
{
    // Every {START} becomes {START2} with month 2, and every {END} becomes {END2}; the
    // {ENTITY:...} placeholders do not match and stay.
    const QString n = QString::number(month);
    perMonth.replace(QStringLiteral("{START}"), QStringLiteral("{START") + n + QLatin1Char('}'));
    perMonth.replace(QStringLiteral("{END}"), QStringLiteral("{END") + n + QLatin1Char('}'));
    return perMonth;
}

// "perMonth AS NAME_MES1,\n perMonth AS NAME_MES2"
QString bothMonths(const QString& perMonth, const QString& name)
{
    // The two copies differ only in their placeholders and names: name "MES" gives columns MES1
    // and MES2, the names the column lists ask for.
    return inMonth(perMonth, 1) + QStringLiteral(" AS ") + name + QStringLiteral("1,\n  ")
        + inMonth(perMonth, 2) + QStringLiteral(" AS ") + name + QStringLiteral("2");
}

// (col LIKE 'a%' OR col LIKE 'b%')
QString elementCondition(const HealthGroup& group, const QString& column)
{
    QStringList terms;
    for (const QString& element : group.elements)
        terms << column + QStringLiteral(" LIKE '") + element + QLatin1Char('\'');
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString unionOf(const QStringList& selects)
{
    // UNION keeps distinct rows only, so rows a select repeats over CADCLI collapse into one,
    // while the groups' different codes keep the groups apart.
    return selects.join(QStringLiteral("\nUNION\n"));
}

// ---- revenue deductions -------------------------------------------------

const FileDescription DedOrcd{
    "DED_ORCD.TXT",
    "SELECT CODRE, TOTOR FROM RECORC WHERE CODRE LIKE '97%' {ENTITY:recorc.EMPRESA}",
    {revenueCode("CODRE"), negatedAmount("TOTOR")},
};

// Receipts are summed between the month's first and last day, but revenue changes (RECALP) have no
// lower bound and run up to the month's last day; each sub-select applies the entity filter to its
// own E.EMPRESA.
const FileDescription DedRzda{
    "DED_RZDA.TXT",
    "SELECT F.CODRE, F.TOTOR,\n  "
        + bothMonths("(SELECT SUM(R.VAREC) FROM RECEIT R INNER JOIN RECDIS E ON E.FICHA = R.FICHA"
                     " WHERE E.CODRE = F.CODRE AND R.DTLAN BETWEEN {START} AND {END} {ENTITY:E.EMPRESA})",
                     "MES")
        + ",\n  "
        + bothMonths("(SELECT SUM(A.VALOR) FROM RECALP A INNER JOIN RECDIS E ON E.FICHA = A.FICHA"
                     " WHERE E.CODRE = F.CODRE AND A.DTLAN <= {END} {ENTITY:E.EMPRESA})",
                     "ATUALIZADO_MES")
        + "\nFROM RECDIS F\nWHERE F.CODRE LIKE '97%' {ENTITY:F.EMPRESA}",
    {revenueCode("CODRE"), negatedAmount("MES1"), negatedSum("TOTOR", "ATUALIZADO_MES1"),
     negatedAmount("MES2"), negatedSum("TOTOR", "ATUALIZADO_MES2")},
};

// ---- expense per element ------------------------------------------------

const FileDescription DesOrcd{
    "DES_ORCD.TXT",
    "SELECT CATEC, SUM(DOTAC) AS VALOR FROM DESDIS WHERE NOT CATEC IS NULL {ENTITY:DESDIS.EMPRESA} GROUP BY CATEC ",
    {text("CATEC"), amount("VALOR")},
};

// The commitments, liquidations and appropriation changes of the month, over
// every allocation E that matches the outer group on `match`.
QString commitmentsOf(const QString& match)
{
    // Commitments are dated by their DATAE. As with any SQL SUM, a month with no matching row
    // gives NULL, not zero.
    return "(SELECT SUM(D.VADEM) FROM DESPES D INNER JOIN DESDIS E ON E.FICHA = D.FICHA"
           " WHERE " + match + " AND D.DATAE BETWEEN {START} AND {END} {ENTITY:E.EMPRESA})";
}

QString liquidationsOf(const QString& match)
{
    // A liquidation reaches its allocation by PKEMP, then FICHA. The date it is tested on is the
    // liquidation's own DATAE.
    return "(SELECT SUM(D.VADEM) FROM VIEWLIQ D INNER JOIN DESPES G ON G.PKEMP = D.PKEMP"
           " INNER JOIN DESDIS E ON E.FICHA = G.FICHA"
           " WHERE " + match + " AND D.DATAE BETWEEN {START} AND {END} {ENTITY:E.EMPRESA})";
}

QString changesOf(const QString& match, const QString& dateCondition)
{
    // The caller picks the window: DesRzda passes the month only, DfsRzda every change up to the
    // month's end.
    return "(SELECT SUM(D.VALOR) FROM DESALD D INNER JOIN DESDIS E ON E.FICHA = D.FICHA"
           " WHERE " + match + " AND " + dateCondition + " {ENTITY:E.EMPRESA})";
}

// Correlates inner allocation E to outer row F by element, so each grouped CATEC sums the
// movements of every allocation with that element.
const QString ByElement = QStringLiteral("E.CATEC = F.CATEC");

const FileDescription DesRzda{
    "DES_RZDA.TXT",
    "SELECT F.CATEC, SUM(F.DOTAC) AS DOTAC,\n  "
        + bothMonths(commitmentsOf(ByElement), "EMP_MES") + ",\n  "
        + bothMonths(liquidationsOf(ByElement), "LIQ_MES") + ",\n  "
        // the month's changes only
        + bothMonths(changesOf(ByElement, "D.DTLAN BETWEEN {START} AND {END}"), "ATU_MES")
        + "\nFROM DESDIS F\nWHERE F.EXTRA='N' {ENTITY:F.EMPRESA}\nGROUP BY F.CATEC",
    {text("CATEC"), amount("EMP_MES1"), amount("EMP_MES2"), amount("LIQ_MES1"), amount("LIQ_MES2"),
     amount("ATU_MES1"), amount("ATU_MES2")},
};

// ---- expense per function and sub-function ------------------------------

const FileDescription DfsOrcd{
    "DFS_ORCD.TXT",
    "SELECT FUNCAO, SUBFUNCAO, SUM(DOTAC)AS VALOR FROM DESDIS WHERE EXTRA='N' {ENTITY:DESDIS.EMPRESA} GROUP BY FUNCAO, SUBFUNCAO",
    {text("FUNCAO"), text("SUBFUNCAO"), amount("VALOR")},
};

const QString ByFunction = QStringLiteral("E.FUNCAO = F.FUNCAO AND E.SUBFUNCAO = F.SUBFUNCAO");

// Unlike DesRzda, the columns go month by month, and each month pairs the grouped DOTAC with the
// cumulative changes.
const FileDescription DfsRzda{
    "DFS_RZDA.TXT",
    "SELECT F.FUNCAO, F.SUBFUNCAO, SUM(F.DOTAC) AS DOTAC,\n  "
        + bothMonths(commitmentsOf(ByFunction), "EMP_MES") + ",\n  "
        + bothMonths(liquidationsOf(ByFunction), "LIQ_MES") + ",\n  "
        // every change up to the end of the month
        + bothMonths(changesOf(ByFunction, "D.DTLAN <= {END}"), "ATU_MES")
        + "\nFROM DESDIS F\nWHERE F.EXTRA='N' {ENTITY:F.EMPRESA}\nGROUP BY F.FUNCAO, F.SUBFUNCAO",
    {text("FUNCAO"), text("SUBFUNCAO"), amount("EMP_MES1"), amount("LIQ_MES1"), amountSum("DOTAC", "ATU_MES1"),
     amount("EMP_MES2"), amount("LIQ_MES2"), amountSum("DOTAC", "ATU_MES2")},
};

// ---- health expense -----------------------------------------------------

QString budgetedHealthSelect(const HealthGroup& group, bool first)
{
    // Only the first select names its columns, because a UNION takes its column names from its
    // first select. For example: SELECT '1.11' AS COD, (...) AS TOTOR FROM CADCLI.
    return "SELECT '" + group.code + "'" + (first ? " AS COD" : "")
        + ", (SELECT SUM(DOTAC) FROM DESDIS WHERE (FUNCAO=10) AND " + elementCondition(group, "CATEC")
        + " {ENTITY:DESDIS.EMPRESA})" + (first ? " AS TOTOR" : "") + " FROM CADCLI";
}

QString budgetedHealthStatement()
{
    // selects.isEmpty() holds only for the first group.
    QStringList selects;
    for (const HealthGroup& group : healthGroups())
        selects << budgetedHealthSelect(group, selects.isEmpty());
    return unionOf(selects);
}

QString healthLiquidations(const QString& elements)
{
    // The element test is passed in, so the caller chooses the allocation's element (D.CATEC) or
    // the commitment's (G.CATEC).
    return "(SELECT SUM(V.VADEM) FROM VIEWLIQ V INNER JOIN DESPES G ON G.PKEMP = V.PKEMP"
           " INNER JOIN DESDIS D ON D.FICHA = G.FICHA"
           " WHERE (D.FUNCAO=10) AND " + elements + " AND V.DATAE BETWEEN {START} AND {END} {ENTITY:D.EMPRESA})";
}

QString realisedHealthSelect(const HealthGroup& group)
{
    const QString onAllocation = elementCondition(group, "D.CATEC");
    // Group 1.20 tests the second month's liquidations on the commitment's own element.
    const QString secondMonthLiquidations =
        group.code == QLatin1String("1.20") ? elementCondition(group, "G.CATEC") : onAllocation;
    // Stamped separately for each month below, so each ATU column holds only that month's changes.
    const QString changes = "(SELECT SUM(V.VALOR) FROM DESALD V INNER JOIN DESDIS D ON D.FICHA = V.FICHA"
                            " WHERE (D.FUNCAO=10) AND " + onAllocation
        + " AND V.DTLAN BETWEEN {START} AND {END} {ENTITY:D.EMPRESA})";
    // Here every select names its columns. The budget sub-select uses its own alias Z.
    return "SELECT '" + group.code + "' AS COD,\n  "
        "(SELECT SUM(Z.DOTAC) FROM DESDIS Z WHERE (Z.FUNCAO=10) AND " + elementCondition(group, "Z.CATEC")
        + " {ENTITY:Z.EMPRESA}) AS TOTOR,\n  "
        + inMonth(healthLiquidations(onAllocation), 1) + " AS LIQ_MES1,\n  "
        + inMonth(changes, 1) + " AS ATU_MES1,\n  "
        + inMonth(healthLiquidations(secondMonthLiquidations), 2) + " AS LIQ_MES2,\n  "
        + inMonth(changes, 2) + " AS ATU_MES2\nFROM CADCLI";
}

QString realisedHealthStatement()
{
    QStringList selects;
    for (const HealthGroup& group : healthGroups())
        selects << realisedHealthSelect(group);
    return unionOf(selects);
}

const FileDescription DsoOrcd{
    "DSO_ORCD.TXT",
    budgetedHealthStatement(),
    {text("COD"), amount("TOTOR")},
};

// For each month: the liquidations, then the group's TOTOR paired with that month's changes.
const FileDescription DsaOrcd{
    "DSA_ORCD.TXT",
    realisedHealthStatement(),
    {text("COD"), amount("LIQ_MES1"), amountSum("TOTOR", "ATU_MES1"), amount("LIQ_MES2"),
     amountSum("TOTOR", "ATU_MES2")},
};

// ---- revenue ------------------------------------------------------------

const FileDescription RecOrcd{
    "REC_ORCD.TXT",
    "SELECT F.CODRE, SUM(F.TOTOR) TOTOR FROM RECDIS F WHERE SUBSTRING(F.CODRE FROM 1 FOR 1)<>'9' {ENTITY:f.EMPRESA} GROUP BY F.CODRE ",
    {revenueCode("CODRE"), amount("TOTOR")},
};

// The monthly sums take the entries of the code in every entity.
const FileDescription RecRzda{
    "REC_RZDA.TXT",
    "SELECT F.CODRE, SUM(F.TOTOR) AS TOTOR,\n  "
        + bothMonths("(SELECT SUM(R.VAREC) FROM RECEIT R INNER JOIN RECDIS E ON E.FICHA = R.FICHA"
                     " WHERE E.CODRE = F.CODRE AND R.DTLAN BETWEEN {START} AND {END})",
                     "REA_MES")
        + ",\n  "
        + bothMonths("(SELECT SUM(R.VALOR) FROM RECALP R INNER JOIN RECDIS E ON E.FICHA = R.FICHA"
                     " WHERE E.CODRE = F.CODRE AND R.DTLAN <= {END})",
                     "ATU_MES")
        + "\nFROM RECDIS F\nWHERE SUBSTRING(F.CODRE FROM 1 FOR 1)<>'9' {ENTITY:F.EMPRESA}\nGROUP BY F.CODRE",
    {revenueCode("CODRE"), amount("REA_MES1"), amountSum("TOTOR", "ATU_MES1"), amount("REA_MES2"),
     amountSum("TOTOR", "ATU_MES2")},
};

} // namespace

// Built on the first call and shared after that. Each pattern ends in '%', so it matches every
// element code that starts with it.
const QList<HealthGroup>& healthGroups()
{
    static const QList<HealthGroup> groups{
        {"1.11", {"3.1.90.04%", "3.1.90.07%", "3.1.90.09%", "3.1.90.11%", "3.1.90.12%", "3.1.90.13%", "3.1.90.14%"}},
        {"1.12", {"3.1.90.01%"}},
        {"1.13", {"3.1.90.03%"}},
        {"1.20", {"3.1.90.16%", "3.1.90.17%", "3.1.90.34%"}},
        {"1.30", {"3.2.90%"}},
        {"2.10", {"4.4%"}},
        {"2.20", {"4.5%"}},
        {"2.30", {"4.6%"}},
    };
    return groups;
}

// The three boxes with a null file write nothing; the run only reports them done.
const QList<FileBox>& fileBoxes()
{
    static const QList<FileBox> boxes{
        {"Ded_orcd.txt", &DedOrcd}, {"Ded_rzda.txt", &DedRzda}, {"Des_orcd.txt", &DesOrcd},
        {"Des_rzda.txt", &DesRzda}, {"Dfs_orcd.txt", &DfsOrcd}, {"Dfs_rzda.txt", &DfsRzda},
        {"Div_rzda.txt", nullptr},  {"Dpr_orcd.txt", nullptr},  {"Dpr_rzda.txt", nullptr},
        {"Dso_orcd.txt", &DsoOrcd}, {"Dsa_orcd.txt", &DsaOrcd}, {"Rec_orcd.txt", &RecOrcd},
        {"Rec_rzda.txt", &RecRzda},
    };
    return boxes;
}

const QList<FileBox>& runOrder()
{
    // Built once, on the first call. Each caption is looked up in fileBoxes by exact,
    // case-sensitive comparison, and each of the thirteen finds its box.
    static const QList<FileBox> order = [] {
        const QStringList captions{"Ded_orcd.txt", "Div_rzda.txt", "Ded_rzda.txt", "Des_orcd.txt", "Des_rzda.txt",
                                   "Dfs_orcd.txt", "Dfs_rzda.txt", "Dpr_orcd.txt", "Dpr_rzda.txt", "Dso_orcd.txt",
                                   "Dsa_orcd.txt", "Rec_orcd.txt", "Rec_rzda.txt"};
        QList<FileBox> boxes;
        for (const QString& caption : captions)
            for (const FileBox& box : fileBoxes())
                if (box.caption == caption) boxes << box;
        return boxes;
    }();
    return order;
}

} // namespace lrf
