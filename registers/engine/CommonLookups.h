#pragma once

#include "registers/engine/RegisterDescription.h"

// The lookups many registers share, and the field descriptions that use them.
namespace reg {

inline const QString entityLookupName = QStringLiteral("ENTIDADE");
inline const QString lawLookupName = QStringLiteral("LEI");

// EMPRESA: entity code edit with the entity pick button ("Entidade").
FieldDescription entityField(const QString& field = QStringLiteral("EMPRESA"));

// A code of a standard file: located in `codeColumn`, described by
// `descriptionColumn`, picked in the standard-file pick window `title`.
LookupDescription stdFileLookup(const QString& name, const QString& file, const QString& codeColumn,
                         const QString& descriptionColumn, const QString& title, const QString& field);

// The shared lookups by name (entity, law); null for any other name.
const LookupDescription* sharedLookup(const QString& name);

// The entity of a typed code: found when TABEMPRESA holds it.
bool entityExists(QueryRunner& queries, const QString& code);

} // namespace reg
