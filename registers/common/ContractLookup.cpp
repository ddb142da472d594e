/*
 * Builds the contract lookup: the pick window copies the chosen row's CODIGO into CONTRATO, and
 * `describe` checks a typed code against CONTRATOS.
 */
#include "registers/common/ContractLookup.h"

#include "registers/engine/RegisterData.h"

namespace reg {

LookupDescription contractLookup(const QString& name, bool (*hasCode)(const QString& text))
{
    LookupDescription l;
    l.name = name;
    l.pickWindow = QStringLiteral("TFrmLocContrato");
    l.pickTitle = QStringLiteral("Pesquisa Contratos");
    l.reads = {{QStringLiteral("CODIGO"), QStringLiteral("CONTRATO")}};
    l.describe = [hasCode](const LookupContext& c, const QString& code) -> std::optional<QString> {
        // Text that `hasCode` rejects gives an empty label, not nullopt, so it is never reported
        // as an unknown contract.
        if (!hasCode(code))
            return QString();
        const auto row = c.queries.firstRow(QStringLiteral("select CODIGO from CONTRATOS where CODIGO = ?"), {Value(code)});
        // A found row yields an empty label; nullopt marks a code that no CONTRATOS row has.
        return row ? std::optional<QString>(QString()) : std::nullopt;
    };
    return l;
}

} // namespace reg
