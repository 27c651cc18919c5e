// CGruppeWaehlenDlg, dialog IDD_GRUPPE_WAEHLEN: the choice of a category from the user's
// table, main groups in list IDC_MAIN_LIST (first "Keine Gruppe" while
// AllowNone is set) and the sub-groups of the selected one in IDC_SUB_LIST
// with its label IDC_SUB_LABEL (both hidden when it has none). A double click
// in IDC_MAIN_LIST chooses the main group, in IDC_SUB_LIST the sub-group. "Gruppen ändern..." (IDC_CHANGE_BUTTON) runs
// the basic-settings sheet (basic_settings_hook.h) and reloads the table after OK.
//
// The caller sets Chosen (a slot, -1 for none) and AllowNone; after IDOK
// Chosen holds the choice (-1 for "Keine Gruppe" or no selection), and
// Changed tells that the user changed the categories meanwhile. ChooseGroup
// runs the dialog: the choice after OK, current after Cancel. GUI thread only.
#ifndef PENNARO_SETTINGS_GRUPPE_WAEHLEN_DLG_H_
#define PENNARO_SETTINGS_GRUPPE_WAEHLEN_DLG_H_

#include "app/gruppen_tabelle.h"
#include "dialog/new_dialog.h"
#include "res/ids/controls.h"

namespace lists {
class CNewListCtrl2;
}

namespace settings {

class CGruppeWaehlenDlg : public dialog::CNewDialog {
 public:
  // The item data of the "Keine Gruppe" row.
  static constexpr int kNoneRow = 300;

  explicit CGruppeWaehlenDlg(QWidget* parent = nullptr);

  app::CGruppenTabelle Table;
  bool AllowNone = true;
  int Chosen = -1;
  bool Changed = false;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnOK() override;

  lists::CNewListCtrl2* main_list() const { return GetListCtrl(IDC_MAIN_LIST); }
  lists::CNewListCtrl2* sub_list() const { return GetListCtrl(IDC_SUB_LIST); }

 private:
  void FillMainList();
  void FillSubList();
  void OnChangeGroups();
};

int ChooseGroup(QWidget* parent, int current, bool allow_none);

}  // namespace settings

#endif  // PENNARO_SETTINGS_GRUPPE_WAEHLEN_DLG_H_
