#pragma once

#include "platform/data/Value.h"

#include <QList>
#include <QString>

namespace db { class Connection; }
namespace msg { struct Request; }

// One statement on the main connection through a temporary query. The
// statement runs in the transaction open on the connection at that moment,
// if any; neither routine starts or ends one. A connection that is not open
// is opened first with the main connection's settings. Values from users or
// data travel as the '?' parameters (or are quoted with sql::quotedStr).

// On failure shows "Erro no processo de gravação do registro.\rTente
// Novamente!" (caption "Atenção", error icon). Returns whether it ran.
bool execSql(db::Connection& connection, const QString& statement, const QList<Value>& params = {});
// Silent: true when the statement ran, false when it failed.
bool execSqlQuietly(db::Connection& connection, const QString& statement, const QList<Value>& params = {});
// The box execSql shows when its statement fails, for callers that show it
// through a service of their own.
msg::Request writeFailedRequest();
