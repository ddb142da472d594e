#pragma once

#include <QString>

class QFileDevice;

// The reason a file operation failed, in the words the program shows to the
// user (Qt's own error texts are the operating system's, in English).
QString fileErrorReason(const QFileDevice& file);
