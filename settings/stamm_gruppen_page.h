// CStammGruppenPage, page IDD_STAMM_GRUPPEN_PAGE "Gruppen" of the
// basic-settings sheet: the user's category table in list IDC_LIST (name with
// symbol, bold for a main group and indented for a sub-group; type; VAT rate
// or "-"), in display order, each row's item data its slot. "Neue Gruppe"
// (IDC_NEW_BUTTON), "&Bearbeiten" (IDC_EDIT_BUTTON, or a double click) and
// "&Löschen" (IDC_DELETE_BUTTON) change the page's own table through the
// category edit dialog (group_edit.h applies it); deleting asks first
// (IDS_DELETE_MAIN_TEXT for a main group, which takes its sub-groups along;
// IDS_DELETE_SUB_TEXT for a sub-group).
//
// The table is loaded when the page is constructed. When the sheet ends with
// OK the page writes "gruppen.txt" and keeps the slot of the selected row in
// SelectedSlot (-1 for none); a file that cannot be written shows the
// file-error box naming it. Cancel leaves the file as it was. A table whose
// file could not be read (Table.LoadFailed; the sheet names the file) is
// read-only: the buttons are disabled and OK writes nothing. GUI thread only.
#ifndef PENNARO_SETTINGS_STAMM_GRUPPEN_PAGE_H_
#define PENNARO_SETTINGS_STAMM_GRUPPEN_PAGE_H_

#include "app/gruppen_tabelle.h"
#include "dialog/property_page.h"
#include "res/ids/controls.h"

namespace lists {
class CNewListCtrl2;
}

namespace settings {

class CStammGruppenPage : public dialog::CBgPropertyPage {
 public:
  CStammGruppenPage();

  app::CGruppenTabelle Table;
  int SelectedSlot = -1;

  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnSheetOK() override;

  // Empties the list and adds a row for each slot of the display order.
  void FillList();
  // Shows slot in row (-1: a new row at the end); returns the row.
  int SetRow(int slot, int row);
  lists::CNewListCtrl2* list() const { return GetListCtrl(IDC_LIST); }

 private:
  int FirstSelectedRow() const;
  void SelectSlot(int slot);
  void OnEdit();
  void OnNew();
  void OnDelete();
};

}  // namespace settings

#endif  // PENNARO_SETTINGS_STAMM_GRUPPEN_PAGE_H_
