/*
 * Finds a field by name ignoring case, a lookup by its exact name, and the first field a user can
 * type into rather than pick by code.
 */
#include "registers/engine/RegisterSpec.h"

#include "registers/engine/CommonLookups.h"

namespace reg {

const FieldSpec* RegisterSpec::field(const QString& name) const
{
    for (const FieldSpec& f : fields)
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const LookupSpec* RegisterSpec::lookupNamed(const QString& name) const
{
    for (const LookupSpec& l : lookups)
        if (l.name == name)
            return &l;
    // When no lookup of the register has this exact name, the shared lookups are searched; a
    // register's own lookup wins over a shared one of the same name.
    return sharedLookup(name);
}

QString RegisterSpec::firstEditable() const
{
    for (const FieldSpec& f : fields)
        if (f.editor != Editor::Code)
            return f.field;
    // Empty when there are no fields or every field is a code edit.
    return {};
}

} // namespace reg
