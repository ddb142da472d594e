/*
 * Builds the SQL expressions and row steps that name a tender the same way in every tender file:
 * its number, year, modality code, entity and latest publication status. On the query side,
 * numberSql, yearSql and modalitySql select PLIC_NUMERO, ANOLICITACAO and MLIC_CODIGO. On the row
 * side, deriveTenderNumber and modalityCode turn those into the file texts, and tenderReference
 * checks the derived pair against PROCESSO_LICITATORIO. Several expressions read the client record
 * CADCLI as a scalar sub-query, so the numbering mode is the same for every row of a query.
 */
#include "layouts/TenderNumber.h"

#include "core/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/SourceRows.h"
#include "layouts/NumberWithYear.h"
#include "platform/text/SqlLiteral.h"

#include <limits>

namespace gen {

QString tenderNumberSql(const QString& source, const QString& presence)
{
    // %2 is tested first, so a row without that source yields null instead of a partly built
    // number. Example without mode 'M': PROCLIC '000012/15' gives '00000' || '000012' || '/20' ||
    // '15' = '00000000012/2015', that is eleven digits, a slash and the year. In mode 'M', six
    // zeros plus five characters also make eleven.
    return QStringLiteral(
               "CASE WHEN %2 IS NULL THEN NULL "
               "WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' "
               "THEN '000000' || SUBSTRING(%1.NUMLICMOD FROM 1 FOR 5) || '/20' || SUBSTRING(%1.NUMLICMOD FROM 6 FOR 2) "
               "ELSE '00000' || SUBSTRING(%1.PROCLIC FROM 1 FOR 6) || '/20' || SUBSTRING(%1.PROCLIC FROM 8 FOR 2) END")
        .arg(source, presence);
}

bool hasTenderYear(const QString& number)
{
    // Only the text after the last slash counts. For example, '00000000012/2015' has its year,
    // '00000000012/20' has not, and a number without a slash has not.
    const qsizetype slash = number.lastIndexOf(QLatin1Char('/'));
    const QString year = slash < 0 ? QString() : number.mid(slash + 1);
    return year.size() == 4 && onlyDigits(year) == year;
}

Check tenderNumberYearRequired(Text howToFix, Condition applies)
{
    // A row with an empty PLIC_NUMERO passes this test; only a present number that lacks its year
    // fails.
    const Condition withoutYear = [](const Row& r) {
        return !r.isEmpty(QStringLiteral("PLIC_NUMERO")) && !hasTenderYear(r.text(QStringLiteral("PLIC_NUMERO")));
    };
    // The caller's condition and the missing-year test are combined, and the check fires only when
    // both hold. It logs an error at the current row and skips that row.
    return Check{LogStatus::Error, std::move(applies) && withoutYear,
                 incompleteNumberDescription(QStringLiteral("Número da Licitação"),
                                             QStringLiteral("Processo: {PLIC_NUMERO}")),
                 std::move(howToFix), At::CurrentRow, RowAction::Skip};
}

namespace tender {

QString numberSql(const QString& tender)
{
    // In mode 'M', ESPECIETCE_NRO is used when present, else NUMPRO, and either one is cast to
    // text. In any other mode, the first six characters of PROCLIC are used.
    return QStringLiteral(
               "CASE WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' "
               "THEN CAST(COALESCE(%1.ESPECIETCE_NRO, %1.NUMPRO) AS VARCHAR(20)) "
               "ELSE SUBSTRING(%1.PROCLIC FROM 1 FOR 6) END")
        .arg(tender);
}

QString yearSql(const QString& tender)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1.DATAE)").arg(tender);
}

QString tenderFileNumber(const QString& number, const QString& year)
{
    return numberWithYear(11, number, year);
}

const QString TenderNumberHowToFix = QStringLiteral(
    "Entre no Módulo Compras > Menu Licitação > Abrir licitação e informe o Número do Processo e a Data da Licitação");

// TenderNumber is set even when it is empty, so later steps and key builders read an empty text
// instead of a missing value. The error message shows the raw number and year, so the user can see
// which part is missing.
RowAction deriveTenderNumber(Row& row)
{
    const QString number = row.text(QStringLiteral("PLIC_NUMERO"));
    const QString year = row.text(QStringLiteral("ANOLICITACAO"));
    const QString text = tenderFileNumber(number, year);
    row.set(TenderNumber, Value(text));
    if (!text.isEmpty())
        return RowAction::Keep;
    row.error(incompleteNumberDescription(QStringLiteral("Número da Licitação"),
                                          QStringLiteral("Processo: ") + number + QStringLiteral(", Ano: ") + year),
              TenderNumberHowToFix);
    return RowAction::Skip;
}

QString modalitySql(const QString& tender)
{
    // The CASE takes the first matching branch, so a non-null ESPECIETCE overrides the modality
    // text. The LIKE patterns without '%' match only the whole text, while 'LEIL%', 'DISPENSA%'
    // and 'INEX%' match by prefix. Any other text falls to '08'.
    return QStringLiteral(
               "CASE WHEN %1.ESPECIETCE IS NOT NULL THEN %1.ESPECIETCE "
               "WHEN %1.LICIT LIKE 'MAT / SERV - CONVITE' THEN '01' "
               "WHEN %1.LICIT LIKE 'OBRA CONVITE' THEN '02' "
               "WHEN %1.LICIT LIKE 'MAT / SERV - TOMADA' THEN '03' "
               "WHEN %1.LICIT LIKE 'OBRA TOMADA' THEN '04' "
               "WHEN %1.LICIT LIKE 'MAT / SERV - CONCORRENCIA' THEN '05' "
               "WHEN %1.LICIT LIKE 'OBRA CONCORRENCIA' THEN '06' "
               "WHEN %1.LICIT LIKE 'LEIL%' THEN '07' "
               "WHEN %1.LICIT LIKE 'DISPENSA%' THEN '08' "
               "WHEN %1.LICIT LIKE 'INEX%' THEN '09' "
               "WHEN %1.LICIT LIKE 'PREGÃO PRESENCIAL' THEN '12' "
               "WHEN %1.LICIT LIKE 'PREGÃO ELETRÔNICO' THEN '13' "
               "ELSE '08' END")
        .arg(tender);
}

QString modalityCode(const QString& queried)
{
    return strZero(2, queried);
}

QString entitySql(const QString& costCentre)
{
    return QStringLiteral("COALESCE(%1.EMPRESA, (SELECT CADCLI.EMPRESA FROM CADCLI))").arg(costCentre);
}

QString sentOn(const QString& tender, const RunContext& c)
{
    return QStringLiteral("%1.DTENVIO_TCE = %2").arg(tender, sql::quotedStr(c.referenceDateText));
}

QString tenderColumns(const QString& tender, const QString& costCentre)
{
    return QStringLiteral("%1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, %4 AS MLIC_CODIGO")
        .arg(entitySql(costCentre), numberSql(tender), yearSql(tender), modalitySql(tender));
}

Step tenderReference()
{
    return Step::routine([](Row& r) {
        // The step keeps the row whatever the check finds; it never skips a row itself.
        r.machinery().checkForeignKey(QStringLiteral("PROCESSO_LICITATORIO"), TenderKey,
                                      {r.derivedText(TenderNumber), r.derivedText(ModalityCode)});
        return RowAction::Keep;
    });
}

QString latestPublicationSql(const QString& column, const QString& tenderNumberColumn, PublicationGroup group)
{
    // Any adds no status filter. Opening and Outcome split the statuses, and together they cover
    // every non-null status.
    QString status;
    switch (group) {
    case PublicationGroup::Opening: status = QStringLiteral(" AND P.SITUACAOTCE IN (1, 2)"); break;
    case PublicationGroup::Outcome: status = QStringLiteral(" AND P.SITUACAOTCE NOT IN (1, 2)"); break;
    case PublicationGroup::Any: break;
    }
    // The publication's code breaks a tie of date and hour, so that the
    // sub-queries of one row (status, date) name the same publication.
    return QStringLiteral("(SELECT FIRST 1 P.%1 FROM PUBLICLIC P WHERE P.NUMLIC = %2%3 "
                          "ORDER BY P.DTPUB||P.HORPUB DESC, P.CODPUBL DESC)")
        .arg(column, tenderNumberColumn, status);
}

std::optional<QString> commissionNumber(const QString& ordinance, const QString& ordinanceYear)
{
    // Every non-digit is dropped, so '15' with ordinanceYear '2020' gives '00000000015/2020'.
    const QString digits = onlyDigits(ordinance);
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // An ordinance with no digit is rejected here before parsing. The year is only tested for
    // being blank after trimming, not for its form.
    if (digits.isEmpty() || !ok || value > std::numeric_limits<qint32>::max() || allTrim(ordinanceYear).isEmpty())
        return std::nullopt;
    return intZero(11, value) + QLatin1Char('/') + ordinanceYear;
}

QString invalidOrdinanceDescription(const QString& ordinance)
{
    return QStringLiteral("Número da Portaria da Comissão de Licitação inválido: \"%1\"").arg(ordinance);
}

const QString InvalidOrdinanceHowToFix = QStringLiteral(
    "Informe na Portaria da Comissão um número de até 10 dígitos (Compras > Comissão de Licitação > Campo: Portaria)");

QString missingStatusDescription(const QString& shownNumber)
{
    return QStringLiteral("Situação da Licitação Nº.: \"%1\" não Informado e é necessário.").arg(shownNumber);
}

const QString MissingStatusHowToFix = QStringLiteral(
    "Inclua a situação da Licitação em Compras > 04-Licitações > 04.04-Fases da Licitação > 04.04.05-Publicações > "
    "Campo: Situação da Publicação");

QString publicationStatus(LayoutMachinery& m, const QString& queried, const QString& tenderNumber,
                          const QString& shownNumber, int row)
{
    QString status = queried;
    // Only the lot file ignores `queried` and reads now the status of the latest publication, of
    // any status, by date and hour. Every other file keeps the status its own query selected.
    if (m.layoutFile().compare(QLatin1String("PROC_LICIT_LOTE.XML"), Qt::CaseInsensitive) == 0) {
        const SourceRows latest = SourceRows::fetch(
            m.connection(), QStringLiteral("Select first 1 p.SITUACAOTCE as PLIC_Situacao from PUBLICLIC p where "
                                           "p.NUMLIC = %1 order by P.DTPUB||P.horpub desc ")
                                .arg(sql::quotedStr(tenderNumber)));
        // A tender with no publication gets an empty status, which is logged below.
        status = latest.count() > 0 ? sourceText(latest.value(0, 0)) : QString();
    }
    // The empty status is still returned after the error is logged at `row`, so callers receive
    // empty text.
    if (status.isEmpty())
        m.logError(missingStatusDescription(shownNumber), MissingStatusHowToFix, row);
    return status;
}

} // namespace tender
} // namespace gen
