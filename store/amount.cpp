/*
 * Writes integer amounts as text and rounds doubles by truncating a scaled value to 64 bits and
 * correcting its last digit. The cent formatters share CentsDigits, which places the separator
 * itself, so no floating-point conversion is involved. FormatAmount also appends the process-wide
 * currency text, while FormatAmount4 uses neither setting. Separator and currency are guarded
 * separately, so one text reads them in two steps.
 */
#include "store/amount.h"

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

#include "store/number_text.h"

namespace store {
namespace {

std::atomic<char> g_separator{'.'};
std::mutex g_currency_mutex;
std::string g_currency = "EUR";

// "%03d" for cents >= 0, "%04d" below, with the separator before the last two
// digits.
std::string CentsDigits(int64_t cents) {
  char buffer[32];
  // The minus sign counts in the width: -5 becomes "-005", then "-0.05". At least three digits
  // therefore remain, which the insertion before the last two relies on.
  std::snprintf(buffer, sizeof buffer, cents >= 0 ? "%03" PRId64 : "%04" PRId64, cents);
  std::string text = buffer;
  text.insert(text.size() - 2, 1, DecimalSeparator());
  return text;
}

}  // namespace

char DecimalSeparator(std::optional<char> set) {
  if (set) g_separator = *set;
  return g_separator;
}

std::string CurrencyText(std::optional<std::string_view> set) {
  // Held until the return value is copied, so a concurrent change can't replace the string during
  // the copy.
  std::lock_guard<std::mutex> lock(g_currency_mutex);
  if (set) g_currency = std::string(*set);
  return g_currency;
}

std::string FormatAmount(int32_t cents) { return CentsDigits(cents) + " " + CurrencyText(); }
std::string FormatAmount(int64_t cents) { return CentsDigits(cents) + " " + CurrencyText(); }

std::string FormatCents(int32_t cents, std::string_view unit) {
  std::string text = CentsDigits(cents);
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

std::string FormatNumberUnit(int64_t number, std::string_view unit) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%" PRId64 " ", number);
  // The blank belongs to the number, so it stays even when the unit is empty.
  return buffer + std::string(unit);
}

std::string FormatAmount4(int64_t value, std::string_view unit) {
  // The magnitude in unsigned arithmetic, so the minimum value has one too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const uint64_t whole = magnitude / 10000;
  const uint64_t f = magnitude % 10000;
  char fraction[8];
  // Must be tested first: 5000 is also a multiple of ten and would otherwise end as "500" instead
  // of "50". 1234 keeps four digits, 2340 becomes "234".
  if (f % 100 == 0) {
    std::snprintf(fraction, sizeof fraction, "%02" PRIu64, f / 100);
  } else if (f % 10 != 0) {
    std::snprintf(fraction, sizeof fraction, "%04" PRIu64, f);
  } else {
    std::snprintf(fraction, sizeof fraction, "%03" PRIu64, f / 10);
  }
  char buffer[40];
  // The sign comes from value, because whole is 0 for -5000 and could not carry it: "-0.50".
  std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%s", value < 0 ? "-" : "", whole, fraction);
  std::string text = buffer;
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

double Round2(double x) {
  if (std::isnan(x)) return 0.0;
  // Beyond this, x * 1000 does not fit 64 bits and x has no cents to round.
  if (std::fabs(x) >= 9.0e15) return x;
  int64_t t = static_cast<int64_t>(x * 1000.0);
  // The correction follows the sign because integer division truncates toward zero: 2345 becomes
  // 2350 and 2.35, -6 becomes -11 and -0.01.
  t = t >= 0 ? t + 5 : t - 5;
  return static_cast<double>(t / 10) / 100.0;
}

bool HasAtMostTwoDecimals(double x) {
  if (!std::isfinite(x) || std::fabs(x) >= 9.0e15) return false;
  std::string digits = FormatFixed2(x);
  std::erase(digits, '.');
  int64_t v = 0;
  if (!ParseInt64(digits, &v)) return false;
  const int64_t t = static_cast<int64_t>(x * 1000.0);
  // Both sides count thousandths. The product may fall just below a whole number and truncate one
  // short, so a difference of one still passes; 12.345 lies about five from either neighbouring
  // cent.
  const int64_t difference = t - 10 * v;
  return difference > -2 && difference < 2;
}

int RoundToInt(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 2.0e10;  // keeps x * 10 inside 64 bits
  if (x >= kLimit) return std::numeric_limits<int32_t>::max();
  if (x <= -kLimit) return std::numeric_limits<int32_t>::min();
  // Negative values mirror the positive ones (halves away from zero).
  const int64_t tenths = static_cast<int64_t>(x * 10.0);
  const int64_t result = (tenths >= 0 ? tenths + 5 : tenths - 5) / 10;
  // Values between the 32-bit range and kLimit get past the earlier checks and are clamped here.
  if (result > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (result < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(result);
}

}  // namespace store
