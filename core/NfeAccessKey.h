#pragma once

#include <QDate>
#include <QString>

// The check of an NF-e access key (44 digits: state, year and month of issue,
// issuer CNPJ, model, series, number, issue kind, numeric code, check digit).
// The first failing test is shown in a box captioned "Erro" and the key is
// refused; a valid key shows nothing. today gives the current year.
bool isValidNfeKey(const QString& key, const QDate& today = QDate::currentDate());
