#pragma once

// Private to the database layer: reading and writing BLOB contents.

#include "platform/db/FirebirdApi.h"

#include <QByteArray>

namespace db::blob {

QByteArray read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const ISC_QUAD& id);
ISC_QUAD write(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const QByteArray& bytes);

} // namespace db::blob
