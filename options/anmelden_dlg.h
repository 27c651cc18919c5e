// CAnmeldenDlg, dialog IDD_ANMELDEN "Anmelden": the login. Combo IDC_USER_COMBO
// (sorted) lists every user record by name with its number as item data; the
// password edit IDC_PASSWORD_EDIT takes the typed password; the focus starts
// there when the preselected user is in the list, else in the combo. "Anmelden" stays
// open without a message while no existing user is chosen, and shows text
// IDS_KENNWORT_FALSCH_DAS for a wrong password, then empties IDC_PASSWORD_EDIT
// and gives it the focus; a match ends with OK and User holds the chosen
// number. It stands centred over the window it opens over.
// LoginDialog() is the ILoginDialog that start-up hands to the user selection.
// GUI thread only.
#ifndef PENNARO_OPTIONS_ANMELDEN_DLG_H_
#define PENNARO_OPTIONS_ANMELDEN_DLG_H_

#include <cstdint>
#include <string>

#include "app/users.h"
#include "dialog/new_dialog.h"

namespace options {

class CAnmeldenDlg : public dialog::CNewDialog {
 public:
  explicit CAnmeldenDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;

  // In: the preselected user; out after OK: the user who logged in (-1 none).
  int32_t User = -1;
  std::string Password;
};

// The login dialog of the program (one object for the run).
app::ILoginDialog* LoginDialog();

}  // namespace options

#endif  // PENNARO_OPTIONS_ANMELDEN_DLG_H_
