#pragma once

#include "registers/engine/RegisterData.h"

#include <QString>
#include <optional>

namespace reg::councils {

// The label beside a member's or meeting's council code: "Tipo Conselho: "
// type " - Natureza: " nature " - Data Inicio: " start date. Empty when the
// entity or the code is empty (nothing looked for); nullopt when no council
// has the code.
std::optional<QString> councilDescription(QueryRunner& queries, const QString& entity, const QString& code);

} // namespace reg::councils
