#include "registers/engine/RegisterDescription.h"

#include "registers/engine/CommonLookups.h"

namespace reg {

const FieldSpec* RegisterDescription::field(const QString& name) const
{
    for (const FieldSpec& f : fields)
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const LookupSpec* RegisterDescription::lookupNamed(const QString& name) const
{
    for (const LookupSpec& l : lookups)
        if (l.name == name)
            return &l;
    return sharedLookup(name);
}

QString RegisterDescription::firstEditable() const
{
    for (const FieldSpec& f : fields)
        if (f.editor != Editor::Code)
            return f.field;
    return {};
}

} // namespace reg
