#include "app/AppExceptionHook.h"

// Filled in by the error-handling module: create the handler once and hand
// it every exception that reaches the event loop.
void verificaAppException()
{
}
