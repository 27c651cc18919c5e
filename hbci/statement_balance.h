// Whether the statements of the booked data add up. StatementBalanceCheck
// takes the MT940 parser's entries in the order of the data and judges every
// statement that has an opening balance (tag 60F or 60M) and, after it, a
// closing balance (62F or 62M) of the same statement (the same tags 25 and 28
// before both): the opening balance plus the amounts of the statement lines
// between them must give the closing balance. A statement without both
// balances is not judged; the pages of a statement that a bank splits (60M,
// 62M) are judged each on its own. A statement that does not add up has lost
// bookings on the way (a line the reader could not read, a text that took the
// next line in), and the user must learn of it: hbci/statement_notice.h makes
// the client's message line that tells it.
//
// Sums are kept in 64 bits; plain values, one thread at a time, nothing throws
// but std::bad_alloc.
#ifndef PENNARO_HBCI_STATEMENT_BALANCE_H_
#define PENNARO_HBCI_STATEMENT_BALANCE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/datum.h"

class CMt940Umsatz;
struct CMt940Konto;

namespace hbci {

// The code of the client's own line for a statement that does not add up.
inline constexpr int32_t kUnbalancedStatementCode = 10006;

struct UnbalancedStatement {
  int32_t number = 0;      // the statement number (tag 28); 0 without one
  store::CDatum date;      // the closing balance's date; empty when it had none
  store::CDatum first_day; // the earliest date of the opening balance and the lines; empty without any
  int64_t shortfall = 0;   // cents the lines miss: closing balance minus (opening balance plus lines)
  std::string currency;    // the closing balance's currency, else the opening one's
};

class StatementBalanceCheck {
 public:
  // One entry of the parser, in the order of the data.
  void Take(const CMt940Umsatz& entry);
  // The statements that did not add up so far, in the order of the data.
  const std::vector<UnbalancedStatement>& Unbalanced() const { return unbalanced_; }

 private:
  bool open_ = false;  // an opening balance waits for its closing one
  int64_t expected_ = 0;
  int32_t number_ = 0;
  std::shared_ptr<const CMt940Konto> konto_;
  store::CDatum first_day_;
  std::string currency_;
  std::vector<UnbalancedStatement> unbalanced_;
};

}  // namespace hbci

#endif  // PENNARO_HBCI_STATEMENT_BALANCE_H_
