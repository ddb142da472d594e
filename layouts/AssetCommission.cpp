/*
 * Builds the SQL for the asset register's commissions and members appointed in the load month, and
 * formats and checks a commission's ordinance number. ordinanceColumnsSql supplies the
 * PORTARIA_COM and ANO_PORTARIA columns that ordinanceNumberOfRow and ordinanceNumberRequired read
 * back, so those names must match in all three.
 */
#include "layouts/AssetCommission.h"

#include "core/TextRoutines.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"

namespace gen::assets {

QString ordinanceColumnsSql(const QString& alias)
{
    // A null ordinance date gives a null ANO_PORTARIA, and the number then lacks its year.
    return QStringLiteral("%1.PORTARIA_COM AS PORTARIA_COM, EXTRACT(YEAR FROM %1.DTPORTARIA_COM) AS ANO_PORTARIA")
        .arg(alias);
}

QString ordinanceNumber(const QString& number, const QString& year)
{
    return numberWithYear(11, number, year);
}

Check ordinanceNumberRequired(Condition applies)
{
    return numberPartsRequired(QStringLiteral("Número da Portaria da Comissão"),
                               {QStringLiteral("Portaria"), QStringLiteral("PORTARIA_COM")},
                               {QStringLiteral("Ano"), QStringLiteral("ANO_PORTARIA")},
                               "Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão.",
                               std::move(applies));
}

ValueFn ordinanceNumberOfRow()
{
    return [](const Row& r) { return Value(ordinanceNumber(r.text("PORTARIA_COM"), r.text("ANO_PORTARIA"))); };
}

QString commissionsAppointedInMonthQuery(const RunContext& run)
{
    return QStringLiteral("SELECT %1, A.DTPORTARIA_COM FROM PT_COMISSAO_REAV A WHERE %2 "
                          "ORDER BY A.DTPORTARIA_COM, A.CODIGO_COM")
        .arg(ordinanceColumnsSql(QStringLiteral("A")), inMonth(QStringLiteral("A.DTPORTARIA_COM"), run));
}

QString commissionMembersQuery(const RunContext& run, bool distinct, const QString& identifierColumn,
                               const QString& typeColumn)
{
    // The member rows are ordered by commission and member so that the files
    // keep their order from run to run.
    const QString order =
        distinct ? QStringLiteral("ORDER BY 2, 1, 3, 4")
                 : QStringLiteral("ORDER BY B.DTPORTARIA_COM, B.CODIGO_COM, A.CODIGO_MEM");
    // In the distinct form, the ORDER BY positions name PORTARIA_COM's year (ANO_PORTARIA),
    // PORTARIA_COM, the identifier and the type. The date is selected only without DISTINCT, so
    // the distinct form gives one row per ordinance and member whatever the dates. A missing
    // registration number or CPF gives 'MAT0' or 'CPF0'.
    return QStringLiteral(
               "SELECT %1 %2, "
               "CASE WHEN SUBSTRING(A.TIPO_MEM FROM 1 FOR 1) = '1' THEN 'MAT' || COALESCE(A.MATRIC_MEM, '0') "
               "ELSE 'CPF' || COALESCE(A.CPF_MEM, '0') END AS %3, "
               "SUBSTRING(A.TIPO_MEM FROM 1 FOR 1) AS %4 "
               "FROM PT_MEMBRO_COM_REAV A INNER JOIN PT_COMISSAO_REAV B ON B.CODIGO_COM = A.CODIGO_COM_MEM "
               "WHERE %5 %6")
        .arg(distinct ? QStringLiteral("DISTINCT") : QString(),
             ordinanceColumnsSql(QStringLiteral("B")) + (distinct ? QString() : QStringLiteral(", B.DTPORTARIA_COM")),
             identifierColumn, typeColumn, inMonth(QStringLiteral("B.DTPORTARIA_COM"), run), order);
}

} // namespace gen::assets
