#pragma once

#include <QString>
#include <stdexcept>

// A failure with the program's own message (the Portuguese text the user
// sees); the application-wide error handler shows text().
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
