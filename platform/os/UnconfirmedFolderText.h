#pragma once

#include <QString>

#include <system_error>

// What the program says of a change that is made but that the disk did not
// confirm: the file is in its place (a rename put it there), but the disk
// refused the sync of the folder that holds the new name, so that a power
// cut may still undo it. No success, and no "could not write" either: the
// earlier file is gone, and a retry of a rename would not find its file.

// "<done>, mas o disco não confirmou a gravação da pasta "<folder>" (<the
// system's reason>); se faltar energia, essa alteração pode se perder."
// `done` says what was made ("O arquivo "<path>" foi gravado"); `several`
// speaks of several changes ("essas alterações podem se perder").
QString unconfirmedChangeMessage(const QString& done, const QString& folder, const std::error_code& error,
                                 bool several = false);
// The same, said of no file, as the reason a file operation gives: "O disco
// não confirmou a gravação da pasta "<folder>" (<reason>); se faltar
// energia, essa alteração pode se perder."
QString unconfirmedChangeSentence(const QString& folder, const std::error_code& error);
// "O arquivo "<path>" foi <what>" ("gravado"; "copiado para "<target>"").
QString fileWasText(const QString& path, const QString& what);
