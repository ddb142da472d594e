#pragma once

#include "platform/Error.h"

#include <QStringList>

namespace db {

// A failed database call. The text is Firebird's own status-vector lines
// ("Dynamic SQL Error", "SQL error code = -204", "Table unknown", "ZEVAZ_X",
// "At line 1, column 15") joined by "\n"; the error handling of the program
// reads table and column names out of those lines, so they are kept as given.
class Error : public ::Error {
public:
    Error(QStringList lines, int sqlCode, long gdsCode);
    // An error raised by this layer itself (no Firebird status).
    explicit Error(const QString& text);

    QStringList lines() const { return m_lines; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }

private:
    QStringList m_lines;
    int m_sqlCode = 0;
    long m_gdsCode = 0;
};

} // namespace db
