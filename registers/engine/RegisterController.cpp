#include "registers/engine/RegisterController.h"

#include "core/TextRoutines.h"
#include "platform/data/DataError.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/FieldControls.h"

#include <algorithm>

namespace reg {

namespace {

bool hasDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

bool isMasked(const FieldDescription* field)
{
    return field && (field->editor == Editor::Date || !field->mask.isEmpty());
}

// The law year as the law register keeps it (an integer); none when the text
// is no year at all, which no law matches.
std::optional<Value> lawYear(const Value& year)
{
    if (year.isNull())
        return std::nullopt;
    bool ok = false;
    const std::int64_t n = year.asText().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Value(n);
}

} // namespace

RegisterController::RegisterController(const RegisterDescription& description, RegisterData& data, QueryRunner& queries,
                                       RegisterView& view)
    : m_description(description), m_data(data), m_queries(queries), m_view(view), m_messages(description.messages ? *description.messages : MessagePolicy::of(description.messageStyle))
{
}

bool RegisterController::isBlank(const QString& text, const FieldDescription* field)
{
    if (isMasked(field))
        return !hasDigit(text);
    return isEmptyOrBlank(text);
}

void RegisterController::shown()
{
    enterBrowse();
    // A row an earlier window of this register left unsaved (closed by its
    // close box in edit mode) is discarded with the fresh rows.
    if (m_data.state() != data::EditState::Browse)
        m_data.cancel();
    m_data.reopen();
    m_view.showRecord();
    m_view.refreshDescriptions();
}

void RegisterController::enterEdit()
{
    m_mode = Mode::Edit;
    m_view.applyMode(Mode::Edit);
}

void RegisterController::enterBrowse()
{
    m_mode = Mode::Browse;
    m_view.applyMode(Mode::Browse);
    m_view.setCloseButton(m_messages.closeCaption(), true);
}

void RegisterController::include()
{
    if (m_beforeInclude)
        m_beforeInclude();
    enterEdit();
    m_newRow = true;
    m_data.append();
    if (m_description.key == KeyRule::GreatestPlusOne && m_description.keyAtInclude)
        assignKey();
    if (m_defaults)
        m_defaults(m_data);
    m_view.showRecord();
    m_view.refreshDescriptions();
    m_view.focusField(m_description.firstEditable());
    m_view.setCloseButton(m_messages.cancelCaption(), true);
    if (m_afterInclude)
        m_afterInclude();
}

void RegisterController::alter()
{
    if (m_data.recordCount() == 0) {
        m_messages.nothingToAlter();
        return;
    }
    enterEdit();
    m_data.edit();
    m_view.showRecord();
    if (m_description.alterFocusesFirst)
        m_view.focusField(m_description.firstEditable());
    m_view.setCloseButton(m_messages.cancelCaption(), true);
    if (m_afterAlter)
        m_afterAlter();
}

int RegisterController::applyInTransaction()
{
    m_errors = m_data.save();
    return m_errors;
}

bool RegisterController::remove()
{
    if (m_data.recordCount() == 0) {
        m_messages.nothingToDelete();
        return false;
    }
    if (m_beforeRemove && !m_beforeRemove())
        return false;
    if (!m_messages.confirmDelete())
        return false;
    if (!m_data.inTransaction())
        m_data.startTransaction();
    int errors = 0;
    try {
        m_data.remove();
        errors = applyInTransaction();
    } catch (...) {
        // Whatever stopped the deletion, it is undone and no transaction stays open.
        if (m_data.changeCount() > 0)
            m_data.cancelUpdates();
        if (m_data.inTransaction())
            m_data.rollback();
        throw;
    }
    if (errors != 0) {
        // The refused deletion is undone, so that no later save sends it unasked.
        m_data.cancelUpdates();
        m_view.showRecord();
        m_messages.deleteFailed();
        return false;
    }
    if (m_description.reopenAfterDelete)
        m_data.reopen();
    m_view.showRecord();
    m_view.refreshDescriptions();
    m_messages.deleted();
    return true;
}

bool RegisterController::requiredFieldsPresent(qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        const RequiredCheck& check = m_description.required[i];
        const bool failed = check.test ? !check.test(m_view)
                                       : isBlank(m_view.controlText(check.field), m_description.field(check.field));
        if (failed) {
            m_messages.requiredMissing(check.message);
            m_view.focusField(check.field);
            return false;
        }
        if (check.normalise)
            check.normalise(m_view);
    }
    return true;
}

std::optional<QString> RegisterController::typedValueProblem(const QString& field) const
{
    const FieldDescription* description = m_description.field(field);
    if (!description || description->editor == Editor::Code || description->readOnly || description->unbound)
        return std::nullopt;
    // The digits after the point the field or its column keeps: an amount is
    // never rounded to fit them. A whole number must fit its integer column.
    std::optional<int> decimals = description->decimals;
    std::optional<std::pair<std::int64_t, std::int64_t>> integers;
    const data::RecordSet& rs = m_data.recordSet();
    if (const int i = rs.fieldIndex(description->field); i >= 0) {
        const data::FieldDef& column = rs.field(i);
        if (data::isIntegerKind(column.kind)) {
            integers = data::integerRange(column.kind);
            decimals = decimals.value_or(0);
        } else if (column.kind == data::FieldKind::Decimal) {
            decimals = decimals.value_or(column.decimals);
        }
    }
    return reg::typedValueProblem(*description, m_view.controlText(description->field), decimals, integers);
}

void RegisterController::refuseTypedValue(const QString& field, const QString& message)
{
    msg::box(message, QStringLiteral("Atenção"), msg::Icon::Warning);
    m_view.focusField(field);
}

bool RegisterController::typedValuesValid()
{
    for (const FieldDescription& field : m_description.fields) {
        if (m_view.controlUnchanged(field.field))
            continue;
        if (const std::optional<QString> problem = typedValueProblem(field.field)) {
            refuseTypedValue(field.field, *problem);
            return false;
        }
    }
    return true;
}

bool RegisterController::extraChecksPass()
{
    for (const ExtraCheck& check : m_checks) {
        if (const auto failure = check(m_view)) {
            if (failure->systemWarning)
                msg::box(failure->message, QStringLiteral("Atenção"), msg::Icon::Warning);
            else if (failure->againstRegisters)
                m_messages.checkFailed(failure->message);
            else
                m_messages.requiredMissing(failure->message);
            m_view.focusField(failure->field);
            return false;
        }
    }
    return true;
}

bool RegisterController::lawExists()
{
    const LawCheck& law = *m_description.law;
    const Value number = m_data.value(law.numberField);
    const std::optional<Value> year = lawYear(m_data.value(law.yearField));
    // The law register keeps numbers typed in its window zero-filled to five
    // digits ("01180"); a law registered elsewhere may hold the plain number.
    const QString typed = number.asText().trimmed();
    bool numeric = false;
    const std::int64_t n = typed.toLongLong(&numeric);
    const QString padded = numeric ? QString::number(n).rightJustified(5, QLatin1Char('0')) : typed;
    const bool found = !number.isNull() && year
        && m_queries.firstRow(
            QStringLiteral("Select LEI_NUMERO from ZEVAZ_LEI where (LEI_Numero = ? or LEI_Numero = ?) and lei_ano = ?"),
            {Value(typed), Value(padded), *year});
    if (!found) {
        m_messages.checkFailed(law.message);
        m_view.focusField(law.numberField);
    }
    return found;
}

void RegisterController::writeControls()
{
    if (m_data.state() == data::EditState::Browse)
        m_data.edit();
    for (const FieldDescription& field : m_description.fields) {
        if (field.editor == Editor::Code || field.readOnly || field.unbound || m_view.controlUnchanged(field.field))
            continue;
        // A list shows nothing for a stored value that is none of its items;
        // the value is kept unless the user chooses an item.
        if (field.editor == Editor::List && m_view.controlText(field.field).isEmpty())
            continue;
        const Value typed = m_view.controlValue(field.field);
        if (!(typed == m_data.value(field.field)))
            m_data.setValue(field.field, typed);
    }
}

void RegisterController::assignKey()
{
    const auto row = m_queries.firstRow(QStringLiteral("Select Max(Codigo) as Codigo from %1").arg(m_description.table));
    std::int64_t next = 1;
    if (row && !row->isEmpty() && !row->first().isNull())
        next = row->first().asInt() + 1;
    if (next < 1)
        next = 1;
    m_data.setValue(m_description.keyField, Value(next));
}

bool RegisterController::confirm()
{
    if (m_mode != Mode::Edit)
        return false;
    const qsizetype checks = m_description.required.size();
    // A law check placed among the required fields splits them in two.
    const qsizetype lawAt = m_description.law && m_description.law->afterRequired >= 0
        ? std::min<qsizetype>(m_description.law->afterRequired, checks) : checks;
    const bool lawInside = lawAt < checks;
    // A value typed that is no date or no amount of its column is said as
    // such, before any check could take it for a missing one.
    if (!typedValuesValid())
        return false;
    if (!requiredFieldsPresent(0, lawAt) || (!lawInside && !extraChecksPass()))
        return false;
    try {
        writeControls();
    } catch (const data::UnencodableText& e) {
        // Nothing is saved and the typed text stays for the user to mend.
        const FieldDescription* description = m_description.field(e.field());
        const QString name = description && !description->caption.isEmpty() ? QLatin1Char('"') + description->caption + QLatin1Char('"')
                                                              : e.field();
        msg::box(data::unencodableTextMessage(name, e.character()), QStringLiteral("Atenção"), msg::Icon::Warning);
        m_view.focusField(e.field());
        return false;
    }
    if (m_description.law && !lawExists())
        return false;
    if (lawInside && (!requiredFieldsPresent(lawAt, checks) || !extraChecksPass()))
        return false;
    if (m_beforePost && !m_beforePost(m_data))
        return false;
    if (m_newRow && m_description.key == KeyRule::GreatestPlusOne && !m_description.keyAtInclude)
        assignKey();
    if (m_data.state() != data::EditState::Browse)
        m_data.post();
    if (applyInTransaction() != 0) {
        m_messages.saveFailed();
        return false;
    }
    m_messages.saved();
    m_newRow = false;
    enterBrowse();
    if (m_description.refreshOnLeavingEdit || m_description.reopenAfterSave)
        m_data.reopen();
    if (m_afterSave)
        m_afterSave();
    m_view.showRecord();
    m_view.refreshDescriptions();
    return true;
}

void RegisterController::close()
{
    if (m_mode == Mode::Browse)
        m_view.closeWindow();
    else
        cancel();
}

void RegisterController::cancel()
{
    m_newRow = false;
    enterBrowse();
    if (m_data.state() != data::EditState::Browse)
        m_data.cancel();
    // A row a refused save left in the change log is discarded with it.
    if (m_data.changeCount() > 0)
        m_data.cancelUpdates();
    // The refresh reads committed rows only once nothing of the refused
    // change is left to send, and before an open transaction ends.
    if (m_description.refreshOnLeavingEdit)
        m_data.reopen();
    if (m_data.inTransaction())
        m_data.rollback();
    m_view.showRecord();
    m_view.refreshDescriptions();
}

} // namespace reg
