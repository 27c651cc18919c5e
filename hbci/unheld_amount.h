// An amount the bank sent that no transaction or account can hold: their
// amounts are signed 32-bit counts of cents, up to 21.474.836,47 EUR. The
// account's balance past it is not taken (the account keeps the balance it
// had), and a statement line past it is not filed; either is told in the
// client's line 10008 (hbci/statement_notice.h), which names the amount.
// Such a line does not keep the account's fetch-from date at its day, as a
// part not read does: it cannot be held on the next update either, so
// asking again would only tell it again on every update. It is told again
// only when the bank sends it again.
//
// Plain values, one thread at a time.
#ifndef PENNARO_HBCI_UNHELD_AMOUNT_H_
#define PENNARO_HBCI_UNHELD_AMOUNT_H_

#include <cstdint>
#include <limits>

#include "store/datum.h"

namespace hbci {

// The code of the client's own line for an amount not held.
inline constexpr int32_t kUnheldAmountCode = 10008;
// The code of the client's own line for a balance of the balance query that
// is no amount at all (CHbciAntwort::ParseCents): it is not taken either, and
// the line names what the bank sent.
inline constexpr int32_t kUnreadableBalanceCode = 10009;

inline bool HoldsCents(int64_t cents) {
  return cents >= std::numeric_limits<int32_t>::min() && cents <= std::numeric_limits<int32_t>::max();
}

// A statement line not filed for its amount.
struct UnheldLine {
  int32_t number = 0;  // its statement number (tag 28); 0 without one
  store::CDatum day;   // its booking date
  int64_t cents = 0;   // signed as the line's amount
};

}  // namespace hbci

#endif  // PENNARO_HBCI_UNHELD_AMOUNT_H_
