#pragma once

#include <QString>
#include <stdexcept>

// A text that should have been a number or a date and is not. The program
// lets it reach the application-wide error handler, which shows its text.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};
