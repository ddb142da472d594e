/*
 * Finds a description's fields and lookups by name, and the first control that takes the focus.
 */
#include "registers/engine/RegisterDescription.h"

#include "registers/engine/CommonLookups.h"

namespace reg {

const FieldDescription* RegisterDescription::field(const QString& name) const
{
    // Names match ignoring case, and the first match wins.
    for (const FieldDescription& f : fields)
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const LookupDescription* RegisterDescription::lookupNamed(const QString& name) const
{
    for (const LookupDescription& l : lookups)
        if (l.name == name)
            return &l;
    // A register's own lookup comes before a shared one of the same name.
    return sharedLookup(name);
}

QString RegisterDescription::firstEditable() const
{
    for (const FieldDescription& f : fields)
        if (f.editor != Editor::Code && !f.readOnly)
            return f.field;
    return {};
}

} // namespace reg
