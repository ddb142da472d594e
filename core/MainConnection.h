#pragma once

#include "platform/db/Connection.h"

// The connection settings of the main connection, read from KORV.INI each
// time: the year database folderByCode("B") + "KORV" + Ano + ".FDB" (in local
// mode the file is found without regard to case) and the product family's
// fixed user and password. Throws AppError, naming the paths looked at, when
// the program folder or KORV.INI is missing or the file leaves out the year
// or the database folder (requireUserConfigFile).
db::ConnectionParams mainConnectionParams();
