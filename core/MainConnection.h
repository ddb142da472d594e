#pragma once

#include "platform/db/Connection.h"

// The connection settings of the main connection, read from KORV.INI each
// time: the year database folderByCode("B") + "KORV" + Ano + ".FDB" (in local
// mode the file is found without regard to case) and the product family's
// fixed user and password. Throws AppError, naming the paths looked at, when
// the program folder or KORV.INI is missing or the file leaves out the year
// or the database folder (requireUserConfigFile), and when Servidor gives
// its port after a colon ("localhost:3050") instead of a slash.
db::ConnectionParams mainConnectionParams();

// Opens `connection` on `params`, the main connection's settings. Through a
// server ("server:path"), a server that does not answer, a database that the
// server does not find (and SO_Servidor when it left the path built for a
// Windows server), the program's database user or password refused by the
// server, and a database file that the server's own system user may not read
// and write are said naming the server, the database and what to check
// (AppError, with the engine's lines as technical detail); any other failure
// passes on as it is.
void openMainConnection(db::Connection& connection, const db::ConnectionParams& params);
