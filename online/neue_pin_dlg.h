// CNeuePinDlg on IDD_NEUE_PIN asks for a new PIN, its repetition and a TAN for
// one own account. OK ends it only when the new PIN has five or six characters
// and equals the repetition (case counts; else text IDS_NEW_PIN_WRONG_TEXT,
// focus on the new PIN) and the TAN has exactly six (else text
// IDS_TAN_WRONG_TEXT, focus on the TAN). The caller sets Account, runs DoModal
// and on IDOK reads NewPin and Tan. The dialog clears the typed bytes when it
// goes. GUI thread.
#ifndef PENNARO_ONLINE_NEUE_PIN_DLG_H_
#define PENNARO_ONLINE_NEUE_PIN_DLG_H_

#include <string>

#include "banking/bank_konto.h"
#include "dialog/new_dialog.h"

namespace online {

class CNeuePinDlg : public dialog::CNewDialog {
 public:
  explicit CNeuePinDlg(QWidget* parent = nullptr);
  ~CNeuePinDlg() override;

  const banking::CBankKonto* Account = nullptr;
  std::string NewPin;
  std::string RepeatPin;
  std::string Tan;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
};

// "<strong>name</strong><br>Kto: number<br>BLZ: bank code", the fields made
// safe for markup; the account line of the PIN-change and TAN-list dialogs.
std::string AccountMarkup(const banking::CBankKonto& account);

}  // namespace online

#endif  // PENNARO_ONLINE_NEUE_PIN_DLG_H_
