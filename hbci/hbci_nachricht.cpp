/*
 * Assembles outgoing bank messages from the inside out. A request method chooses job templates,
 * BuildSigned adds the signature segments and fills in variables through Substitute, and
 * BuildEnvelope adds the outer segments and the total length, then logs the result. Segment
 * numbers follow position: 1 is the message head, 2 the signature head, and jobs start at 3. Steps
 * hand values on through the variable store, so the message number, dialog ID and "segmentnr" must
 * be in place before BuildEnvelope reads them. The missing-variable handler is process-wide and
 * guarded by a mutex.
 */
#include "hbci/hbci_nachricht.h"

#include <cstdio>
#include <mutex>

#include "hbci/hbci_text.h"
#include "hbci/protocol_log.h"

namespace {

std::mutex g_handler_mutex;
hbci::MissingVariableHandler g_handler;

void ReportMissingVariable(const std::string& name) {
  const std::string text = "Variable nicht gefunden:\n" + name;
  hbci::MissingVariableHandler handler;
  {
    // The lock covers only the copy. Calling the handler after releasing it lets the handler
    // install another one without deadlocking on this non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_handler_mutex);
    handler = g_handler;
  }
  if (handler) {
    handler(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

bool Is300(CHbciVariablen& vars) { return vars.Find("hbciversion").GetInt() == 300; }

// The text value of a variable, empty when it does not exist.
std::string ValueOf(CHbciVariablen& vars, const char* name) { return vars.Find(name).Value(); }

std::string EscapedOf(CHbciVariablen& vars, const char* name) { return vars.Find(name).GetEscapedValue(); }

}  // namespace

namespace hbci {

void SetMissingVariableHandler(MissingVariableHandler handler) {
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  g_handler = std::move(handler);
}

}  // namespace hbci

// Removes the returned token from the front of tmpl, so repeated calls walk through the template
// until it is empty. "A+<x>'" gives "A+", "<x>" and "'".
bool CHbciNachricht::NextToken(std::string& tmpl, std::string& token) {
  if (tmpl.empty()) return false;
  const size_t open = tmpl.find('<');
  if (open == std::string::npos) {
    token = std::move(tmpl);
    tmpl.clear();
    return true;
  }
  if (open == 0) {
    const size_t close = tmpl.find('>');
    // A "<" with no closing ">" discards the rest and ends the walk. Substitute sees this as the
    // normal end and still returns true.
    if (close == std::string::npos) {
      tmpl.clear();
      return false;
    }
    token = tmpl.substr(0, close + 1);
    tmpl.erase(0, close + 1);
    return true;
  }
  token = tmpl.substr(0, open);
  tmpl.erase(0, open);
  return true;
}

// Writes as it goes, so on failure the stream keeps the pieces before the bad placeholder. Literal
// text goes out unescaped because its + : and ' are the message syntax; text values are escaped,
// and binary values are written as a binary element.
bool CHbciNachricht::Substitute(const std::string& tmpl, CHbciVariablen& vars, CMemStream& stream) {
  std::string rest = tmpl;
  std::string token;
  while (NextToken(rest, token)) {
    if (token.empty() || token[0] != '<') {
      stream.Write(token);
      continue;
    }
    // Strips the angle brackets: "<pin>" has 5 characters, so 3 are taken from position 1.
    const std::string name = token.substr(1, token.size() - 2);
    const CHbciVariable& v = vars.Find(name);
    if (v.GetKind() == CHbciVariable::kMissing) {
      ReportMissingVariable(name);
      return false;
    }
    if (v.GetKind() == CHbciVariable::kText) {
      stream.Write(v.GetEscapedValue());
    } else if (v.GetKind() == CHbciVariable::kBinary) {
      v.WriteBinaryElement(stream);
    } else {
      return false;
    }
  }
  return true;
}

bool CHbciNachricht::BuildDialogInit(CMemStream& out, CHbciVariablen& vars) {
  const bool v300 = Is300(vars);
  std::vector<std::string> jobs;
  jobs.push_back("HKIDN:3:2+280:<bankleitzahl>+<kundenid>+<kundensystemid>+1'");
  jobs.push_back(v300 ? "HKVVB:4:3+<hibpa>+<hiupa>+0+Dravelund Zelvat+<apiversion>'"
                      : "HKVVB:4:2+<hibpa>+<hiupa>+0+Dravelund Zelvat+<apiversion>'");
  const std::string system_id = ValueOf(vars, "kundensystemid");
  // HKSYN takes segment number 5, after HKIDN as 3 and HKVVB as 4. It has to stay last, since
  // leaving it out must not create a gap in the numbering.
  if (system_id.empty() || system_id == "0") jobs.push_back(v300 ? "HKSYN:5:3+0'" : "HKSYN:5:2+0'");
  // Both values must be set before BuildSigned, because the envelope writes them into the message
  // head and the number into the trailer as well.
  vars.Get("nachrichtnr").SetInt(1);
  vars.Get("dialogid").SetText("0");
  return BuildSigned(jobs, out, vars);
}

bool CHbciNachricht::BuildDialogEnd(CMemStream& out, CHbciVariablen& vars) {
  return BuildSigned({"HKEND:3:1+<dialogid>'"}, out, vars);
}

bool CHbciNachricht::BuildBalanceRequest(CMemStream& out, CHbciVariablen& vars) {
  std::vector<std::string> jobs;
  switch (vars.Find("hisals").GetInt()) {
    case 4: jobs.push_back("HKSAL:3:4+<kontonummer>:280:<localblz>+N'"); break;
    case 5: jobs.push_back("HKSAL:3:5+<kontonummer>::280:<localblz>+N'"); break;
    case 6: jobs.push_back("HKSAL:3:6+<kontonummer>::280:<localblz>+N'"); break;
    case 7: jobs.push_back("HKSAL:3:7+<iban>:<bic>:<kontonummer>::280:<localblz>+N'"); break;
    default: break;
  }
  // Records the segment number written in the HKSAL templates. It is set even when no template was
  // chosen.
  vars.Get("hksal").SetInt(3);
  return BuildSigned(jobs, out, vars);
}

bool CHbciNachricht::BuildStatementRequest(CMemStream& out, CHbciVariablen& vars) {
  std::string job;
  switch (vars.Find("hikazs").GetInt()) {
    case 5: job = "HKKAZ:3:5+<kontonummer>::280:<localblz>+N"; break;
    case 6: job = "HKKAZ:3:6+<kontonummer>::280:<localblz>+N"; break;
    case 7: job = "HKKAZ:3:7+<iban>:<bic>:<kontonummer>::280:<localblz>+N"; break;
    default: job = "HKKAZ:3:4+<kontonummer>:280:<localblz>+"; break;
  }
  const bool from = !ValueOf(vars, "umsatzvon").empty();
  const bool to = !ValueOf(vars, "umsatzbis").empty();
  const bool resume = !ValueOf(vars, "aufsetzpunkt").empty();
  // Empty elements keep later ones in position. Counting from the base template, a resume point is
  // preceded by four plus signs when it stands alone ("+N++++AP1") and by three after a start date
  // ("+20260101+++AP1"). An end date without a start date is left out.
  if (from) {
    job += "+<umsatzvon>";
    if (to) {
      job += "+<umsatzbis>";
    } else if (resume) {
      job += "+";
    }
  }
  if (!from && resume) job += "++";
  if (resume) job += "++<aufsetzpunkt>";
  job += "'";
  vars.Get("hkkaz").SetInt(3);
  return BuildSigned({job}, out, vars);
}

bool CHbciNachricht::BuildSigned(const std::vector<std::string>& jobs, CMemStream& out, CHbciVariablen& vars) {
  const bool v300 = Is300(vars);
  const int n = static_cast<int>(jobs.size());
  std::string tmpl =
      v300 ? "HNSHK:2:4+PIN:<sicherheitsverfahren>+<itan>+1+1+1+1::<kundensystemid>+<signaturid>+1:<datum>:"
             "<uhrzeit>+1:999:1+6:10:16+280:<bankleitzahl>:<benutzerkennung>:S:0:0'"
           : "HNSHK:2:3+<itan>+1+1+1+1::<kundensystemid>+<signaturid>+1:<datum>:<uhrzeit>+1:999:1+6:10:16+280:"
             "<bankleitzahl>:<benutzerkennung>:S:0:0'";
  for (const std::string& job : jobs) tmpl += job;
  // The message head and signature head take numbers 1 and 2, so n jobs end at n + 2, HNSHA gets n
  // + 3 and HNHBS n + 4. With three jobs these are 6 and 7.
  tmpl += "HNSHA:" + hbci::FormatInt(n + 3) + (v300 ? ":2+1++<pin>'" : ":1+1++<pin>'");
  vars.Get("segmentnr").SetInt(n + 4);
  // Filled separately so that a failed substitution leaves the caller's output untouched.
  CMemStream signed_part;
  if (!Substitute(tmpl, vars, signed_part)) return false;
  return BuildEnvelope(signed_part, vars, out);
}

bool CHbciNachricht::BuildEnvelope(CMemStream& signed_part, CHbciVariablen& vars, CMemStream& out) {
  const std::string trailer = "HNHBS:" + hbci::FormatInt(vars.Find("segmentnr").GetInt()) + ":1+" +
                              hbci::FormatInt(vars.Find("nachrichtnr").GetInt()) + "'";
  std::string crypt;
  if (Is300(vars)) {
    crypt = "HNVSK:998:3+PIN:" + hbci::FormatInt(vars.Find("sicherheitsverfahren").GetInt()) + "+998+1+1::";
  } else {
    crypt = "HNVSK:998:2+998+1+1::";
  }
  crypt += EscapedOf(vars, "kundensystemid") + "+1:" + EscapedOf(vars, "datum") + ":" + EscapedOf(vars, "uhrzeit") +
           "+2:2:13:@8@";
  // The zero bytes are appended by count because a string literal would end at the first one.
  // Their number must match the "@8@" written just before.
  crypt.append(8, '\0');
  // The key name carries bank code and user ID as they stand.
  crypt += ":5:1+280:" + ValueOf(vars, "bankleitzahl") + ":" + ValueOf(vars, "benutzerkennung") + ":V:0:0+0'";
  const std::string& body = signed_part.Bytes();
  // The length is that of the substituted bytes, so escape characters count too. It excludes the
  // closing apostrophe added after the body.
  crypt += "HNVSD:999:1+@" + hbci::FormatInt(static_cast<int64_t>(body.size())) + "@";
  crypt += body;
  crypt += "'";

  // The length field has a fixed 12 digits, so the head's own size is known
  // from a copy with any length in it.
  const std::string head_rest = "+" + hbci::FormatInt(vars.Find("hbciversion").GetInt()) + "+" +
                                EscapedOf(vars, "dialogid") + "+" +
                                hbci::FormatInt(vars.Find("nachrichtnr").GetInt()) + "'";
  // The fixed start is 10 characters and the length field 12. With a rest of "+300+0+1'", which is
  // 9, the head is 31 bytes. A change to the 12 here must be matched in the FormatInt width below.
  const size_t head_size = std::string("HNHBK:1:3+").size() + 12 + head_rest.size();
  const size_t total = head_size + crypt.size() + trailer.size();
  const std::string head = "HNHBK:1:3+" + hbci::FormatInt(static_cast<int64_t>(total), 12) + head_rest;

  // Drops earlier content, so a stream can be reused for the next message.
  out.Clear();
  out.Write(head);
  out.Write(crypt);
  out.Write(trailer);
  CMemStream logged(out.Bytes());
  WriteProtocol("\n\nNACHRICHT AN BANK\n--------------------\n");
  WriteProtocolData(logged, ValueOf(vars, "pin"), "");
  return true;
}
