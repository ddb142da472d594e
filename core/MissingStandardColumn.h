#pragma once

#include "core/AppError.h"

#include <QString>

// A column the program reads from one of the court's standard files that the
// file lacks: the folder holds the tables of another year or of another
// version of the court's system, and the program cannot use them.
class MissingStandardColumn : public AppError {
public:
    // path: the standard file as it was read; column: the column looked for.
    MissingStandardColumn(const QString& path, const QString& column);

    const QString& path() const { return m_path; }
    const QString& column() const { return m_column; }

private:
    QString m_path;
    QString m_column;
};

// O arquivo padrão "BANCO.XML" não tem a coluna "BCO_CODIGO" ... and what to
// do: bring the court's current standard files into the folder it names.
QString missingStandardColumnMessage(const QString& path, const QString& column);
