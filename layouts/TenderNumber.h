#pragma once

#include "generator/LayoutDescription.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace gen {

// The court's tender number of a row as a select-list expression: eleven
// digits, "/" and the tender year, the form of the tender files, so that the
// layouts that name a tender match them. With the client record's tender
// numbering "M" it comes from the five characters of `NUMLICMOD` and the two
// of its year, otherwise from the six characters of `PROCLIC` and the two of
// its year (characters 8-9). Null when `presence` is null.
//   source: the alias whose NUMLICMOD and PROCLIC are read ("A", "CT").
QString tenderNumberSql(const QString& source, const QString& presence);
// True when such a number has its year: four digits after its "/". A number
// made of a process text without its two year characters ends at "/20".
bool hasTenderYear(const QString& number);
// The row check of the column PLIC_NUMERO made by tenderNumberSql: a row
// that writes a tender number without its year is logged and left out.
// `applies` limits it to the rows that write the number.
Check tenderNumberYearRequired(Text howToFix, Condition applies = always());

// ---------------------------------------------------------------- tender files
//
// The rules the tender files (processes, allocations, statuses, openings,
// documents, participants, bids) share. Their queries select PLIC_NUMERO,
// ANOLICITACAO and MLIC_CODIGO with the expressions below; the rows turn them
// into the file's texts with tenderFileNumber and modalityCode.

class LayoutMachinery;

namespace tender {

// The number the tender files give a tender, as the select-list expression
// PLIC_NUMERO: with the client record's tender numbering "M" the court-kind
// number ESPECIETCE_NRO, else the process number NUMPRO; with any other
// numbering the first six characters of PROCLIC.
//   tender: the alias of CADLIC ("A").
QString numberSql(const QString& tender);
// The tender year ANOLICITACAO: the year of the tender's date DATAE.
QString yearSql(const QString& tender);

// The court's tender number: the digits of `number` zero-padded to the last
// eleven, "/" and the year: "00000000012/2015"; empty without a digit in the
// number or without the year (NumberWithYear.h).
QString tenderFileNumber(const QString& number, const QString& year);

// The court's modality code of a tender, as the select-list expression
// MLIC_CODIGO: the court kind ESPECIETCE kept on the tender, else its
// modality text LICIT by the first matching rule, else "08".
QString modalitySql(const QString& tender);
// The code in two digits (strZero).
QString modalityCode(const QString& queried);
// The modality codes left out of the allocation file, and those whose
// status file carries the judgement date (tested as "occurs in").
inline const QString ModalitiesWithoutAllocation = QStringLiteral("07,14,20,21");
inline const QString ModalitiesWithJudgement = QStringLiteral("01,02,03,04,05,06,07,10,12,13,14");

// The derived values that name a row's tender in the tender files, as the
// files hold them: the court's tender number of PLIC_NUMERO and ANOLICITACAO,
// and the modality code of MLIC_CODIGO.
inline const QString TenderNumber = QStringLiteral("TenderNumber");
inline const QString ModalityCode = QStringLiteral("ModalityCode");
// The row step that derives TenderNumber. A tender without its number or its
// year has none: the row is logged as an error and left out at once.
RowAction deriveTenderNumber(Row& row);
inline const Step TenderNumberOfRow = Step::routine(deriveTenderNumber);
extern const QString TenderNumberHowToFix;
inline const Derive ModalityCodeOfRow{ModalityCode, [](Row& r) { return Value(modalityCode(r.text("MLIC_CODIGO"))); }};

// The key of a tender in the parent tender files.
inline const QStringList TenderKey{QStringLiteral("PLIC_Numero"), QStringLiteral("MLIC_Codigo")};

// The entity of a tender: its cost centre's (alias `costCentre`), else the
// client record's main entity.
QString entitySql(const QString& costCentre);

// The tenders sent to the court on the run's reference date, as a condition
// on the tender's alias `tender` ("A").
QString sentOn(const QString& tender, const RunContext& c);

// The tender's entity, number and year and its modality code, as the tender
// queries select them (EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO).
QString tenderColumns(const QString& tender, const QString& costCentre);

// The referential check of a row naming a tender of "PROCESSO_LICITATORIO"
// by its derived TenderNumber and ModalityCode.
Step tenderReference();

// The latest publication of a tender (by date then hour) among those of a
// status group, as a scalar sub-query of `column` of PUBLICLIC.
enum class PublicationGroup {
    Opening,    // status 1 or 2
    Outcome,    // any other status
    Any,
};
QString latestPublicationSql(const QString& column, const QString& tenderNumberColumn, PublicationGroup group);

// The commission number: the digits of the ordinance number as an integer in
// eleven digits, "/" and the year of the ordinance date. No value when the
// ordinance number has no digit or more than an integer holds, or when the
// ordinance has no year.
std::optional<QString> commissionNumber(const QString& ordinance, const QString& ordinanceYear);
// What is logged for such an ordinance number.
QString invalidOrdinanceDescription(const QString& ordinance);
extern const QString InvalidOrdinanceHowToFix;

// The court status of a tender's publications, as text. For the lot file it is
// the status of the latest publication of any status, read now; for the other
// files the status their own query gives (`queried`). An empty status is
// logged as an error at `row`, with the number the user knows (`shownNumber`).
QString publicationStatus(LayoutMachinery& m, const QString& queried, const QString& tenderNumber,
                          const QString& shownNumber, int row);
QString missingStatusDescription(const QString& shownNumber);
extern const QString MissingStatusHowToFix;
// The derived value a file keeps that status under.
inline const QString PublicationStatus = QStringLiteral("PublicationStatus");

} // namespace tender
} // namespace gen
