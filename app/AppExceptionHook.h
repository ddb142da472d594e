#pragma once

// Installs the application-wide error handler when it is not installed yet
// (verificaAppException). The user-configuration lookup calls it first, so
// the handler is in place before the first connection. The error-handling
// module provides the body.
void verificaAppException();
