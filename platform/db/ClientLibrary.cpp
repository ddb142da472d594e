#include "platform/db/ClientLibrary.h"

#include "platform/db/FirebirdApi.h"

namespace db {

bool clientLibraryUsable()
{
    Firebird::IMaster* m = fb::master();
    if (!m)
        return false;
    fb::Ref<Firebird::IProvider> dispatcher(m->getDispatcher());
    return bool(dispatcher);
}

} // namespace db
