/*
 * Serves HTTPS on the loopback address with one accepting thread and one worker thread for each
 * connection. A worker does the handshake, then repeats: read a request, call the handler, send
 * its reply. Connection sockets are non-blocking and their waits go through poll, which also
 * watches a wake pipe; Stop writes one byte there that nobody reads, so it ends the waits of all
 * threads at once. The handler can run on several workers at the same time and must lock what it
 * shares. Counters are atomic and faults are kept under the mutex.
 */
#include "hbci/testing/tls_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace hbcitest {
namespace {

// Limits a single wait for the socket, not a whole request; each wait starts the time anew.
constexpr int kIdleMs = 30000;
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = size_t{512} << 20;

SSL_CTX* Ctx(void* p) { return static_cast<SSL_CTX*>(p); }

// Waits until the socket can be read (or written) or the server is stopped;
// false on stop or time-out.
bool Wait(int fd, int wake, bool for_write, int timeout_ms = kIdleMs) {
  pollfd p[2] = {{fd, short(for_write ? POLLOUT : POLLIN), 0}, {wake, POLLIN, 0}};
  int r = ::poll(p, 2, timeout_ms);
  // A stop wins over a ready socket. A hang-up or socket error counts as ready, so that the next
  // SSL call reports it.
  if (r <= 0 || (p[1].revents & POLLIN)) return false;
  return true;
}

// Waits the time unless the server is stopped meanwhile (the wake pipe only
// becomes readable then); true when it was.
bool Stopped(int wake, int ms) {
  pollfd p = {wake, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// One SSL call, repeated while it wants to wait; the result of the last call.
template <typename F>
int Retry(SSL* ssl, int fd, int wake, F call) {
  for (;;) {
    int r = call();
    if (r > 0) return r;
    // The error decides the direction to wait for, not the kind of call: in TLS a read may need to
    // write first, and the reverse.
    int err = SSL_get_error(ssl, r);
    if (err == SSL_ERROR_WANT_READ) {
      if (!Wait(fd, wake, false)) return -1;
    } else if (err == SSL_ERROR_WANT_WRITE) {
      if (!Wait(fd, wake, true)) return -1;
    } else {
      // 0 means the client closed TLS properly, -1 any other end, including a time-out or stop.
      return err == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
  }
}

bool IEquals(const std::string& a, const char* b) {
  std::string lb(b);
  if (a.size() != lb.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(lb[i]))) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  size_t e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace

TlsServer::~TlsServer() { Stop(); }

bool TlsServer::Start(const TestIdentity& identity, Handler handler, uint16_t port) {
  Stop();
  // OpenSSL writes to the socket with write(); a client that has gone must not
  // end the test program.
  ::signal(SIGPIPE, SIG_IGN);
  // Replaced only after Stop, when no worker of an earlier run can still call the old handler.
  // Counters and faults are not reset by a restart.
  handler_ = std::move(handler);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) return false;
  // Stored at once so that Stop can free it on the failure paths below.
  ctx_ = ctx;
  // With partial writes SSL_write may return before the whole buffer is out, so the send loop in
  // Serve advances by the count it returns.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  BIO* cb = BIO_new_mem_buf(identity.cert_pem.data(), int(identity.cert_pem.size()));
  BIO* kb = BIO_new_mem_buf(identity.key_pem.data(), int(identity.key_pem.size()));
  X509* cert = cb ? PEM_read_bio_X509(cb, nullptr, nullptr, nullptr) : nullptr;
  EVP_PKEY* key = kb ? PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr) : nullptr;
  bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
  // The context holds its own references by now, and these functions accept null, so this cleanup
  // fits success and failure alike.
  X509_free(cert);
  EVP_PKEY_free(key);
  BIO_free(cb);
  BIO_free(kb);
  if (!ok) {
    Stop();
    return false;
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then writes the chosen port back into addr.
  addr.sin_port = htons(port);
  socklen_t len = sizeof addr;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    Stop();
    return false;
  }
  port_ = ntohs(addr.sin_port);
  // Must be reset before the thread exists: later, it could overwrite the true that Run sets, and
  // the wait below would not end.
  waiting_ = false;
  thread_ = std::thread([this] { Run(); });
  waiting_.wait(false);
  return true;
}

// Joins first and releases afterwards, because the workers use the wake pipe and the context until
// Run has joined them. A handler must not call this: the join would wait for the handler's own
// thread. Repeated calls are harmless, as descriptors are set to -1 and the context to null.
void TlsServer::Stop() {
  if (thread_.joinable()) {
    char c = 1;
    ssize_t n = ::write(wake_[1], &c, 1);
    (void)n;
    thread_.join();
  }
  for (int* fd : {&listen_fd_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  SSL_CTX_free(Ctx(ctx_));
  ctx_ = nullptr;
}

std::vector<std::string> TlsServer::faults() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return faults_;
}

void TlsServer::Fault(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  faults_.push_back(text);
}

void TlsServer::Run() {
  std::vector<std::thread> workers;
  waiting_ = true;
  waiting_.notify_one();
  for (;;) {
    pollfd p[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    // Checked before the listening socket, so a stop is not put off by clients still queuing.
    if (p[1].revents & POLLIN) break;
    if (!(p[0].revents & POLLIN)) continue;
    // Non-blocking, so that SSL calls return to Retry instead of sitting in the kernel where the
    // wake pipe cannot reach them.
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    // An answer goes out as several TLS records; without this the later ones
    // would wait for the client's delayed acknowledgement.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Connections are served side by side, so a connection the client keeps
    // open can never hold up the next one.
    workers.emplace_back([this, fd] {
      // Serve has many return paths and leaves the descriptor open on all of them; SSL_free does
      // not close one given by SSL_set_fd. Hence the one close after it.
      Serve(fd);
      ::close(fd);
    });
  }
  // Finished workers also stay in the list until here. Once this thread ends, no worker is left.
  for (std::thread& t : workers) t.join();
}

void TlsServer::Serve(int fd) {
  std::unique_ptr<SSL, decltype(&SSL_free)> holder(SSL_new(Ctx(ctx_)), SSL_free);
  SSL* ssl = holder.get();
  if (!ssl || SSL_set_fd(ssl, fd) != 1) return;
  int wake = wake_[0];
  if (Retry(ssl, fd, wake, [&] { return SSL_accept(ssl); }) <= 0) return;
  ++handshakes_;
  // Outlives a single request: bytes read beyond one body are the start of the next request.
  std::string buf;
  char chunk[16384];
  auto fill = [&]() -> bool {
    int n = Retry(ssl, fd, wake, [&] { return SSL_read(ssl, chunk, sizeof chunk); });
    if (n <= 0) return false;
    buf.append(chunk, size_t(n));
    return true;
  };
  for (;;) {
    size_t head_end;
    while ((head_end = buf.find("\r\n\r\n")) == std::string::npos) {
      if (buf.size() > kMaxHead) return Fault("request head too long");
      if (!fill()) {
        // An end with nothing buffered is the normal close between requests and no fault.
        if (!buf.empty()) Fault("connection ended inside a request head");
        return;
      }
    }
    HttpRequest req;
    std::string head = buf.substr(0, head_end);
    buf.erase(0, head_end + 4);
    size_t line_end = head.find("\r\n");
    std::string line = head.substr(0, line_end);
    size_t s1 = line.find(' ');
    // Passing npos on keeps the result npos; npos + 1 would wrap to 0 and find a space from the
    // start. For "POST /a HTTP/1.1" s1 is 4 and s2 is 7, so the target has 7 - 4 - 1 = 2
    // characters.
    size_t s2 = line.find(' ', s1 == std::string::npos ? s1 : s1 + 1);
    if (s1 == std::string::npos || s2 == std::string::npos) return Fault("malformed request line: " + line);
    req.method = line.substr(0, s1);
    req.target = line.substr(s1 + 1, s2 - s1 - 1);
    req.version = line.substr(s2 + 1);
    size_t content_length = 0;
    bool have_length = false;
    // pos stands on the CR LF before a header, hence the + 2. The last header has none after it,
    // since head was cut there, so end becomes npos and the loop stops.
    for (size_t pos = line_end; pos != std::string::npos && pos < head.size();) {
      size_t start = pos + 2;
      size_t end = head.find("\r\n", start);
      std::string h = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
      pos = end;
      size_t colon = h.find(':');
      if (colon == std::string::npos) return Fault("malformed header line: " + h);
      std::string name = h.substr(0, colon);
      std::string value = Trim(h.substr(colon + 1));
      req.headers.emplace_back(name, value);
      if (IEquals(name, "Content-Length")) {
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), content_length);
        // The whole value must be a number that fits: "12x" stops at the x and is refused, as is
        // an overflow. If the header is repeated, the last one counts.
        have_length = ec == std::errc() && p == value.data() + value.size();
      } else if (IEquals(name, "Transfer-Encoding")) {
        return Fault("request with Transfer-Encoding: " + value);
      }
    }
    // Applies to requests without a body too; they must send a length of 0.
    if (!have_length) return Fault("request without a valid Content-Length");
    if (content_length > kMaxBody) return Fault("request body too large");
    while (buf.size() < content_length) {
      if (!fill()) return Fault("connection ended inside a request body");
    }
    req.body = buf.substr(0, content_length);
    buf.erase(0, content_length);
    ++requests_;
    HttpReply reply = handler_(req);
    if (reply.kind == HttpReply::kClose) return;  // no answer, no TLS close
    // The -1 lifts the usual idle limit, so the client's own time-out decides.
    if (reply.kind == HttpReply::kStall) {
      // Silent until the client gives up (it closes) or the server stops.
      Wait(fd, wake, false, -1);
      return;
    }
    // Without dripping, a piece is at most 1 MiB, which also keeps the length within SSL_write's
    // int.
    const size_t piece = reply.drip_bytes > 0 ? reply.drip_bytes : size_t{1} << 20;
    const auto send = [&](const std::string& bytes) {
      for (size_t sent = 0; sent < bytes.size();) {
        // The pause precedes the first piece too: 10 bytes with drip_bytes 4 go out as 4, 4 and 2,
        // each after a pause.
        if (reply.drip_bytes > 0 && Stopped(wake, reply.drip_pause_ms)) return false;
        int n = Retry(ssl, fd, wake, [&] {
          return SSL_write(ssl, bytes.data() + sent, int(std::min(bytes.size() - sent, piece)));
        });
        if (n <= 0) return false;
        sent += size_t(n);
        bytes_sent_ += size_t(n);
      }
      return true;
    };
    if (!send(reply.bytes)) return;
    // The next piece is asked for only when the last has been sent, so a long answer is never held
    // whole.
    for (std::string more; reply.more && !(more = reply.more()).empty();) {
      if (!send(more)) return;
    }
    if (reply.close_after) break;
  }
  // Reached only through close_after; the other exits leave without the TLS closing message.
  SSL_shutdown(ssl);
}

// Binds to port 0, notes the kernel's choice and closes the socket without ever listening. Returns
// 0 on failure.
uint16_t UnusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  uint16_t port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace hbcitest
