// CBenutzerDlg, dialog IDD_BENUTZER: the user management. List IDC_LIST shows every user
// record in file order (name; "Administrator" or "Normaler Benutzer"; the
// number as item data). "Neuer Benutzer" (IDC_NEW_USER) appends a user and makes its
// folder (text IDS_FEHLER_BEIM_ANLEGEN_DES when that fails; the record stays), "Daten ändern"
// (IDC_EDIT_USER, or a double click) edits the first selected user, "Benutzer löschen"
// (IDC_DELETE_USER) frees its record and deletes its files and folder after asking
// (IDS_BENUTZER_LOESCHEN_ACHTUNG_WENN), never for the main administrator
// (IDS_HAUPTADMINISTRATOR_KANN_NICHT) or the current user (IDS_EIGENER_BENUTZERACCOUNT_SIE).
// Opening it makes the main administrator when it is missing. The user data
// dialog is options::EditDialog. GUI thread only.
#ifndef PENNARO_OPTIONS_BENUTZER_DLG_H_
#define PENNARO_OPTIONS_BENUTZER_DLG_H_

#include <cstdint>

#include "dialog/new_dialog.h"

namespace app {
class CUser;
}

namespace options {

class CBenutzerDlg : public dialog::CNewDialog {
 public:
  explicit CBenutzerDlg(QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;

  void FillList();
  // Adds the user's row, or with row >= 0 renews that row.
  void AddUserRow(const app::CUser& user, int row = -1);
  void OnNewUser();
  void OnEditUser();
  void OnDeleteUser();
  void OnDblClkList();

 private:
  // The user of the first selected row; false when none is selected or its
  // record is gone.
  bool SelectedUser(app::CUser* user, int* row) const;
};

}  // namespace options

#endif  // PENNARO_OPTIONS_BENUTZER_DLG_H_
