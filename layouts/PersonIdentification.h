#pragma once

// The identification of a person or a firm in the court files: its CPF or
// CNPJ as the register holds it, masked (maskCnpjCpfCei), and the rule that
// tells the two apart by the length of the masked text: 14 characters are a
// CPF, 18 a CNPJ, anything else is no valid identification. Every layout that
// names a creditor, a contractor, a partner or a responsible person masks
// and judges it so, and words its own log texts from the answer.

#include "generator/LayoutDescription.h"

#include <QString>

namespace gen {

enum class IdentificationKind {
    Empty,   // no identification at all
    Cpf,     // 14 characters: 000.000.000-00
    Cnpj,    // 18 characters: 00.000.000/0000-00
    Other,   // any other length (a CEI, bare digits)
};

enum class IdentificationFault {
    None,
    Empty,           // nothing to judge
    InvalidCpf,      // a CPF whose check digits fail
    InvalidCnpj,     // a CNPJ whose check digits fail
    InvalidLength,   // neither a CPF nor a CNPJ
};

struct Identification {
    IdentificationKind kind = IdentificationKind::Empty;
    IdentificationFault fault = IdentificationFault::Empty;
    bool valid() const { return fault == IdentificationFault::None; }
};

// Judges a masked identification (the text maskCnpjCpfCei gives).
Identification judgeIdentification(const QString& masked);

// The derive step PersonIdentifier: the row's identification column masked
// (read back with Row::personIdentifier).
Derive maskedIdentification(const QString& column = QStringLiteral("CG_IDENTIFICACAO"));

// The referential check of the row's person (the PersonIdentifier that
// maskedIdentification derived) in "CADASTRO_GERAL", when it has one.
Step generalRegisterReference();

} // namespace gen
