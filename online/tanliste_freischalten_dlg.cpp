/*
 * Collects the entries for activating a TAN list. The list-number controls are revealed during
 * initialisation only if ListNumberRequired is set, so the caller must set it before DoModal. On
 * OK the texts pass two stages: the data exchange turns the number into an integer, then
 * CheckTanListEntry judges all entries together.
 */
#include "online/tanliste_freischalten_dlg.h"

#include <openssl/crypto.h>

#include "boxes/message_box.h"
#include "online/neue_pin_dlg.h"
#include "online/entry_refusal.h"
#include "online/pin_rules.h"
#include "wnd/window.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"

namespace online {

namespace {

constexpr char kNotAnInteger[] = "Bitte geben Sie eine ganze Zahl ein.";

}  // namespace

CTanlisteFreischaltenDlg::CTanlisteFreischaltenDlg(QWidget* parent) : CNewDialog(IDD_TANLISTE_FREISCHALTEN, parent) {}

CTanlisteFreischaltenDlg::~CTanlisteFreischaltenDlg() {
  for (std::string* s : {&OldTan, &NewTan}) OPENSSL_cleanse(s->data(), s->size());
}

bool CTanlisteFreischaltenDlg::OnInitDialog() {
  CNewDialog::OnInitDialog();
  if (ListNumberRequired) {
    if (QWidget* label = GetDlgItem(IDC_LIST_NUMBER_LABEL)) label->show();
    if (QWidget* edit = GetDlgItem(IDC_TANLISTENNUMMER_EDIT)) {
      // The template leaves the hidden field out of the tab order.
      wnd::SetStyle(edit, wnd::GetStyle(edit) | wnd::WS_TABSTOP);
      wnd::ApplyTabStop(edit);
      edit->show();
    }
  }
  if (Account) wnd::SetWindowText(GetDlgItem(IDC_ACCOUNT_VIEW), AccountMarkup(*Account));
  GotoDlgCtrl(GetDlgItem(IDC_OLD_TAN_EDIT));
  return false;
}

void CTanlisteFreischaltenDlg::DoDataExchange(wnd::DataExchange& dx) {
  CNewDialog::DoDataExchange(dx);
  wnd::DDX_Text(dx, IDC_OLD_TAN_EDIT, OldTan);
  wnd::DDX_LimitText(dx, IDC_OLD_TAN_EDIT, kTanLength);
  wnd::DDX_Text(dx, IDC_NEW_TAN_EDIT, NewTan);
  // A local text stands between field and member: it carries ListNumber out on loading and is
  // replaced by the field's text on saving.
  std::string number = std::to_string(ListNumber);
  wnd::DDX_Text(dx, IDC_TANLISTENNUMMER_EDIT, number);
  // Parsing is limited to saving, and an earlier failure suppresses a second message. Fail makes
  // UpdateData return false, so OnOK stops before its own check. A hidden field is parsed too; it
  // holds the number it was loaded with.
  if (dx.save() && !dx.failed() && !ParseListNumber(number, &ListNumber)) {
    ShowMessageText(kNotAnInteger, wnd::MB_OK | wnd::MB_ICONEXCLAMATION);
    dx.Fail(IDC_TANLISTENNUMMER_EDIT);
  }
}

void CTanlisteFreischaltenDlg::OnOK() {
  if (UpdateData(true) && AcceptOrTell(*this, CheckTanListEntry(OldTan, NewTan, ListNumber, ListNumberRequired))) EndDialog(wnd::IDOK);
}

}  // namespace online
