#pragma once

#include "annexes/lrf/FileDescription.h"

#include <QDate>
#include <QString>

namespace lrf {

// A date inside a statement: 'YYYY-MM-DD', which the database reads the same
// way whatever the machine's date format and separator.
QString sqlDate(const QDate& date);

// The statement of a template for one run: {START1}, {END1}, {START2}, {END2}
// become date literals and {ENTITY:column} the entity condition on the column
// (empty when no entity is ticked).
QString expandStatement(const QString& statementTemplate, const StatementContext& context);

} // namespace lrf
