// CNeuesKontoDlg (dialog IDD_NEUES_KONTO, "Neues Konto") is the short form for a new own
// account: bank code and account number (digits only), server address, user
// and customer ID (30 characters each, the width the account record keeps),
// PIN and HBCI version. Leaving the bank-code field looks the institute up in
// the institute list and takes its server address and version; a code of
// fewer than 8 digits or one the list does not know shows text IDS_BANK_NICHT_GEFUNDEN_BITTE once per
// change. Leaving the account-number field copies it into an empty user ID.
// OK refuses an account it could not use (new_account_check.h): it names the
// first missing field in a message box, puts the focus there and keeps the
// dialog open. OK looks a changed bank code up first, as leaving the field
// would (Return leaves no field); a bank the list does not know stops that
// OK with its message.
// The members hold the values; the caller copies them in and out. GUI thread.
#ifndef PENNARO_ACCOUNTS_NEUES_KONTO_DLG_H_
#define PENNARO_ACCOUNTS_NEUES_KONTO_DLG_H_

#include <cstdint>
#include <string>

#include "dialog/new_dialog.h"

namespace accounts {

class CNeuesKontoDlg : public dialog::CNewDialog {
 public:
  explicit CNeuesKontoDlg(QWidget* parent = nullptr);

  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnKillFocusBankCode();
  void OnKillFocusAccountNumber();

  std::string PreviousBankCode;
  std::string BankCode;
  std::string ServerAddress;
  std::string AccountNumber;
  std::string UserId;
  std::string CustomerId;
  std::string Pin;
  int VersionChoice = 0;  // 0 HBCI 2.2, 1 FinTS 3.0
  int32_t Version = 220;

 private:
  // Reads the controls and looks a changed bank code up; false when that
  // showed a box (a field's limit, or a bank the list does not know).
  bool LookUpBankCode();
};

// The two entries of the HBCI-version lists (control IDC_VERSION) of the account
// dialogs, index 0 HBCI 2.2, 1 FinTS 3.0.
void FillVersionList(QWidget* combo);
inline int VersionChoiceOf(int32_t version) { return version == 300 ? 1 : 0; }
inline int32_t VersionOfChoice(int choice) { return choice == 1 ? 300 : 220; }

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_NEUES_KONTO_DLG_H_
