// CPinDlg on IDD_PIN asks for the PIN of one own account when an online job
// needs one and none is stored: it shows the account's name, bank, bank code
// and account number and takes a PIN of five or six characters (a seventh
// cannot be typed); a shorter one shows text IDS_PIN_WRONG_TEXT and keeps the
// dialog open with the focus on the PIN. The caller sets Account, runs DoModal
// and on IDOK reads Pin. The dialog clears the PIN's bytes when it goes. GUI
// thread.
//
// AskPin is the prompt of the online driver: it runs CPinDlg on the GUI thread
// from any thread (the job's worker waits for the answer) above whatever modal
// window is up.
#ifndef PENNARO_ONLINE_PIN_DLG_H_
#define PENNARO_ONLINE_PIN_DLG_H_

#include <string>

#include "banking/bank_konto.h"
#include "dialog/new_dialog.h"

namespace online {

class CPinDlg : public dialog::CNewDialog {
 public:
  explicit CPinDlg(QWidget* parent = nullptr);
  ~CPinDlg() override;

  const banking::CBankKonto* Account = nullptr;
  std::string Pin;

  bool OnInitDialog() override;
  void DoDataExchange(wnd::DataExchange& dx) override;
  void OnOK() override;
};

// True with *pin set when the user gave a PIN for the account; false on
// cancel (and without an application), *pin unchanged.
bool AskPin(const banking::CBankKonto& account, std::string* pin);

}  // namespace online

#endif  // PENNARO_ONLINE_PIN_DLG_H_
