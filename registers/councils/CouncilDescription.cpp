/*
 * Builds the label for a council code from the ZEVAZ_CONSMUNIC row whose codigo matches, keeping
 * "empty" (nothing to look for) apart from nullopt (no such council).
 */
#include "registers/councils/CouncilDescription.h"

#include "core/TextRoutines.h"

namespace reg::councils {

std::optional<QString> councilDescription(QueryRunner& queries, const QString& entity, const QString& code)
{
    if (isEmptyOrBlank(entity) || isEmptyOrBlank(code))
        return QString();
    bool ok = false;
    // A code that does not parse as an integer, such as "A1", counts as unknown and gives nullopt,
    // not an empty label.
    const std::int64_t n = code.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const auto row = queries.firstRow(
        QStringLiteral("select tipo_conselho, natureza, datainicio from ZEVAZ_CONSMUNIC where codigo = ?"), {Value(n)});
    if (!row)
        return std::nullopt;
    // An invalid or null start date leaves the text after "Data Inicio: " empty instead of failing
    // the label.
    const QDate start = row->at(2).asDate();
    return QStringLiteral("Tipo Conselho: ") + row->at(0).asText() + QStringLiteral(" - Natureza: ")
        + row->at(1).asText() + QStringLiteral(" - Data Inicio: ")
        + (start.isValid() ? start.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace reg::councils
