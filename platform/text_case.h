// Case rules for Windows-1252 text, as the Windows string functions apply them
// to the Western code page: A-Z and the accented capitals (including the euro
// page's Š Œ Ž Ÿ) map to their small letters; ß and every other byte stay.
// Thread-safe, no allocation except the returned strings.
#ifndef PENNARO_PLATFORM_TEXT_CASE_H_
#define PENNARO_PLATFORM_TEXT_CASE_H_

#include <string>
#include <string_view>

namespace platform {

char ToLower1252(char c);
char ToUpper1252(char c);
std::string ToLower1252(std::string_view text);
std::string ToUpper1252(std::string_view text);

// Equal without regard to case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace platform

#endif  // PENNARO_PLATFORM_TEXT_CASE_H_
