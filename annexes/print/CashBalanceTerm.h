#pragma once

#include "annexes/print/AnnexDescription.h"

#include <QString>
#include <functional>

// The cash-balance term ("Termo de Verificação de Saldo"): a one-page
// statement of the cash and bank balances at the end of the chosen month,
// each amount also written out in words, signed by the entity's officers.
// It runs through the annex printer like an annex, with a page of its own.
namespace annex {

// The term's two texts. The first holds the tags <saldocaixa>,
// <saldocorrente> and <saldototal>; the second none.
extern const QString kTermBalanceText;
extern const QString kTermCountText;

// The three balances as the term reads them from its one row.
inline const QString kCashBalanceField = QStringLiteral("SALDOCAIXA");
inline const QString kBankBalanceField = QStringLiteral("SALDOCORRENTE");
inline const QString kTotalBalanceField = QStringLiteral("SALDOTOTAL");

// The text with every "<tag>" replaced by tagValue(tag), read from left to
// right; tagValue returns an empty text for a tag it does not know, so the
// tag disappears with its brackets. A "<" without a closing ">" is kept as
// written, with the rest of the text.
QString replaceTags(const QString& text, const std::function<QString(const QString&)>& tagValue);

// An amount as the term prints it: "R$1.234,56 (um mil, duzentos e trinta e
// quatro reais e cinquenta e seis centavos)"; zero gives "R$0,00 ()".
QString termAmount(const Decimal& amount);

// The query of the one row with the three balances up to the month's last day.
QString cashBalanceTermQuery(const AnnexQueryInputs& in);

AnnexDescription cashBalanceTerm();

} // namespace annex
