#pragma once

#include "annexes/print/AnnexDescription.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"

#include <QString>

class MainDataModule;

namespace annex {

// What the annex window hands every print form when "Imprimir" is pressed.
struct AnnexChoice {
    QString entityCode = QStringLiteral("0");   // "0": all entities together
    QString month = QStringLiteral("01");       // two digits
    bool leftSignature = false;
    bool centreSignature = false;
    bool rightSignature = false;
    QString optionsCondition{};                 // added after the entity condition by an options window
    bool subtotals = true;      // "Imprimir SubTotais nas Páginas."
    bool analyticOnly = false;  // "Imprimir Somente Contas Analiticas"
};

// The names the annex reports read their other sources and captions under.
inline const QString kHeadingSource = QStringLiteral("Cabecalho");
inline const QString kMonthYearVariable = QStringLiteral("MesAno");
// The client record (the fiscal year MEXER, the city CID) and the chosen month ("05").
inline const QString kClientSource = QStringLiteral("Cliente");
inline const QString kMonthVariable = QStringLiteral("MesATU");

// The report of a description: A4 landscape, 6.35 mm margins, the header
// with the label, the entity name, the title, the month and the shaded
// heading strip on every page, the detail of the layout kind, the footer
// with the printing moment and "page n of m", and the summary with the long
// date and the signature blocks.
rpt::ReportDefinition annexReport(const AnnexDescription& description);

// The long date of the summary: "05 de maio de 2015.".
QString longPrintDate(const QDate& date);

// The query of a description for a choice and a fiscal year (as the print
// sequence builds it).
QString annexQuery(const AnnexDescription& description, const AnnexChoice& choice, const QString& year);
// The query of one of the description's lookups, built from the same inputs.
QString lookupQuery(const AnnexDescription& description, const AnnexLookup& lookup, const AnnexChoice& choice,
                    const QString& year);

// The common print sequence: signature blocks by the choice's flags, the
// client record reopened for the fiscal year, the month's last day, the
// month caption, the entity condition, the query opened, the report heading
// of the entity loaded, and the report laid out and presented through the
// report sink. Database errors propagate to the caller.
void printAnnex(const AnnexDescription& description, MainDataModule& dataModule, const AnnexChoice& choice,
                const QDateTime& printedAt = QDateTime::currentDateTime());

} // namespace annex
