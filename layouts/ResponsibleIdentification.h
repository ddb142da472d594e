#pragma once

// The identifier of a responsible person in the court files. The layout
// queries build it as "MAT" + the registration number for a public servant
// (kind "1") and "CPF" + the CPF or CNPJ as the register stores it (masked)
// for anyone else; this routine turns it into the file's value and says what
// is wrong with it. The responsible-person layouts call it with the origin
// "RESPONSAVEL"; the asset layouts (commissions) with "PATRIMONIO", which
// only changes the how-to-fix text.

#include "generator/LayoutDescription.h"

#include <QString>
#include <optional>

namespace gen {

struct ResponsibleIdentifierFinding {
    QString description;
    QString howToFix;
};

struct ResponsibleIdentifier {
    QString value;                                       // as the file carries it; empty when there is none
    std::optional<ResponsibleIdentifierFinding> finding; // an error to log
};

// "MAT123" -> "0000000123"; "CPF529.982.247-25" -> "529.982.247-25". The
// CPF or CNPJ is judged by the length of the value as stored (14 characters a
// CPF, 18 a CNPJ), so bare digits are masked for the file but reported.
ResponsibleIdentifier judgeResponsibleIdentifier(const QString& identifier, const QString& origin);

// The how-to-fix text of the identifier findings for an origin.
QString responsibleIdentifierHowToFix(const QString& origin);

// The derive step "RESP_IdentificResponsavel": the identifier of the source
// column `column` judged for `origin`, its finding logged as an error.
Derive responsibleIdentifier(const QString& column, const QString& origin);

} // namespace gen
