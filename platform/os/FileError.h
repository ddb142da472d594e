#pragma once

#include <QString>
#include <stdexcept>

// A file that could not be opened or read; it reaches the caller (and, when
// nobody catches it, the application-wide error handler).
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
