#pragma once

#include <QString>

// Display masks of documents, telephones and postal codes.

// On the digits of text: 14 -> dd.ddd.ddd/dddd-dd (CNPJ), 12 -> dd.ddd.ddddd-dd
// (CEI), 11 -> ddd.ddd.ddd-dd (CPF); any other count -> the digits alone.
QString maskCnpjCpfCei(const QString& text);

// kind "FONE" on the digits of value: 10 -> (dd)dddd-dddd, 11 -> (ddd)dddd-dddd,
// none -> "", other counts zero-filled to 10 (strZero) and masked as 10.
// "CPF" (11 characters), "CNPJ" (14), "IE" (12: ddd.ddd.ddd.ddd) and "RG"
// (9: dd.ddd.ddd-d, 8: dd.ddd.ddd) mask the value itself when it has that
// length and give it unchanged otherwise. Any other kind gives "".
QString maskDocument(const QString& value, const QString& kind);

// Exactly 8 digits -> ddddd-ddd of those digits; otherwise text unchanged.
QString formatCep(const QString& text);
