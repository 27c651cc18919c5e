// A small HTTPS/1.1 server on 127.0.0.1 for tests: one thread on an ephemeral
// port, OpenSSL directly, connections served one after the other (the client
// under test is synchronous). Each request is read whole (request line, headers,
// a body of the Content-Length) and handed to the handler, whose reply decides
// what the server does: send bytes, keep silent until the client gives up, or
// drop the connection, or send slowly, or stream an answer too large to build
// in memory. Start and Stop come from the test's thread; the handler
// runs on the server thread. Nothing throws; Start reports failure by its result.
#ifndef PENNARO_HBCI_TESTING_TLS_SERVER_H_
#define PENNARO_HBCI_TESTING_TLS_SERVER_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hbci/testing/test_pki.h"

namespace hbcitest {

struct HttpRequest {
  std::string method;
  std::string target;
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string body;
};

struct HttpReply {
  enum Kind { kSend, kStall, kClose };
  Kind kind = kSend;
  std::string bytes;  // the whole response for kSend
  bool close_after = false;
  // kSend: above 0, the bytes go out in pieces of this size, each after a
  // pause of drip_pause_ms (a slow bank; a stopping server ends the drip).
  size_t drip_bytes = 0;
  int drip_pause_ms = 0;
  // kSend: after bytes, the pieces this gives, until it gives an empty one.
  std::function<std::string()> more = nullptr;
};

class TlsServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  TlsServer() = default;
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  // Listens on 127.0.0.1 (an ephemeral port unless one is given) with the identity.
  bool Start(const TestIdentity& identity, Handler handler, uint16_t port = 0);
  void Stop();
  uint16_t port() const { return port_; }

  int connections() const { return connections_; }
  int handshakes() const { return handshakes_; }
  int requests() const { return requests_; }
  // Bytes of responses the connections took (handed to the kernel), so far.
  size_t bytes_sent() const { return bytes_sent_; }
  // Protocol faults of the client seen by the server (malformed HTTP and such).
  std::vector<std::string> faults() const;

 private:
  void Run();
  void Serve(int fd);
  void Fault(const std::string& text);

  Handler handler_;
  void* ctx_ = nullptr;  // SSL_CTX*
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread thread_;
  // Set once the server thread waits in its loop. Start returns only then: a
  // test that forks right after Start must not copy a thread that is still
  // setting itself up and holds the allocator's lock, or the child hangs.
  std::atomic<bool> waiting_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> handshakes_{0};
  std::atomic<int> requests_{0};
  std::atomic<size_t> bytes_sent_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> faults_;
};

// A free loopback port that nothing listens on (for refused connections).
uint16_t UnusedLoopbackPort();

}  // namespace hbcitest

#endif  // PENNARO_HBCI_TESTING_TLS_SERVER_H_
