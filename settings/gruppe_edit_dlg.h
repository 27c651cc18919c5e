// CGruppeEditDlg, dialog IDD_GRUPPE_EDIT: one category's name
// (IDC_GRUPPE_EDIT_NAME, at most 39 characters), symbol (bitmap combo
// IDC_SYMBOL: "Kein Symbol", then the 85 symbols of strip IDB_SYMBOLS), type
// (IDC_TYPE: "Einnahmen", "Ausgaben", "Umbuchung", "Untergruppe von:"), main group (IDC_PARENT, shown for a sub-group only:
// every main group in use but the slot edited, sorted), VAT flag
// (IDC_VAT_FLAG) and rate (IDC_VAT_RATE, hundredths with "%", enabled with
// the flag).
//
// The caller sets Values, Slot (-1 for none) and Table before DoModal and
// reads Values after IDOK. OK without a name (or with only ";", which the
// table removes) keeps the dialog open with the focus on IDC_GRUPPE_EDIT_NAME; OK with a
// sub-group but no main group shows text IDS_NO_PARENT_TEXT and keeps the dialog open with
// the focus on IDC_PARENT; for a main group the parent becomes -1. GUI thread
// only.
#ifndef PENNARO_SETTINGS_GRUPPE_EDIT_DLG_H_
#define PENNARO_SETTINGS_GRUPPE_EDIT_DLG_H_

#include "app/gruppen_tabelle.h"
#include "dialog/new_dialog.h"
#include "settings/group_edit.h"

namespace settings {

class CGruppeEditDlg : public dialog::CNewDialog {
 public:
  explicit CGruppeEditDlg(QWidget* parent = nullptr);

  GroupEdit Values;
  int Slot = -1;
  const app::CGruppenTabelle* Table = nullptr;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;
  void OnOK() override;

 private:
  void FillCombos();
  void UpdateControls();
};

}  // namespace settings

#endif  // PENNARO_SETTINGS_GRUPPE_EDIT_DLG_H_
