#pragma once

#include <QString>

// The validity tests of the CPF and CNPJ edit checks. A text is refused when
// it holds a character other than digits, blanks, ".", "-", "/" and "_";
// a text without any digit is accepted (an empty field); otherwise it must
// hold exactly 11 (CPF) or 14 (CNPJ) digits, not all equal, whose two check
// digits follow the published modulo-11 rules.
bool isValidCpf(const QString& text);
bool isValidCnpj(const QString& text);
