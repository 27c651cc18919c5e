// FakeBank is the bank of the online client's tests: an HTTPS PIN/TAN server on
// 127.0.0.1 (TlsServer) with a test CA and a server certificate made at start,
// that answers from a script and checks every request strictly.
//
// The test pushes one Step per message it expects the client to send. Each
// request is checked at the HTTP level (request line and path, exactly the
// headers Host, User-Agent "FinHttp/100" and a Content-Length equal to the
// body, Base64 in lines of 76 characters with CR LF) and then byte for byte
// against the message the bank expects: envelope, message length, message
// number rising by one within a dialog, the dialog ID the bank gave, segment
// numbers, signature and encryption heads of the HBCI version, the escaped PIN,
// the identification, HKSYN exactly when there is no system ID, the job segments
// with their versions, account fields, dates and continuation point. The
// expected message is built here, independently of the client's own builder.
// Every failed check is kept in problems(); a test fails when that is not empty.
//
// The answer of a step is the step's inner segments wrapped in the bank's
// envelope (or sent bare, as a bank does with a rejected message), a raw HTTP
// response (an error page, garbage), either of them dripped slowly, a stall or
// a closed connection.
// Steps are pushed and results read on the test's thread; the server thread
// takes steps under a lock.
#ifndef PENNARO_HBCI_TESTING_FAKE_BANK_H_
#define PENNARO_HBCI_TESTING_FAKE_BANK_H_

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "hbci/hbci_http.h"
#include "hbci/testing/tls_server.h"

namespace hbcitest {

// Who the bank expects at the other end; values as the client must send them
// (Windows-1252 bytes, not escaped).
struct BankAccount {
  std::string host = "bank.test";
  std::string path = "fints/pintan";
  std::string bank_code = "12030000";  // identification and key names
  std::string local_bank_code;         // account reference; empty: bank_code
  std::string account = "1234567890";
  std::string customer_id = "kunde1";
  std::string user_id = "kunde1";
  std::string pin = "geheim";
  std::string iban;
  std::string bic;
  int hbci_version = 300;
  // Date and time the client stamps into heads; the tests fix the clock to them.
  std::string date = "20261215";
  std::string time = "120000";
};

struct Expect {
  enum Job { kInit, kBalance, kStatements, kEnd };
  Job job = kInit;
  std::string system_id = "0";  // as it must stand in every head of the message
  int procedure = 999;          // security function of the signature head
  int upd_version = 0;          // kInit: HKVVB's user parameter data version
  int version = 5;              // kBalance, kStatements: segment version
  std::string from;             // kStatements: YYYYMMDD or empty
  std::string to;
  std::string continuation;     // kStatements: raw bytes as the bank sent them
  std::string host;             // the Host the request goes to; empty: the account's
};

struct Reply {
  enum Kind { kHbci, kHttp, kStall, kClose };
  Kind kind = kHbci;
  std::string inner;      // kHbci: the inner segments (Windows-1252 bytes)
  bool envelope = true;   // false: the inner segments are the whole answer
  std::string http;       // kHttp: the whole HTTP response
  // kHbci and kHttp: above 0, the response goes out in pieces of this size,
  // each after a pause of drip_pause_ms: a slow bank.
  size_t drip_bytes = 0;
  int drip_pause_ms = 0;
};

struct BankOptions {
  // Names in the server certificate; empty: the account's host.
  std::vector<std::string> cert_names;
  // The certificate is issued by a CA the client is not told to trust.
  bool untrusted = false;
};

class FakeBank {
 public:
  FakeBank() = default;
  ~FakeBank();
  FakeBank(const FakeBank&) = delete;
  FakeBank& operator=(const FakeBank&) = delete;

  // Makes the certificates, writes the CA file into the folder and starts serving.
  bool Start(const BankAccount& account, const std::filesystem::path& folder, BankOptions options = {});
  void Stop();

  void Push(const Expect& expect, const Reply& reply);

  // Transport settings that trust the test CA, map every host to this server
  // and give up on a silent server after one second.
  hbci::HbciHttpSettings ClientSettings() const;
  std::string Url() const { return "https://" + account_.host + "/" + account_.path; }
  const BankAccount& account() const { return account_; }
  // Lets a test change what the bank expects between operations.
  BankAccount& account() { return account_; }

  std::vector<std::string> problems() const;
  std::vector<std::string> messages() const;  // the decoded requests, in order
  size_t pending() const;                     // steps not yet used
  int connections() const { return server_.connections(); }
  int handshakes() const { return server_.handshakes(); }
  int requests() const { return server_.requests(); }

  // Building blocks for scripts and checks.
  static std::string Escape(const std::string& value);
  static std::string Base64Lines(const std::string& data);
  static std::string HttpResponse(int status, const std::string& content_type, const std::string& body);
  // A recorded answer of the test data: UTF-8 turned into ISO-8859-1 bytes,
  // and, when it holds the whole envelope, only its inner segments.
  static std::string RecordedInner(const std::string& text);
  // "HIKAZ...+@n@<mt940>'" from a segment head ending in "+".
  static std::string WithBinary(const std::string& head, const std::string& data);
  // The message the bank expects for the step, in the dialog and with the number.
  std::string ExpectedMessage(const Expect& e, const std::string& dialog, int number) const;

 private:
  HttpReply Handle(const HttpRequest& request);
  void Problem(const std::string& text);
  std::string ExpectedJobs(const Expect& e) const;
  std::string Answer(const Reply& r, const std::string& dialog, int number) const;
  void CheckHttp(const HttpRequest& request, const Expect& e);

  BankAccount account_;
  std::filesystem::path ca_file_;
  TlsServer server_;
  mutable std::mutex mutex_;
  std::deque<std::pair<Expect, Reply>> steps_;
  std::vector<std::string> problems_;
  std::vector<std::string> messages_;
  int request_index_ = 0;
  std::string dialog_ = "0";
  int next_number_ = 1;
  int dialogs_ = 0;
};

}  // namespace hbcitest

#endif  // PENNARO_HBCI_TESTING_FAKE_BANK_H_
