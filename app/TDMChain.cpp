/*
 * Wraps one chain-table entry: a record set fed by a provider over the shared connection, set up
 * with the entry's update table, key fields, index, lookup field and new-record or insert hooks.
 * Edit, post and delete report failures through the entry's error hook and then rethrow. Save
 * posts any pending edit, applies the changes inside a transaction, commits only when no change
 * was refused, and otherwise reports each refused change.
 */
#include "app/TDMChain.h"

#include "app/ErrorHandler.h"
#include "platform/data/DataError.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageService.h"

namespace tdm {

namespace {

// The ledger chains' message for a refused post or a refused change.
void showLedgerError(const QString& message)
{
    msg::showMessage(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + message
                     + QStringLiteral("\r\rOperação Cancelada !!!"));
}

QString messageOf(const std::exception& error)
{
    // Data errors carry their own message; any other exception gives its what() text.
    if (const auto* refused = dynamic_cast<const data::DataError*>(&error))
        return refused->message();
    return QString::fromUtf8(error.what());
}

} // namespace

Chain::Chain(db::Connection& connection, const ChainSpec& spec,
             std::function<data::RecordSet&(const QString&)> lookupSource)
    : connection_(connection)
    , spec_(spec)
    , lookupSource_(std::move(lookupSource))
    , dsp_(connection, spec.commandText())
{
    cds_.setObjectName(spec.nameText());
    if (spec.updateTable)
        dsp_.setTableName(spec.targetTable());
    // Key fields are passed only in key-only mode, and only when the entry names them.
    if (spec.keyMode == KeyMode::KeyOnly && spec.keyFields)
        dsp_.setKeyFields(QString::fromLatin1(spec.keyFields));
    if (spec.has(NewRecordZeroCode)) {
        cds_.setOnNewRecord([](data::RecordSet& rs) {
            // Chains over tables without a CODIGO field skip the assignment, so the flag does no
            // harm there.
            if (rs.fieldIndex(QStringLiteral("CODIGO")) >= 0)
                rs.setValue(QStringLiteral("CODIGO"), Value(0));
        });
    }
    // Returning false from the before-insert hook refuses every insert on this chain.
    if (spec.has(RefuseInsert))
        cds_.setBeforeInsert([](data::RecordSet&) { return false; });
}

void Chain::setCommandText(const QString& sql)
{
    dsp_.setSql(sql);
}

void Chain::open(const QList<Value>& params)
{
    dsp_.open(cds_, params);
    if (spec_.indexFields)
        cds_.setIndexFieldNames(QString::fromLatin1(spec_.indexFields));
    const LookupSpec& l = spec_.lookup;
    // The lookup field is added after each open, against the source chain that the callback
    // returns.
    if (l.field && lookupSource_) {
        const data::RecordSet& source = lookupSource_(QString::fromLatin1(l.sourceChain));
        cds_.addLookupField(data::FieldDef::lookupField(
            QString::fromLatin1(l.field), data::FieldKind::Text, l.width,
            {&source, QString::fromLatin1(l.keyFields), QString::fromLatin1(l.sourceKeyFields),
             QString::fromLatin1(l.resultField)}));
    }
    // Read-only and query-only entries both refuse edits.
    cds_.setReadOnly(spec_.has(ReadOnly) || spec_.has(QueryOnly));
}

void Chain::open(const QString& sql, const QList<Value>& params)
{
    setCommandText(sql);
    open(params);
}

void Chain::close()
{
    cds_.setFields({});
}

template <typename Step>
void Chain::guarded(Operation operation, Step step)
{
    try {
        step();
    } catch (const std::exception& error) {
        reportOperationError(operation, messageOf(error));
        // The hook shows the error and it is still rethrown, so callers see the failure too.
        throw;
    }
}

void Chain::post()
{
    guarded(Operation::Post, [this] { cds_.post(); });
}

void Chain::edit()
{
    guarded(Operation::Edit, [this] { cds_.edit(); });
}

void Chain::remove()
{
    guarded(Operation::Delete, [this] { cds_.remove(); });
}

void Chain::reportOperationError(Operation operation, const QString& message)
{
    switch (spec_.errors) {
    case ErrorHook::TratarErro:
        Tratar_Erro(message);
        break;
    case ErrorHook::Balancete:
        // Ledger chains show only refused posts here; edit and delete failures reach the caller
        // only through the rethrow.
        if (operation == Operation::Post)
            showLedgerError(message);
        break;
    case ErrorHook::None:
    case ErrorHook::ReconcileTratarErro:
    case ErrorHook::ReconcileBalancete:
        break;
    }
}

int Chain::save()
{
    if (cds_.state() != data::EditState::Browse)
        post();
    // A transaction that is already open on the connection is reused, and the commit or rollback
    // below ends it either way.
    if (!connection_.inTransaction())
        connection_.startTransaction();
    const int erros = dsp_.applyUpdates(cds_);
    if (erros == 0) {
        connection_.commit();
    } else {
        // A single refused change rolls back every row applied in this transaction.
        connection_.rollback();
        reportApplyErrors();
    }
    return erros;
}

void Chain::reportApplyErrors()
{
    for (const data::ApplyError& error : dsp_.errors()) {
        switch (spec_.errors) {
        case ErrorHook::ReconcileTratarErro:
            Tratar_Erro(error.message);
            break;
        case ErrorHook::Balancete:
        case ErrorHook::ReconcileBalancete:
            showLedgerError(error.message);
            break;
        case ErrorHook::None:
        case ErrorHook::TratarErro:
            break;
        }
    }
}

} // namespace tdm
