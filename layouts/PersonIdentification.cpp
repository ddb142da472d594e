/*
 * Classifies a masked identification by its length and check digits, and builds two row steps. One
 * is a derive step that masks the row's identification column into PersonIdentifier. The other is
 * a routine that checks that identifier against CADASTRO_GERAL.
 */
#include "layouts/PersonIdentification.h"

#include "core/DocumentChecks.h"
#include "core/DocumentMasks.h"
#include "generator/LayoutMachinery.h"

namespace gen {

Identification judgeIdentification(const QString& masked)
{
    if (masked.isEmpty())
        return {IdentificationKind::Empty, IdentificationFault::Empty};
    // Length picks the kind before any digit check. For example, "000.000.000-00" has 14
    // characters and goes to isValidCpf, while a 13-character text is Other with InvalidLength.
    switch (masked.size()) {
    case 14:
        return {IdentificationKind::Cpf, isValidCpf(masked) ? IdentificationFault::None : IdentificationFault::InvalidCpf};
    case 18:
        return {IdentificationKind::Cnpj,
                isValidCnpj(masked) ? IdentificationFault::None : IdentificationFault::InvalidCnpj};
    default:
        return {IdentificationKind::Other, IdentificationFault::InvalidLength};
    }
}

Derive maskedIdentification(const QString& column)
{
    return {PersonIdentifier, [column](Row& r) {
                return Value(maskCnpjCpfCei(r.text(column)));
            }};
}

Step generalRegisterReference()
{
    return Step::routine([](Row& r) {
        // An empty identifier skips the foreign-key check, and the row is kept either way.
        if (!r.personIdentifier().isEmpty())
            r.machinery().checkForeignKey(QStringLiteral("CADASTRO_GERAL"), {QStringLiteral("CG_Identificacao")},
                                          {r.personIdentifier()});
        return RowAction::Keep;
    });
}

} // namespace gen
