// CRegelEditDlg, dialog IDD_REGEL_EDIT: the editor of one rule (a copy in Rule). Name
// IDC_REGEL_EDIT_NAME; account IDC_REGEL_EDIT_ACCOUNT ("Alle Konten" = 0, then every own
// account by its Nummer); direction IDC_DIRECTION; the amount conditions exact
// (IDC_EXACT_ON/IDC_EXACT), minimum (IDC_MINIMUM_ON/IDC_MINIMUM) and maximum
// (IDC_MAXIMUM_ON/IDC_MAXIMUM) in the currency; the name term
// (IDC_NAME_TERM_ON/IDC_NAME_TERM); the purpose terms (IDC_TEXT_TERMS_ON with
// IDC_TERM1, "oder"/"und" IDC_BOTH_TERMS and IDC_TERM2); the target group
// shown in IDC_GRUPPE_BUTTON and chosen with IDC_GROUP_BUTTON (ChooseGroup). Each
// check enables its fields; leaving an amount edit shows the amount again in
// its normal form. Nothing is validated: empty names and terms are accepted.
// An account condition naming an account that no longer exists is kept.
//
// EditDialog runs the editor on a copy of rule; after OK the rule takes the
// edited fields back and the result is true; after Cancel the rule stays as
// it was. The caller stores the rule. GUI thread only.
#ifndef PENNARO_SETTINGS_REGEL_EDIT_DLG_H_
#define PENNARO_SETTINGS_REGEL_EDIT_DLG_H_

#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "dialog/new_dialog.h"

namespace settings {

class CRegelEditDlg : public dialog::CNewDialog {
 public:
  explicit CRegelEditDlg(QWidget* parent = nullptr);

  app::CRegel Rule;
  app::CGruppenTabelle Table;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;

 private:
  void UpdateEnabling();
  void ShowGroup();
};

bool EditDialog(app::CRegel& rule, QWidget* parent);

}  // namespace settings

#endif  // PENNARO_SETTINGS_REGEL_EDIT_DLG_H_
