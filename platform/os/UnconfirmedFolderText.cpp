/*
 * Builds the Portuguese messages for a change that reached the disk while the sync of its folder
 * was refused. One helper composes the folder clause with the system's reason and a warning in the
 * singular or the plural. The public functions either append that clause to the caller's "done"
 * text or use it as a sentence of its own.
 */
#include "platform/os/UnconfirmedFolderText.h"

#include "platform/os/FileErrorText.h"

#include <QDir>

namespace {

QString unconfirmedFolder(const QString& folder, const std::error_code& error, bool several)
{
    return QStringLiteral("o disco não confirmou a gravação da pasta \"%1\" (%2); se faltar energia, %3")
        .arg(QDir::toNativeSeparators(folder), systemErrorReason(error),
             several ? QStringLiteral("essas alterações podem se perder.") : QStringLiteral("essa alteração pode se perder."));
}

} // namespace

QString unconfirmedChangeMessage(const QString& done, const QString& folder, const std::error_code& error, bool several)
{
    return done + QStringLiteral(", mas ") + unconfirmedFolder(folder, error, several);
}

QString unconfirmedChangeSentence(const QString& folder, const std::error_code& error)
{
    QString text = unconfirmedFolder(folder, error, false);
    // The clause starts in lowercase so that it can follow ", mas "; standing alone, only its
    // first letter is raised.
    text[0] = text[0].toUpper();
    return text;
}

QString fileWasText(const QString& path, const QString& what)
{
    return QStringLiteral("O arquivo \"%1\" foi %2").arg(QDir::toNativeSeparators(path), what);
}
