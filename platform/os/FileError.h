#pragma once

#include "platform/Error.h"

#include <QString>

// A file that could not be opened or read; it reaches the caller (and, when
// nobody catches it, the application-wide error handler).
class FileError : public Error {
public:
    using Error::Error;
};
