#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QString>

namespace data { class RecordSet; }

// The pieces the pension-fund registers share: their key and entity fields,
// the searches of the entity and of a firm, the period list's hint, and the
// rows of a standard file. They hold no state of their own, so the registers
// may call them while they are built.
namespace reg::pensionfund {

// The register's own code.
FieldDescription keyField(bool navigates = true);

// The entity, looked up by the lookup `lookup` (an entitySearch).
FieldDescription entityField(const QString& lookup, bool navigates = true);

// The month of the investment and governance registers: "00", "99", "01" ...
// "12", each month named in the hint.
FieldDescription hintedPeriodField(bool navigates = true);

// The entity of the pension-fund windows: the SQL search window in place of
// the entity pick window.
LookupDescription entitySearch(const QString& name);

// A firm: a creditor of type "01", sought whatever was typed (a blank code
// opens the search). `nameColumn`, when given, heads the name in the search.
LookupDescription firmSearch(const QString& name, const QString& field, const QString& nameColumn = {});

// The first checks of most of the registers, in this order: the entity, the
// month and the year ("Campo Entidade Obrigatório!" ...).
QList<RequiredCheck> entityMonthYearRequired();
// The month and the year alone.
QList<RequiredCheck> monthYearRequired();
// The document number and the document's file name.
QList<RequiredCheck> documentRequired();

// The attachment asks for the document number first ...
AttachRequirement documentNumberFirst();
// ... and then, where the name takes its period from a date, for that date.
AttachRequirement documentDateNext(const QString& field);

// The rows of a standard file; a file that is missing or unreadable is
// reported and gives no rows.
const data::RecordSet* standardFileRows(StandardFiles& files, const QString& name);

} // namespace reg::pensionfund
