/*
 * Runs the login as a modal dialog: the chosen user and the typed password are read from the
 * controls and judged by app::CheckLogin, whose result decides whether the dialog closes. Callers
 * reach it through the ILoginDialog that LoginDialog() returns, which builds a fresh CAnmeldenDlg
 * for each run, so no typed password carries over to the next. User travels in as the preselection
 * and out as the answer.
 */
#include "options/anmelden_dlg.h"

#include "app/user.h"
#include "boxes/message_box.h"
#include "wnd/list_boxes.h"
#include "wnd/window.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"

namespace options {

namespace {

constexpr unsigned kStopIcon = 0x10;

class LoginDialogRunner : public app::ILoginDialog {
 public:
  bool Run(int32_t preselected_user, int32_t* chosen_user) override {
    CAnmeldenDlg dlg;
    dlg.User = preselected_user;
    // Any end but OK leaves *chosen_user as the caller set it.
    if (dlg.DoModal() != wnd::IDOK) return false;
    *chosen_user = dlg.User;
    return true;
  }
};

}  // namespace

CAnmeldenDlg::CAnmeldenDlg(QWidget* parent) : dialog::CNewDialog(IDD_ANMELDEN, parent) {}

bool CAnmeldenDlg::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(IDC_USER_COMBO)) {
    app::CUser user;
    while (user.Iterate(nullptr, false)) {
      // Rows go in before the base call, because the selection checked after it can only be a row
      // that exists.
      const int index = wnd::AddString(combo, user.GetName());
      if (index >= 0) wnd::SetItemData(combo, index, user.GetNummer());
    }
  }
  dialog::CNewDialog::OnInitDialog();
  // With the user chosen, what is typed at once is the password: in the
  // combo a letter would switch the user.
  if (wnd::GetCurSel(GetDlgItem(IDC_USER_COMBO)) >= 0) GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_EDIT));
  return true;
}

void CAnmeldenDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_PASSWORD_EDIT, Password);
  intptr_t chosen = User;
  wnd::DDX_ItemData(dx, IDC_USER_COMBO, chosen);
  // Without a selection the item data is CB_ERR, which becomes -1, the value for no user.
  if (dx.save()) User = chosen == wnd::CB_ERR ? -1 : int32_t(chosen);
}

void CAnmeldenDlg::OnOK() {
  if (!UpdateData(true)) return;
  switch (app::CheckLogin(User, Password)) {
    case app::LoginResult::kNoUser:
      return;
    case app::LoginResult::kWrongPassword:
      ShowMessage(IDS_KENNWORT_FALSCH_DAS, kStopIcon);
      // The next try is typed afresh, not behind the wrong one.
      Password.clear();
      wnd::SetWindowText(GetDlgItem(IDC_PASSWORD_EDIT), "");
      GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_EDIT));
      return;
    case app::LoginResult::kOk:
      EndDialog(wnd::IDOK);
      return;
  }
}

app::ILoginDialog* LoginDialog() {
  static LoginDialogRunner runner;
  return &runner;
}

}  // namespace options
