/*
 * Maps producer names to statement functions. Registering a name again replaces its entry, and a
 * lookup returns a pointer into the map, or null when the name is absent.
 */
#include "layouts/PreviousStatements.h"

#include <QHash>

namespace gen {
namespace {

QHash<QString, StatementFn>& statements()
{
    // A function-local static exists before its first use, whichever static initializer registers
    // first.
    static QHash<QString, StatementFn> all;
    return all;
}

} // namespace

bool registerPreviousStatement(const QString& producer, StatementFn statement)
{
    statements().insert(producer, std::move(statement));
    return true;
}

const StatementFn* previousStatement(const QString& producer)
{
    const auto it = statements().constFind(producer);
    return it == statements().constEnd() ? nullptr : &it.value();
}

} // namespace gen
