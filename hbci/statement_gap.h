// Where the MT940 reader passed over data it could not read, or stopped
// before the end of the data (an entry past the job's bound, a cancel does
// not count: a cancelled job reads nothing). The bookings of such a part are
// missing from what was read, so the user must learn of it and the next
// update must ask for them again: the reader names each part
// (CMt940Parser::Unread), the client tells it in its line 10007 and the
// import keeps the account's fetch-from date at its day.
//
// Plain values, one thread at a time.
#ifndef PENNARO_HBCI_STATEMENT_GAP_H_
#define PENNARO_HBCI_STATEMENT_GAP_H_

#include <cstdint>

#include "store/datum.h"

namespace hbci {

// The code of the client's own line for a part of the statements not read.
inline constexpr int32_t kUnreadStatementCode = 10007;

struct UnreadStatementPart {
  enum class Kind {
    kPassedOver,  // data it could not read were passed over; reading went on after them
    kStopped,     // reading ended there; nothing after it was read
  };
  Kind kind = Kind::kPassedOver;
  int32_t number = 0;  // the statement number (tag 28) where it happened; 0 without one
  // The earliest day whose bookings may be missing: the day of the last entry
  // read before the part (a balance's date, a statement line's booking date);
  // empty when nothing dated was read before it.
  store::CDatum day;
};

}  // namespace hbci

#endif  // PENNARO_HBCI_STATEMENT_GAP_H_
