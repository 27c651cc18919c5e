// The current own account: its Nummer (-1 when none) with its bank code and
// account number (leading zeros, then leading blanks removed) as two texts.
// One per process; views share it. SetCurrentAccount checks that the account
// exists in "bankkont.dat". User-interface thread only.
#ifndef PENNARO_APP_CURRENT_ACCOUNT_H_
#define PENNARO_APP_CURRENT_ACCOUNT_H_

#include <cstdint>
#include <string>
#include <vector>

namespace app {

int32_t GetCurrentAccount();
// Makes the account current; an id below 0 or of no existing account leaves
// no current account (-1, both texts empty).
void SetCurrentAccount(int32_t id);
std::string GetCurrentBankCode();
std::string GetCurrentAccountNumber();

// One entry of an account choice list: "%s %s" of name and account number,
// and the account's Nummer.
struct AccountChoice {
  std::string text;
  int32_t nummer = 0;
};

// The job of ListAccountChoices that asks for none.
inline constexpr int kNoJob = 0;

// The accounts an account combo offers for a job (kNoJob, or the job flag of
// banking::kJobTransfer to kJobCollectiveDebit), in file order: accounts
// enabled for online banking, and for a job other than kNoJob only those whose
// offered jobs are not known yet (not synchronised) or include the job.
std::vector<AccountChoice> ListAccountChoices(int job);

}  // namespace app

#endif  // PENNARO_APP_CURRENT_ACCOUNT_H_
