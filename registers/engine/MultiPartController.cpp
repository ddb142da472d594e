/*
 * Keeps the parts of a multi-part window in step. Each part's after-include and after-alter
 * callbacks call entered, which records the edited part in m_editing, disables the other parts
 * through PartsView and turns the close button into the cancel. While m_editing is set, include,
 * alter and remove do nothing, and only the edited part may save. Save and close both end in
 * cancel. Cancel clears m_editing, cancels every part, re-enables all parts and filters the
 * details again by the master's current key.
 */
#include "registers/engine/MultiPartController.h"

namespace reg {

MultiPartController::MultiPartController(QList<RegisterPart> parts, PartsView& view, QString masterKey)
    : m_parts(std::move(parts)), m_view(view), m_masterKey(std::move(masterKey))
{
    for (int i = 0; i < m_parts.size(); ++i) {
        RegisterPart& part = m_parts[i];
        // The callbacks capture this and the part's index, so the coordinator must outlive its
        // controllers' use of them.
        part.controller->setAfterInclude([this, i] { entered(i); });
        part.controller->setAfterAlter([this, i] { entered(i); });
        // A part with no link and no defaults of its own keeps its controller's defaults
        // untouched.
        if (part.linkField.isEmpty() && !part.defaults)
            continue;
        part.controller->setDefaults([this, i](RegisterData& data) {
            const RegisterPart& p = m_parts[i];
            if (!p.linkField.isEmpty()) {
                // The key is read when the new row is made, so the row takes the master's current
                // key. With an empty master, the link column is left unset.
                const Value key = masterKeyValue();
                if (!key.isNull())
                    data.setValue(p.linkField, key);
            }
            if (p.defaults)
                p.defaults(data);
        });
    }
}

Value MultiPartController::masterKeyValue() const
{
    // Needs at least one part. Gives a null key when the master has no rows.
    const RegisterData& master = *m_parts.front().data;
    return master.recordCount() > 0 ? master.value(m_masterKey) : Value();
}

void MultiPartController::shown()
{
    for (RegisterPart& part : m_parts)
        part.controller->shown();
    m_editing.reset();
    m_closeCaption = QStringLiteral("Fecha&r");
    m_view.setCloseButton(m_closeCaption, true);
    masterMoved();
}

void MultiPartController::masterMoved()
{
    // While a part is edited, the details keep the rows they were filtered to.
    if (m_editing)
        return;
    const Value key = masterKeyValue();
    // Starts at 1 because part 0 is the master.
    for (int i = 1; i < m_parts.size(); ++i)
        m_view.showDetailRows(i, m_parts[i].linkField, key);
}

void MultiPartController::entered(int part)
{
    // For example, altering part 2 of three disables parts 0 and 1 and leaves only part 2 usable.
    m_editing = part;
    for (int i = 0; i < m_parts.size(); ++i)
        m_view.setPartUsable(i, i == part);
    m_closeCaption = QStringLiteral("Cancela&r");
    m_view.setCloseButton(m_closeCaption, true);
}

void MultiPartController::include(int part)
{
    if (!m_editing)
        m_parts[part].controller->include();
}

void MultiPartController::alter(int part)
{
    if (!m_editing)
        m_parts[part].controller->alter();
}

bool MultiPartController::remove(int part)
{
    if (m_editing)
        return false;
    const bool removed = m_parts[part].controller->remove();
    // Only deleting a master row moves the master's current row, so only that re-lists the
    // details.
    if (removed && part == 0)
        masterMoved();
    return removed;
}

bool MultiPartController::save(int part)
{
    // Comparing an empty optional with an index is always unequal, so a save in browse mode, or of
    // a part other than the edited one, returns false.
    if (m_editing != part)
        return false;
    // A refused confirm leaves the part in edit mode.
    if (!m_parts[part].controller->confirm())
        return false;
    saved(part);
    return true;
}

void MultiPartController::saved(int part)
{
    (void)part;
    // The save ends like the cancel, with the code the database gave the
    // new row shown in its list.
    cancel();
}

void MultiPartController::close()
{
    if (m_editing)
        cancel();
    else
        m_view.closeWindow();
}

void MultiPartController::cancel()
{
    // Cleared first, because masterMoved at the end does nothing while m_editing is set.
    m_editing.reset();
    // Each part's cancel drops its pending row and a change the database
    // refused before its rows are read again, so that nothing of it is sent
    // later; the first open transaction found is rolled back.
    for (RegisterPart& part : m_parts)
        part.controller->cancel();
    for (int i = 0; i < m_parts.size(); ++i)
        m_view.setPartUsable(i, true);
    m_closeCaption = QStringLiteral("Fecha&r");
    m_view.setCloseButton(m_closeCaption, true);
    masterMoved();
}

} // namespace reg
