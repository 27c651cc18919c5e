// CSuchenDlg, dialog IDD_SUCHEN "Suchen": the terms of a transaction search, a text
// (edit IDC_TEXT_EDIT, check IDC_SUCHE_NACH_BUCHUNGEN) and an amount in cents
// (edit IDC_AMOUNT_EDIT, check IDC_USE_AMOUNT). It starts from the user's
// "SUCHENTEXT" and "SUCHENBETRAG"; OK refuses with text IDS_NO_TERM_TEXT and
// stays open unless a ticked term is given, else clears the unticked
// term, stores both and closes. After OK SearchText and SearchAmount hold the
// terms ("" and 0 for none). Settings that cannot be read are named in the
// file-error box as the dialog opens, which then starts empty; its terms are
// searched but not stored. GUI thread only.
#ifndef PENNARO_TRANSACTIONS_SUCHEN_DLG_H_
#define PENNARO_TRANSACTIONS_SUCHEN_DLG_H_

#include <cstdint>
#include <string>

#include "app/user_global_daten.h"
#include "dialog/new_dialog.h"

namespace transactions {

class CSuchenDlg : public dialog::CNewDialog {
 public:
  explicit CSuchenDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnCommand(uint32_t id, int code) override;
  void OnOK() override;
  // Enables each edit while its check box is ticked.
  void UpdateControls();

  std::string SearchText;
  int UseText = 0;
  int32_t SearchAmount = 0;
  int UseAmount = 0;

 private:
  // Read when the dialog is made, written on OK: a failed read refuses the write.
  app::CUserGlobalDaten settings_;
};

// The main frame's search: runs the dialog; true after OK with the terms.
bool RunSearchDialog(QWidget* parent, std::string* text, int32_t* amount);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_SUCHEN_DLG_H_
