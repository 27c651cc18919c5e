// Small text functions over Windows-1252 text: upper case with the German
// umlauts, the character filter of the online-banking text fields, and the
// number at the end of a text that list sorting uses. Pure functions;
// thread-safe.
#ifndef PENNARO_STORE_TEXT_HELPERS_H_
#define PENNARO_STORE_TEXT_HELPERS_H_

#include <string>
#include <string_view>

namespace store {

// Upper case in Windows-1252: a-z, the accented letters of the code page
// (umlauts included: "\xE4" becomes "\xC4"), and "\xDF" (sharp s) becomes "SS".
// The transaction search compares texts through it.
std::string MakeUpperText(std::string_view text);

// Whether a byte may stand in an online-banking text field: 32..123 except
// '+', ':', '?', '\'' and '@'; further '}' and the Windows-1252 bytes of the
// section sign, sharp s and the six umlauts. Control characters, '|', '~', 127
// and every other byte above 127 are refused.
bool IsHbciTextChar(unsigned char c);

// Without strip: true when every character is allowed. With strip: removes the
// characters that are not allowed from the text and is true.
bool CheckHbciText(std::string& text, bool strip);

// The number that ends a text: from its last digit back over at most ten digits
// and blanks (the last digit counted), read from there ("Seite 12 von 345" gives
// 345). A text without digits, or whose number reaches back to its start, reads
// as a whole ("12 EUR" gives 12, "Konto" 0). Read by ParseInt: a value outside
// 32 bits gives 0.
int ParseTrailingNumber(std::string_view text);

}  // namespace store

#endif  // PENNARO_STORE_TEXT_HELPERS_H_
