/*
 * Reads and changes the RB_RELATORIOS rows of one form and component, both upper-cased when the
 * set is built. rows() runs a fresh query on every call, and defaultLayout and byName search its
 * result. Every change goes through saving(), which wraps the change in a transaction, commits it,
 * or rolls it back and shows the error. The dayNumber pair converts between QDateTime and the
 * table's fractional day count.
 */
#include "core/LayoutSet.h"

#include "core/ErrorHandler.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace layoutmanager {

namespace {

// The zero of the day count; a moment on this date at midnight is day 0.
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0));

} // namespace

double dayNumber(const QDateTime& moment)
{
    // Rebuilt from its date and time alone, so the count follows the clock time shown and not the
    // time zone of moment. Dividing by the 86400000 milliseconds of a day turns noon on the day
    // after DayZero into 1.5.
    const QDateTime local(moment.date(), moment.time());
    return double(DayZero.msecsTo(local)) / 86400000.0;
}

QDateTime momentOfDayNumber(double days)
{
    // Rounds half away from zero to the nearest millisecond, so a value slightly off from
    // floating-point error still lands on the intended millisecond.
    return DayZero.addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5)));
}

LayoutSet::LayoutSet(db::Connection& connection, const QString& form, const QString& component)
    : m_connection(connection), m_form(form.toUpper()), m_component(component.toUpper())
{
}

QList<StoredLayout> LayoutSet::rows() const
{
    db::Query q(m_connection);
    q.prepare(QStringLiteral("SELECT CODIGO, NOME, MODIFICADO, PADRAO, CHAVE_VANTOREL, LAYOUT FROM RB_RELATORIOS "
                             "WHERE PASTA = 0 AND FORMULARIO = ? AND COMPONENTE = ? ORDER BY NOME"));
    q.execute({m_form, m_component});
    QList<StoredLayout> out;
    while (q.next()) {
        StoredLayout s;
        s.code = int(q.value(0).asInt());
        s.name = q.value(1).asText();
        // A NULL MODIFICADO leaves modified as an invalid QDateTime.
        if (!q.isNull(2))
            s.modified = momentOfDayNumber(q.value(2).asDouble());
        s.isDefault = q.value(3).asText() == QLatin1String("S");
        s.fromMaker = !q.isNull(4);
        s.layout = q.isNull(5) ? QByteArray() : q.value(5).asBytes();
        out.append(s);
    }
    return out;
}

std::optional<StoredLayout> LayoutSet::defaultLayout() const
{
    // Should several rows be marked, the first by name is taken.
    for (const StoredLayout& s : rows())
        if (s.isDefault)
            return s;
    return std::nullopt;
}

std::optional<StoredLayout> LayoutSet::byName(const QString& name) const
{
    for (const StoredLayout& s : rows())
        if (s.name == name)
            return s;
    return std::nullopt;
}

template <typename F>
bool LayoutSet::saving(F work)
{
    // Only a transaction begun here is committed or rolled back; one already open is left for its
    // owner to finish.
    const bool own = !m_connection.inTransaction();
    if (own)
        m_connection.startTransaction();
    try {
        work();
        if (own)
            m_connection.commit();
        return true;
    } catch (const Error& e) {
        if (own)
            m_connection.rollback();
        showDatabaseError(e.message());
        return false;
    }
}

bool LayoutSet::insert(const QString& name, const QByteArray& layout, bool isDefault)
{
    return saving([&] {
        // The default mark is cleared inside the same transaction as the insert, so a refused
        // insert leaves the old default in place.
        if (isDefault)
            m_connection.execute(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' "
                                                "WHERE PASTA = 0 AND FORMULARIO = ? AND COMPONENTE = ?"),
                                 {m_form, m_component});
        m_connection.execute(
            QStringLiteral("INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, "
                           "PADRAO, COMPONENTE) VALUES (0, 0, ?, 1, ?, ?, ?, ?, ?)"),
            {name, dayNumber(QDateTime::currentDateTime()), layout, m_form,
             isDefault ? QStringLiteral("S") : QStringLiteral("N"), m_component});
    });
}

bool LayoutSet::rename(int code, const QString& name)
{
    return saving([&] {
        m_connection.execute(QStringLiteral("UPDATE RB_RELATORIOS SET NOME = ? WHERE CODIGO = ?"), {name, code});
    });
}

bool LayoutSet::setLayout(int code, const QByteArray& layout)
{
    return saving([&] {
        m_connection.execute(QStringLiteral("UPDATE RB_RELATORIOS SET LAYOUT = ? WHERE CODIGO = ?"), {layout, code});
    });
}

bool LayoutSet::remove(int code)
{
    return saving([&] { m_connection.execute(QStringLiteral("DELETE FROM RB_RELATORIOS WHERE CODIGO = ?"), {code}); });
}

bool LayoutSet::markDefault(std::optional<int> code)
{
    return saving([&] {
        // Clearing every row first leaves at most one default when code is given, and none when it
        // is empty.
        m_connection.execute(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' "
                                            "WHERE PASTA = 0 AND FORMULARIO = ? AND COMPONENTE = ?"),
                             {m_form, m_component});
        if (code)
            m_connection.execute(QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'S' WHERE CODIGO = ?"), {*code});
    });
}

} // namespace layoutmanager
