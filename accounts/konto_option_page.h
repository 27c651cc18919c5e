// CKontoOptionPage (template IDD_KONTO_OPTION_PAGE) is the second page of the account sheet:
// the account's online-use flag, the date from which statements are fetched
// (an empty or unreadable date is kept empty and shown so when the field is
// left) and, shown only, the business transactions the bank offers (job flags
// 1-6). An account not yet synchronised (job flag 0 clear) shows the text
// IDC_NOT_SYNCHRONISED in place of that list. GUI thread only.
#ifndef PENNARO_ACCOUNTS_KONTO_OPTION_PAGE_H_
#define PENNARO_ACCOUNTS_KONTO_OPTION_PAGE_H_

#include <array>
#include <cstdint>

#include "banking/bank_konto.h"
#include "dialog/property_page.h"
#include "store/datum.h"

namespace accounts {

class CKontoOptionPage : public dialog::CBgPropertyPage {
 public:
  CKontoOptionPage();

  void DoDataExchange(wnd::DataExchange& dx) override;
  bool OnInitDialog() override;
  bool OnCommand(uint32_t id, int code) override;
  void OnKillFocusDate();
  void FillJobList();

  int OnlineUse = 1;
  store::CDatum FetchFrom;  // the first day of the current month after construction
  std::array<uint32_t, banking::kJobFlagCount> JobFlags{};
};

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_KONTO_OPTION_PAGE_H_
