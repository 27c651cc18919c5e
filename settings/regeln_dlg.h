// CRegelnDlg, dialog IDD_REGELN: the user's rules of "regeln.dat" in file order in
// list IDC_LIST (name with the symbol of its target group, the group's name;
// item data the record position). "&Neue Regel" (IDC_NEW_BUTTON) appends a
// rule made in the editor, "&Regel ändern" (IDC_EDIT_BUTTON, or a double
// click) edits the first selected one and writes it back, "Regel(n) &löschen"
// (IDC_DELETE_BUTTON) frees the selected ones
// after text IDS_DELETE_TEXT. "&Schließen" (1) ends with IDOK. Changed is set by every new
// or changed rule, not by deleting; the caller applies the rules when the
// dialog ended with IDOK and Changed is set. A rule that cannot be read is
// skipped. GUI thread only.
#ifndef PENNARO_SETTINGS_REGELN_DLG_H_
#define PENNARO_SETTINGS_REGELN_DLG_H_

#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "dialog/new_dialog.h"
#include "res/ids/controls.h"

namespace lists {
class CNewListCtrl2;
}

namespace settings {

class CRegelnDlg : public dialog::CNewDialog {
 public:
  explicit CRegelnDlg(QWidget* parent = nullptr);

  app::CGruppenTabelle Table;
  bool Changed = false;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;

  lists::CNewListCtrl2* list() const { return GetListCtrl(IDC_LIST); }

 private:
  // Shows rule in row (-1: a new row at the end).
  void SetRow(int row, const app::CRegel& rule);
  void OnNew();
  void OnEdit();
  void OnDelete();
};

}  // namespace settings

#endif  // PENNARO_SETTINGS_REGELN_DLG_H_
