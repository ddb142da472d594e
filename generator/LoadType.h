#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The load types of a generation run and the month items of the monthly load.
// The load type's index is the one the settings file and the driver use.
namespace gen {

enum class LoadType {
    Planning = 0,            // "PEÇAS DE PLANEJAMENTO"
    Initial = 1,             // "CARGA INICIAL"
    Monthly = 2,             // "CARGA MENSAL"
    SpecialJudgment = 3,     // "CARGA ESPECIAL DE JULGAMENTO DAS CONTAS"
    SpecialGovernment = 4,   // "CARGA ESPECIAL DE CONTAS DE GOVERNO"
    SpecialPpa = 5,          // "CARGA ESPECIAL DO PPA"
    SpecialLdo = 6,          // "CARGA ESPECIAL DA LDO"
    SpecialLoa = 7,          // "CARGA ESPECIAL DA LOA"
    Immediate = 8,           // "CARGA DE ENVIO IMEDIATO"
};

inline constexpr int LoadTypeCount = 9;

inline int loadTypeIndex(LoadType t) { return static_cast<int>(t); }
// 0..8; anything else (for example -1, no load type chosen) gives nullopt.
std::optional<LoadType> loadTypeFromIndex(int index);

// The load type's text: the item of the load-type list and `loadTypeLabel` of the run.
QString loadTypeText(LoadType t);
// The nine texts in index order (the items of the load-type list).
QStringList loadTypeItems();

// "01 - JANEIRO" .. "12 - DEZEMBRO".
QStringList monthItems();
// The item of month 1..12; empty for any other number.
QString monthItem(int month);

// The folder of a load inside the output folder, without a trailing separator:
// "PEÇAS DE PLANEJAMENTO", "CARGA INICIAL", "CARGA MENSAL (" + month item + ")"
// and the load type's text for the special and immediate loads.
QString loadFolderName(LoadType t, const QString& monthItem);

// The period codes `dayCode` and `monthCode` of a run.
struct PeriodCodes {
    std::optional<QString> dayCode;   // the immediate load leaves `dayCode` as it was
    QString monthCode;
};

// Planning "00"/"00"; initial and judgment "99"/"99"; government accounts,
// PPA, LDO and LOA "99" and "20".."23"; monthly: the last day of the month
// and the first two characters of the month item; immediate: no day and
// characters 4-5 of `referenceDateText` (the reference date as dd.mm.yyyy).
PeriodCodes periodCodes(LoadType t, const QString& monthItem, int year, const QString& referenceDateText);

// `referenceDateText` from the reference date edit's text: every "/" becomes ".".
QString referenceDateCode(const QString& dateEditText);

} // namespace gen
