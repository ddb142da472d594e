#pragma once

#include <string_view>

namespace data {

// The record store's string order for Windows-1252 text: character by
// character; blanks, punctuation and symbols before digits, digits before
// letters; letters by their base letter, the plain letter before its accented
// forms, lower case before upper case. So "LEI.XML" < "LEI_ALTERADA.XML" and
// "PUBL_CUSTODIANTE" < "PUBLICOS". Case-insensitive comparison treats a
// letter and its other case as equal (accents still count).
int compareText(std::string_view a, std::string_view b, bool caseInsensitive);

// True when both texts are equal under the case-insensitive order.
bool equalTextIgnoringCase(std::string_view a, std::string_view b);

// The byte's weight in the case-insensitive order (equal weights: equal characters).
unsigned short foldedWeight(unsigned char byte);

} // namespace data
