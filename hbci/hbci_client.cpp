/*
 * Runs one HBCI job at a time for a connection record: it opens a dialog with the bank, posts
 * requests, parses the answers and turns the collected MT940 data into a list. All steps of a job
 * share one CHbciVariablen store: messages are built from it and answers are parsed back into it,
 * so each step relies on what the one before left there. DialogInit has to succeed before anything
 * is fetched, and every message posted after it needs "nachrichtnr" counted up first. The record
 * carries what must outlive the job, and its m_Messages collect the bank's lines and the client's
 * own.
 */
#include "hbci/hbci_client.h"

#include <algorithm>
#include <new>

#include "hbci/hbci_antwort.h"
#include "hbci/hbci_nachricht.h"
#include "hbci/hbci_text.h"
#include "hbci/mt940.h"
#include "hbci/protocol_log.h"
#include "hbci/statement_balance.h"
#include "hbci/statement_notice.h"
#include "platform/clock.h"
#include "platform/text_case.h"
#include "store/datum.h"
#include "store/split_string.h"

namespace {

// The client's own message lines (Windows-1252 bytes).
constexpr char kBuildInitFailed[] = "10001,Fehler beim Erstellen der Synchronisations-Nachricht.";
constexpr char kBuildBalanceFailed[] = "10001,Fehler beim Erstellen der Saldo-Nachricht.";
constexpr char kBuildStatementsFailed[] = "10001,Fehler beim Erstellen der Umsatzanfrage-Nachricht.";
constexpr char kOpenFailed[] = "10002,Fehler beim Zugriff auf das Internet (winhttp).";
// The literal is split after \xFC because a hex escape takes every hex digit that follows:
// "\xFCfen" would read f and e as part of the number. The \xDC before "bermitteln" and
// "bertragung" is split for the same reason.
constexpr char kConnectFailed[] =
    "10003,Es konnte keine Verbindung zum Bankrechner hergestellt werden. Bitte pr\xFC"
    "fen Sie Ihre Internetverbindung.";
constexpr char kPostFailed[] =
    "10004,Fehler beim \xDC"
    "bermitteln der Nachricht an den Bankrechner. Vorgang wird abgebrochen.";
constexpr char kParseFailed[] =
    "10005,Fehler beim Auswerten der Antwortnachricht, eventuell sind Fehler bei der \xDC"
    "bertragung aufgetreten. Vorgang wird abgebrochen.";

// What an answer may carry besides its booked data (envelope, return values,
// unbooked data).
constexpr size_t kAnswerRoom = size_t{1} << 20;

// "0" counts as no ID because SetDialogVariables sends exactly that when the record's ID is empty.
bool NoSystemId(const std::string& id) { return id.empty() || id == "0"; }

// Both ends are included. A "newitan" of 0 falls outside, so an answer without an offer never
// changes the record's procedure.
bool IsTanCode(int32_t code) { return code >= 900 && code <= 999; }

void CloseTransport(CHbciTransport& transport) {
  transport.CloseConnection();
  transport.Close();
}

// Year first and without separators: 5 March 2024 becomes 20240305.
std::string DateText(int year, int month, int day) {
  return hbci::FormatInt(year, 4) + hbci::FormatInt(month, 2) + hbci::FormatInt(day, 2);
}

}  // namespace

CHbciClient::CHbciClient(CHbciClientSettings settings) : settings_(std::move(settings)) {}

// A transport from make_transport gets nothing from the settings but the answer limit, so it must
// watch for a cancel by itself.
std::unique_ptr<CHbciTransport> CHbciClient::MakeTransport() const {
  std::unique_ptr<CHbciTransport> transport;
  if (settings_.make_transport) {
    transport = settings_.make_transport();
  } else {
    hbci::HbciHttpSettings http = settings_.http;
    // A cancel function already set in http takes precedence over the job's.
    if (!http.cancelled) http.cancelled = settings_.cancelled;
    transport = std::make_unique<CHbciHttp>(std::move(http));
  }
  // No answer of a job may be larger than the statement data it may collect.
  transport->SetAnswerLimit(settings_.max_statement_bytes + kAnswerRoom);
  return transport;
}

void CHbciClient::DeleteProtocol() { hbci::DeleteProtocolFile(); }

// A cancel also makes a running post or parse fail, and a line about a broken transfer would then
// mislead the user. The constant result lets callers write "return Fail(...)".
bool CHbciClient::Fail(CHbciKonto& record, const char* line) const {
  if (!Cancelled()) record.m_Messages.push_back(line);
  return false;
}

// On failure the line is already in the record and *answer is untouched, so callers simply return
// false.
bool CHbciClient::PostAndReceive(CHbciKonto& record, CHbciTransport& transport, const CMemStream& message,
                                 CMemStream* answer) const {
  std::string body;
  if (!transport.Post(message.Bytes(), &body)) return Fail(record, kPostFailed);
  *answer = CMemStream(std::move(body));
  return true;
}

// With IBAN and BIC known, a current version 5 is kept only if 7 is not offered: a bank offering 5
// and 7 gives 7, one offering only 5 falls through to the loop and gives 5 again. Without them an
// offered 5 is kept at once. A current 0 fails the range test, and with 6 and 7 offered the loop
// then gives 7.
int32_t CHbciClient::ChooseVersion(int32_t current, const std::string& prefix, bool have_iban_and_bic,
                                   CHbciVariablen& vars) {
  auto offered = [&](int32_t v) { return vars.Find(prefix + hbci::FormatInt(v)).GetInt() == 1; };
  if (current >= 4 && current <= 7 && offered(current) && !(have_iban_and_bic && current < 7)) return current;
  if (have_iban_and_bic && offered(7)) return 7;
  for (int32_t v : {5, 4, 7, 6}) {
    if (offered(v)) return v;
  }
  return 5;
}

// Clearing comes first, so whatever the last answer left in the store is lost here; a caller that
// still needs a value must read it before.
bool CHbciClient::SetDialogVariables(const CHbciKonto& record, CHbciVariablen& vars) {
  vars.Clear();
  const std::string url = record.GetUrl();
  std::string bank_code = record.GetBankCode();
  // The test for an empty fragment is needed because find("") matches at position 0 of any
  // address.
  if (!settings_.override_address_fragment.empty() &&
      platform::ToLower1252(url).find(platform::ToLower1252(settings_.override_address_fragment)) !=
          std::string::npos) {
    bank_code = settings_.override_bank_code;
  }
  // Read once, so that date and time belong to the same moment even around midnight.
  const platform::LocalTime now = platform::Now();
  // Procedures below 900 count as the one-step procedure 999. A record with 912 sends "itan" 912
  // and "sicherheitsverfahren" 2; a record with 0 sends 999 and 1.
  const int32_t itan = record.GetProcedure() >= 900 ? record.GetProcedure() : 999;
  vars.Get("localblz").SetText(record.GetBankCode());
  vars.Get("bankleitzahl").SetText(bank_code);
  vars.Get("kontonummer").SetText(record.GetAccountNumber());
  vars.Get("kundenid").SetText(record.GetCustomerId().empty() ? record.GetUserId() : record.GetCustomerId());
  vars.Get("benutzerkennung").SetText(record.GetUserId());
  vars.Get("pin").SetText(record.GetPin());
  vars.Get("kundensystemid").SetText(record.GetSystemId().empty() ? "0" : record.GetSystemId());
  vars.Get("iban").SetText(record.GetIban());
  vars.Get("bic").SetText(record.GetBic());
  vars.Get("hikazs").SetInt(record.GetKazVersion());
  vars.Get("hisals").SetInt(record.GetSalVersion());
  vars.Get("hibpa").SetInt(record.GetBpdVersion());
  vars.Get("hiupa").SetInt(record.GetUpdVersion());
  vars.Get("apiversion").SetInt(306);
  vars.Get("hbciversion").SetInt(record.GetHbciVersion() == 300 ? 300 : 220);
  vars.Get("signaturid").SetInt(1);
  vars.Get("datum").SetText(DateText(now.year, now.month, now.day));
  vars.Get("uhrzeit").SetText(hbci::FormatInt(now.hour, 2) + hbci::FormatInt(now.minute, 2) +
                              hbci::FormatInt(now.second, 2));
  vars.Get("url").SetText(url);
  vars.Get("itan").SetInt(itan);
  // An entry named after the procedure itself, such as "912". DialogInit looks at it again after
  // the answer: if it is still 0, a different procedure offered by the bank is taken over.
  vars.Get(hbci::FormatInt(itan)).SetInt(0);
  vars.Get("sicherheitsverfahren").SetInt(itan == 999 ? 1 : 2);
  return true;
}

// Own failures are left in "hirmg" rather than in the record, because DialogInit decides by that
// code whether a retry makes sense.
bool CHbciClient::SendDialogInit(CHbciTransport& transport, CHbciVariablen& vars) {
  hbci::WriteProtocolHead(vars.Get("apiversion").GetInt(), vars.Get("url").Value());
  CMemStream message;
  if (!CHbciNachricht().BuildDialogInit(message, vars)) {
    vars.Get("hirmg").SetText(kBuildInitFailed);
    return false;
  }
  if (!transport.Open()) {
    vars.Get("hirmg").SetText(kOpenFailed);
    return false;
  }
  if (!transport.Connect(vars.Get("url").Value())) {
    vars.Get("hirmg").SetText(kConnectFailed);
    CloseTransport(transport);
    return false;
  }
  std::string body;
  if (!transport.Post(message.Bytes(), &body)) {
    vars.Get("hirmg").SetText(kPostFailed);
    CloseTransport(transport);
    return false;
  }
  CMemStream answer(std::move(body));
  if (!CHbciAntwort(settings_.cancelled).ParseDialogInit(answer, vars)) {
    vars.Get("hirmg").SetText(kParseFailed);
    CloseTransport(transport);
    return false;
  }
  // The number at the start of "hirmg" decides: a warning such as 3060 still opens the dialog,
  // 9000 and above does not.
  return vars.Get("hirmg").GetInt() < hbci::kFirstErrorCode;
}

bool CHbciClient::DialogInit(CHbciKonto& record, CHbciTransport& transport, CHbciVariablen& vars) {
  if (!record.Validate()) return false;
  record.m_Reinit = 0;
  // Each attempt rebuilds the store from the record, so a correction only takes effect when it is
  // written to the record, not to vars.
  auto attempt = [&] {
    if (Cancelled()) return false;
    SetDialogVariables(record, vars);
    vars.Get("hibpa").SetInt(0);  // the bank always sends its full parameter data
    return SendDialogInit(transport, vars);
  };
  bool open = attempt();
  if (!open && !Cancelled()) {
    // The client's own codes mean that no usable answer came, so there is nothing to correct and
    // no retry is made.
    if (vars.Get("hirmg").GetInt() >= hbci::kFirstOwnCode) {
      record.m_Messages.push_back(vars.Get("hirmg").GetValue());
      CloseTransport(transport);
      return false;
    }
    // The bank assigned a system ID although the message carried one it knew.
    if (NoSystemId(record.GetSystemId()) && vars.Get("kundensystemid").Value().size() > 1) {
      record.SetSystemId(vars.Get("kundensystemid").GetValue());
      open = attempt();
    }
    // The system ID is no longer valid: synchronise anew.
    if (vars.Get("9210").GetInt() == 1 && record.GetSystemId().size() > 1) {
      // With the ID emptied, the next attempt sends "0", which asks the bank for a new one.
      record.SetSystemId("");
      open = attempt();
    }
    const std::string hikom = vars.Get("hikom").GetValue();
    // Only a really different address is worth another attempt; the same one in other letter case
    // is not.
    if (!open && !hikom.empty() && !hbci::EqualsNoCase(hikom, record.GetUrl())) {
      record.SetUrl(hikom);
      open = attempt();
    }
    const int32_t offered = vars.Get("newitan").GetInt();
    if (!open && IsTanCode(offered) && offered != record.GetProcedure()) {
      record.SetProcedure(offered);
      open = attempt();
    }
  }
  // A cancelled initialisation failed for no reason worth a line.
  if (!open && Cancelled()) {
    CloseTransport(transport);
    return false;
  }
  // Called on success too, although the lines are dropped right after, because it also takes over
  // the further accounts.
  CollectMessages(record, vars);
  if (!open) {
    CloseTransport(transport);
    return false;
  }
  // Once the dialog is open, lines from rejected attempts and from earlier jobs no longer matter;
  // the record then shows only what follows.
  record.m_Messages.clear();
  record.SetBpdVersion(vars.Get("hibpa").GetInt());
  record.SetUpdVersion(vars.Get("hiupa").GetInt());
  const std::string system_id = vars.Get("kundensystemid").GetValue();
  // Must run before the new ID is stored, since it asks whether the record had none until now.
  // m_Reinit tells the caller that this dialog was opened with outdated data and should be opened
  // anew.
  if (NoSystemId(record.GetSystemId()) && system_id.size() > 1) record.m_Reinit = 1;
  record.SetSystemId(system_id);
  const int32_t offered = vars.Get("newitan").GetInt();
  // A double lookup: "itan" gives the name of the entry to read, so 912 leads to the entry "912"
  // that SetDialogVariables set to 0.
  if (vars.Get(vars.Get("itan").GetValue()).GetInt() == 0 && IsTanCode(offered) &&
      offered != record.GetProcedure()) {
    record.SetProcedure(offered);
    record.m_Reinit = 1;
  }
  vars.Get("nachrichtnr").AddInt(1);
  return true;
}

bool CHbciClient::CollectMessages(CHbciKonto& record, CHbciVariablen& vars) {
  record.m_Messages.push_back(vars.Get("hirmg").GetValue());
  const int32_t count = vars.Get("hirmscount").GetInt();
  // The count comes from the answer, so it is capped: a count of 3 reads hirms0 to hirms2, and at
  // most hirms99 is reached.
  for (int32_t i = 0; i < count && i < 100; ++i) {
    record.m_Messages.push_back(vars.Find("hirms" + hbci::FormatInt(i)).GetValue());
  }
  const std::string further = vars.Get("weiterekonten").GetValue();
  // An answer without further accounts keeps the list already in the record.
  if (!further.empty()) {
    record.m_FurtherAccounts.clear();
    store::CSplitString parts(further, ",");
    for (int i = 0; i < parts.GetCount(); ++i) record.m_FurtherAccounts.push_back(parts.GetAt(i));
  }
  return vars.Get("hirmg").GetInt() < hbci::kFirstErrorCode;
}

// Each step runs only if the one before succeeded, but closing does not depend on them. No line is
// added to the record on failure.
bool CHbciClient::DialogEnd(CHbciTransport& transport, CHbciVariablen& vars) {
  CMemStream message;
  bool ok = CHbciNachricht().BuildDialogEnd(message, vars);
  std::string body;
  ok = ok && transport.Post(message.Bytes(), &body);
  if (ok) {
    CMemStream answer(std::move(body));
    ok = CHbciAntwort(settings_.cancelled).ParseDialogEnd(answer, vars);
  }
  CloseTransport(transport);
  return ok;
}

bool CHbciClient::Synchronize(CHbciKonto& record) {
  CHbciVariablen vars;
  std::unique_ptr<CHbciTransport> transport = MakeTransport();
  record.SetSystemId("");
  record.SetProcedure(999);
  if (!DialogInit(record, *transport, vars)) return false;
  // The result is ignored because DialogInit has already stored the new system ID in the record.
  DialogEnd(*transport, vars);
  return true;
}

bool CHbciClient::FetchBalance(CHbciKonto& record, CHbciUmsatzListe& list, CHbciTransport& transport,
                               CHbciVariablen& vars) {
  CMemStream message;
  if (!CHbciNachricht().BuildBalanceRequest(message, vars)) {
    record.m_Messages.push_back(kBuildBalanceFailed);
    return false;
  }
  CMemStream answer;
  if (!PostAndReceive(record, transport, message, &answer)) return false;
  if (!CHbciAntwort(settings_.cancelled).ParseBalance(answer, vars)) return Fail(record, kParseFailed);
  if (!CollectMessages(record, vars)) return false;
  const std::string& unheld = vars.Get("saldonichtgehalten").Value();
  const std::string& unreadable = vars.Get("saldonichtlesbar").Value();
  // The unreadable balance is tested first, then the unheld one. In both cases the record keeps
  // its previous balance, and the list carries the text or amount for the notice lines.
  if (!unreadable.empty()) {
    list.SetUnreadableBalance(unreadable);
  } else if (!unheld.empty()) {
    list.SetUnheldBalance(std::stoll(unheld));
  } else {
    record.SetBalance(vars.Get("saldo").GetInt());
    list.SetBalance(record.GetBalance());
  }
  vars.Get("nachrichtnr").AddInt(1);
  return true;
}

// Sends the same request round after round and appends each answer's data to mt940 until the bank
// names no further continuation point. The point stays in vars, from which the next request is
// built.
bool CHbciClient::FetchStatements(CHbciKonto& record, const std::string& institute, CHbciTransport& transport,
                                  CHbciVariablen& vars, CMemStream& mt940) {
  store::CDatum today;
  today.SetToday();
  const store::CDatum from = record.GetFromDate();
  const std::string& fragment = settings_.end_date_institute_fragment;
  const bool end_date_rule =
      !fragment.empty() && platform::ToLower1252(institute).find(platform::ToLower1252(fragment)) != std::string::npos;
  // Starts empty, so the first point never counts as repeated. If rounds one and two both return
  // "A1", the loop ends after round two, with the data of both kept.
  std::string previous_point;
  for (int32_t round = 0; round < settings_.max_statement_rounds; ++round) {
    if (Cancelled()) return false;
    // Without a from-date neither date is set here, and the end date is left out too.
    if (!from.IsEmpty()) {
      vars.Get("umsatzvon").SetText(DateText(from.GetYear(), from.GetMonth(), from.GetDay()));
      if (from < today && end_date_rule) {
        vars.Get("umsatzbis").SetText(DateText(today.GetYear(), today.GetMonth(), today.GetDay()));
      }
    }
    CMemStream message;
    if (!CHbciNachricht().BuildStatementRequest(message, vars)) {
      record.m_Messages.push_back(kBuildStatementsFailed);
      return false;
    }
    // An answer that brings more than the job may still take is refused while
    // it arrives, not after it was read whole.
    const size_t room = settings_.max_statement_bytes - std::min(mt940.GetLength(), settings_.max_statement_bytes);
    transport.SetAnswerLimit(room + kAnswerRoom);
    CMemStream answer;
    if (!PostAndReceive(record, transport, message, &answer)) return false;
    // Only what this answer carries may be added: data left from the round
    // before would be taken twice.
    CHbciVariable& data = vars.Get("umsatz");
    data.SetBytes("");
    try {
      if (!CHbciAntwort(settings_.cancelled).ParseStatements(answer, vars)) return Fail(record, kParseFailed);
      answer.Clear();
      if (!CollectMessages(record, vars)) return false;
      vars.Get("nachrichtnr").AddInt(1);
      // Still needed after the transport's limit, which includes the extra room for the envelope:
      // the data alone may exceed what is left by part of that room.
      if (data.Data().size() > room) {
        record.m_Messages.push_back(kPostFailed);
        return false;
      }
      // The first data are moved instead of copied, so an account that fits in one answer never
      // needs a second block.
      if (mt940.GetLength() == 0) {
        mt940 = CMemStream(data.TakeData());
      } else if (!data.IsDataEmpty()) {
        mt940.SeekToEnd();
        data.AppendDataTo(mt940);
        data.MoveBytes(std::string());  // gives the copied block back
      }
    } catch (const std::bad_alloc&) {
      return Fail(record, kParseFailed);
    }
    const std::string point = vars.Get("aufsetzpunkt").GetValue();
    // A bank that hands out the same continuation point again would keep the
    // loop going for ever.
    if (point.empty() || point == previous_point) break;
    previous_point = point;
  }
  // Back to the limit set by MakeTransport, as the dialog end still uses this transport.
  transport.SetAnswerLimit(settings_.max_statement_bytes + kAnswerRoom);
  return true;
}

bool CHbciClient::FillList(CHbciKonto& record, CMemStream& mt940, CHbciUmsatzListe& list) {
  list.SetSize(0);
  int32_t count = 0;
  hbci::StatementBalanceCheck check;
  CMt940Parser parser;
  try {
    // Reserves for the entries to be expected but never beyond the bound: 300 tags reserve 300,
    // 500,000 tags reserve 200,000 by default.
    list.Reserve(std::min(settings_.max_statement_entries, CMt940Parser::EntryTagCount(mt940.Bytes())));
    count = parser.Parse(
        mt940,
        [&list, &check](CMt940Umsatz&& entry) {
          check.Take(entry);
          list.Add(entry);
        },
        settings_.max_statement_entries, settings_.cancelled);
  } catch (const std::bad_alloc&) {
    // Entries added before memory ran out are dropped, so that a partial list is not taken for the
    // whole account.
    list.SetSize(0);
    record.m_Messages.push_back(kPostFailed);
    return false;
  }
  if (count == CMt940Parser::kCancelled) {
    list.SetSize(0);
    return false;
  }
  list.SetUnbalanced(check.Unbalanced());
  list.SetUnread(parser.Unread());
  TellStatementNotices(record, list);
  return true;
}

void CHbciClient::TellStatementNotices(CHbciKonto& record, const CHbciUmsatzListe& list,
                                       const hbci::StatementFiling& filing) {
  std::vector<std::string>& messages = record.m_Messages;
  // Removes notices only up to the first other line, which is where an earlier call put them.
  // Calling again with another filing therefore replaces them instead of adding to them.
  messages.erase(messages.begin(), std::find_if_not(messages.begin(), messages.end(), [](const std::string& line) {
                   return hbci::IsStatementNotice(line);
                 }));
  std::vector<std::string> lines = hbci::StatementNoticeLines(list.Unbalanced(), list.Unread(), filing);
  if (!list.GetUnreadableBalance().empty()) lines.push_back(hbci::UnreadableBalanceLine(list.GetUnreadableBalance()));
  const std::vector<std::string> unheld =
      hbci::UnheldAmountLines(list.BalanceUnheld(), list.GetUnheldBalance(), list.Unheld());
  lines.insert(lines.end(), unheld.begin(), unheld.end());
  for (const std::string& line : lines) WriteProtocol("\n" + line);
  // First, so that the bank-message dialog opens after the job and shows them
  // with the bank's lines.
  messages.insert(messages.begin(), lines.begin(), lines.end());
}

bool CHbciClient::GetBalanceAndStatements(CHbciKonto& record, CHbciUmsatzListe& list) {
  CInstitutInfo info;
  std::string institute;
  bool found = settings_.find_institute ? settings_.find_institute(record.GetBankCode(), info)
                                        : FindInstitute(record.GetBankCode(), info);
  // An unknown bank leaves the name empty, so the end-date rule cannot match.
  if (found) institute = info.name;

  CHbciVariablen vars;
  std::unique_ptr<CHbciTransport> transport = MakeTransport();
  // No close is needed here: DialogInit closes the transport itself when an opened dialog fails.
  if (!DialogInit(record, *transport, vars)) return false;
  // The second dialog is opened from the updated record. This is done once only; m_Reinit is not
  // looked at again.
  if (record.m_Reinit) {
    DialogEnd(*transport, vars);
    if (!DialogInit(record, *transport, vars)) return false;
  }
  const bool have_iban_and_bic = !record.GetIban().empty() && !record.GetBic().empty();
  // Possible only now, because the versions on offer are in the store after the bank's answer.
  // They are written back to vars since SetDialogVariables had entered the record's old ones.
  record.SetSalVersion(ChooseVersion(record.GetSalVersion(), "hisals", have_iban_and_bic, vars));
  record.SetKazVersion(ChooseVersion(record.GetKazVersion(), "hikazs", have_iban_and_bic, vars));
  vars.Get("hisals").SetInt(record.GetSalVersion());
  vars.Get("hikazs").SetInt(record.GetKazVersion());

  CMemStream mt940;
  // The balance comes first, and a failure skips the statements. The transport is closed without
  // an end message, unlike in the normal course below.
  if (Cancelled() || !FetchBalance(record, list, *transport, vars) ||
      !FetchStatements(record, institute, *transport, vars, mt940) || Cancelled()) {
    CloseTransport(*transport);
    return false;
  }
  // The data are parsed only after the connection is closed, so a long parse does not keep the
  // bank waiting. If the end fails, the job fails and the collected data are discarded.
  if (!DialogEnd(*transport, vars)) return false;
  return FillList(record, mt940, list);
}
