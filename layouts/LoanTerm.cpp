/*
 * Turns the register's term number and the year of its date into the loan files' term text, or
 * into a finding. It also wraps that as a row step that logs the finding as an error and stores
 * the text under COMD_NUMTERMO_TEXTO. That step drops a row whose term has a number but no year.
 */
#include "layouts/LoanTerm.h"

#include "core/TextRoutines.h"
#include "layouts/NumberWithYear.h"

namespace gen::assets {

LoanTerm loanTerm(const QString& number, const QString& year, const QString& groupAndPlate)
{
    const QString digits = onlyDigits(number);
    // Only the first five digits decide whether there is a number, so "00000123" counts as none;
    // the text, however, uses all the digits.
    const long long value = digits.left(5).rightJustified(5, QLatin1Char('0')).toLongLong();
    // For example, number "123" with year "2015" gives "00000000123/2015".
    if (value != 0 && !allTrim(year).isEmpty())
        return {intZero(11, digits.toLongLong()) + QLatin1Char('/') + year, std::nullopt};
    if (value != 0) {
        const QString asset = groupAndPlate.isEmpty() ? QString() : QStringLiteral(" do patrimônio Grupo/Chapa: ") + groupAndPlate;
        return {QString(),
                LoanTermFinding{incompleteNumberDescription(QStringLiteral("Número do Termo do Comodato"),
                                                            QStringLiteral("Termo: ") + number + QStringLiteral(", Ano: ")
                                                                + year),
                                QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e informe "
                                               "a data do Termo")
                                    + asset},
                true};
    }
    if (groupAndPlate.isEmpty())
        return {QString(), LoanTermFinding{QStringLiteral("Número do Termo do Comodato não pode ser vazio"),
                                           QStringLiteral(" ")}};
    return {QString(),
            LoanTermFinding{QStringLiteral("Número do Termo não pode ser vazio"),
                            QStringLiteral("Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o "
                                           "patrimônio Grupo/Chapa: ")
                                + groupAndPlate}};
}

Step loanTermOfRow(std::function<QString(const Row&)> groupAndPlate)
{
    // Without a groupAndPlate function the asset is empty, so the no-number finding's how-to-fix
    // is a single blank.
    return Step::routine([groupAndPlate](Row& r) {
        const LoanTerm term =
            loanTerm(r.text("COMD_NUMTERMO"), r.text("ANO"), groupAndPlate ? groupAndPlate(r) : QString());
        if (term.finding)
            r.error(term.finding->description, term.finding->howToFix);
        r.set(LoanTermText, Value(term.text));
        // leaveOut is set only for a number without a year; a term with no number keeps its row,
        // with empty text and an error.
        return term.leaveOut ? RowAction::Skip : RowAction::Keep;
    });
}

} // namespace gen::assets
