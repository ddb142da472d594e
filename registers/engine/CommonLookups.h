#pragma once

#include "registers/engine/RegisterDescription.h"

#include <cstdint>
#include <optional>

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

// The entity code a typed text stands for: a whole number from 0 to the
// greatest an entity code column holds; nullopt for any other text, which no
// entity has (and which is not put to the database).
std::optional<std::int64_t> entityCodeOf(const QString& typed);

// The name of the entity of a typed code; nullopt when no entity has it.
std::optional<QString> entityName(QueryRunner& queries, const QString& code);

// The entity of a typed code: found when TABEMPRESA holds it.
bool entityExists(QueryRunner& queries, const QString& code);

} // namespace reg
