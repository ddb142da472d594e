#pragma once

#include <QDate>
#include <QString>

// Literals for the few statements that are built as text. Values typed by
// users or read from data otherwise travel as bound parameters.
namespace sql {

// The text between single quotes, every single quote doubled:
// Mirassol d'Oeste -> 'Mirassol d''Oeste'.
QString quotedStr(const QString& text);

// A date literal written day first, 'dd.mm.yyyy', as the database reads it.
QString dateLiteral(const QDate& date);

} // namespace sql
