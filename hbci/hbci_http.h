// CHbciHttp is the HTTPS transport of the PIN/TAN access: each HBCI message goes
// as the Base64 body of a POST to the bank's server on port 443 and the answer
// comes back Base64-encoded in the response body. It knows nothing of HBCI.
//
// Built on libcurl with OpenSSL. Certificate and host-name verification are
// always on (the system CA store, or the CA file of the settings); redirects are
// never followed and only https is spoken. The request carries exactly the
// headers Host, User-Agent "FinHttp/100" and Content-Length; libcurl's own
// Accept, Expect and Content-Type are suppressed. Only an answer of status 200
// is taken, and only chunked as its transfer coding: any other status (a
// redirect, an error page) or coding (a compression libcurl would unpack) fails
// the post before its body is read. A content coding is never asked for, and
// one the server applies anyway is not undone: the body is decoded as it came.
//
// Connect really opens a TLS connection (and drops it again), so that a server
// that cannot be reached fails there and not in the first Post. Each Post opens
// a connection of its own: libcurl would otherwise resend a request whose kept
// connection died unanswered, and a bank must never get a message twice. Posts run
// synchronously on the calling thread; a connection that does not open within the
// connect timeout, or a transfer that moves nothing for the low-speed time, fails.
// The answer is decoded as it arrives and fails the post as soon as it passes
// its bound, so a hostile answer never takes more memory than the bound; a
// cancel (HbciHttpSettings::cancelled) ends a connect or a post within a tenth
// of a second, even while the name lookup hangs (libcurl's threaded resolver,
// whose lookup is then left to end by itself). One object serves one dialog
// run and is not shared between threads.
#ifndef PENNARO_HBCI_HBCI_HTTP_H_
#define PENNARO_HBCI_HBCI_HTTP_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hbci/hbci_transport.h"

namespace hbci {

struct HbciHttpSettings {
  // PEM file of the certificate authorities to trust; empty: the system store.
  std::string ca_file;
  // libcurl connect-to entries "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"; tests
  // use them to reach a loopback server under the bank's host name.
  std::vector<std::string> connect_to;
  int32_t connect_timeout_ms = 60000;
  int32_t low_speed_time_s = 30;
  // The computer's proxy setting (the usual proxy environment variables).
  bool use_proxy = true;
  // An answer that decodes to more than this fails the post as soon as its
  // bytes pass it (SetAnswerLimit may set a lower bound).
  size_t max_answer_bytes = size_t{256} << 20;
  // Asked about ten times a second while a connection opens or an answer
  // arrives; true ends that connect or post at once as failed.
  std::function<bool()> cancelled;
};

}  // namespace hbci

class CHbciHttp : public CHbciTransport {
 public:
  explicit CHbciHttp(hbci::HbciHttpSettings settings = {});
  ~CHbciHttp() override;
  CHbciHttp(const CHbciHttp&) = delete;
  CHbciHttp& operator=(const CHbciHttp&) = delete;

  bool Open() override;
  bool Connect(const std::string& address) override;
  bool Post(const std::string& request, std::string* answer) override;
  void SetAnswerLimit(size_t max_bytes) override { answer_limit_ = max_bytes; }
  void CloseConnection() override;
  void Close() override;

  // Base64 (RFC 2045 alphabet, "=" padding) in lines of 76 characters; every
  // complete line is followed by CR LF, a shorter last line is not.
  static bool Encode(std::string_view data, std::string* out);
  // Decodes Base64, skipping every character outside the alphabet (line breaks,
  // padding, stray bytes); a lone trailing character is dropped.
  static bool Decode(std::string_view text, std::string* out);
  // The address rules: every "https://", then every "http://" removed; the host
  // is the text before the first "/", the path the text after it.
  static void SplitAddress(const std::string& address, std::string* host, std::string* path);

  const std::string& GetHost() const { return host_; }
  const std::string& GetPath() const { return path_; }
  // 0 after Open; 2-11 after a failing Post (see the .cpp); read by no caller.
  int32_t GetLastError() const { return last_error_; }
  // libcurl's description of the last failure, for diagnostics.
  const std::string& GetErrorText() const { return error_text_; }

 private:
  bool Configure(void* curl);
  std::string Url() const;
  // Runs the transfer of the handle to its end, or until a cancel; libcurl's
  // result (CURLcode).
  int Perform(void* curl);

  hbci::HbciHttpSettings settings_;
  void* session_ = nullptr;      // CURL*, configured by Open
  void* connect_to_ = nullptr;   // curl_slist* of the connect-to entries
  void* headers_ = nullptr;      // curl_slist* that suppresses libcurl's headers
  bool connected_ = false;
  std::string host_;
  std::string path_;
  int32_t last_error_ = 0;
  std::string error_text_;
  size_t answer_limit_ = SIZE_MAX;
};

#endif  // PENNARO_HBCI_HBCI_HTTP_H_
