/*
 * Hooks the transaction view and the search into the program layer, which then calls them through
 * a factory and a function pointer.
 */
#include "transactions/register_views.h"

#include "program/main_frame.h"
#include "transactions/suchen_dlg.h"
#include "transactions/umsatz_dlg.h"

namespace transactions {

void RegisterViews() {
  program::SetViewFactory(program::view::kTransactions, [](int32_t) -> frame::CMainChildDlg* { return new CUmsatzDlg(); });
  program::SetSearchDialog(&RunSearchDialog);
}

}  // namespace transactions
