#pragma once

#include "generator/LayoutDescription.h"

#include <QString>

// The commissions of the asset register (PT_COMISSAO_REAV) that revalue,
// depreciate and take inventory of the assets, and their members
// (PT_MEMBRO_COM_REAV), as the asset files name them: a commission by the
// number of the ordinance that appointed it, a member by registration number
// or CPF.
namespace gen::assets {

// The select-list columns of the ordinance of the commission `alias`:
// PORTARIA_COM (its number) and ANO_PORTARIA (the year of its date).
QString ordinanceColumnsSql(const QString& alias);

// The court's ordinance number: the digits of the number in eleven, "/" and
// the year ("00000000125/2015"); empty for an ordinance without a digit in
// its number or without a date (NumberWithYear.h).
QString ordinanceNumber(const QString& number, const QString& year);
// The ordinance number of a row selected with ordinanceColumnsSql.
ValueFn ordinanceNumberOfRow();
// The check that leaves out a row whose ordinance number would lack a part;
// `applies` limits it to the rows that name an ordinance.
Check ordinanceNumberRequired(Condition applies = always());

// Every commission appointed in the month of the load (whatever it was
// appointed for), with its ordinance columns and date DTPORTARIA_COM; every
// entity's.
QString commissionsAppointedInMonthQuery(const RunContext& run);

// The members of the commissions appointed in the month of the load, one row
// per member with the ordinance columns, the commission's date DTPORTARIA_COM
// (or, `distinct`, once per ordinance and identification, without the date)
// and the member's
// identification under the names `identifierColumn` ("MAT" + registration
// number for type "1", else "CPF" + CPF, "0" for a missing one) and
// `typeColumn` (the first character of the member's type).
QString commissionMembersQuery(const RunContext& run, bool distinct, const QString& identifierColumn,
                               const QString& typeColumn);

// The origin under which a member's identification is judged.
inline const QString CommissionOrigin = QStringLiteral("PATRIMONIO");

} // namespace gen::assets
