#pragma once

#include "platform/report/ReportDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

// An annex print form described as data: what it prints (label, titles),
// which rows (the query, as a function of the month, the year, the month's
// last day and the entity condition), how (the column table and the layout
// kind) and at which zoom the preview opens. One printer (AnnexPrinter.h)
// runs every description through the same print sequence.
namespace annex {

// What the query of an annex is built from.
struct AnnexQueryInputs {
    QString month;              // "05"
    QString year;               // "2015", the client record's fiscal year
    QString lastDay;            // "31/05/2015" or "31.05.2015" (see LastDayForm); empty when unused
    QString entityCondition;    // "AND B.EMPRESA = '2' ", empty for all entities
    QString optionsCondition{}; // what an annex's options window adds (Annex XXVI's kinds); empty otherwise
    bool analyticOnly = false;  // "Imprimir Somente Contas Analiticas" ticked
};

// How the month's last day is written for the annex (when it uses it).
enum class LastDayForm { Unused, Slashes, Points };

// One column of the heading strip and of the detail line. `heading` holds the
// heading's lines; `group` is the heading printed above a run of columns that
// share it (written on the first of the run). Fields print with `format`;
// a memo column word-wraps and makes its line grow; a column without field
// is a heading with nothing printed under it.
struct AnnexColumn {
    QStringList heading;
    QString field;
    qreal width = 20;           // mm
    rpt::Align align = rpt::Align::Left;
    QString format{};
    bool memo = false;
    QString group{};
    QString source{};           // a lookup source of the annex (AnnexLookup); empty: the annex's rows
};

// A second query of an annex, read by the report under `name`: its current
// row is the one whose `key` equals the `key` field of the current detail row.
struct AnnexLookup {
    QString name;
    QString key;
    std::function<QString(const AnnexQueryInputs&)> query;
};

// The page footer band the annex window's "Imprimir SubTotais nas Páginas."
// shows or hides (annexes that name their footer so).
inline const QString kSubtotalsBand = QStringLiteral("SubTotais");

// The layout kinds of the annexes.
enum class AnnexLayout {
    Lines,              // one detail line per row under the heading strip
    CardPerRecord,      // one record per page, each column a labelled line
    GroupsKeptTogether, // a group header per key, its lines never split over pages
    BlockPerRecord,     // one block of labelled lines per record
};

struct AnnexDescription {
    QString printForm;          // "TFrmAnexoIV"
    QString label;              // "ANEXO IV"
    QString title;              // the annex title below the entity name
    QString entityPrefix;       // "AND B.EMPRESA = "; empty: the annex always covers every entity
    LastDayForm lastDay = LastDayForm::Unused;
    std::function<QString(const AnnexQueryInputs&)> query;
    QList<AnnexColumn> columns;
    AnnexLayout layout = AnnexLayout::Lines;
    QString groupField{};       // GroupsKeptTogether: the key field
    int zoomPercent = 80;
    // Always every entity, under the heading of the consolidated accounts,
    // whatever entity the annex window holds.
    bool allEntities = false;
    // Extra steps where an annex needs them: runs on the definition the
    // printer built, before it is laid out.
    std::function<void(rpt::ReportDefinition&)> adjust{};
    // Second queries read as lookups by the report.
    QList<AnnexLookup> lookups{};
};

// The font of the annexes' texts at a size, bold or not.
rpt::FontSpec annexFont(qreal points, bool bold = false);

// Shared formats of the annexes.
inline const QString kAmountFormat = QStringLiteral("#,0.00;-#,0.00");
inline const QString kCommitmentFormat = QStringLiteral("#000000");
inline const QString kDateFormat = QStringLiteral("dd/mm/yyyy");

// The SQL conventions of the annexes.
// The quoted month: "'05'".
QString quotedMonth(const AnnexQueryInputs& in);
// A date column in the month of the fiscal year:
// "EXTRACT(MONTH FROM col) = '05' AND EXTRACT(YEAR FROM col) = (SELECT CADCLI.MEXER FROM CADCLI)".
QString inMonth(const QString& column, const AnnexQueryInputs& in);
// A query written a part per line: the parts, each followed by a blank.
QString queryLines(std::initializer_list<const char*> parts);
// The entity condition: the prefix, the code quoted and a blank; empty for
// "0" (all entities) or an annex without prefix.
QString entityCondition(const QString& prefix, const QString& entityCode);

// Every annex print form described so far, and the one of a class name (null when none).
const QList<AnnexDescription>& annexDescriptions();
// Each annex file adds its descriptions once, at start-up:
//     const bool registered = registerAnnexes({annexXVI(), annexXVII()});
bool registerAnnexes(std::initializer_list<AnnexDescription> annexes);
const AnnexDescription* findAnnex(const QString& printForm);

} // namespace annex
