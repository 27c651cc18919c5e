/*
 * Prepares the accounts a bank reported for the user's choice. MakeCandidates builds the list, the
 * two TakeOut functions clear the in-use mark of accounts already known, and AccountFromCandidate
 * makes a full account of a chosen one. Entries are marked and not erased, so indexes into the
 * list stay valid.
 */
#include "accounts/sync_candidates.h"

#include "banking/account_number.h"
#include "platform/text_case.h"

namespace accounts {

std::vector<banking::CBankKonto> MakeCandidates(const std::vector<std::string>& numbers, const std::string& name) {
  std::vector<banking::CBankKonto> candidates;
  for (const std::string& number : numbers) {
    banking::CBankKonto c;
    c.Clear();
    // The record holds ten characters; a longer number loses its leading
    // zeros rather than its last digits.
    c.SetAccountNumber(number.size() > 10 ? banking::StripAccountNumber(number) : number);
    c.SetName(name);
    c.SetSymbol(1);
    c.SetBelegt(1);
    candidates.push_back(c);
  }
  return candidates;
}

void TakeOutSynchronised(std::vector<banking::CBankKonto>& candidates, banking::CBankKonto& account,
                         const std::string& name) {
  for (banking::CBankKonto& c : candidates) {
    if (!banking::SameAccountNumber(c.GetAccountNumber(), account.GetAccountNumber())) continue;
    c.SetBelegt(0);
    // Only an account still bearing the given default name, in any letter case, is renamed; a name
    // the user chose survives.
    if (platform::EqualsNoCase(account.GetName(), name)) {
      account.SetName(c.GetName());
      account.SetSymbol(c.GetSymbol());
    }
    // Ends at the first match, so a second candidate with the same number keeps its mark.
    return;
  }
}

void TakeOutStored(std::vector<banking::CBankKonto>& candidates, const std::vector<banking::CBankKonto>& stored,
                   const std::string& bank_code) {
  for (const banking::CBankKonto& s : stored) {
    if (s.GetBankCode() != bank_code) continue;
    for (banking::CBankKonto& c : candidates) {
      // Skipping candidates already taken out lets two stored accounts with the same number take
      // out two candidates, one each.
      if (c.IsUsed() && banking::SameAccountNumber(c.GetAccountNumber(), s.GetAccountNumber())) {
        c.SetBelegt(0);
        break;
      }
    }
  }
}

banking::CBankKonto AccountFromCandidate(const banking::CBankKonto& candidate, const banking::CBankKonto& access) {
  banking::CBankKonto account;
  // Fields not copied below keep their cleared state. Access data comes from the synchronised
  // account, because a candidate is built with just number, name and symbol.
  account.Clear();
  account.SetBankCode(access.GetBankCode());
  account.SetUserId(access.GetUserId());
  account.SetStoredPin(access.GetStoredPin());
  account.SetCustomerId(access.GetCustomerId());
  account.SetUrl(access.GetUrl());
  // The same server speaks the same protocol version; a cleared 2.2 would
  // fail at every FinTS 3.0 bank.
  account.SetHbciVersion(access.GetHbciVersion());
  account.SetAccountNumber(candidate.GetAccountNumber());
  account.SetName(candidate.GetName());
  account.SetSymbol(candidate.GetSymbol());
  return account;
}

}  // namespace accounts
