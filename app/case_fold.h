// Letter case of Windows-1252 text, as the Western code page's case-blind
// comparison sees it: a-z and the accented small letters map to their capitals
// (0xE0-0xFE except the division sign 0xF7; 0x9A, 0x9C, 0x9E, 0xFF to 0x8A,
// 0x8C, 0x8E, 0x9F). "ß" and "µ" have no single-byte capital and stay.
// Pure functions, thread-safe.
#ifndef PENNARO_APP_CASE_FOLD_H_
#define PENNARO_APP_CASE_FOLD_H_

#include <string>
#include <string_view>

namespace app {

unsigned char UpperCp1252(unsigned char c);

std::string UpperCp1252(std::string_view text);

// True when both texts are equal after case folding.
bool EqualNoCaseCp1252(std::string_view a, std::string_view b);

}  // namespace app

#endif  // PENNARO_APP_CASE_FOLD_H_
