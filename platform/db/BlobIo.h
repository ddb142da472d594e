#pragma once

// Private to the database layer: reading and writing BLOB contents.

#include "platform/db/FirebirdApi.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace db::blob {

QByteArray read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const ISC_QUAD& id);
// The same, a segment at a time, each handed to `sink` as it arrives.
void read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const ISC_QUAD& id,
          const std::function<void(QByteArrayView)>& sink);
ISC_QUAD write(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const QByteArray& bytes);

} // namespace db::blob
