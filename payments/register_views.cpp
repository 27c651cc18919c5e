#include "payments/register_views.h"

#include "payments/collective_view.h"
#include "payments/transfers_view.h"
#include "program/main_frame.h"

namespace payments {

void RegisterViews() {
  program::SetViewFactory(3, [](int32_t) { return new CUeberweisungDlg(banking::CZahlung::kTransfer); });
  program::SetViewFactory(4, [](int32_t) { return new CUeberweisungDlg(banking::CZahlung::kDirectDebit); });
  program::SetViewFactory(6, [](int32_t kind) {
    return new CSammelDlg(kind == banking::CSammelZahlung::kDirectDebits ? kind : banking::CSammelZahlung::kTransfers);
  });
}

}  // namespace payments
