// The contents of the MT940 tags whose reading both readings of a statement
// share (the reader, hbci/mt940.h, and the former reading,
// hbci/mt940_former.h): an amount, a balance (tags 60 and 62) and a
// statement line (tag 61). Bounds-checked over untrusted bytes; a balance
// outside 32 bits is none (BalanceRead::kUnheld), and a line's amount past
// kLargestLineCents makes its tag unreadable. Two-digit years get the century
// rule of CDatum. Nothing throws but std::bad_alloc.
#ifndef PENNARO_HBCI_MT940_FIELDS_H_
#define PENNARO_HBCI_MT940_FIELDS_H_

#include <cstdint>
#include <string_view>

#include "hbci/mt940_entry.h"

namespace hbci::mt940 {

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The largest amount of a statement line that is read (the line's tag is
// unreadable past it): far past what a transaction holds, yet the lines of
// any answer sum up in 64 bits.
inline constexpr int64_t kLargestLineCents = 9'999'999'999'999;
// As ParseAmount, bounded by largest.
bool ParseCents(std::string_view text, int64_t largest, int64_t* cents);

// Units and decimals around the first ","; false beyond 32 bits or with more
// than 2 decimals that are not zeros.
bool ParseAmount(std::string_view text, int32_t* cents);
// What a balance field (tags 60 and 62) gives.
enum class BalanceRead {
  kRead,
  // A balance field whole whose amount is past what an account holds (32
  // bits): no balance, yet no fault of the data.
  kUnheld,
  // No balance: a mark other than C or D, a date that is no date, a currency
  // that is not three letters, an amount that is no amount (digits with at
  // most one comma, at most two decimals but zeros) or text after it.
  kUnreadable,
};
// Mark, YYMMDD date, currency and amount: read, the entry's kind, date,
// balance (negative for "D") and currency; otherwise the entry is left as it
// was.
BalanceRead ReadBalance(std::string_view content, CMt940Umsatz& entry);
inline bool ParseBalance(std::string_view content, CMt940Umsatz& entry) {
  return ReadBalance(content, entry) == BalanceRead::kRead;
}
// Whether content is a balance field whole: the mark C or D, a date YYMMDD,
// the currency's three capitals and an amount of digits with one comma, at
// most 15 characters, and nothing after it.
bool IsBalanceField(std::string_view content);
// How a tag 61 takes its dates. A date is a month 1 to 12 and a day 1 to 31;
// a day past the month's end (a bank's 30 February) is the month's last day.
enum class TurnoverDates {
  // A value date that is no date makes the tag unreadable, so that no booking
  // is filed under another day or none; an entry date that is no date is
  // passed over.
  kChecked,
  // The former reading's: a value date that is no date left the date as it
  // was, and a day past 31 in either date was the month's last day.
  kAsBefore,
};
// Value date, optional entry date MMDD (the booking date), mark (C, D, RC,
// RD), at most one funds code letter and the amount before the transaction
// type: the entry's date, credit mark and signed amount; false when there is
// no amount or it is unreadable, or by the dates rule.
bool ParseTurnover(std::string_view content, CMt940Umsatz& entry, TurnoverDates dates = TurnoverDates::kChecked);
// Whether the two dates rules give a tag 61 that both read other dates: an
// entry date with a day past 31 in a month, or one that is not four digits,
// beside a value date.
bool TurnoverDatesPart(std::string_view content);

}  // namespace hbci::mt940

#endif  // PENNARO_HBCI_MT940_FIELDS_H_
