// Locale-independent reading and writing of numbers in text, as every value
// class, dialog field and file of the program needs them. Reading follows the
// standard decimal conversion: leading white space, an optional sign, then
// digits up to the first other character; text without digits reads as 0. A
// value that does not fit its type reads as 0 too, like unreadable text, so a
// long run of digits never wraps to a wrong value. Pure functions; thread-safe.
#ifndef PENNARO_STORE_NUMBER_TEXT_H_
#define PENNARO_STORE_NUMBER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

// What a leading number outside its range reads as: 0, like unreadable text,
// or the nearer end of the range, as the C library's conversion does.
enum class Overflow { kZero, kClamp };

// The one reader of leading integers: white space (blank, \t to \r), an
// optional sign, then the digits up to the first other character, however
// many; 0 without digits. A value outside [min, max] reads as the overflow
// rule says; *fits (when given) tells whether it lay inside.
int64_t ParseLeadingInt(std::string_view text, int64_t min, int64_t max, Overflow overflow, bool* fits = nullptr);

// The 32-bit value of the text's leading number; 0 when there is none or when
// it lies outside the 32-bit range.
int32_t ParseInt(std::string_view text);

// The same in 64 bits. False (and *value 0) when the digits exceed 64 bits;
// text without digits is true with 0.
bool ParseInt64(std::string_view text, int64_t* value);

// The leading floating value (blanks, sign, digits, one ".", exponent), always
// with "." as the decimal point; 0 for no number, infinity or not-a-number.
double ParseDouble(std::string_view text);

// The value with exactly two decimals and "." as the point, rounded as printf's
// "%.2f" does in the C locale. Not-finite values give "0.00".
std::string FormatFixed2(double value);

// True for '0'..'9' only (never locale-dependent, never for bytes above 127).
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True for a non-empty text of '0'..'9' only.
bool AllDigits(std::string_view text);

}  // namespace store

#endif  // PENNARO_STORE_NUMBER_TEXT_H_
