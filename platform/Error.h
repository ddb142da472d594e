#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The base of every error this program raises: a message in the words the
// user reads (Portuguese, or the database's own text), read through
// message(); what() gives the same text in UTF-8. Catching Error catches any
// of them; the error handler reads the message from here.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
