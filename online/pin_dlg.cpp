/*
 * Asks for an account's PIN and offers that prompt to callers on other threads. AskPin builds the
 * dialog, runs it and copies the answer out, all within one call on the GUI thread. Account is
 * borrowed and must outlive the dialog.
 */
#include "online/pin_dlg.h"

#include <openssl/crypto.h>

#include "online/entry_refusal.h"
#include "online/pin_rules.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "ui/markup_escape.h"

namespace online {

CPinDlg::CPinDlg(QWidget* parent) : CNewDialog(IDD_PIN, parent) {}

// Clears the bytes before the string releases them, in a way the optimiser may not remove.
CPinDlg::~CPinDlg() { OPENSSL_cleanse(Pin.data(), Pin.size()); }

bool CPinDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (Account) {
    wnd::SetWindowText(GetDlgItem(IDC_NAME_VALUE), "<b>" + ui::MarkupOutsideText(Account->GetName()));
    wnd::SetWindowText(GetDlgItem(IDC_BANK_VALUE), ui::MarkupOutsideText(Account->GetBankName()));
    wnd::SetWindowText(GetDlgItem(IDC_BANK_CODE_VALUE), ui::MarkupOutsideText(Account->GetBankCode()));
    wnd::SetWindowText(GetDlgItem(IDC_ACCOUNT_NUMBER_VALUE), ui::MarkupOutsideText(Account->GetAccountNumber()));
  }
  GotoDlgCtrl(GetDlgItem(IDC_PIN_EDIT));
  return false;
}

void CPinDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, IDC_PIN_EDIT, Pin);
  // The field enforces the maximum length; CheckPin tests only the minimum.
  wnd::DDX_LimitText(dx, IDC_PIN_EDIT, kMaxPinLength);
}

void CPinDlg::OnOK() {
  if (UpdateData(true) && AcceptOrTell(*this, CheckPin(Pin))) EndDialog(wnd::IDOK);
}

bool AskPin(const banking::CBankKonto& account, std::string* pin) {
  // Only 1 counts as an answer, so any other result reads as a cancel. Capturing by reference
  // relies on the caller waiting until the lambda is done.
  return wnd::RunOnGuiThread([&]() -> int64_t {
           CPinDlg dlg(nullptr);
           dlg.Account = &account;
           if (dlg.DoModal() != wnd::IDOK) return 0;
           // The copy must be taken here, because dlg wipes its own Pin on leaving the scope.
           pin->assign(dlg.Pin);
           return 1;
         }) == 1;
}

}  // namespace online
