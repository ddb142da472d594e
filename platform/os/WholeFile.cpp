#include "platform/os/WholeFile.h"

#include "platform/os/FileErrorText.h"

#include <QFile>

#include <cerrno>

FileOutcome readWholeFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    QFile file(path);
    errno = 0;
    if (file.open(QIODevice::ReadOnly)) {
        errno = 0;
        bytes = file.readAll();
    }
    if (file.error() == QFileDevice::NoError)
        return {};
    const int osError = errno;
    bytes.clear();
    const QString reason = fileFailureReason(file, osError, FileAccess::UseExisting);
    return FileOutcome::failure(fileFailureMessage(QStringLiteral("ler"), path, reason), reason);
}
