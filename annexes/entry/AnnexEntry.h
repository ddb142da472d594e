#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QList>
#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The annex data-entry windows: one register window per annex table
// ZEVAZ_ANX_*, opened from the annex window's "Digitação". Each lists every
// row of its table; the month typed is kept as two digits and the year is
// the fiscal year of the client record at every save.
namespace annex::entry {

extern const reg::RegisterDescription annexXXIII;   // fiscal foreclosures
extern const reg::RegisterDescription annexXXIV;    // tax benefits granted
extern const reg::RegisterDescription annexXXV;     // beneficiaries of tax benefits
extern const reg::RegisterDescription annexXXIX;    // special audit proceedings begun
extern const reg::RegisterDescription annexXXX;     // special audit proceedings concluded
extern const reg::RegisterDescription annexXXXII;   // use of the pension fund's resources
extern const reg::RegisterDescription annexXXXIII;  // pay on which contributions were calculated
extern const reg::RegisterDescription annexXXXIV;   // contribution rates
extern const reg::RegisterDescription annexXLI;     // the pension fund's running expenses
extern const reg::RegisterDescription annexXLII;    // documents not sent and why

// The ten descriptions, in the annex list's order.
QList<const reg::RegisterDescription*> entryDescriptions();

// The month as the tables keep it: two digits ("7" -> "07"); nullopt when
// the text is no month number from 1 to 12.
std::optional<QString> storedMonth(const QString& typed);

// The window of a description, with the annex window as owner.
QDialog* createEntryWindow(const reg::RegisterDescription& description, QWidget* owner, reg::Environment& environment);


} // namespace annex::entry
