#include "layouts/LoanTerm.h"

#include "core/TextRoutines.h"

namespace gen::assets {

LoanTerm loanTerm(const QString& number, const QString& year, const QString& groupAndPlate)
{
    const QString digits = onlyDigits(number);
    const long long value = digits.left(5).rightJustified(5, QLatin1Char('0')).toLongLong();
    if (value != 0)
        return {intZero(11, digits.toLongLong()) + QLatin1Char('/') + year, std::nullopt};
    if (groupAndPlate.isEmpty())
        return {QString(), LoanTermFinding{QStringLiteral("Número do Termo do Comodato não pode ser vazio"),
                                           QStringLiteral(" ")}};
    return {QString(),
            LoanTermFinding{QStringLiteral("Número do Termo não pode ser vazio"),
                            QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o "
                                           "patrimônio Grupo/Chapa: ")
                                + groupAndPlate}};
}

Derive loanTermOfRow(std::function<QString(const Row&)> groupAndPlate)
{
    return {LoanTermText, [groupAndPlate](Row& r) {
                const LoanTerm term = loanTerm(r.text("COMD_NUMTERMO"), r.text("ANO"),
                                               groupAndPlate ? groupAndPlate(r) : QString());
                if (term.finding)
                    r.error(term.finding->description, term.finding->howToFix);
                return Value(term.text);
            }};
}

} // namespace gen::assets
