// CHbciClient is the facade of the online client: it holds the HBCI dialog with
// a bank for one connection record (CHbciKonto) and runs the balance and
// statements job. Entry points: Synchronize (a new customer system ID),
// GetBalanceAndStatements and DeleteProtocol; the steps below them are public
// for the tests and callers that need one step.
//
// Stateless between calls: every entry point makes a fresh variable store and a
// fresh transport for its one operation and keeps nothing afterwards. It leaves
// what the bank assigned (customer system ID, server address, procedure,
// parameter data versions, further accounts, balance, segment versions) and the
// message lines ("code,text"; the client's own failures are 10001-10005) in the
// record. A job that succeeded but read a statement whose lines do not lead
// from its opening to its closing balance, or whose statements the reader
// could not read whole (a part it passed over, or a stop, the entry bound
// among them), puts the client's notice lines 10007 and 10006 for them
// (hbci/statement_notice.h) before all other lines, writes them into the
// protocol log and names the parts and statements in the list
// (CHbciUmsatzListe::Unread, Unbalanced); the list still holds every entry
// read. A balance or statement line whose amount no account or transaction
// holds (hbci/unheld_amount.h) does not fail the job: it is left out of the
// record and the list, named in the list (BalanceUnheld, Unheld) and told in
// line 10008 after those; so is a balance that is no amount at all
// (GetUnreadableBalance), told in line 10009 before them. Everything runs
// synchronously on the calling thread (the online-job worker); one call at a
// time per object. Failures are reported by the result
// and the message lines; nothing throws.
//
// Memory follows the answers, not their product: an answer is refused while it
// arrives once it passes what the job may still take, each answer's data are
// held at most three times while it is read, and the result list keeps the
// entries compactly; a job's peak stays below four times the bytes of its
// answers plus a fixed amount, whatever their envelope holds (the segment
// reader bounds the segments and elements of an answer). A job that is
// cancelled (settings.cancelled) stops at the next exchange, inside a post
// within a tenth of a second (a name lookup too), and inside the parse of an
// answer and of the statements, without ending the dialog (that would be one
// more wait for the bank): it returns false with an empty list and adds no
// line of its own, and Cancelled() says why.
#ifndef PENNARO_HBCI_HBCI_CLIENT_H_
#define PENNARO_HBCI_HBCI_CLIENT_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hbci/hbci_http.h"
#include "hbci/hbci_konto.h"
#include "hbci/hbci_transport.h"
#include "hbci/hbci_umsatz.h"
#include "hbci/hbci_variable.h"
#include "hbci/institut_info.h"
#include "hbci/statement_notice.h"

struct CHbciClientSettings {
  // Settings of the HTTPS transport (CA file, connect-to, time-outs).
  hbci::HbciHttpSettings http;
  // Makes the transport of one operation; empty: a CHbciHttp with http above.
  std::function<std::unique_ptr<CHbciTransport>()> make_transport;
  // Bank-code override: when the lower-case server address contains the
  // fragment, identification and key names carry this bank code while the
  // account reference keeps the account's own. An empty fragment never applies.
  std::string override_address_fragment;
  std::string override_bank_code;
  // End-date rule: when the institute's name in lower case contains the
  // fragment, a statements request from an earlier day carries today as its end
  // date. An empty fragment never applies.
  std::string end_date_institute_fragment;
  // Institute lookup by bank code; empty: FindInstitute over the program's list.
  std::function<bool(const std::string& bank_code, CInstitutInfo& info)> find_institute;
  // The statements loop ends after this many requests at the latest.
  int32_t max_statement_rounds = 1000;
  // What one job may hold, far above any real account: the statement data of
  // all rounds together, and the entries the parser makes of them (each
  // statement line and each balance counts one), room for 100,000 statement
  // lines with their balances. Past the byte bound the job ends with the
  // transfer-failure line and imports nothing; at the entry bound the reading
  // stops, and the job keeps the entries before it and tells the stop.
  size_t max_statement_bytes = size_t{64} << 20;
  size_t max_statement_entries = 200000;
  // Asked between exchanges, while an answer arrives (through the transport
  // CHbciHttp, which gets it when http has none) and inside the parse; true
  // ends the job. Empty: never.
  std::function<bool()> cancelled;
};

class CHbciClient {
 public:
  explicit CHbciClient(CHbciClientSettings settings = {});

  // Empties the record's customer system ID, takes the one-step procedure and
  // opens and ends a dialog; true when the dialog opened (the end's outcome
  // does not matter).
  bool Synchronize(CHbciKonto& record);
  // Opens a dialog (twice when the bank changed the system ID or procedure),
  // fetches the balance and every statement line from the record's from-date
  // on, ends the dialog and fills the list. True when all of it succeeded.
  bool GetBalanceAndStatements(CHbciKonto& record, CHbciUmsatzListe& list);
  // Deletes the protocol log; a missing or locked file is ignored.
  static void DeleteProtocol();
  // The notice lines of the list's parts not read, statements that do not
  // add up and amounts not held, by what was filed, in place of the notice lines that lead the
  // record's messages, and into the protocol log. The job tells them with
  // the bookings still to be filed; the driver tells them anew after an
  // import that stopped.
  static void TellStatementNotices(CHbciKonto& record, const CHbciUmsatzListe& list,
                                   const hbci::StatementFiling& filing = {});
  // Whether the settings' cancel says the job is to end.
  bool Cancelled() const { return settings_.cancelled && settings_.cancelled(); }

  // The segment version to use for HKSAL ("hisals") or HKKAZ ("hikazs"): the
  // current one when the bank offers it ("<prefix><version>" is 1) and it is
  // not below 7 while IBAN and BIC are known; else 7 (with IBAN and BIC), 5, 4,
  // 7, 6, the first the bank offers; 5 when it offers none.
  static int32_t ChooseVersion(int32_t current, const std::string& prefix, bool have_iban_and_bic,
                               CHbciVariablen& vars);

  // Opens a dialog with up to four corrected retries; on true the dialog is open
  // and "nachrichtnr" is 2. A record that fails Validate gives false at once,
  // without a message line.
  bool DialogInit(CHbciKonto& record, CHbciTransport& transport, CHbciVariablen& vars);
  // Ends the dialog and closes the transport on every path.
  bool DialogEnd(CHbciTransport& transport, CHbciVariablen& vars);
  // One initialisation attempt; an own failure leaves its line in "hirmg".
  bool SendDialogInit(CHbciTransport& transport, CHbciVariablen& vars);
  // Clears the store and sets the dialog variables from the record.
  bool SetDialogVariables(const CHbciKonto& record, CHbciVariablen& vars);
  // Appends "hirmg" and the error lines to the record's messages and takes the
  // further accounts; true when "hirmg" is below 9000.
  bool CollectMessages(CHbciKonto& record, CHbciVariablen& vars);

 private:
  std::unique_ptr<CHbciTransport> MakeTransport() const;
  // Adds the line of a failing step unless the job was cancelled; false.
  bool Fail(CHbciKonto& record, const char* line) const;
  // One exchange: posts the built message and reads the answer into the stream.
  bool PostAndReceive(CHbciKonto& record, CHbciTransport& transport, const CMemStream& message,
                      CMemStream* answer) const;
  bool FetchBalance(CHbciKonto& record, CHbciUmsatzListe& list, CHbciTransport& transport, CHbciVariablen& vars);
  bool FetchStatements(CHbciKonto& record, const std::string& institute, CHbciTransport& transport,
                       CHbciVariablen& vars, CMemStream& mt940);
  // Parses the collected data into the list with the statements that do not
  // add up and the parts not read, and tells them; false (the list empty)
  // when memory runs out or when cancelled.
  bool FillList(CHbciKonto& record, CMemStream& mt940, CHbciUmsatzListe& list);

  CHbciClientSettings settings_;
};

#endif  // PENNARO_HBCI_HBCI_CLIENT_H_
