#pragma once

namespace db {

// Whether the Firebird client library answers: its master interface and the
// dispatcher that every attachment goes through can be had. The program is
// linked with the client, so this fails only with a broken installation.
bool clientLibraryUsable();

} // namespace db
