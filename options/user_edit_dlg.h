// CUserEditDlg, dialog IDD_USER_EDIT: a user's name (IDC_NAME_EDIT, at most 39 characters), the
// password typed twice (IDC_PASSWORD_EDIT, IDC_REPEAT_EDIT) and the rights
// (combo IDC_RIGHTS_COMBO: 0 "Normaler Benutzer", 1 "Administrator"; disabled
// for the main administrator).
//
// The edits never show the stored password field. For a user with a password
// they start holding a mark that cannot be typed, which means "unchanged";
// the first change to either edit takes the mark out of both, so what the
// user types is what counts, and two empty edits then remove the password.
// Two passwords that differ are refused with a box; both edits are then
// emptied and the focus is in the first.
// EditDialog runs it on a record: after OK the record holds the new name,
// rights and password in memory (the caller writes it). GUI thread only.
#ifndef PENNARO_OPTIONS_USER_EDIT_DLG_H_
#define PENNARO_OPTIONS_USER_EDIT_DLG_H_

#include <cstdint>
#include <string>

#include "app/user.h"
#include "dialog/new_dialog.h"

namespace options {

class CUserEditDlg : public dialog::CNewDialog {
 public:
  static constexpr int kMaxChars = 39;

  explicit CUserEditDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;

  std::string Name;
  int Rights = 0;
  bool MainAdministrator = false;
  // In: whether the user has a password. Out: whether the edits were changed,
  // and then the password typed (empty: none).
  bool HasPassword = false;
  bool PasswordChanged = false;
  std::string Password;
  std::string Repeated;

 private:
  void TakeOutUnchangedMark(int edited_id);
};

// Runs the dialog on the record; true after OK with the record changed in
// memory, false after Cancel with the record as it was.
bool EditDialog(app::CUser& user, QWidget* parent);

}  // namespace options

#endif  // PENNARO_OPTIONS_USER_EDIT_DLG_H_
