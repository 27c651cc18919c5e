// The tabs of the payment views, by their place in the view's tab strip. The
// transfers and direct-debits view has all three; the collective-orders view
// shows open and executed orders only.
#ifndef PENNARO_PAYMENTS_PAYMENT_TAB_H_
#define PENNARO_PAYMENTS_PAYMENT_TAB_H_

namespace payments {

enum class PaymentTab : int {
  kNone = -1,  // before the view selected its first tab
  kOpen = 0,
  kExecuted = 1,
  kTemplates = 2,
};

}  // namespace payments

#endif  // PENNARO_PAYMENTS_PAYMENT_TAB_H_
