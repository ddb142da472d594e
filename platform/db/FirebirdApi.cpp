#include "platform/db/FirebirdApi.h"

#include "platform/text/Cp1252.h"

#include <ibase.h>

#include <QStringDecoder>

namespace db::fb {
namespace {

// Object names in messages come as UTF-8 (system tables), data values as the
// database's Windows-1252 bytes: take a line as UTF-8 when it is valid UTF-8.
QString messageText(const char* text)
{
    const QByteArray bytes(text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? cp1252::decode(bytes) : decoded;
}

} // namespace

Firebird::IMaster* master()
{
    return Firebird::fb_get_master_interface();
}

Error errorFrom(const ISC_STATUS* vector)
{
    const long gdsCode = vector[0] == isc_arg_gds ? long(vector[1]) : 0;
    const int sqlCode = int(isc_sqlcode(vector));
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = vector;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << messageText(buffer);
    return Error(lines, sqlCode, gdsCode);
}

} // namespace db::fb
