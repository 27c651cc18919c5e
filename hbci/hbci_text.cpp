/*
 * Implements the text helpers without consulting the locale. Case handling touches only A to Z, so
 * umlauts in bank data keep their bytes, and number parsing is passed to the store's shared parser
 * with 32-bit limits.
 */
#include "hbci/hbci_text.h"

#include "store/number_text.h"

#include <limits>

namespace hbci {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

int32_t ParseInt(std::string_view text) {
  return static_cast<int32_t>(store::ParseLeadingInt(text, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max(), store::Overflow::kClamp));
}

std::string FormatInt(int64_t n, int width) {
  const bool negative = n < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive value does
  // not fit the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits;
  // Runs at least once, so 0 gives "0" rather than empty text.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  // The sign counts towards the width: -5 with width 4 gets two zeros and becomes "-005".
  const int pad = width - static_cast<int>(digits.size()) - (negative ? 1 : 0);
  if (pad > 0) digits.insert(0, static_cast<size_t>(pad), '0');
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  out.reserve(text.size());
  size_t start = 0;
  // The search resumes behind the match, so inserted text is not searched again. Replacing "aa" by
  // "b" in "aaa" gives "ba".
  for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
    out.append(text, start, hit - start);
    out.append(to);
    start = hit + from.size();
  }
  out.append(text, start);
  return out;
}

}  // namespace hbci
