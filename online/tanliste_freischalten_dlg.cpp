#include "online/tanliste_freischalten_dlg.h"

#include <openssl/crypto.h>

#include "boxes/message_box.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_rules.h"
#include "platform/qt/window.h"

namespace online {

namespace {

constexpr char kNotAnInteger[] = "Bitte geben Sie eine ganze Zahl ein.";

}  // namespace

CTanlisteFreischaltenDlg::CTanlisteFreischaltenDlg(QWidget* parent) : CNewDialog(kTemplate, parent) {}

CTanlisteFreischaltenDlg::~CTanlisteFreischaltenDlg() {
  for (std::string* s : {&OldTan, &NewTan}) OPENSSL_cleanse(s->data(), s->size());
}

bool CTanlisteFreischaltenDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (ListNumberRequired) {
    if (QWidget* label = GetDlgItem(kListNumberLabel)) label->show();
    if (QWidget* edit = GetDlgItem(kListNumberEdit)) {
      // The template leaves the hidden field out of the tab order.
      wnd::SetStyle(edit, wnd::GetStyle(edit) | wnd::WS_TABSTOP);
      wnd::ApplyTabStop(edit);
      edit->show();
    }
  }
  if (Account) wnd::SetWindowText(GetDlgItem(kAccountView), AccountMarkup(*Account));
  GotoDlgCtrl(GetDlgItem(kTanEdit));
  return false;
}

void CTanlisteFreischaltenDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, kTanEdit, OldTan);
  wnd::DDX_LimitText(dx, kTanEdit, kTanLength);
  wnd::DDX_Text(dx, kNewListTanEdit, NewTan);
  std::string number = std::to_string(ListNumber);
  wnd::DDX_Text(dx, kListNumberEdit, number);
  if (dx.save() && !dx.failed() && !ParseListNumber(number, &ListNumber)) {
    ShowMessageText(kNotAnInteger, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
    dx.Fail(kListNumberEdit);
  }
}

void CTanlisteFreischaltenDlg::OnOK() {
  if (!UpdateData(true)) return;
  const EntryCheck check = CheckTanListEntry(OldTan, NewTan, ListNumber, ListNumberRequired);
  if (!check.accepted()) {
    ShowMessage(check.text, wnd::MB_OK);
    GotoDlgCtrl(GetDlgItem(check.focus));
    return;
  }
  EndDialog(wnd::IDOK);
}

}  // namespace online
