/*
 * Moves an account's connection data and PIN into a CHbciKonto record, lets the client run a job
 * on it and carries the outcome back into the same account object. GetBankAccounts and
 * FetchStatements both start at FillHbciContext, which gets the PIN from GetPin, and let Validate
 * check the record before the client uses it. After a client job NoteRefusedPin reads the bank's
 * message lines and changes the account's PIN state, which steers the next GetPin. FetchStatements
 * runs Synchronise before its own job and imports the lines before it touches the balance.
 */
#include "driver/online_driver.h"

#include <openssl/crypto.h>

#include "driver/statement_import.h"
#include "hbci/protocol_log.h"
#include "hbci/statement_notice.h"

namespace driver {
namespace {

bool Usable(const banking::CBankKonto& account, const std::string& pin) {
  return pin.size() >= kMinPinLength &&
         !account.IsRefusedPin(pin, account.GetBankCode(), account.GetUserId());
}

// OPENSSL_cleanse is a write the compiler does not drop, as it may drop a memset on a string about
// to die. It must come before clear(), after which size() is 0 and nothing would be overwritten.
void Cleanse(std::string& secret) {
  OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

// The code at the start of a message line ("9942,PIN falsch."), -1 without one.
int32_t LineCode(const std::string& line) {
  int32_t code = 0;
  size_t i = 0;
  // Six digits at most keep the code far inside int32_t. "99420,..." gives 99420 and so does not
  // pass for 9942; an empty line, or one that starts with a letter, leaves i at 0 and gives -1.
  for (; i < line.size() && i < 6 && line[i] >= '0' && line[i] <= '9'; ++i) code = code * 10 + (line[i] - '0');
  return i == 0 ? -1 : code;
}

// After a refusal the PIN the record carried is not offered to the access again.
void NoteRefusedPin(banking::CBankKonto& account, const CHbciKonto& record) {
  if (!RecordRefusesPin(record)) return;
  const std::string bank = account.GetBankCode(), user = account.GetUserId();
  // Read from the record, not the account, so the text noted is the one this job was given, be it
  // stored, remembered or typed. The remembered PIN below goes even when the refused one was the
  // stored PIN.
  std::string pin = record.GetPin();
  if (!pin.empty()) account.AddRefusedPin(pin, bank, user);
  Cleanse(pin);
  std::string remembered = account.GetRememberedPin(bank, user);
  if (!remembered.empty()) account.SetRememberedPin("", bank, user);
  Cleanse(remembered);
}

}  // namespace

bool RecordRefusesPin(const CHbciKonto& record) {
  for (const std::string& line : record.m_Messages) {
    const int32_t code = LineCode(line);
    if (code == 9340 || code == 9942 || code == 3938) return true;
  }
  return false;
}

std::string GetPin(banking::CBankKonto& account, bool may_ask, COnlinePrompts& prompts) {
  std::string stored = account.GetStoredPin();
  if (Usable(account, stored)) return stored;
  Cleanse(stored);
  const std::string bank = account.GetBankCode(), user = account.GetUserId();
  std::string remembered = account.GetRememberedPin(bank, user);
  if (Usable(account, remembered)) return remembered;
  if (may_ask) {
    std::string typed;
    if (prompts.AskPin(account, &typed)) {
      // Spares the user a second prompt in one fetch: FetchStatements fills one record and
      // Synchronise another, and the second GetPin finds a usable typed PIN here.
      account.SetRememberedPin(typed, bank, user);
      Cleanse(remembered);
      return typed;
    }
    Cleanse(typed);
  }
  // A refused remembered PIN of full length is not handed out either.
  if (remembered.size() >= kMinPinLength) Cleanse(remembered);
  return remembered;
}

bool FillHbciContext(banking::CBankKonto& account, CHbciKonto& record, COnlinePrompts& prompts) {
  record.Reset();
  record.SetBankCode(account.GetBankCode());
  record.SetAccountNumber(account.GetAccountNumber());
  record.SetHolderName(account.GetHolder());
  record.SetUrl(account.GetUrl());
  record.SetUserId(account.GetUserId());
  record.SetCustomerId(account.GetCustomerId());
  record.SetHbciVersion(account.GetHbciVersion() == 300 ? 300 : 220);
  record.SetSystemId(account.GetCustomerSystemId());
  record.SetProcedure(account.GetSecurityProcedure());
  record.SetKazVersion(account.GetHkkazVersion());
  record.SetSalVersion(account.GetHksalVersion());
  record.SetUpdVersion(account.GetUpdVersion());
  record.SetBpdVersion(account.GetBpdVersion());
  std::string pin = GetPin(account, true, prompts);
  // When GetPin finds nothing usable it returns fewer than kMinPinLength characters, so the length
  // alone decides: "12" gives false and is not put into the record.
  const bool ok = pin.size() >= kMinPinLength;
  if (ok) record.SetPin(pin);
  Cleanse(pin);
  return ok;
}

// Writes all six values back, so the record must have been filled from this account before: what
// the job left alone then returns as it was, where a blank record would overwrite it.
void SaveHbciContext(banking::CBankKonto& account, const CHbciKonto& record) {
  account.SetCustomerSystemId(record.GetSystemId());
  account.SetSecurityProcedure(record.GetProcedure());
  account.SetHkkazVersion(record.GetKazVersion());
  account.SetHksalVersion(record.GetSalVersion());
  account.SetUpdVersion(record.GetUpdVersion());
  account.SetBpdVersion(record.GetBpdVersion());
}

int32_t Synchronise(banking::CBankKonto& account, CHbciClient& client, COnlinePrompts& prompts) {
  CHbciKonto record;
  if (!FillHbciContext(account, record, prompts)) return -1;
  const std::string system_id = record.GetSystemId();
  if (system_id.empty() || system_id == "0") {
    const bool ok = client.Synchronize(record);
    NoteRefusedPin(account, record);
    if (!ok) {
      SaveHbciContext(account, record);
      if (!client.Cancelled()) prompts.ShowHbciErrors(record);
      return 0;
    }
  }
  // Reached too when the account already had an ID and no bank was asked. kJobSynchronised is left
  // alone here; GetBankAccounts sets it.
  account.SetJobFlag(banking::kJobBalance, 1);
  account.SetJobFlag(banking::kJobStatements, 1);
  for (int flag = banking::kJobTransfer; flag <= banking::kJobCollectiveDebit; ++flag) account.SetJobFlag(flag, 0);
  return 1;
}

int32_t GetBankAccounts(banking::CBankKonto& account, CHbciClient& client, std::vector<std::string>& accounts,
                        COnlinePrompts& prompts) {
  CHbciKonto record;
  if (!FillHbciContext(account, record, prompts)) return -1;
  if (!record.Validate()) {
    prompts.ShowIncompleteAccount(account);
    return -1;
  }
  accounts.clear();
  const bool ok = client.Synchronize(record);
  NoteRefusedPin(account, record);
  if (!ok) {
    account.SetJobFlag(banking::kJobSynchronised, 0);
    prompts.ShowHbciErrors(record);
    return -1;
  }
  for (const std::string& number : record.m_FurtherAccounts) accounts.push_back(number);
  for (int flag = banking::kJobSynchronised; flag <= banking::kJobStatements; ++flag) account.SetJobFlag(flag, 1);
  for (int flag = banking::kJobTransfer; flag <= banking::kJobCollectiveDebit; ++flag) account.SetJobFlag(flag, 0);
  return 1;
}

int32_t FetchStatements(banking::CBankKonto& account, CHbciClient& client, COnlinePrompts& prompts) {
  if (account.GetFetchFromDate().IsEmpty()) {
    store::CDatum first;
    first.SetToday();
    // SetDay must follow SetToday, which would put the current day back: 17 March becomes 1 March.
    first.SetDay(1);
    account.SetFetchFromDate(first);
  }
  CHbciKonto record;
  if (!FillHbciContext(account, record, prompts)) return -1;
  // Has to come after FillHbciContext, which resets the record before filling it.
  record.SetFromDate(account.GetFetchFromDate());
  if (!record.Validate()) {
    prompts.ShowIncompleteAccount(account);
    return -1;
  }
  const int32_t synchronised = Synchronise(account, client, prompts);
  if (synchronised <= 0) return synchronised;

  CHbciUmsatzListe list;
  const bool ok = client.GetBalanceAndStatements(record, list);
  NoteRefusedPin(account, record);
  SaveHbciContext(account, record);
  // A cancelled job keeps what the bank assigned and nothing else: no error to
  // show, and balance and from-date as they were.
  if (!ok && client.Cancelled()) return 0;
  if (!ok) {
    prompts.ShowHbciErrors(record);
    return 0;
  }
  store::CDatum today;
  today.SetToday();
  ImportOutcome imported;
  if (list.GetCount() > 0) imported = ImportStatements(account, list, [&client] { return client.Cancelled(); });
  // The balance goes with the lines it closes: after a cancelled import the
  // account says what it said before, and the next fetch brings the rest.
  if (imported.result == ImportResult::kCancelled) return 0;
  // A balance no account holds, or one that is no amount, leaves the one of
  // the last update, with its day; the notice says so.
  if (list.HasBalance()) {
    account.SetBalance(record.GetBalance());
    account.SetBalanceDate(today);
  }
  if (TellImportNotices(record, list, imported)) prompts.ShowHbciErrors(record);
  // A stopped import gives 0 even if it filed some lines: with kStopped and a count of 3 the
  // caller gets 0, while the notices are made with the 3.
  return imported.result == ImportResult::kDone ? imported.count : 0;
}

bool TellImportNotices(CHbciKonto& record, const CHbciUmsatzListe& list, const ImportOutcome& imported) {
  const UncheckedLines& unchecked = imported.unchecked;
  if (list.Unbalanced().empty() && list.Unread().empty() && list.Unheld().empty() && list.HasBalance() &&
      unchecked.count == 0) {
    return false;
  }
  // The client's lines were made before the import; after one that stopped
  // they say only what it filed.
  if (imported.result == ImportResult::kStopped) {
    CHbciClient::TellStatementNotices(record, list, {true, imported.count});
  }
  if (unchecked.count > 0) {
    const std::string line = hbci::UncheckedTwinsLine(unchecked.count, unchecked.first_day);
    WriteProtocol("\n" + line);
    // Put in last and at the front, so that 10010 leads the list. ShowHbciErrors shows the lines
    // only when the first code is 9000 or higher; a leading 0020 would keep them from the user.
    record.m_Messages.insert(record.m_Messages.begin(), line);
  }
  return true;
}

}  // namespace driver
