#pragma once

#include <QString>

#include <system_error>

class QFileDevice;

// The reason a file operation failed, in the words the program shows to the
// user (Qt's own error texts are the operating system's, in English).
QString fileErrorReason(const QFileDevice& file);
// What the failed call did with its file: used one that should be there
// (read, opened, removed or renamed it), or created or wrote one. The two
// read the same system error differently: a path that is not there is the
// file itself for the first, the folder the new file would go in for the
// second. Without it, a call is taken for one that creates or writes.
enum class FileAccess { UseExisting, CreateOrWrite };

// The reason an operating-system call on a file or folder failed, in the
// same words: every error the system gives is said in Portuguese, one
// without words of its own by its number ("erro do sistema nº 200"), never
// in the system's English text.
QString systemErrorReason(const std::error_code& error, FileAccess access = FileAccess::CreateOrWrite);
// The same reason as a sentence ("Não há espaço no disco."), as the file
// messages put it after the file's name.
QString systemErrorSentence(const std::error_code& error, FileAccess access = FileAccess::CreateOrWrite);
// The reason a call on `file` has just failed: the operating system's, taken
// from `osError` (errno read right after the call) when it gave one, else the
// kind of error the file reports (a folder opened as a file is said as
// such); a sentence either way.
QString fileFailureReason(const QFileDevice& file, int osError, FileAccess access = FileAccess::CreateOrWrite);
// A failed file operation as the program says it: "Não foi possível <action>
// o arquivo "<path>". <reason>" (the path in the system's separators).
QString fileFailureMessage(const QString& action, const QString& path, const QString& reason);
// The same for an operation from one file to another: "Não foi possível
// <action> o arquivo "<path>" para "<target>". <reason>".
QString fileFailureMessage(const QString& action, const QString& path, const QString& target, const QString& reason);
// Why a file that is there cannot be written when its folder refuses the new
// file that takes its place (an atomic write): a sentence naming the folder.
QString folderRefusesNewFilesSentence(const QString& folder);
