#include "payments/register_views.h"

#include "payments/sammel_dlg.h"
#include "payments/ueberweisung_dlg.h"
#include "program/main_frame.h"

namespace payments {

void RegisterViews() {
  program::SetViewFactory(program::view::kTransfers, [](int32_t) { return new CUeberweisungDlg(banking::PaymentKind::kTransfer); });
  program::SetViewFactory(program::view::kDirectDebits, [](int32_t) { return new CUeberweisungDlg(banking::PaymentKind::kDirectDebit); });
  program::SetViewFactory(program::view::kCollectiveOrders, [](int32_t kind) {
    // The parameter is the kind as the records store it; any other number shows transfers.
    const bool debits = kind == int32_t(banking::PaymentKind::kDirectDebit);
    return new CSammelDlg(debits ? banking::PaymentKind::kDirectDebit : banking::PaymentKind::kTransfer);
  });
}

}  // namespace payments
