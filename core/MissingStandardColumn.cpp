/*
 * Builds the error raised when one of the court's standard files lacks a column the program reads.
 * The constructor hands the message to AppError and keeps the path and column for callers.
 */
#include "core/MissingStandardColumn.h"

#include <QDir>
#include <QFileInfo>

MissingStandardColumn::MissingStandardColumn(const QString& path, const QString& column)
    : AppError(missingStandardColumnMessage(path, column)), m_path(path), m_column(column)
{
}

QString missingStandardColumnMessage(const QString& path, const QString& column)
{
    // Only the file name goes into the first quote. The absolute folder, with native separators,
    // goes into the third, so a relative path still says where to bring the files.
    const QFileInfo file(path);
    return QStringLiteral("O arquivo padrão \"%1\" não tem a coluna \"%2\": ele não é o arquivo atual do TCE-MT "
                          "(pode ser de outro exercício ou de outra versão do Aplic).\r\r"
                          "Traga para a pasta \"%3\" os arquivos padrões atuais do TCE-MT e tente novamente.")
        .arg(file.fileName(), column, QDir::toNativeSeparators(file.absolutePath()));
}
