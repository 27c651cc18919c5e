/*
 * Plays the bank for the online client's tests, on a local HTTPS server with a certificate made
 * for the run. A test calls Start, pushes pairs of expected request and reply, and lets the client
 * run; Handle uses up one pair per request. It rebuilds the message the client should have sent
 * byte for byte, from the account, the step and the running dialog ID and message number, and
 * notes differences as problems without changing the reply. A test must therefore look at
 * problems() and pending() at the end. The mutex guards the script and the records between the
 * server's handler and the test.
 */
#include "hbci/testing/fake_bank.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace hbcitest {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Num(long long n) { return std::to_string(n); }

// Gives -1 for a character outside the alphabet. That includes "=", which the decoder handles
// before it asks here.
int Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Checks the body's line form; returns the decoded bytes, or a description of
// the first fault in *fault.
std::string DecodeStrict(const std::string& body, std::string* fault) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A body that ends in a line break gives an empty last line, which the checks below need to see.
  for (;;) {
    size_t end = body.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(body.substr(start));
      break;
    }
    lines.push_back(body.substr(start, end - start));
    start = end + 2;
  }
  std::string chars;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Lines before the last must be exactly full. An empty last line passes only behind a full
    // one, which is how Base64Lines ends when the text fills its last line: 57 bytes give 76
    // characters and a break.
    bool last = i + 1 == lines.size();
    if (!last && l.size() != 76) {
      *fault = "Base64 line " + Num(long(i + 1)) + " has " + Num(long(l.size())) + " characters, not 76";
    } else if (last && l.size() > 76) {
      *fault = "last Base64 line longer than 76 characters";
    } else if (last && l.empty() && i > 0 && lines[i - 1].size() != 76) {
      *fault = "body ends with a line break after a short line";
    }
    chars += l;
  }
  if (fault->empty() && chars.size() % 4 != 0) *fault = "Base64 text is not a whole number of groups";
  std::string out;
  uint32_t acc = 0;
  int held = 0;
  // A fault in the line form skips the decoding and leaves the result empty; a fault met in this
  // loop ends it.
  for (size_t i = 0; i < chars.size() && fault->empty(); ++i) {
    unsigned char c = static_cast<unsigned char>(chars[i]);
    if (c == '=') {
      // Padding may fill only the last two places, and a "=" in the last place but one must be
      // followed by another.
      bool padding_ok = i + 2 >= chars.size() && (i + 1 == chars.size() || chars[i + 1] == '=');
      if (!padding_ok) *fault = "\"=\" inside the Base64 text";
      continue;
    }
    int v = Value(c);
    if (v < 0) {
      *fault = "byte " + Num(c) + " is not Base64";
      break;
    }
    acc = (acc << 6) | uint32_t(v);
    // Four characters of 6 bits make 24 bits, that is three bytes; the casts to char keep the low
    // 8 bits of each shift.
    if (++held == 4) {
      out += char(acc >> 16);
      out += char(acc >> 8);
      out += char(acc);
      acc = 0;
      held = 0;
    }
  }
  // Two characters left over hold 12 bits, one byte and 4 bits of filling: "QQ==" gives 16 * 64 +
  // 16 = 1040, and 1040 >> 4 is 65, the letter A. Three hold 18 bits, two bytes and 2 bits of
  // filling.
  if (held == 2) out += char(acc >> 4);
  if (held == 3) {
    out += char(acc >> 10);
    out += char(acc >> 2);
  }
  return out;
}

// Where two messages first differ, with the segment and the text around it.
std::string Difference(const std::string& expected, const std::string& actual) {
  // If one message is the beginning of the other, i stops at the end of the shorter one.
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  // The search starts before i, so a difference at the closing apostrophe still counts to the
  // segment it ends. With no apostrophe before it, the first segment is named.
  size_t seg = expected.rfind('\'', i == 0 ? 0 : i - 1);
  seg = seg == std::string::npos ? 0 : seg + 1;
  std::string name = expected.substr(seg, std::min<size_t>(5, expected.size() - std::min(seg, expected.size())));
  auto around = [i](const std::string& s) {
    size_t from = i < 30 ? 0 : i - 30;
    std::string part = s.substr(std::min(from, s.size()), 70);
    for (char& c : part) {
      // The expected message contains zero bytes (see ExpectedMessage), which would garble the
      // text of a test failure.
      if (static_cast<unsigned char>(c) < 32) c = '.';
    }
    return part;
  };
  return "differs at byte " + Num(long(i)) + " (in " + name + "): expected \"" + around(expected) + "\" got \"" +
         around(actual) + "\"";
}

}  // namespace

// The server's handler captures this, so the server is stopped before the members it uses are
// destroyed.
FakeBank::~FakeBank() { Stop(); }

// Makes the certificates, writes the CA file and only then starts the server, so that a client can
// be set up as soon as this returns true. Without names in the options the certificate is issued
// for the account's host.
bool FakeBank::Start(const BankAccount& account, const std::filesystem::path& folder, BankOptions options) {
  account_ = account;
  TestIdentity ca;
  TestIdentity server;
  std::vector<std::string> names = options.cert_names;
  if (names.empty()) names.push_back(account_.host);
  if (!MakeTestCa("Pennaro Test CA", &ca)) return false;
  // The server certificate then comes from a second CA of the same name, while the file for the
  // client still holds the first one.
  if (options.untrusted) {
    TestIdentity stranger;
    if (!MakeTestCa("Pennaro Test CA", &stranger) || !IssueServerCertificate(stranger, names, &server)) return false;
  } else if (!IssueServerCertificate(ca, names, &server)) {
    return false;
  }
  ca_file_ = folder / "test-ca.pem";
  std::ofstream out(ca_file_, std::ios::binary | std::ios::trunc);
  out << ca.cert_pem;
  // Closing before the check brings out write errors that buffering would hide until then.
  out.close();
  if (!out) return false;
  return server_.Start(server, [this](const HttpRequest& r) { return Handle(r); });
}

void FakeBank::Stop() { server_.Stop(); }

// Steps are used up in the order they are pushed, one per request.
void FakeBank::Push(const Expect& expect, const Reply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  steps_.emplace_back(expect, reply);
}

// Call it after Start, which sets the CA file and gives the server its port.
hbci::HbciHttpSettings FakeBank::ClientSettings() const {
  hbci::HbciHttpSettings s;
  s.ca_file = ca_file_.string();
  // Every host and port goes to this server, so nothing can leave the machine.
  s.connect_to.push_back("::127.0.0.1:" + Num(server_.port()));
  // Short limits, so that a scripted stall does not hold up the test for long.
  s.connect_timeout_ms = 2000;
  s.low_speed_time_s = 1;
  s.use_proxy = false;
  return s;
}

// An empty list says only that the requests received so far were as expected; steps the client
// never asked for show in pending().
std::vector<std::string> FakeBank::problems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> all = problems_;
  for (const std::string& f : server_.faults()) all.push_back("HTTP: " + f);
  return all;
}

std::vector<std::string> FakeBank::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

size_t FakeBank::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return steps_.size();
}

// Takes no lock: Handle already holds mutex_ when it or CheckHttp gets here, and locking a
// std::mutex twice in one thread is not allowed.
void FakeBank::Problem(const std::string& text) {
  problems_.push_back("request " + Num(request_index_) + ": " + text);
}

// Puts "?" before each syntax character, itself included: FAKE:DIALOG+1 becomes FAKE?:DIALOG?+1.
std::string FakeBank::Escape(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '?' || c == '+' || c == ':' || c == '\'' || c == '@') out += '?';
    out += c;
  }
  return out;
}

// Breaks the line after each 76th character, even when nothing follows, and adds no break after a
// shorter last line.
std::string FakeBank::Base64Lines(const std::string& data) {
  std::string out;
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    if (++column == 76) {
      out += "\r\n";
      column = 0;
    }
  };
  for (size_t i = 0; i < data.size(); i += 3) {
    // Without the casts to uint8_t a byte from 0x80 on could be negative as a char and would set
    // the higher bits of the group.
    uint32_t v = uint32_t(uint8_t(data[i])) << 16;
    size_t n = std::min<size_t>(3, data.size() - i);
    if (n > 1) v |= uint32_t(uint8_t(data[i + 1])) << 8;
    if (n > 2) v |= uint8_t(data[i + 2]);
    put(kAlphabet[(v >> 18) & 63]);
    put(kAlphabet[(v >> 12) & 63]);
    put(n > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    put(n > 2 ? kAlphabet[v & 63] : '=');
  }
  return out;
}

std::string FakeBank::HttpResponse(int status, const std::string& content_type, const std::string& body) {
  const char* reason = status == 200 ? "OK" : status == 500 ? "Internal Server Error" : "Status";
  return "HTTP/1.1 " + Num(status) + " " + reason + "\r\nContent-Type: " + content_type +
         "\r\nContent-Length: " + Num(long(body.size())) + "\r\n\r\n" + body;
}

// Turns a recording kept as UTF-8 into the single bytes of a message and takes the inner segments
// out of its envelope. Text that does not start with HNHBK, or has no HNVSD data, comes back
// converted but whole.
std::string FakeBank::RecordedInner(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      bytes += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
      // Two bytes give one: C3 A4 becomes 3 * 64 + 36 = 228, which is E4. Code points from 0x100
      // on become a single "?".
      unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      bytes += code < 0x100 ? char(code) : '?';
      ++i;
    } else {
      bytes += '?';
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  if (bytes.rfind("HNHBK", 0) != 0) return bytes;
  size_t at = bytes.find("HNVSD:999:1+@");
  if (at == std::string::npos) return bytes;
  size_t digits = at + 13;
  size_t end = bytes.find('@', digits);
  if (end == std::string::npos) return bytes;
  // The length counts bytes as sent, so it fits only after the conversion above; in UTF-8 an
  // umlaut would count twice. Anything but a number here makes std::stoul throw.
  size_t n = std::stoul(bytes.substr(digits, end - digits));
  return bytes.substr(end + 1, n);
}

// The data is not escaped, since the length in front says where it ends.
std::string FakeBank::WithBinary(const std::string& head, const std::string& data) {
  return head + "@" + Num(long(data.size())) + "@" + data + "'";
}

// Job segments start at number 3, behind the message header and the signature head. An empty
// customer ID falls back to the user ID, and an empty local bank code to the bank code.
std::string FakeBank::ExpectedJobs(const Expect& e) const {
  const bool v3 = account_.hbci_version == 300;
  const std::string blz = Escape(account_.bank_code);
  const std::string local = Escape(account_.local_bank_code.empty() ? account_.bank_code : account_.local_bank_code);
  const std::string kto = Escape(account_.account);
  const std::string customer = Escape(account_.customer_id.empty() ? account_.user_id : account_.customer_id);
  switch (e.job) {
    case Expect::kInit: {
      std::string jobs = "HKIDN:3:2+280:" + blz + "+" + customer + "+" + Escape(e.system_id) + "+1'";
      jobs += std::string("HKVVB:4:") + (v3 ? "3" : "2") + "+0+" + Num(e.upd_version) + "+0+Dravelund Zelvat+306'";
      // Synchronisation is expected only while the client has no system ID yet, that is, an empty
      // one or "0".
      if (e.system_id.empty() || e.system_id == "0") jobs += std::string("HKSYN:5:") + (v3 ? "3" : "2") + "+0'";
      return jobs;
    }
    case Expect::kBalance:
      // Version 4 writes the account as number:280:bank code, later ones have an empty element
      // behind the number, and version 7 puts IBAN and BIC in front.
      switch (e.version) {
        case 4: return "HKSAL:3:4+" + kto + ":280:" + local + "+N'";
        case 7:
          return "HKSAL:3:7+" + Escape(account_.iban) + ":" + Escape(account_.bic) + ":" + kto + "::280:" + local +
                 "+N'";
        default: return "HKSAL:3:" + Num(e.version) + "+" + kto + "::280:" + local + "+N'";
      }
    case Expect::kStatements: {
      std::string s;
      if (e.version == 7) {
        s = "HKKAZ:3:7+" + Escape(account_.iban) + ":" + Escape(account_.bic) + ":" + kto + "::280:" + local + "+N";
      } else if (e.version == 5 || e.version == 6) {
        s = "HKKAZ:3:" + Num(e.version) + "+" + kto + "::280:" + local + "+N";
      } else {
        // Version 4 leaves empty the field that holds N in the others.
        s = "HKKAZ:3:4+" + kto + ":280:" + local + "+";
      }
      if (!e.from.empty()) {
        s += "+" + e.from;
        if (!e.to.empty()) {
          s += "+" + e.to;
        } else if (!e.continuation.empty()) {
          s += "+";
        }
      }
      // The separators keep the continuation point in the same field, the fourth from the start
      // date on: "+from+to++point", "+from+++point" without an end date, "++++point" without
      // dates.
      if (e.from.empty() && !e.continuation.empty()) s += "++";
      if (!e.continuation.empty()) s += "++" + e.continuation;
      return s + "'";
    }
    case Expect::kEnd: return "HKEND:3:1+" + Escape(dialog_) + "'";
  }
  return {};
}

std::string FakeBank::ExpectedMessage(const Expect& e, const std::string& dialog, int number) const {
  const bool v3 = account_.hbci_version == 300;
  const std::string jobs = ExpectedJobs(e);
  // Counts the job segments by their closing apostrophes and skips escaped ones. The signature end
  // and the message end take the next numbers: one job gives 4 and 5, two give 5 and 6. The
  // encryption segments keep 998 and 999 and stay out of the count.
  int n = 0;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i] == '?') {
      ++i;
    } else if (jobs[i] == '\'') {
      ++n;
    }
  }
  const std::string profile = e.procedure == 999 ? "1" : "2";
  const std::string sys = Escape(e.system_id);
  const std::string stamp = account_.date + ":" + account_.time;
  std::string signed_part = v3 ? "HNSHK:2:4+PIN:" + profile + "+" : "HNSHK:2:3+";
  signed_part += Num(e.procedure) + "+1+1+1+1::" + sys + "+1+1:" + stamp + "+1:999:1+6:10:16+280:" +
                 Escape(account_.bank_code) + ":" + Escape(account_.user_id) + ":S:0:0'";
  signed_part += jobs;
  signed_part += "HNSHA:" + Num(n + 3) + (v3 ? ":2" : ":1") + "+1++" + Escape(account_.pin) + "'";
  std::string enc = v3 ? "HNVSK:998:3+PIN:" + profile + "+998+1+1::" : std::string("HNVSK:998:2+998+1+1::");
  // The zero bytes come from the count constructor, because a literal turned into a string would
  // end at the first one. Their number must match the @8@ in front.
  enc += sys + "+1:" + stamp + "+2:2:13:@8@" + std::string(8, '\0') + ":5:1+280:" + account_.bank_code + ":" +
         account_.user_id + ":V:0:0+0'";
  enc += "HNVSD:999:1+@" + Num(long(signed_part.size())) + "@" + signed_part + "'";
  std::string trailer = "HNHBS:" + Num(n + 4) + ":1+" + Num(number) + "'";
  std::string tail = "+" + Num(account_.hbci_version) + "+" + Escape(dialog) + "+" + Num(number) + "'";
  // The header states the length of the whole message, itself included: "HNHBK:1:3+" has 10
  // characters and the length field 12. With 300 bytes behind them it reads 000000000322.
  size_t total = 10 + 12 + tail.size() + enc.size() + trailer.size();
  char length[16];
  std::snprintf(length, sizeof length, "%012zu", total);
  return "HNHBK:1:3+" + std::string(length) + tail + enc + trailer;
}

// Without the envelope the inner text is sent as the whole message, still in Base64. With it, the
// header also names the dialog and number of the request it answers.
std::string FakeBank::Answer(const Reply& r, const std::string& dialog, int number) const {
  std::string message = r.inner;
  if (r.envelope) {
    const bool v3 = account_.hbci_version == 300;
    std::string enc = v3 ? "HNVSK:998:3+PIN:1+998+1+2::0+1:" : "HNVSK:998:2+998+1+2::0+1:";
    enc += account_.date + ":" + account_.time + "+2:2:13:@8@00000000:5:1+280:" + account_.bank_code + ":" +
           account_.user_id + ":V:0:0+0'";
    enc += "HNVSD:999:1+@" + Num(long(r.inner.size())) + "@" + r.inner + "'";
    std::string trailer = "HNHBS:5:1+" + Num(number) + "'";
    std::string tail = "+" + Num(account_.hbci_version) + "+" + Escape(dialog) + "+" + Num(number) + "+" +
                       Escape(dialog) + ":" + Num(number) + "'";
    char length[16];
    std::snprintf(length, sizeof length, "%012zu", 10 + 12 + tail.size() + enc.size() + trailer.size());
    message = "HNHBK:1:3+" + std::string(length) + tail + enc + trailer;
  }
  return HttpResponse(200, "text/plain", Base64Lines(message));
}

// Notes each departure as a problem and goes on, so one request can show several. The caller holds
// mutex_.
void FakeBank::CheckHttp(const HttpRequest& request, const Expect& e) {
  if (request.method != "POST") Problem("method " + request.method);
  if (request.version != "HTTP/1.1") Problem("version " + request.version);
  if (request.target != "/" + account_.path) Problem("target " + request.target);
  const std::string host = e.host.empty() ? account_.host : e.host;
  std::array<int, 3> seen{};
  for (const auto& [name, value] : request.headers) {
    // HTTP header names are case-insensitive, so they are compared in lower case.
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "host") {
      ++seen[0];
      if (value != host) Problem("Host " + value + ", expected " + host);
    } else if (lower == "user-agent") {
      ++seen[1];
      if (value != "FinHttp/100") Problem("User-Agent " + value);
    } else if (lower == "content-length") {
      ++seen[2];
      if (value != Num(long(request.body.size()))) Problem("Content-Length " + value + " for a body of " +
                                                          Num(long(request.body.size())));
    } else {
      Problem("header the bank must not see: " + name + ": " + value);
    }
  }
  // The checks in the loop see only headers that came; the counts also find one that is missing or
  // sent twice.
  if (seen != std::array<int, 3>{1, 1, 1}) Problem("Host, User-Agent and Content-Length must each come once");
}

HttpReply FakeBank::Handle(const HttpRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++request_index_;
  if (steps_.empty()) {
    Problem("no step is left for this request");
    return {HttpReply::kClose, {}, false};
  }
  // The pair is copied, not bound by reference, because pop_front destroys the original.
  auto [expect, reply] = steps_.front();
  steps_.pop_front();
  CheckHttp(request, expect);
  std::string fault;
  std::string message = DecodeStrict(request.body, &fault);
  if (!fault.empty()) Problem(fault);
  messages_.push_back(message);

  const bool init = expect.job == Expect::kInit;
  const std::string dialog = init ? "0" : dialog_;
  const int number = init ? 1 : next_number_;
  // Built before dialog_ and next_number_ move on below, as the request still belongs to the old
  // state. An initialisation is expected with dialog "0" and number 1.
  std::string expected = ExpectedMessage(expect, dialog, number);
  if (message != expected) Problem(Difference(expected, message));
  if (init) {
    // Each dialog gets an ID of its own; the escape characters in it check
    // that the client sends back exactly what it was given.
    dialog_ = "FAKE:DIALOG+" + Num(++dialogs_);
    next_number_ = 2;
  } else {
    next_number_ = number + 1;
  }
  // For an initialisation dialog_ is already the new ID here, which is how the client learns it:
  // the answer to message 1 names FAKE:DIALOG+1 in escaped form, and message 2 must carry it.
  // Stalled and closed requests have moved the state on as well.
  switch (reply.kind) {
    case Reply::kHbci:
      return {HttpReply::kSend, Answer(reply, dialog_, number), false, reply.drip_bytes, reply.drip_pause_ms};
    case Reply::kHttp: return {HttpReply::kSend, reply.http, true, reply.drip_bytes, reply.drip_pause_ms};
    case Reply::kStall: return {HttpReply::kStall, {}, false};
    case Reply::kClose: return {HttpReply::kClose, {}, false};
  }
  return {HttpReply::kClose, {}, false};
}

}  // namespace hbcitest
