// The online driver: the bridge between an own account (CBankKonto) and the
// online client. It finds the PIN of a job, fills the client's connection
// record from the account and takes back what the bank assigned, synchronises,
// lists the bank's accounts for the user and fetches balance and statements,
// whose new lines ImportStatements (statement_import.h) files as transactions.
//
// Each call works on the account object it is given and never writes the
// account record: the caller (the online-job worker) writes it when
// FetchStatements returned 0 or more. The only state between calls lives in
// the account object: the PIN typed at the prompt, bound to the bank code and
// user ID it was typed for, and the PINs the bank refused. After a refusal
// (codes 9340 and 9942: PIN wrong; 3938: access locked) the remembered PIN of
// that access is forgotten and the refused text, stored or remembered, is not
// sent to that access again while the object lives, so one update run cannot
// lock an access by repeating a wrong PIN; the stored PIN itself stays.
//
// Runs on the online-job worker thread; prompts go through COnlinePrompts.
// Failures are results (and what the prompts show); nothing throws.
#ifndef PENNARO_DRIVER_ONLINE_DRIVER_H_
#define PENNARO_DRIVER_ONLINE_DRIVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "driver/online_prompts.h"
#include "driver/statement_import.h"
#include "hbci/hbci_client.h"
#include "hbci/hbci_konto.h"

namespace driver {

inline constexpr size_t kMinPinLength = 5;

// The stored PIN, else the PIN remembered for the account's access, else (when
// asking is allowed) the PIN the user types, which is then remembered. A PIN
// the bank refused for the access is skipped. On cancel, or without asking, the
// remembered PIN as it stands (shorter than 5 characters, possibly empty).
std::string GetPin(banking::CBankKonto& account, bool may_ask, COnlinePrompts& prompts);
// Resets the record and copies the account's connection data into it, then
// the PIN (asking allowed); false, without a PIN, when it has fewer than 5
// characters.
bool FillHbciContext(banking::CBankKonto& account, CHbciKonto& record, COnlinePrompts& prompts);
// Takes back the customer system ID (at most 74 characters), the procedure,
// the segment versions and the parameter data versions.
void SaveHbciContext(banking::CBankKonto& account, const CHbciKonto& record);
// Obtains a customer system ID when the account has none ("" or "0"): 1 when
// none was needed or it was obtained (job flags 1 and 2 on, 3 to 6 off), 0
// when the bank refused (the error dialog), -1 without a PIN.
int32_t Synchronise(banking::CBankKonto& account, CHbciClient& client, COnlinePrompts& prompts);
// The account numbers the bank reports for the user, appended to accounts
// (emptied first): 1, or -1 without a PIN, with incomplete data (text IDS_FEHLER_IN_KONTODATEN_IHRE) or
// when the bank refused (the error dialog; job flag 0 off).
int32_t GetBankAccounts(banking::CBankKonto& account, CHbciClient& client, std::vector<std::string>& accounts,
                        COnlinePrompts& prompts);
// Balance and statements from the account's statements-from date (the first of
// this month when empty) into the account and "umsatz.dat": the number of new
// transactions, 0 when the bank refused or the import stopped on a store
// fault, -1 without a PIN or with incomplete data. When the client's job is
// cancelled (CHbciClient::Cancelled), on the wire or in the import, the result
// is 0 without an error shown: the account keeps what the bank assigned, but
// its balance, balance date and from-date stay as they were; transactions
// already written stay, each whole, and the next fetch drops them as stored.
// A fetch that read a statement which does not add up, or whose statements
// the reader passed over in part or stopped in (the entry bound among them),
// files the lines read, stores the balance, keeps the from-date at the first
// day it must ask for again (statement_import.h) and then shows the record's
// messages, the client's notice lines (10007, 10006) first; after an import
// that stopped on a store fault they say so instead of that all was filed.
// A balance or line whose amount no account holds (hbci/unheld_amount.h) is
// told as well (10008, after those), and so is a balance that is no amount
// (10009): the line is not filed, the balance and balance date stay as they
// were, and the rest goes on as above. Lines whose twins the import could not
// decide within its bound (UncheckedLines) are told first of all (10010).
int32_t FetchStatements(banking::CBankKonto& account, CHbciClient& client, COnlinePrompts& prompts);
// Whether a fetch that went through has notices to show: a statement that
// does not add up or was not read whole, an amount no account holds, a
// balance that is no amount (the client's lines lead the record's messages),
// or lines the import left unchecked, whose line it puts in front of them
// (and into the protocol log). After an import that stopped the client's
// lines are made anew to say only what it filed.
bool TellImportNotices(CHbciKonto& record, const CHbciUmsatzListe& list, const ImportOutcome& imported);

// Whether one of the record's message lines says the bank refused the PIN or
// locked the access.
bool RecordRefusesPin(const CHbciKonto& record);

}  // namespace driver

#endif  // PENNARO_DRIVER_ONLINE_DRIVER_H_
