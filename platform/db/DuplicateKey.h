#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace db {

// A row refused because another row already holds its key, as the refusal
// names it:
//   violation of PRIMARY or UNIQUE KEY constraint "INTEG_16" on table "DESFOR"
//   Problematic key value is ("CODIF" = 11)
struct DuplicateKey {
    struct Part {
        QString column;
        QString value;   // as the user typed it: a text without the database's quotes
    };
    QString table;
    QList<Part> parts;   // the key's columns, in the key's order
};

// The refused key of such a refusal in a database error text; none for any
// other error, and none when the text does not give the key's value (servers
// before Firebird 2.5 leave it out).
std::optional<DuplicateKey> duplicateKeyIn(const QString& errorText);

// What the user is told of it, each column named as the user knows it (the
// window's heading, else the column's name): Já existe um registro com o
// campo "Código" igual a 11. Informe outro valor.
QString duplicateKeyText(const QList<DuplicateKey::Part>& namedParts);

} // namespace db
