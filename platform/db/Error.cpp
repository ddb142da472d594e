#include "platform/db/Error.h"

namespace db {

Error::Error(QStringList lines, int sqlCode, long gdsCode)
    : ::Error(lines.join(QLatin1Char('\n'))), m_lines(std::move(lines)), m_sqlCode(sqlCode), m_gdsCode(gdsCode)
{
}

Error::Error(const QString& text)
    : Error(text.split(QLatin1Char('\n')), 0, 0)
{
}

} // namespace db
