// Installs the payment views in the main frame's view table: the transfers
// view (type 3), the direct-debits view (type 4) and the collective orders
// (type 6, the parameter is the kind). Called once at start-up.
#ifndef PENNARO_PAYMENTS_REGISTER_VIEWS_H_
#define PENNARO_PAYMENTS_REGISTER_VIEWS_H_

namespace payments {

void RegisterViews();

}  // namespace payments

#endif  // PENNARO_PAYMENTS_REGISTER_VIEWS_H_
