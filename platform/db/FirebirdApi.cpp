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

// The codes, string arguments and system error of a status vector.
StatusDetail detailOf(const ISC_STATUS* v)
{
    StatusDetail d;
    while (v && *v != isc_arg_end) {
        const ISC_STATUS kind = *v++;
        switch (kind) {
        case isc_arg_gds:
            d.codes.append(long(*v++));
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            d.arguments.append(messageText(reinterpret_cast<const char*>(*v++)));
            break;
        case isc_arg_cstring: {
            const auto length = qsizetype(*v++);
            const char* text = reinterpret_cast<const char*>(*v++);
            d.arguments.append(messageText(QByteArray(text, length).constData()));
            break;
        }
        case isc_arg_unix:
        case isc_arg_win32:
            if (!d.systemError) {
                d.systemError = long(*v);
                d.windowsError = kind == isc_arg_win32;
            }
            ++v;
            break;
        default:   // a number, a warning or another system's code: one value
            ++v;
            break;
        }
    }
    return d;
}

} // namespace

Firebird::IMaster* master()
{
    return Firebird::fb_get_master_interface();
}

Error errorFrom(const ISC_STATUS* vector)
{
    const int sqlCode = int(isc_sqlcode(vector));
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = vector;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << messageText(buffer);
    return Error(lines, sqlCode, detailOf(vector));
}

} // namespace db::fb
