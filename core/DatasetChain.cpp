/*
 * Turns one chain spec into a working record set and provider. The constructor configures the
 * provider and installs record-set hooks: zero CODIGO on new rows, a required-field check before
 * post, and refused inserts. open() runs the SQL, then applies the spec's order, lookup column and
 * read-only state. post, edit and remove report failures through the spec's error hook and
 * rethrow. save() applies the change log in a transaction and commits only when nothing was
 * refused.
 */
#include "core/DatasetChain.h"

#include "core/ErrorHandler.h"
#include "platform/data/DataError.h"
#include "platform/db/Connection.h"
#include "platform/OutOfMemory.h"
#include "platform/messages/MessageService.h"

namespace maindata {

namespace {

// The ledger chains' message for a refused post or a refused change.
void showLedgerError(const QString& message)
{
    // The message sits between a fixed warning prefix and a cancellation suffix, separated by \r
    // pairs.
    msg::showFailure(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + message
                     + QStringLiteral("\r\rOperação Cancelada !!!"));
}

} // namespace

Chain::Chain(db::Connection& connection, const ChainSpec& spec,
             std::function<data::RecordSet&(const QString&)> lookupSource)
    : m_connection(connection)
    , m_spec(spec)
    , m_lookupSource(std::move(lookupSource))
    , m_provider(connection, spec.commandText())
{
    m_records.setObjectName(spec.nameText());
    if (spec.updateTable)
        m_provider.setTableName(spec.targetTable());
    // Key fields are set only in KeyOnly mode and only when the spec lists some.
    if (spec.keyMode == KeyMode::KeyOnly && spec.keyFields)
        m_provider.setKeyFields(QString::fromLatin1(spec.keyFields));
    if (spec.has(SharedRows))
        m_provider.setChangesMayMatchManyRows(true);
    if (spec.has(NewRecordZeroCode)) {
        m_records.setOnNewRecord([](data::RecordSet& rs) {
            // The field check leaves chains without a CODIGO column untouched.
            if (rs.fieldIndex(QStringLiteral("CODIGO")) >= 0)
                rs.setValue(QStringLiteral("CODIGO"), Value(0));
        });
    }
    if (spec.requiredFields) {
        // Names are split on ';', so "NOME;DATA" gives two checks; a listed name absent from the
        // record set is skipped.
        const QStringList required = QString::fromLatin1(spec.requiredFields).split(QLatin1Char(';'));
        m_records.setBeforePost([required](data::RecordSet& rs) {
            for (const QString& field : required)
                if (rs.fieldIndex(field) >= 0 && rs.value(field).isNull())
                    throw data::DataError(data::requiredColumnMessage(field));
        });
    }
    if (spec.has(RefuseInsert))
        m_records.setBeforeInsert([](data::RecordSet&) { return false; });
}

void Chain::setCommandText(const QString& sql)
{
    m_provider.setSql(sql);
}

void Chain::open(const QList<Value>& params)
{
    m_provider.open(m_records, params);
    if (m_spec.indexFields)
        m_records.setIndexFieldNames(QString::fromLatin1(m_spec.indexFields));
    const LookupSpec& l = m_spec.lookup;
    if (l.field && m_lookupSource) {
        const data::RecordSet& source = m_lookupSource(QString::fromLatin1(l.sourceChain));
        m_records.addLookupField(data::FieldDef::lookupField(
            QString::fromLatin1(l.field), data::FieldKind::Text, l.width,
            {&source, QString::fromLatin1(l.keyFields), QString::fromLatin1(l.sourceKeyFields),
             QString::fromLatin1(l.resultField)}));
    }
    // ReadOnly and QueryOnly both make the record set read-only, and this is reapplied on every
    // open.
    m_records.setReadOnly(m_spec.has(ReadOnly) || m_spec.has(QueryOnly));
}

void Chain::open(const QString& sql, const QList<Value>& params)
{
    setCommandText(sql);
    open(params);
}

void Chain::close()
{
    m_records.setFields({});
}

template <typename Step>
void Chain::guarded(Operation operation, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        reportOperationError(operation, exceptionText(error));
        // The rethrow passes the original exception on, so the hook only adds a message and never
        // swallows the failure.
        throw;
    }
}

void Chain::post()
{
    guarded(Operation::Post, [this] { m_records.post(); });
}

void Chain::edit()
{
    guarded(Operation::Edit, [this] { m_records.edit(); });
}

void Chain::remove()
{
    guarded(Operation::Delete, [this] { m_records.remove(); });
}

void Chain::reportOperationError(Operation operation, const QString& message)
{
    // Only DatabaseError and TrialBalance show anything for an operation, and TrialBalance only
    // for a refused post.
    switch (m_spec.errors) {
    case ErrorHook::DatabaseError:
        showDatabaseError(message);
        break;
    case ErrorHook::TrialBalance:
        if (operation == Operation::Post)
            showLedgerError(message);
        break;
    case ErrorHook::None:
    case ErrorHook::ReconcileDatabaseError:
    case ErrorHook::ReconcileTrialBalance:
        break;
    }
}

int Chain::save()
{
    if (m_records.state() != data::EditState::Browse)
        post();
    // An open transaction is reused, so the commit or rollback below also ends the caller's
    // transaction.
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
    const int errorCount = m_provider.applyUpdates(m_records);
    // Example: two refused changes give errorCount 2, the whole transaction rolls back, each
    // refusal is shown, and 2 is returned.
    if (errorCount == 0) {
        m_connection.commit();
    } else {
        m_connection.rollback();
        reportApplyErrors();
    }
    return errorCount;
}

void Chain::reportApplyErrors()
{
    for (const data::ApplyError& error : m_provider.errors()) {
        // Here the Reconcile hooks show messages like their plain counterparts, and None shows
        // nothing.
        switch (m_spec.errors) {
        case ErrorHook::DatabaseError:
        case ErrorHook::ReconcileDatabaseError:
            showDatabaseError(error.message);
            break;
        case ErrorHook::TrialBalance:
        case ErrorHook::ReconcileTrialBalance:
            showLedgerError(error.message);
            break;
        case ErrorHook::None:
            break;
        }
    }
}

} // namespace maindata
