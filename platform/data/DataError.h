#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace data {

// A refused operation on a record set (a value that does not fit its column,
// an edit of a read-only set, an unknown column, a malformed filter).
class DataError : public std::exception {
public:
    explicit DataError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A data packet that cannot be read or a packet file that cannot be written.
class PacketError : public DataError {
public:
    using DataError::DataError;
};

} // namespace data
