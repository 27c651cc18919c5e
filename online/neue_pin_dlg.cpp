#include "online/neue_pin_dlg.h"

#include <openssl/crypto.h>

#include "online/entry_refusal.h"
#include "online/pin_rules.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace online {

CNeuePinDlg::CNeuePinDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

CNeuePinDlg::~CNeuePinDlg() {
  for (std::string* s : {&NewPin, &RepeatPin, &Tan}) OPENSSL_cleanse(s->data(), s->size());
}

std::string AccountMarkup(const banking::CBankKonto& account) {
  return "<strong>" + MarkupOutsideText(account.GetName()) + "</strong><br>Kto: " +
         MarkupOutsideText(account.GetAccountNumber()) + "<br>BLZ: " + MarkupOutsideText(account.GetBankCode());
}

bool CNeuePinDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (Account) wnd::SetWindowText(GetDlgItem(kAccountView), AccountMarkup(*Account));
  wnd::SetWindowText(GetDlgItem(kInstruction), LangText(kNewPinInstructionText));
  GotoDlgCtrl(GetDlgItem(kNewPinEdit));
  return false;
}

void CNeuePinDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, kNewPinEdit, NewPin);
  wnd::DDX_LimitText(dx, kNewPinEdit, kMaxPinLength);
  wnd::DDX_Text(dx, kRepeatPinEdit, RepeatPin);
  wnd::DDX_LimitText(dx, kRepeatPinEdit, kMaxPinLength);
  wnd::DDX_Text(dx, kTanEdit, Tan);
  wnd::DDX_LimitText(dx, kTanEdit, kTanLength);
}

void CNeuePinDlg::OnOK() {
  if (UpdateData(true) && AcceptOrTell(*this, CheckNewPin(NewPin, RepeatPin, Tan))) EndDialog(wnd::IDOK);
}

}  // namespace online
