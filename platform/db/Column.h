#pragma once

#include <QString>

namespace db {

// The declared type of a result column as Firebird describes it.
enum class Type { SmallInt, Integer, BigInt, Float, Double, Numeric, Date, Time, Timestamp,
                  Char, VarChar, TextBlob, BinaryBlob, Boolean };

struct Column {
    QString name;            // alias as the query names it
    QString relation;        // table, when known
    QString field;           // column of that table, when known
    Type type = Type::VarChar;
    int scale = 0;           // digits after the point (Numeric)
    int length = 0;          // characters for Char/VarChar
    bool nullable = true;
};

} // namespace db
