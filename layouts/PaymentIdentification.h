#pragma once

// What the payment, withholding and carried-over commitment layouts share:
// the court's payment number, the kind of a withholding derived from the
// revenue allocation it is credited to, and the organ and unit under which a
// commitment of an earlier year is reported.

#include "generator/LayoutDescription.h"
#include "layouts/NumberWithYear.h"

#include <QString>

namespace gen::payment {

// The payment number: the payment order as eleven digits, "/" and the
// four-digit year of the payment date (00000000042/2015); empty without the
// order or the year (NumberWithYear.h).
QString paymentNumber(const QString& order, const QString& year);
// The same from two source columns of the row.
ValueFn paymentNumberOf(const QString& orderColumn, const QString& yearColumn);
// The check that leaves out a row whose payment number would lack a part.
Check paymentNumberRequired(const NumberPart& order = {QStringLiteral("Ordem de Pagamento"), QStringLiteral("ORDPG")},
                            const NumberPart& year = {QStringLiteral("Ano"), QStringLiteral("ANOPAGAMENTO")});
// Where the payment orders are mended.
inline const QString PaymentOrderMenu = QStringLiteral("Módulo Contas > Ordem de Pagamento");

// Which rule set the withholding kind follows. The reversal layouts do not
// know the rule of the court accounts 2111301.
enum class PayrollDeposits { Kind05, NoRule };

// The withholding kind (TDBG_Codigo) as a select-list expression, first
// matching rule: court account 21111060000 -> 08; 2111102 -> 05; 2111301 -> 05
// (Kind05 only); 2111201, 2111202, 2111302 -> 06; 2111101 -> 10; 2111103 ->
// 13; 2111107 -> 17; revenue code 9113.05 -> 14; revenue code 1112.04.31,
// 1112.04.32, 1112.04.34 -> 06; anything else (no allocation too) -> 98.
//   courtAccount, revenueCode: the allocation's columns ("E.BALCO_TCE", "E.CODRE").
QString withholdingKindSql(const QString& courtAccount, const QString& revenueCode, PayrollDeposits rule);

// The origin of a withholding (DLIQ_OrigemDesconto) as a select-list
// expression: '1' for the commitments of element 11 (payroll), else '5'.
QString withholdingOriginSql(const QString& element);

// The organ and unit of a commitment as select-list expressions: those of its
// allocation, except for the allocations of commitments of earlier years
// (balance code beginning 3211), which take them from the commitment's former
// budget location CODLO_ANT (characters 3-4 the organ, 5-6 the unit).
//   allocation: the alias of DESDIS; commitment: the alias of DESPES.
//   cutOrgan: the allocation's organ cut to its first two characters.
QString reportedOrganSql(const QString& allocation, const QString& commitment, bool cutOrgan);
QString reportedUnitSql(const QString& allocation, const QString& commitment);

} // namespace gen::payment
