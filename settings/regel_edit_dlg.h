// CRegelEditDlg, dialog IDD_REGEL_EDIT: the editor of one rule (a copy in Rule). Name
// 1015; account 1122 ("Alle Konten" = 0, then every own account by its
// Nummer); direction 1135; the amount conditions exact (1121/1123), minimum
// (1126/1127) and maximum (1124/1125) in the currency; the name term
// (1132/1133); the purpose terms (1128 with 1129, "oder"/"und" 1130 and 1131);
// the target group shown in 1134 and chosen with 1136 (ChooseGroup). Each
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
