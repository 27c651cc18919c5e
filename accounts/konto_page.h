// CKontoPage (template IDD_KONTO_PAGE) is the first page of the account sheet: name,
// bank code and account number (digits only), bank name, holder, symbol, the
// HBCI access (user and customer ID, server, PIN) and the HBCI version.
// Leaving the bank-code field with 8 digits that differ from the code of the
// last lookup looks the institute up and takes its name, server and version;
// the focus then goes to the account number. An unknown code changes nothing
// and shows nothing. The members hold the values; the caller copies them in
// and out. GUI thread only.
#ifndef PENNARO_ACCOUNTS_KONTO_PAGE_H_
#define PENNARO_ACCOUNTS_KONTO_PAGE_H_

#include <cstdint>
#include <string>

#include "dialog/property_page.h"

namespace accounts {

class CKontoPage : public dialog::CBgPropertyPage {
 public:
  CKontoPage();

  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnSheetOK() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnKillFocusBankCode();

  std::string PreviousBankCode;
  std::string Name;
  std::string BankCode;
  std::string BankName;
  std::string AccountNumber;
  std::string Holder;
  std::string UserId;
  std::string CustomerId;
  std::string ServerAddress;
  std::string Pin;
  int32_t Symbol = -1;    // -1 none, 0-7 the symbols of bitmap IDB_ACCOUNT_SYMBOLS
  int VersionChoice = 0;  // 0 HBCI 2.2, 1 FinTS 3.0
  int32_t Version = 220;
};

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_KONTO_PAGE_H_
