/*
 * Writes a record set's change log back to one database table as SQL. describeTarget reads the
 * database's system tables to match the record set's storage slots to writable table columns and
 * to pick the key columns. applyUpdates replays the changes in the order they were made, each as
 * an INSERT, UPDATE or DELETE with bound parameters. It gathers every refusal in m_errors and then
 * either commits or rolls everything back. After a commit, key values returned by INSERT …
 * RETURNING go back into the rows through StoreAccess::replaceRows, and the change log is merged.
 */
#include "platform/data/Provider.h"

#include "platform/data/FieldCodec.h"
#include "platform/data/QueryLoader.h"
#include "platform/data/RowBlob.h"
#include "platform/data/StoreAccess.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <optional>

namespace data {

using detail::RowBlob;
using detail::StoreAccess;

// Built again for each apply by describeTarget. Each column keeps both the record set's field
// index and its storage slot, because lookup fields have a field index but no slot.
struct Provider::Target {
    struct Column {
        int field;        // record set column
        int slot;         // its storage slot
        QString sql;      // quoted database column name
        bool blob;        // memo or binary: never compared
    };
    QString table;                  // quoted
    std::vector<Column> columns;    // the table's writable columns that the record set holds
    std::vector<std::size_t> keys;  // into columns; empty: rows found by every value
};

namespace {

const QString kSavepoint = QStringLiteral("ZEVAZ_APPLY");

// Doubles each embedded quote, so a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// A table name as the system tables hold it: unquoted names in capitals.
QString storedName(const QString& name)
{
    // For example, "Cli" (with its quotes) gives Cli with its case kept, and " cli " gives CLI.
    // The size check keeps a lone quote character from being taken as a quoted empty name.
    const QString t = name.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.mid(1, t.size() - 2);
    return t.toUpper();
}

// Runs a one-column query and returns each row's value as text. Values are trimmed, so names
// padded with blanks compare equal to plain ones.
QStringList strings(db::Connection& connection, const QString& sql, const QList<Value>& params)
{
    db::Query q(connection);
    q.prepare(sql);
    q.execute(params);
    QStringList out;
    while (q.next()) out.append(q.value(0).asText().trimmed());
    return out;
}

// Compares one slot's stored bytes. Two nulls are the same, and a null never equals a value. Only
// columns that differ go into an UPDATE.
bool sameRow(const RowBlob& a, const RowBlob& b, int slot)
{
    if (a.isNull(slot) != b.isNull(slot)) return false;
    return a.isNull(slot) || a.bytes(slot) == b.bytes(slot);
}

Value slotValue(const RecordSet& rs, const RowBlob& row, const Provider::Target::Column& c)
{
    return row.isNull(c.slot) ? Value() : detail::loadValue(rs.field(c.field), row.bytes(c.slot));
}

} // namespace

Provider::Provider(db::Connection& connection, const QString& sql, const QString& table)
    : m_connection(connection), m_sql(sql), m_table(table)
{
}

// openQuery leaves the record set read-only, so it is made editable again here.
void Provider::open(RecordSet& rs, const QList<Value>& params)
{
    openQuery(rs, m_connection, m_sql, params);
    rs.setReadOnly(false);
    // What is typed into it goes to the database, which holds Windows-1252 only.
    rs.setRefuseUnencodableText(true);
}

Provider::Target Provider::describeTarget(const RecordSet& rs)
{
    QString table = m_table;
    // Without a table name, the distinct origin tables of the fields are collected, compared
    // without case. A join of two tables gives two and a statement of computed columns only gives
    // none; either way the call throws.
    if (table.isEmpty()) {
        QStringList tables;
        for (const FieldDef& f : rs.fields())
            if (!f.originTable.isEmpty() && !tables.contains(f.originTable, Qt::CaseInsensitive)) tables.append(f.originTable);
        if (tables.size() != 1)
            throw DataError(QStringLiteral("Não foi possível saber em qual tabela gravar as alterações: a consulta "
                                           "não lê exatamente uma tabela."));
        table = quoted(tables.first());
    }
    // A name given already quoted keeps its case with the quotes removed. Any other name goes
    // through storedName.
    const QString stored = table.startsWith(QLatin1Char('"')) ? table.mid(1, table.size() - 2) : storedName(table);

    const QStringList writable = strings(m_connection,
        QStringLiteral("SELECT RF.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL"),
        {stored});
    // No row means the table does not exist or has no column that is not computed.
    if (writable.isEmpty()) throw DataError(QStringLiteral("A Tabela \"%1\" não foi encontrada no banco de dados.").arg(stored));

    Target t;
    t.table = quoted(stored);
    // The slot advances for every non-lookup field, even for calculated or skipped ones. This
    // keeps it equal to the slot that applyFields gave the field in the stored rows.
    int slot = 0;
    for (int f = 0; f < rs.fieldCount(); ++f) {
        const FieldDef& def = rs.field(f);
        if (def.isLookup()) continue;
        const int mySlot = slot++;
        if (def.calculated) continue;
        // Fields that a join brought in from other tables are not written.
        if (!def.originTable.isEmpty() && def.originTable.compare(stored, Qt::CaseInsensitive) != 0) continue;
        const QString wanted = def.originField.isEmpty() ? def.name : def.originField;
        QString column;
        // An exact match wins; otherwise the first case-insensitive match is used. With writable
        // columns Nome and NOME, wanted NOME gives NOME and wanted nome gives Nome.
        for (const QString& w : writable)
            if (w == wanted || (column.isEmpty() && w.compare(wanted, Qt::CaseInsensitive) == 0)) column = w;
        if (column.isEmpty()) continue;
        t.columns.push_back({f, mySlot, quoted(column), def.kind == FieldKind::Memo || def.kind == FieldKind::Binary});
    }

    QStringList keys;
    for (const QString& k : m_keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) keys.append(k.trimmed());
    const bool given = !keys.isEmpty();
    if (!given) {
        keys = strings(m_connection,
            QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                           "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                           "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                           "ORDER BY S.RDB$FIELD_POSITION"),
            {stored});
    }
    // Keys given by the caller are matched to record set field names. Primary key columns from the
    // database are matched to the database column name, taken from the quoted SQL name without its
    // outer quotes.
    for (const QString& k : keys) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < t.columns.size(); ++i) {
            const FieldDef& def = rs.field(t.columns[i].field);
            const QString name = given ? def.name : t.columns[i].sql.mid(1, t.columns[i].sql.size() - 2);
            if (name.compare(k, Qt::CaseInsensitive) == 0) found = i;
        }
        if (!found) {
            if (given) throw DataError(QStringLiteral("O campo chave %1 não é um campo da tabela %2.").arg(k, stored));
            t.keys.clear();   // the record set lacks part of the key: find rows by every value
            break;
        }
        t.keys.push_back(*found);
    }
    return t;
}

// Returns the number of failed changes. On failure the record set keeps its whole change log, so
// the same call can be tried again.
int Provider::applyUpdates(RecordSet& rs)
{
    m_errors.clear();
    // Posting can throw, for example when a required column is empty. It does so before any
    // statement runs.
    if (rs.state() != EditState::Browse) rs.post();
    const auto changes = StoreAccess::changes(rs);
    // With nothing to apply, no system tables are read and no transaction is started.
    if (changes.empty()) return 0;
    const Target target = describeTarget(rs);
    const int slotCount = StoreAccess::slotCount(rs);
    const auto& rows = StoreAccess::rows(rs);
    const auto& deleted = StoreAccess::deleted(rs);

    // The condition that finds a row by its original values.
    auto where = [&](const RowBlob& original, QList<Value>& params) {
        QStringList terms;
        auto add = [&](const Target::Column& c) {
            const Value v = slotValue(rs, original, c);
            if (v.isNull()) {
                terms.append(c.sql + QLatin1String(" IS NULL"));
            } else {
                terms.append(c.sql + QLatin1String(" = ?"));
                params.append(v);
            }
        };
        // When rows are found by every value, memo and binary columns are left out of the
        // condition.
        if (!target.keys.empty()) {
            for (std::size_t k : target.keys) add(target.columns[k]);
        } else {
            for (const auto& c : target.columns)
                if (!c.blob) add(c);
        }
        return terms.join(QLatin1String(" AND "));
    };
    // Exactly one row is expected. When many rows are allowed, an UPDATE that changes 3 rows is
    // accepted, but a DELETE that removes 3 rows is still reported. Zero rows gets the not-found
    // message.
    auto expectOne = [&](qint64 affected, UpdateStatus change) {
        if (affected == 1) return;
        if (m_manyRows && affected > 1 && change == UpdateStatus::Modified) return;
        m_errors.append({change, affected == 0 ? QStringLiteral("Registro não encontrado ou alterado por outro usuário.")
                                               : QStringLiteral("Mais de um registro corresponde ao registro alterado.")});
    };

    // Inside a caller's transaction a savepoint is used instead. A failed apply then undoes only
    // its own statements and leaves the caller's transaction open.
    const bool ownTransaction = !m_connection.inTransaction();
    if (ownTransaction) m_connection.startTransaction();
    else m_connection.execute(QStringLiteral("SAVEPOINT ") + kSavepoint);

    std::vector<std::pair<std::size_t, std::string>> assigned;   // inserted rows with the database's key values
    // Changes come in sequence order, so the edits reach the database in the order they were made.
    for (const auto& change : changes) {
        try {
            if (change.status == UpdateStatus::Inserted) {
                const detail::RowRef data = rows[change.index].data;
                const RowBlob row(data, slotCount);
                QStringList names, marks;
                QList<Value> params;
                for (const auto& c : target.columns) {
                    // Null columns are left out of the INSERT so the database fills in their
                    // defaults. A row with no value at all uses DEFAULT VALUES.
                    if (row.isNull(c.slot)) continue;
                    names.append(c.sql);
                    marks.append(QStringLiteral("?"));
                    params.append(slotValue(rs, row, c));
                }
                QString sql = names.isEmpty()
                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target.table)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target.table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
                if (target.keys.empty()) {
                    m_connection.execute(sql, params);
                    continue;
                }
                QStringList keyNames;
                for (std::size_t k : target.keys) keyNames.append(target.columns[k].sql);
                // RETURNING reads back the key values as the database stored them, including
                // values set by triggers.
                sql += QLatin1String(" RETURNING ") + keyNames.join(QLatin1String(", "));
                db::Query q(m_connection);
                q.prepare(sql);
                q.execute(params);
                if (!q.next()) continue;
                // The row is encoded again slot by slot, with each key slot replaced by the value
                // the database returned. For example, key ID in slot 0 inserted as null and
                // returned as 42 yields the same row with 42 in slot 0.
                detail::RowBuilder b;
                b.start(slotCount);
                int slot = 0;
                for (int f = 0; f < rs.fieldCount(); ++f) {
                    if (rs.field(f).isLookup()) continue;
                    Value v = row.isNull(slot) ? Value() : detail::loadValue(rs.field(f), row.bytes(slot));
                    for (std::size_t k = 0; k < target.keys.size(); ++k)
                        if (target.columns[target.keys[k]].slot == slot) v = q.value(int(k));
                    detail::storeValue(b, rs.field(f), v);
                    ++slot;
                }
                // Only rows whose bytes actually changed are queued, so an INSERT whose keys came
                // back unchanged leaves its row alone.
                if (b.bytes() != data.view()) assigned.emplace_back(change.index, std::string(b.bytes()));
            } else if (change.status == UpdateStatus::Modified) {
                // Only columns whose stored bytes differ from the original go into SET. An edit
                // that restored every value leaves sets empty, and no statement runs.
                const RowBlob now(rows[change.index].data, slotCount), original(rows[change.index].original, slotCount);
                QStringList sets;
                QList<Value> params;
                for (const auto& c : target.columns) {
                    if (sameRow(now, original, c.slot)) continue;
                    sets.append(c.sql + QLatin1String(" = ?"));
                    params.append(slotValue(rs, now, c));
                }
                if (sets.isEmpty()) continue;
                // The condition's parameters follow the SET parameters in the same list.
                const QString cond = where(original, params);
                expectOne(m_connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                   .arg(target.table, sets.join(QLatin1String(", ")), cond),
                                               params),
                          change.status);
            } else {
                QList<Value> params;
                // For a deleted change, the index points into the deleted list, and the row is
                // found by its original values.
                const QString cond = where(RowBlob(deleted[change.index].original, slotCount), params);
                expectOne(m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(target.table, cond), params),
                          change.status);
            }
        } catch (const db::Error& e) {
            // A refused change is recorded and the loop goes on, so errors() lists every refusal,
            // not just the first.
            m_errors.append({change.status, e.message()});
        }
    }

    if (m_errors.isEmpty()) {
        try {
            if (ownTransaction) m_connection.commit();
            else m_connection.execute(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
        } catch (const db::Error& e) {
            // A failed commit or release is recorded with status Unmodified, because it belongs to
            // no single change.
            m_errors.append({UpdateStatus::Unmodified, e.message()});
        }
    }
    if (!m_errors.isEmpty()) {
        if (ownTransaction) {
            // The provider's own transaction is rolled back only while it is still open.
            if (m_connection.inTransaction()) m_connection.rollback();
        } else {
            // Rolling back to the savepoint and then releasing it leaves the caller's transaction
            // as it was before the apply.
            m_connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
            m_connection.execute(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
        }
        return int(m_errors.size());
    }
    // Returned key values are stored before the log is merged; merging then marks every row
    // Unmodified.
    StoreAccess::replaceRows(rs, std::move(assigned));
    rs.mergeChangeLog();
    return 0;
}

} // namespace data
