/*
 * Keeps the current account as process-wide state and lists the accounts a user may pick.
 * SetCurrentAccount sets number, bank code and account number together.
 */
#include "app/current_account.h"

#include "banking/account_number.h"
#include "banking/bank_konto.h"

namespace app {
namespace {

int32_t g_account = -1;
std::string g_bank_code;
std::string g_account_number;

}  // namespace

int32_t GetCurrentAccount() { return g_account; }
std::string GetCurrentBankCode() { return g_bank_code; }
std::string GetCurrentAccountNumber() { return g_account_number; }

void SetCurrentAccount(int32_t id) {
  // Cleared first, so a negative or unknown id leaves no account selected.
  g_account = -1;
  g_bank_code.clear();
  g_account_number.clear();
  if (id < 0) return;
  banking::CBankKonto account;
  if (!account.FindByNummer(id)) return;
  g_account = id;
  g_bank_code = account.GetBankCode();
  g_account_number = banking::StripAccountNumber(account.GetAccountNumber());
}

std::vector<AccountChoice> ListAccountChoices(int job) {
  std::vector<AccountChoice> out;
  banking::CBankKonto account;
  while (account.Iterate(nullptr, false)) {
    // The job filter applies to synchronised accounts only; before that the flags say nothing
    // about the bank, and the account stays listed.
    if (job != kNoJob && account.GetJobFlag(banking::kJobSynchronised) != 0 && account.GetJobFlag(job) == 0) continue;
    if (account.IsOnlineEnabled() == 0) continue;
    out.push_back({account.GetName() + " " + account.GetAccountNumber(), account.GetNummer()});
  }
  return out;
}

}  // namespace app
