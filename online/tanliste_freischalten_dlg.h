// CTanlisteFreischaltenDlg on IDD_TANLISTE_FREISCHALTEN collects what a bank
// needs to activate a new paper TAN list for one own account: a TAN of the old
// list, a TAN of the new list and, when ListNumberRequired is set, the new
// list's number (label IDC_LIST_NUMBER_LABEL and field IDC_TANLISTENNUMMER_EDIT
// are shown only then). OK ends it only when both TANs have exactly six
// characters (else text IDS_TAN_WRONG_TEXT, focus on the TAN in question) and a
// required list number is above 0 (else text IDS_LIST_NUMBER_MISSING_TEXT,
// focus on the field); a list number that is not an integer keeps it open with
// a warning. The caller sets Account and ListNumberRequired (and may preset
// ListNumber) and on IDOK reads the entries. No command of the program opens it
// yet. The dialog clears the TANs' bytes when it goes. GUI thread.
#ifndef PENNARO_ONLINE_TANLISTE_FREISCHALTEN_DLG_H_
#define PENNARO_ONLINE_TANLISTE_FREISCHALTEN_DLG_H_

#include <cstdint>
#include <string>

#include "banking/bank_konto.h"
#include "dialog/new_dialog.h"

namespace online {

class CTanlisteFreischaltenDlg : public dialog::CNewDialog {
 public:
  explicit CTanlisteFreischaltenDlg(QWidget* parent = nullptr);
  ~CTanlisteFreischaltenDlg() override;

  const banking::CBankKonto* Account = nullptr;
  std::string OldTan;
  std::string NewTan;
  int32_t ListNumber = 0;
  bool ListNumberRequired = false;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
};

}  // namespace online

#endif  // PENNARO_ONLINE_TANLISTE_FREISCHALTEN_DLG_H_
