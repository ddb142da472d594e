#pragma once

// The statements the producers used before they read their rows in one pass,
// kept so that the generation benchmark can measure both side by side. No
// generation reads them.

#include <QString>

#include <functional>

namespace gen {

struct RunContext;

using StatementFn = std::function<QString(const RunContext&)>;

// Keeps the earlier statement of a producer's source; always true (for a
// static registration).
bool registerPreviousStatement(const QString& producer, StatementFn statement);

// The earlier statement of a producer's source, or none.
const StatementFn* previousStatement(const QString& producer);

} // namespace gen
