#include "payments/register_views.h"

#include "payments/collective_view.h"
#include "payments/transfers_view.h"
#include "program/main_frame.h"

namespace payments {

void RegisterViews() {
  program::SetViewFactory(program::view::kTransfers, [](int32_t) { return new CUeberweisungDlg(banking::CZahlung::kTransfer); });
  program::SetViewFactory(program::view::kDirectDebits, [](int32_t) { return new CUeberweisungDlg(banking::CZahlung::kDirectDebit); });
  program::SetViewFactory(program::view::kCollectiveOrders, [](int32_t kind) {
    return new CSammelDlg(kind == banking::CSammelZahlung::kDirectDebits ? kind : banking::CSammelZahlung::kTransfers);
  });
}

}  // namespace payments
