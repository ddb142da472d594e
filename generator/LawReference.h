#pragma once

#include <QString>
#include <optional>

namespace gen::law {

// The rules of `lawReference` that need no database: the law reference text,
// the completion of short years and the texts logged for an empty reference.

// The number in five digits ("123" -> "00123").
QString numberCode(const QString& number);

// A year of fewer than four characters completed to four: one digit is first
// padded to two ("5" -> "05"); then below "30" gets "20" in front, "30" to
// "99" gets "19", above "99" gets "20". Four or more characters stay as they
// are. "29" -> "2029", "30" -> "1930", "5" -> "2005".
QString completeYear(const QString& year);

// True when the number or the year is missing: the number in five digits is
// "00000" or the year in four digits is "0000".
bool isEmptyReference(const QString& number, const QString& year);

// "00123/2015".
QString referenceText(const QString& number, const QString& year);

// What an empty reference logs for a kind ("ORCAMENTO", "PPA", ...); nullopt
// for the kinds that log nothing ("CONTAS DOTACAO" and unknown kinds).
struct EmptyReferenceTexts {
    QString description;
    QString howToFix;
};
std::optional<EmptyReferenceTexts> emptyReferenceTexts(const QString& kind, const QString& nature);

// The warning of a law missing from the law register.
QString notRegisteredDescription(const QString& number, const QString& nature);
inline const QString NotRegisteredHowToFix = QStringLiteral(
    "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)");

} // namespace gen::law
