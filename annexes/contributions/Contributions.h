#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace reg { class Environment; }

// The social-security contributions of annexes VII (municipal scheme) and
// VIII (general scheme): per entity and month, for four areas of spending, an
// employer part (VALOR1 opening, VALOR2 liquidated, VALOR3 paid over, VALOR4
// closing) and an employee part (VALOR5 opening, VALOR6 withheld, VALOR7 paid
// over, VALOR8 closing). The month's movements are filled from the
// liquidations of the accounting database; the openings and closings are
// carried from month to month over the fiscal year.
namespace annex::contributions {

enum class Annex { VII, VIII };

// "VII" is annex VII; any other text annex VIII.
Annex annexNamed(const QString& type);
QString annexName(Annex annex);          // "VII", "VIII"
QString annexTable(Annex annex);         // ZEVAZ_ANX_VII, ZEVAZ_ANX_VIII
QString annexChain(Annex annex);         // CdsVII, CdsVIII
// The element of expense of the employer's contribution: "3.1.91.13" (VII), "3.1.90.13" (VIII).
QString expenseElement(Annex annex);

struct Area {
    const char* prefix;              // column prefix: "ED" for ED_VALOR1 ... ED_VALOR8
    const char* name;                // the fill's name of the area: "EDUCACAO"
    const char* employerCondition;   // conditions of the fill's query, appended as they are
    const char* employeeCondition;
};
// Education, Health, FUNDEB, other insured staff: the order of the fill, the
// tabs and the grid.
extern const std::array<Area, 4> Areas;

// The column of an area's value: column(Areas[0], 4) = "ED_VALOR4".
QString column(const Area& area, int value);

// The lines of the calculation criteria, in the order shown.
QStringList criteriaLines(Annex annex);
// The criteria message: its lines joined by carriage returns.
QString criteriaMessage(Annex annex);

// The fill and the carry, over the annex's chain of the register environment
// (the chain the entry window edits) and its connection.
class ContributionService {
public:
    explicit ContributionService(reg::Environment& environment) : m_environment(environment) {}

    // Fills the month (one or two digits) of the fiscal year for the entity,
    // or for every entity of TABEMPRESA when `entity` is blank: the employer
    // and employee movements of each area from the month's liquidations,
    // zero openings and closings, in the row of that entity, month and year
    // (inserted when there is none). The rows are saved in one transaction;
    // the user is told of the success, or of the refused save (rolled back).
    // True when saved.
    bool fillMonth(Annex annex, const QString& entity, const QString& month);

    // Recomputes the openings and closings of every stored month of the
    // entity and year in month order: month 01 keeps its own openings, every
    // later month opens with the closing of the previous stored month. The
    // changes are left in the annex chain for the caller to save; the chain
    // must hold every row of the table.
    void carryBalances(Annex annex, const QString& entity, const QString& year);

    // The fiscal year of the client record (CADCLI.MEXER).
    QString fiscalYear();

private:
    reg::Environment& m_environment;
};

} // namespace annex::contributions
