/*
 * Passes an accepted check silently; a refused one shows its text, then focuses the control
 * check.focus names.
 */
#include "online/entry_refusal.h"

#include "boxes/message_box.h"

namespace online {

bool AcceptOrTell(wnd::Dialog& dlg, const EntryCheck& check) {
  if (check.accepted()) return true;
  ShowMessage(check.text, wnd::MB_OK);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(check.focus));
  return false;
}

}  // namespace online
