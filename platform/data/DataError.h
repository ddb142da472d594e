#pragma once

#include "platform/Error.h"

namespace data {

// A refused operation on a record set (a value that does not fit its column,
// an edit of a read-only set, an unknown column, a malformed filter).
class DataError : public ::Error {
public:
    using ::Error::Error;
};

// A data packet that cannot be read or a packet file that cannot be written.
class PacketError : public DataError {
public:
    using DataError::DataError;
};

// A text to be saved that the database cannot hold: it keeps text in
// Windows-1252, and a character outside it would be stored as "?". Raised
// before anything is sent, so nothing is saved and the edit stays.
class UnencodableText : public DataError {
public:
    UnencodableText(QString field, QString character, QString message)
        : DataError(std::move(message)), m_field(std::move(field)), m_character(std::move(character))
    {
    }
    const QString& field() const { return m_field; }
    const QString& character() const { return m_character; }

private:
    QString m_field;
    QString m_character;
};

// "O campo NOME contém o caractere "中" (U+4E2D), que o Banco de Dados não
// consegue gravar." and what to do, for the field as the user knows it.
QString unencodableTextMessage(const QString& field, const QString& character);
// "O Campo DATAREF deve ser preenchido!!": a column that must have a value
// was left empty.
QString requiredColumnMessage(const QString& column);

// Raises UnencodableText, naming the column and the character, when the text
// holds a character that Windows-1252 lacks.
void refuseUnencodableText(const QString& column, const QString& text);

} // namespace data
