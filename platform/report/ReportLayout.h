#pragma once

#include "platform/Error.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace rpt {

// What one run of a report reads besides its definition.
struct ReportInputs {
    // The records the report runs over (its detail source); null: no records.
    DataSource* data = nullptr;
    // Other sources by name ("Cliente", "Cabecalho", "DBPAssinatura", ...),
    // read at their current record.
    QHash<QString, const DataSource*> sources;
    // Starting values of variables (captions set before printing, options).
    QHash<QString, Value> variables;
    // Visibility of named bands, regions and elements, over the definition's.
    QHash<QString, bool> visibility;
    QDateTime printedAt = QDateTime::currentDateTime();
};

// A definition that names a field its source lacks.
class ReportError : public Error {
public:
    using Error::Error;
};

// Lays the report out into pages. Page breaks: a band that does not fit in
// what is left of the page starts a new page (a band taller than a whole page
// is cut between text lines); a group kept together starts a new page when it
// fits on one but not on the rest of the current page; a group header never
// stays alone at the foot of a page without its first record. Page totals
// restart on every page, group totals with their group. The data source is
// left on the record that was current before. Throws ReportError when a
// field is unknown to its source.
ReportDocument layOut(const ReportDefinition& definition, const ReportInputs& inputs);

} // namespace rpt
