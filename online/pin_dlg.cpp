#include "online/pin_dlg.h"

#include <QApplication>

#include <openssl/crypto.h>

#include "boxes/message_box.h"
#include "online/pin_rules.h"
#include "platform/qt/gui_thread.h"
#include "ui/markup_escape.h"

namespace online {

CPinDlg::CPinDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

CPinDlg::~CPinDlg() { OPENSSL_cleanse(Pin.data(), Pin.size()); }

bool CPinDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (Account) {
    wnd::SetWindowText(GetDlgItem(kNameValue), "<b>" + MarkupOutsideText(Account->GetName()));
    wnd::SetWindowText(GetDlgItem(kBankValue), MarkupOutsideText(Account->GetBankName()));
    wnd::SetWindowText(GetDlgItem(kBankCodeValue), MarkupOutsideText(Account->GetBankCode()));
    wnd::SetWindowText(GetDlgItem(kAccountNumberValue), MarkupOutsideText(Account->GetAccountNumber()));
  }
  GotoDlgCtrl(GetDlgItem(kPinEdit));
  return false;
}

void CPinDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, kPinEdit, Pin);
  wnd::DDX_LimitText(dx, kPinEdit, kMaxPinLength);
}

void CPinDlg::OnOK() {
  if (!UpdateData(true)) return;
  const EntryCheck check = CheckPin(Pin);
  if (!check.accepted()) {
    ShowMessage(check.text, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(check.focus));
    return;
  }
  EndDialog(wnd::IDOK);
}

bool AskPin(const banking::CBankKonto& account, std::string* pin) {
  return wnd::RunOnGuiThread([&]() -> int64_t {
           CPinDlg dlg(QApplication::activeModalWidget());
           dlg.Account = &account;
           if (dlg.DoModal() != wnd::IDOK) return 0;
           pin->assign(dlg.Pin);
           return 1;
         }) == 1;
}

}  // namespace online
