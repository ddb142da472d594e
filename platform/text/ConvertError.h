#pragma once

#include "platform/Error.h"

#include <QString>

// A text that should have been a number or a date and is not. The program
// lets it reach the application-wide error handler, which shows its text.
class ConvertError : public Error {
public:
    using Error::Error;
};
