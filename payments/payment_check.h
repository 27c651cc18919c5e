// The checks of the payment edit dialog that need no window: the first field
// the user must mend, in the dialog's order (own account, amount, purpose,
// holder, account number, bank code), with its message and the control that
// takes the focus. The characters of the purpose lines are asked about by the
// dialog itself. Pure functions; nothing fails.
#ifndef PENNARO_PAYMENTS_PAYMENT_CHECK_H_
#define PENNARO_PAYMENTS_PAYMENT_CHECK_H_

#include <cstdint>
#include <string>

#include "banking/payment_kind.h"

namespace payments {

struct PaymentFields {
  banking::PaymentKind kind = banking::PaymentKind::kTransfer;
  bool is_template = false;
  bool in_collective = false;
  int32_t own_account = 0;
  int32_t amount = 0;
  std::string holder;
  std::string account;
  std::string bank_code;
  std::string purpose1;
  std::string purpose2;
};

struct Refusal {
  int text = 0;  // 0: nothing to mend
  int focus = 0;
};

Refusal FirstRefusal(const PaymentFields& fields);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_PAYMENT_CHECK_H_
