#include "options/user_edit_dlg.h"

#include <QLineEdit>

#include "boxes/message_box.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_text.h"
#include "platform/text_case.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "wnd/win.h"

namespace options {

namespace {

constexpr const char* kRightsNames[] = {"Normaler Benutzer", "Administrator"};
// Shown in both password edits while the password stays as it is.
const QChar kUnchangedMark(0x0001);
constexpr int kUnchangedLength = 8;

}  // namespace

CUserEditDlg::CUserEditDlg(QWidget* parent) : dialog::CNewDialog(IDD_USER_EDIT, parent) {}

bool CUserEditDlg::OnInitDialog() {
  if (QWidget* combo = GetDlgItem(IDC_RIGHTS_COMBO)) {
    for (const char* name : kRightsNames) wnd::AddString(combo, name);
  }
  dialog::CNewDialog::OnInitDialog();
  for (int id : {IDC_PASSWORD_EDIT, IDC_REPEAT_EDIT}) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
    if (!edit) continue;
    if (HasPassword) edit->setText(QString(kUnchangedLength, kUnchangedMark));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id] { TakeOutUnchangedMark(id); });
  }
  if (MainAdministrator) {
    if (QWidget* combo = GetDlgItem(IDC_RIGHTS_COMBO)) combo->setEnabled(false);
  }
  return true;
}

void CUserEditDlg::TakeOutUnchangedMark(int edited_id) {
  if (PasswordChanged) return;
  PasswordChanged = true;
  for (int id : {IDC_PASSWORD_EDIT, IDC_REPEAT_EDIT}) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
    if (!edit) continue;
    if (id != edited_id) {
      edit->clear();
    } else {
      QString typed = edit->text();
      edit->setText(typed.remove(kUnchangedMark));
    }
  }
}

void CUserEditDlg::DoDataExchange(wnd::DataExchange& dx) {
  wnd::DDX_Text(dx, IDC_NAME_EDIT, Name);
  wnd::DDX_LimitText(dx, IDC_NAME_EDIT, kMaxChars);
  wnd::DDX_LimitText(dx, IDC_PASSWORD_EDIT, kMaxChars);
  wnd::DDX_LimitText(dx, IDC_REPEAT_EDIT, kMaxChars);
  wnd::DDX_CBIndex(dx, IDC_RIGHTS_COMBO, Rights);
  // The password edits are filled once the dialog stands (OnInitDialog) and
  // read only when the user changed them.
  if (dx.save() && (PasswordChanged || !HasPassword)) {
    wnd::DDX_Text(dx, IDC_PASSWORD_EDIT, Password);
    wnd::DDX_Text(dx, IDC_REPEAT_EDIT, Repeated);
  }
}

void CUserEditDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (Name.empty()) {
    ShowMessage(IDS_NO_NAME, wnd::MB_ICONHAND);
    GotoDlgCtrl(GetDlgItem(IDC_NAME_EDIT));
    return;
  }
  if (!platform::EqualsNoCase(Password, Repeated)) {
    ShowMessage(IDS_KENNWORT_DIE_EINGEGEBENEN, wnd::MB_ICONHAND);
    // The box asks for both again: neither wrong text stays to be kept by
    // mistake, and the user starts over in the first field. Until something
    // is typed again, a password the user had stays as it was: OK on the two
    // emptied fields must not take it away.
    for (int id : {IDC_PASSWORD_EDIT, IDC_REPEAT_EDIT}) {
      if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) edit->clear();
    }
    Password.clear();
    Repeated.clear();
    if (HasPassword) PasswordChanged = false;
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_EDIT));
    return;
  }
  if (!HasPassword) PasswordChanged = true;
  EndDialog(wnd::IDOK);
}

bool EditDialog(app::CUser& user, QWidget* parent) {
  CUserEditDlg dlg(parent);
  dlg.Name = user.GetName();
  dlg.Rights = user.IsAdmin() ? 1 : 0;
  dlg.MainAdministrator = user.GetNummer() == 1;
  dlg.HasPassword = !user.GetPassword().empty();
  if (dlg.DoModal() != wnd::IDOK) return false;
  user.SetName(dlg.Name.substr(0, size_t(CUserEditDlg::kMaxChars)));
  user.SetAdmin(dlg.Rights == 1 ? 1 : 0);
  if (dlg.PasswordChanged) user.SetNewPassword(dlg.Password);
  return true;
}

}  // namespace options
