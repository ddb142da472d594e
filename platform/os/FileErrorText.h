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
// The same reason as a sentence ("Não há espaço no disco."), as the file
// messages put it after the file's name.
QString systemErrorSentence(const std::error_code& error);
// The reason a call on `file` has just failed: the operating system's, taken
// from `osError` (errno read right after the call) when it gave one, else the
// kind of error the file reports; a sentence either way.
QString fileFailureReason(const QFileDevice& file, int osError);
// A failed file operation as the program says it: "Não foi possível <action>
// o arquivo "<path>". <reason>" (the path in the system's separators).
QString fileFailureMessage(const QString& action, const QString& path, const QString& reason);
// The same for an operation from one file to another (a copy, a rename):
// "Não foi possível <action> o arquivo "<path>" para "<otherPath>". <reason>".
QString fileFailureMessage(const QString& action, const QString& path, const QString& otherPath, const QString& reason);
