// Amounts are signed 32-bit counts of cents everywhere. This file holds the two
// process-wide amount settings (decimal separator "." and currency text "EUR";
// nothing in the program changes them), the texts that show amounts, and the
// rounding of floating values to whole cents. All texts are built without the
// process locale and without grouping of thousands. The settings may be read
// from any thread; they are meant to be changed only at start-up.
#ifndef PENNARO_STORE_AMOUNT_H_
#define PENNARO_STORE_AMOUNT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// With a character given, that becomes the separator; returns the separator.
char DecimalSeparator(std::optional<char> set = std::nullopt);

// With a text given, that becomes the currency text; returns a copy of it.
std::string CurrencyText(std::optional<std::string_view> set = std::nullopt);

// At least three digits, the separator before the last two, a blank and the
// currency text: 654321 gives "6543.21 EUR", -5 gives "-0.05 EUR".
std::string FormatAmount(int32_t cents);
// The same for sums that may pass the 32-bit range.
std::string FormatAmount(int64_t cents);

// The same digits; " " and the unit follow only when the unit is not empty.
std::string FormatCents(int32_t cents, std::string_view unit);

// "<number> <unit>".
std::string FormatNumberUnit(int64_t number, std::string_view unit);

// A value in ten-thousandths with two to four decimals and always a ".":
// 98765000 gives "9876.50", -51234 gives "-5.1234"; " " and the unit follow
// when the unit is not empty.
std::string FormatAmount4(int64_t value, std::string_view unit);

// x rounded to two decimals, halves away from zero, judged on the third decimal
// only (2.3449 gives 2.34). Values too large to carry cents come back unchanged,
// not-a-number gives 0.
double Round2(double x);

// Whether x has at most two decimals, judged on its third decimal with a
// tolerance of one unit there.
bool HasAtMostTwoDecimals(double x);

// The nearest integer, judged on the first decimal only, halves away from zero
// (2.5 gives 3, -2.5 gives -3, -2.34 gives -2). Clamped to the 32-bit range;
// not-a-number gives 0.
int RoundToInt(double x);

}  // namespace store

#endif  // PENNARO_STORE_AMOUNT_H_
