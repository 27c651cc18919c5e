/*
 * Runs the PIN-change entry: the account and instruction are shown first, then OK moves the typed
 * texts into the members and has them checked before the dialog may end. The members hold the
 * entries after DoModal returns, so the caller must read them while the dialog object still
 * exists.
 */
#include "online/neue_pin_dlg.h"

#include <openssl/crypto.h>

#include "online/entry_refusal.h"
#include "online/pin_rules.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace online {

CNeuePinDlg::CNeuePinDlg(QWidget* parent) : CNewDialog(IDD_NEUE_PIN, parent) {}

CNeuePinDlg::~CNeuePinDlg() {
  // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be optimised
  // away.
  for (std::string* s : {&NewPin, &RepeatPin, &Tan}) OPENSSL_cleanse(s->data(), s->size());
}

std::string AccountMarkup(const banking::CBankKonto& account) {
  return "<strong>" + ui::MarkupOutsideText(account.GetName()) + "</strong><br>Kto: " +
         ui::MarkupOutsideText(account.GetAccountNumber()) + "<br>BLZ: " + ui::MarkupOutsideText(account.GetBankCode());
}

bool CNeuePinDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (Account) wnd::SetWindowText(GetDlgItem(IDC_ACCOUNT_VIEW), AccountMarkup(*Account));
  wnd::SetWindowText(GetDlgItem(IDC_INSTRUCTION), text::LangText(IDS_NEW_PIN_INSTRUCTION_TEXT));
  GotoDlgCtrl(GetDlgItem(IDC_NEUE_PIN_EDIT));
  // False follows the MFC convention for a dialog that has set the focus itself.
  return false;
}

void CNeuePinDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, IDC_NEUE_PIN_EDIT, NewPin);
  // This limit is the upper bound on the PIN, since CheckNewPin tests only the minimum.
  wnd::DDX_LimitText(dx, IDC_NEUE_PIN_EDIT, kMaxPinLength);
  wnd::DDX_Text(dx, IDC_NOCHMAL_NEUE_PIN_EDIT, RepeatPin);
  wnd::DDX_LimitText(dx, IDC_NOCHMAL_NEUE_PIN_EDIT, kMaxPinLength);
  wnd::DDX_Text(dx, IDC_NEUE_PIN_TAN_EDIT, Tan);
  wnd::DDX_LimitText(dx, IDC_NEUE_PIN_TAN_EDIT, kTanLength);
}

void CNeuePinDlg::OnOK() {
  // The order matters: UpdateData fills the members that CheckNewPin reads, and a refusal by
  // either leaves the dialog open.
  if (UpdateData(true) && AcceptOrTell(*this, CheckNewPin(NewPin, RepeatPin, Tan))) EndDialog(wnd::IDOK);
}

}  // namespace online
