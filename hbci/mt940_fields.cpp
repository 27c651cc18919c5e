#include "hbci/mt940_fields.h"

#include <limits>
#include <string>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace hbci::mt940 {
namespace {

using store::IsDigit;

// Month 1 to 12 and day 1 to 31. A day past the month's end, as a bank's
// 30 February, means the month's last day.
bool IsDayOfMonth(int day, int month) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

bool IsSixDigits(std::string_view yymmdd) {
  if (yymmdd.size() != 6) return false;
  for (char c : yymmdd) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The number of the two digits at at.
int TwoDigits(std::string_view digits, size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); }

// Whether YYMMDD is a date, read without the clock that widens its year.
bool IsShortDate(std::string_view yymmdd) {
  return IsSixDigits(yymmdd) && IsDayOfMonth(TwoDigits(yymmdd, 4), TwoDigits(yymmdd, 2));
}

// YYMMDD; false, the date unchanged, when the text is no date. The former
// reading took a day past 31 for the month's last day.
bool SetShortDate(std::string_view yymmdd, store::CDatum& date, TurnoverDates dates = TurnoverDates::kChecked) {
  if (!IsSixDigits(yymmdd)) return false;
  const int day = TwoDigits(yymmdd, 4);
  const int month = TwoDigits(yymmdd, 2);
  if (dates == TurnoverDates::kChecked && !IsDayOfMonth(day, month)) return false;
  return date.Set(day, month, TwoDigits(yymmdd, 0));
}

// Digits with at most one comma, at least one digit, and no more than two
// decimals but zeros.
bool IsAmountText(std::string_view text) {
  const size_t comma = text.find(',');
  const std::string_view units = text.substr(0, comma);
  std::string_view decimals = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  if (units.empty() && decimals.empty()) return false;
  for (char c : units) {
    if (!IsDigit(c)) return false;
  }
  for (char c : decimals) {
    if (!IsDigit(c)) return false;
  }
  while (decimals.size() > 2 && decimals.back() == '0') decimals.remove_suffix(1);
  return decimals.size() <= 2;
}

// The entry date MMDD of a tag 61 whose value date is read; 0000 is none.
bool HasEntryDate(std::string_view content) { return hbci::ParseInt(content.substr(6, 4)) > 0; }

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

BalanceRead ReadBalance(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 11) return BalanceRead::kUnreadable;
  const char mark = content[0];
  const std::string_view currency = content.substr(7, 3);
  const std::string_view amount = content.substr(10);
  store::CDatum date;
  if ((mark != 'C' && mark != 'D' && mark != 'c' && mark != 'd') || !SetShortDate(content.substr(1, 6), date) || !IsAsciiLetter(currency[0]) || !IsAsciiLetter(currency[1]) ||
      !IsAsciiLetter(currency[2]) || !IsAmountText(amount)) {
    return BalanceRead::kUnreadable;
  }
  int32_t cents = 0;
  if (!ParseAmount(amount, &cents)) return BalanceRead::kUnheld;
  entry.kind = hbci::StatementEntryKind::kBalance;
  entry.date = date;
  entry.balance = mark == 'D' || mark == 'd' ? -cents : cents;
  entry.currency = currency;
  return BalanceRead::kRead;
}

bool IsBalanceField(std::string_view content) {
  if (content.size() < 12 || (content[0] != 'C' && content[0] != 'D') || !IsShortDate(content.substr(1, 6))) {
    return false;
  }
  for (char c : content.substr(7, 3)) {
    if (c < 'A' || c > 'Z') return false;
  }
  const std::string_view amount = content.substr(10);
  const size_t comma = amount.find(',');
  if (comma == 0 || comma == std::string_view::npos || amount.size() > 15) return false;
  for (size_t k = 0; k < amount.size(); ++k) {
    if (k != comma && !IsDigit(amount[k])) return false;
  }
  return true;
}

bool TurnoverDatesPart(std::string_view content) {
  if (content.size() < 10) return false;
  const bool digits = IsDigit(content[6]) && IsDigit(content[7]) && IsDigit(content[8]) && IsDigit(content[9]);
  // Most lines leave at the day's first digit.
  if ((digits && (content[8] < '3' || content[8] > '9')) || !IsShortDate(content.substr(0, 6)) ||
      !HasEntryDate(content)) {
    return false;
  }
  if (!digits) return true;
  const int month = hbci::ParseInt(content.substr(6, 2));
  return month >= 1 && month <= 12 && hbci::ParseInt(content.substr(8, 2)) > 31;
}

bool ParseTurnover(std::string_view content, CMt940Umsatz& entry, TurnoverDates dates) {
  if (content.size() < 10) return false;
  const bool checked = dates == TurnoverDates::kChecked;
  store::CDatum date = entry.date;
  if (!SetShortDate(content.substr(0, 6), date, dates) && checked) return false;
  size_t rest_at = 6;
  const std::string_view entry_date = content.substr(6, 4);
  bool entry_digits = true;
  for (char c : entry_date) entry_digits = entry_digits && IsDigit(c);
  // An entry date of 0000 keeps the value date, but its digits are no part of
  // the amount.
  if (entry_digits) rest_at = 10;
  // An entry date that is no date is passed over: it is optional, and the
  // booking keeps its value date.
  if (HasEntryDate(content)) {
    const int month = hbci::ParseInt(content.substr(6, 2));
    const int day = hbci::ParseInt(content.substr(8, 2));
    int year = date.GetYear();
    if (date.GetMonth() == 1 && month == 12) --year;
    if (date.GetMonth() == 12 && month == 1) ++year;
    // Four characters that are not four digits ("12 1") are no date, where
    // the former reading took what stood at their start.
    if (!checked || (entry_digits && IsDayOfMonth(day, month))) date.Set(day, month, year);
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
