#pragma once

// The programmes and actions of the multi-year plan (PPA) in force at a date,
// as the budget guidelines (LDO) send them, and the plan year that the
// guidelines' year falls in. Read from the plan tables (PPA_CADASTRO,
// PPA_PROGRAMA, PPA_PROGALT, PPA_ACOES, PPA_ACAOALT, PPA_PARAMETRO) into
// memory.

#include "platform/data/Value.h"
#include "platform/money/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace db { class Connection; }

namespace gen::plan {

// Which law's programmes: those flagged PPA = 'S' or LDO = 'S'.
enum class Module { Ppa, Ldo };

struct Programme {
    qint64 programmeId = 0;
    Value lawId;
    QString code;                 // PROGRAMA
    QString justification;        // JUSTIF
    QString ppa;
    QString ldo;
    QString entryType;            // TIPO_LANC
    Value ldoLawId;              // CODLEI_LDO
};

// The new entries of the plan ("NV" and "IN") flagged for the module, in
// CODPROG order. Without a date (the planning load) the programmes entered
// with the plan ("NV"); with a date also those included by an amending law
// that applies by then, less those an amending law applying by then excluded.
// None when the plan has no law of the module (PPA_CADASTRO.MODULO).
QList<Programme> programmesInForce(db::Connection& connection, Module module, const QDate& date);

// The plan year the guidelines' year falls in.
struct PlanYear {
    QString guidelinesYear;       // ANOINI of the guidelines' new law; "1900" without one
    bool planFound = false;       // a new plan law exists
    QString planFirstYear;        // its ANOINI
    int index = 0;                // 1..4, 0 when the year is none of the plan's four
    // The plan-year columns: "ANO1".."ANO4" and "META1".."META4"; without a
    // plan law "0000" and empty, outside its years both empty.
    QString financialColumn() const;
    QString physicalColumn() const;
};
PlanYear guidelinesPlanYear(db::Connection& connection);

// Four plan years of financial (ANOk) and physical (METAk) targets.
struct Targets {
    std::array<Decimal, 4> financial{};
    std::array<Decimal, 4> physical{};
    Targets& operator+=(const Targets& o);
    friend Targets operator+(Targets a, const Targets& b) { return a += b; }
};

// One action of the plan, merged by programme, law, entity, action code,
// function and sub-function.
struct Action {
    QString projectActivity;
    Value lawId;
    qint64 programmeId = 0;
    qint64 entity = 0;
    QString function;
    QString subfunction;
    QString programmeCode;        // PROGRAMA of its programme, for the texts
    Targets initial;              // as entered
    Targets amended;              // the amendments in force at the date
    Targets final;                // initial + amended (all zero with LDO_ZERO "S")
};

// The actions of the programmes flagged for the module, in force at `date`
// (none: the planning load, only the actions entered with the plan). With a
// date the actions included by an amending law that applies by then count
// too, with the amendments in force, less the excluded actions. Unless the
// plan settings ask for every action with zero amounts (LDO_ZERO "S"), an
// action whose targets of the plan year `year` are both zero is left out.
QList<Action> actionsInForce(db::Connection& connection, Module module, const QDate& date, const PlanYear& year);

} // namespace gen::plan
