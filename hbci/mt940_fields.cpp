#include "hbci/mt940_fields.h"

#include <limits>
#include <string>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace hbci::mt940 {
namespace {

using store::IsDigit;

// YYMMDD; the date stays as it was when the text is no valid date.
void SetShortDate(std::string_view yymmdd, store::CDatum& date) {
  for (char c : yymmdd) {
    if (!IsDigit(c)) return;
  }
  if (yymmdd.size() != 6) return;
  date.Set(hbci::ParseInt(yymmdd.substr(4, 2)), hbci::ParseInt(yymmdd.substr(2, 2)),
           hbci::ParseInt(yymmdd.substr(0, 2)));
}

}  // namespace

bool ParseCents(std::string_view text, int64_t largest, int64_t* cents) {
  *cents = 0;
  if (text.empty()) return true;
  const size_t comma = text.find(',');
  std::string_view units = text.substr(0, comma);
  std::string_view decimals = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  while (decimals.size() > 2 && decimals.back() == '0') decimals.remove_suffix(1);
  if (decimals.size() > 2) return false;
  int64_t value = 0;
  for (char c : units) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > largest) return false;
  }
  int64_t fraction = 0;
  int places = 0;
  for (char c : decimals) {
    if (!IsDigit(c)) break;
    fraction = fraction * 10 + (c - '0');
    ++places;
  }
  for (; places < 2; ++places) fraction *= 10;
  value = value * 100 + fraction;
  if (value > largest) return false;
  *cents = value;
  return true;
}

bool ParseAmount(std::string_view text, int32_t* cents) {
  int64_t value = 0;
  const bool ok = ParseCents(text, std::numeric_limits<int32_t>::max(), &value);
  *cents = static_cast<int32_t>(value);
  return ok;
}

bool ParseBalance(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 3) return false;
  const char mark = content[0];
  size_t end = 1;
  while (end < content.size() && IsDigit(content[end])) ++end;
  store::CDatum date = entry.date;
  if (end - 1 == 6) SetShortDate(content.substr(1, 6), date);
  const std::string_view currency = hbci::Sub(content, end, 3);
  std::string amount_text;
  for (char c : hbci::Sub(content, end + 3)) {
    if (IsDigit(c) || c == ',') amount_text.push_back(c);
  }
  int32_t cents = 0;
  if (!ParseAmount(amount_text, &cents)) return false;
  if (mark == 'D' || mark == 'd') cents = -cents;
  entry.kind = hbci::StatementEntryKind::kBalance;
  entry.date = date;
  entry.balance = cents;
  entry.currency = currency;
  return true;
}

bool ParseTurnover(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 10) return false;
  store::CDatum date = entry.date;
  SetShortDate(content.substr(0, 6), date);
  size_t rest_at = 6;
  const std::string_view entry_date = content.substr(6, 4);
  bool entry_digits = true;
  for (char c : entry_date) entry_digits = entry_digits && IsDigit(c);
  // An entry date of 0000 keeps the value date, but its digits are no part of
  // the amount.
  if (entry_digits) rest_at = 10;
  if (hbci::ParseInt(entry_date) > 0) {
    const int month = hbci::ParseInt(content.substr(6, 2));
    const int day = hbci::ParseInt(content.substr(8, 2));
    int year = date.GetYear();
    if (date.GetMonth() == 1 && month == 12) --year;
    if (date.GetMonth() == 12 && month == 1) ++year;
    date.Set(day, month, year);
    rest_at = 10;
  }
  std::string_view rest = content.substr(rest_at);
  int sign = 1;
  int32_t credit = 1;
  if (!rest.empty() && (rest[0] == 'R' || rest[0] == 'r')) {
    const bool rc = rest.size() > 1 && (rest[1] == 'C' || rest[1] == 'c');
    sign = rc ? -1 : 1;
    credit = rc ? 1 : 0;
  } else if (!rest.empty() && (rest[0] == 'D' || rest[0] == 'd')) {
    sign = -1;
    credit = 0;
  }
  // The mark (C, D, RC or RD) and at most one funds code letter stand before
  // the amount, the transaction type (N, S or F and three characters) after
  // it. Digits further on, as in a reference, are no amount. Some banks put
  // blanks where the entry date is left out.
  size_t at = 0;
  while (at < rest.size() && rest[at] == ' ') ++at;
  if (at < rest.size() && (rest[at] == 'R' || rest[at] == 'r')) ++at;
  if (at < rest.size() && (rest[at] == 'C' || rest[at] == 'c' || rest[at] == 'D' || rest[at] == 'd')) ++at;
  if (at < rest.size() && IsAsciiLetter(rest[at])) ++at;
  rest.remove_prefix(at);
  size_t n = 0;
  while (n < rest.size() && (IsDigit(rest[n]) || rest[n] == ',')) ++n;
  if (n == 0) return false;
  int64_t cents = 0;
  if (!ParseCents(rest.substr(0, n), kLargestLineCents, &cents)) return false;
  entry.credit = credit;
  entry.amount = sign * cents;
  entry.date = date;
  return true;
}

}  // namespace hbci::mt940
