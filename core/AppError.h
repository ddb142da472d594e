#pragma once

#include "platform/Error.h"

#include <QString>

// A failure with the program's own message (the Portuguese text the user
// sees); the application-wide error handler shows text().
class AppError : public Error {
public:
    using Error::Error;
};
