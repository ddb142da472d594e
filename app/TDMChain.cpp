#include "app/TDMChain.h"

#include "app/ErrorHandler.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageService.h"

namespace tdm {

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
    if (spec.keyMode == KeyMode::KeyOnly && spec.keyFields)
        dsp_.setKeyFields(QString::fromLatin1(spec.keyFields));
    if (spec.has(NewRecordZeroCode)) {
        cds_.setOnNewRecord([](data::RecordSet& rs) {
            if (rs.fieldIndex(QStringLiteral("CODIGO")) >= 0)
                rs.setValue(QStringLiteral("CODIGO"), Value(0));
        });
    }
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
    if (l.field && lookupSource_) {
        const data::RecordSet& source = lookupSource_(QString::fromLatin1(l.sourceChain));
        cds_.addLookupField(data::FieldDef::lookupField(
            QString::fromLatin1(l.field), data::FieldKind::Text, l.width,
            {&source, QString::fromLatin1(l.keyFields), QString::fromLatin1(l.sourceKeyFields),
             QString::fromLatin1(l.resultField)}));
    }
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

int Chain::save()
{
    if (cds_.state() != data::EditState::Browse)
        cds_.post();
    if (!connection_.inTransaction())
        connection_.startTransaction();
    const int erros = dsp_.applyUpdates(cds_);
    if (erros == 0) {
        connection_.commit();
    } else {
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
            msg::showMessage(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + error.message
                             + QStringLiteral("\r\rOperação Cancelada !!!"));
            break;
        case ErrorHook::None:
        case ErrorHook::TratarErro:
            break;
        }
    }
}

} // namespace tdm
