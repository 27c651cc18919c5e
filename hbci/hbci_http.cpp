#include "hbci/hbci_http.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#include "platform/base64.h"
#include "platform/text_case.h"

// Last-error codes of a failing Post (no caller reads them; kept for diagnostics):
//   2 no connection open        3 the request could not be encoded
//   4 the answer could not be decoded
//   5 the request could not be prepared   6 the request could not be sent
//   7 the body could not be written       8 no response arrived (also time-outs),
//                                           or one that is refused (see ReadHead)
//   9 the answer buffer could not be had (or exceeded its limit)
//  10 reading the answer failed          11 cancelled

namespace {

constexpr char kUserAgent[] = "FinHttp/100";
constexpr size_t kLineLength = 76;
// How long one wait for the socket lasts before the cancel is asked again.
constexpr int kCancelPollMs = 100;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Handle(void* p) { return static_cast<CURL*>(p); }
curl_slist* List(void* p) { return static_cast<curl_slist*>(p); }

void RemoveAll(std::string* text, std::string_view what) {
  for (size_t pos = text->find(what); pos != std::string::npos; pos = text->find(what, pos)) {
    text->erase(pos, what.size());
  }
}

// A host name is taken only when it is one: anything else (a port, user
// information, blanks) would change what libcurl connects to.
bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The object name goes into the request line as it stands, except for bytes
// that cannot stand in a URL, which are percent-encoded.
std::string EscapePath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (unsigned char c : path) {
    if (c > 0x20 && c < 0x7F && c != '#') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The most room taken for an answer before its bytes have come.
constexpr size_t kMaxReserve = size_t{4} << 20;

// Decodes the body as it arrives, so that the Base64 text is never held whole;
// a refused head, an answer past its limit, or one that cannot be held, ends
// the transfer.
struct BodySink {
  CURL* curl = nullptr;
  size_t limit = 0;
  std::string answer;
  std::string piece;  // the bytes of the last write, before they join the answer
  platform::Base64Decoder decoder;
  bool sized = false;
  bool overflow = false;
  std::string refused;  // why the head was refused; empty: it was not
};

std::string_view Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// Sees each line of the response head before libcurl acts on the body. Only
// chunked is taken as a transfer coding: libcurl would undo a compression as
// well, and an answer of a few hundred kilobytes on the wire would unpack to
// hundreds of megabytes before its bound is seen. Only a final status 200 is
// taken: any other answer (a redirect, an error page) is no message of the
// bank's. Interim answers (1xx, except a switch of protocols) are read past by
// libcurl. A refused head ends the transfer before a byte of its body is read.
size_t ReadHead(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line == "\r\n" || line == "\n") {  // the end of a head
    long status = 0;
    curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 200 || (status >= 100 && status < 200 && status != 101)) return n;
    sink->refused = "HTTP status " + std::to_string(status);
    return 0;  // makes libcurl end the transfer with a write error
  }
  constexpr std::string_view kCoding = "Transfer-Encoding:";
  if (line.size() < kCoding.size() || !platform::EqualsNoCase(line.substr(0, kCoding.size()), kCoding)) return n;
  const std::string_view codings = Trimmed(line.substr(kCoding.size()));
  if (platform::EqualsNoCase(codings, "chunked")) return n;
  sink->refused = "transfer coding " + std::string(codings);
  return 0;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  try {
    if (!sink->sized) {
      // The announced length gives the answer's size at most; room for it is
      // taken once instead of growing by doubling. The bank may announce far
      // more than it sends, so beyond kMaxReserve the room grows only with
      // the bytes that come.
      sink->sized = true;
      curl_off_t length = -1;
      if (curl_easy_getinfo(sink->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
        sink->answer.reserve(std::min({static_cast<size_t>(length) / 4 * 3 + 3, sink->limit, kMaxReserve}));
      }
    }
    sink->piece.clear();
    sink->decoder.Feed(std::string_view(data, n), &sink->piece);
    if (sink->piece.size() > sink->limit - sink->answer.size()) {
      sink->overflow = true;
      return 0;  // makes libcurl end the transfer with a write error
    }
    sink->answer.append(sink->piece);
  } catch (const std::bad_alloc&) {
    sink->overflow = true;
    return 0;
  }
  return n;
}

int32_t ErrorCode(CURLcode rc, const BodySink& sink) {
  if (!sink.refused.empty()) return 8;
  if (sink.overflow) return 9;
  switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK:
      return 11;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return 6;
    case CURLE_SEND_ERROR:
      return 7;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_WRITE_ERROR:
      return 9;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return 10;
    default:
      return 8;
  }
}

}  // namespace

CHbciHttp::CHbciHttp(hbci::HbciHttpSettings settings) : settings_(std::move(settings)) { GlobalInit(); }

CHbciHttp::~CHbciHttp() {
  Close();
  curl_slist_free_all(List(connect_to_));
  curl_slist_free_all(List(headers_));
}

bool CHbciHttp::Configure(void* p) {
  CURL* curl = Handle(p);
  if (!headers_) {
    // Empty values remove libcurl's own headers from the request.
    for (const char* h : {"Accept:", "Expect:", "Content-Type:"}) {
      curl_slist* next = curl_slist_append(List(headers_), h);
      if (!next) return false;
      headers_ = next;
    }
    for (const std::string& entry : settings_.connect_to) {
      curl_slist* next = curl_slist_append(List(connect_to_), entry.c_str());
      if (!next) return false;
      connect_to_ = next;
    }
  }
  bool ok = true;
  auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent));
  set(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, List(headers_)));
  set(curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
  set(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"));
  set(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
  set(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
  // libcurl sends a request again when a kept-alive connection dies before the
  // answer; a bank must never receive a message twice, so no connection is
  // reused and every post opens its own.
  set(curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L));
  set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
  if (!settings_.ca_file.empty()) set(curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.ca_file.c_str()));
  if (connect_to_) set(curl_easy_setopt(curl, CURLOPT_CONNECT_TO, List(connect_to_)));
  if (!settings_.use_proxy) set(curl_easy_setopt(curl, CURLOPT_PROXY, ""));
  // A proxy's answer to the tunnel request is no head of the bank's; the head
  // reader sees only the bank's.
  set(curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
  // A transfer ended early (a cancel) would otherwise wait for a name lookup
  // that hangs until the resolver gives up; the lookup's thread is left to end
  // by itself instead.
  set(curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L));
  set(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connect_timeout_ms)));
  set(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L));
  set(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings_.low_speed_time_s)));
  return ok;
}

bool CHbciHttp::Open() {
  last_error_ = 0;
  if (session_) Close();
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  session_ = curl;
  if (!Configure(curl)) {
    Close();
    return false;
  }
  return true;
}

void CHbciHttp::SplitAddress(const std::string& address, std::string* host, std::string* path) {
  std::string rest = address;
  RemoveAll(&rest, "https://");
  RemoveAll(&rest, "http://");
  host->clear();
  path->clear();
  size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    *host = rest;
    return;
  }
  *host = rest.substr(0, slash);
  *path = rest.substr(slash + 1);
}

int CHbciHttp::Perform(void* p) {
  CURL* curl = Handle(p);
  // The multi interface hands control back between waits for the socket, so a
  // cancel is seen within one wait, whatever the server does meanwhile.
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
    curl_multi_cleanup(multi);
    return CURLE_OUT_OF_MEMORY;
  }
  CURLcode result = CURLE_OK;
  for (bool done = false; !done;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        result = message->data.result;
        done = true;
      }
    }
    if (done) break;
    if (settings_.cancelled && settings_.cancelled()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (curl_multi_poll(multi, nullptr, 0, kCancelPollMs, nullptr) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
  }
  curl_multi_remove_handle(multi, curl);
  curl_multi_cleanup(multi);
  return result;
}

std::string CHbciHttp::Url() const { return "https://" + host_ + "/" + EscapePath(path_); }

bool CHbciHttp::Connect(const std::string& address) {
  if (!session_) return false;
  CloseConnection();
  SplitAddress(address, &host_, &path_);
  if (!IsHostName(host_)) {
    error_text_ = "not a host name";
    return false;
  }
  // A connect-only transfer on a copy of the session proves that the server can
  // be reached and passes verification; libcurl never reuses such a connection,
  // so the copy is dropped at once and the posts open their own.
  CURL* probe = curl_easy_duphandle(Handle(session_));
  if (!probe) return false;
  std::array<char, CURL_ERROR_SIZE> error{};
  std::string url = Url();
  bool ok = curl_easy_setopt(probe, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(probe, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
            curl_easy_setopt(probe, CURLOPT_ERRORBUFFER, error.data()) == CURLE_OK;
  if (ok) {
    const CURLcode rc = static_cast<CURLcode>(Perform(probe));
    ok = rc == CURLE_OK;
    if (!ok) error_text_ = error[0] ? error.data() : curl_easy_strerror(rc);
  }
  curl_easy_cleanup(probe);
  connected_ = ok;
  return ok;
}

bool CHbciHttp::Post(const std::string& request, std::string* answer) {
  if (!connected_ || !session_) {
    last_error_ = 2;
    return false;
  }
  std::string encoded;
  if (!Encode(request, &encoded)) {
    last_error_ = 3;
    return false;
  }
  CURL* curl = Handle(session_);
  BodySink sink;
  sink.curl = curl;
  sink.limit = std::min(settings_.max_answer_bytes, answer_limit_);
  std::array<char, CURL_ERROR_SIZE> error{};
  std::string url = Url();
  bool ok = curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, encoded.data()) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encoded.size())) ==
                CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHead) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_HEADERDATA, &sink) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error.data()) == CURLE_OK;
  if (!ok) {
    last_error_ = 5;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    return false;
  }
  const CURLcode rc = static_cast<CURLcode>(Perform(curl));
  // Nothing of this call may stay attached to the handle, and the body that
  // carried the PIN is cleared.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
  OPENSSL_cleanse(encoded.data(), encoded.size());
  if (rc != CURLE_OK) {
    last_error_ = ErrorCode(rc, sink);
    error_text_ = error[0] ? error.data() : curl_easy_strerror(rc);
    if (!sink.refused.empty()) error_text_ = "refused: " + sink.refused;
    return false;
  }
  try {
    sink.decoder.Finish(&sink.answer);
  } catch (const std::bad_alloc&) {
    last_error_ = 4;
    return false;
  }
  if (sink.answer.size() > sink.limit) {
    last_error_ = 9;
    return false;
  }
  *answer = std::move(sink.answer);
  return true;
}

void CHbciHttp::CloseConnection() {
  connected_ = false;
  if (!session_) return;
  // A copy keeps the options but none of the connections kept alive.
  CURL* fresh = curl_easy_duphandle(Handle(session_));
  curl_easy_cleanup(Handle(session_));
  session_ = fresh;
}

void CHbciHttp::Close() {
  connected_ = false;
  if (session_) curl_easy_cleanup(Handle(session_));
  session_ = nullptr;
}

bool CHbciHttp::Encode(std::string_view data, std::string* out) {
  return platform::Base64Encode(data, true, kLineLength, out);
}

bool CHbciHttp::Decode(std::string_view text, std::string* out) { return platform::Base64Decode(text, out); }
