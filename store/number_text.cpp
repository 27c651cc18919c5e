/*
 * Turns text into numbers and back without throwing and without regard to the locale. ParseInt and
 * ParseInt64 are ParseLeadingInt with fixed ranges, and ParseDouble follows the same pattern: skip
 * white space, take one sign, read the leading number and ignore what follows. Text with no number
 * gives 0.
 */
#include "store/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace store {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

size_t SkipSpace(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

}  // namespace

int64_t ParseLeadingInt(std::string_view text, int64_t min, int64_t max, Overflow overflow, bool* fits) {
  size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The magnitude, held at the first value past the range so that any run of
  // digits stays within 64 bits.
  const uint64_t limit = negative ? (min < 0 ? 0 - static_cast<uint64_t>(min) : 0) + 1
                                  : (max < 0 ? 0 : static_cast<uint64_t>(max)) + 1;
  uint64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Checked before multiplying, so the product cannot wrap. For a maximum of 2147483647 the
    // threshold is 214748364: a larger magnitude with another digit to come is already out of
    // range and sticks at limit.
    if (magnitude > (limit - 1) / 10) {
      magnitude = limit;
      continue;
    }
    magnitude = std::min(limit, magnitude * 10 + static_cast<uint64_t>(text[i] - '0'));
  }
  int64_t value = 0;
  bool inside = magnitude < limit;
  if (inside) {
    // Negated while unsigned, because the magnitude of the smallest int64_t has no positive signed
    // counterpart.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    // Needed for ranges that leave out 0: 5 passes the magnitude test for 10 to 20 but lies below
    // min.
    inside = value >= min && value <= max;
  }
  if (fits) *fits = inside;
  if (inside) return value;
  if (overflow == Overflow::kZero) return 0;
  return negative ? min : max;
}

// True also for text without digits, which counts as 0; false means that the number does not fit.
bool ParseInt64(std::string_view text, int64_t* value) {
  bool fits = false;
  *value = ParseLeadingInt(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                           Overflow::kZero, &fits);
  return fits;
}

// Out of range gives 0, not the nearest limit: "3000000000" becomes 0.
int32_t ParseInt(std::string_view text) {
  return static_cast<int32_t>(ParseLeadingInt(text, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max(), Overflow::kZero));
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

double ParseDouble(std::string_view text) {
  size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // from_chars takes no sign and would read "inf" and "nan"; both are refused.
  if (i >= text.size() || !(IsDigit(text[i]) || text[i] == '.')) return 0.0;
  double value = 0.0;
  const char* begin = text.data() + i;
  const auto result = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return negative ? -value : value;
}

// Infinity and NaN become "0.00", so the result is always a plain number, such as "1234.50" for
// 1234.5.
std::string FormatFixed2(double value) {
  if (!std::isfinite(value)) return "0.00";
  char buffer[400];  // the largest double has 309 integer digits
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  if (result.ec != std::errc()) return "0.00";
  return std::string(buffer, result.ptr);
}

}  // namespace store
