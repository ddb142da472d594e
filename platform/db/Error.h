#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

namespace db {

// A failed database call. The text is Firebird's own status-vector lines
// ("Dynamic SQL Error", "SQL error code = -204", "Table unknown", "ZEVAZ_X",
// "At line 1, column 15") joined by "\n"; the error handling of the program
// reads table and column names out of those lines, so they are kept as given.
class Error : public std::exception {
public:
    Error(QStringList lines, int sqlCode, long gdsCode);
    // An error raised by this layer itself (no Firebird status).
    explicit Error(const QString& text);

    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    QStringList lines() const { return m_lines; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QStringList m_lines;
    int m_sqlCode = 0;
    long m_gdsCode = 0;
    QByteArray m_what;
};

} // namespace db
