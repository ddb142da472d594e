#pragma once

#include <QString>

#include <system_error>

class QFileDevice;

// The reason a file operation failed, in the words the program shows to the
// user (Qt's own error texts are the operating system's, in English).
QString fileErrorReason(const QFileDevice& file);
// The reason a file or folder could not be created by an operating-system
// call, in the same words.
QString systemErrorReason(const std::error_code& error);
