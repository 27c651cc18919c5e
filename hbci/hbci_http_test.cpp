#include "hbci/hbci_http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "hbci/testing/fake_bank.h"
#include "hbci/testing/test_pki.h"
#include "hbci/testing/tls_server.h"
#include "tests/support/child_run.h"
#include "tests/support/memory_limit.h"
#include "tests/support/testdata.h"

namespace {

using hbcitest::HttpReply;
using hbcitest::HttpRequest;
using hbcitest::TestIdentity;
using hbcitest::TlsServer;

std::string Bytes(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char(i * 7 + 3);
  return s;
}

// The piece, repeated, as one gzip member.
std::string Gzip(const std::string& piece, size_t repeat) {
  z_stream z{};
  EXPECT_EQ(Z_OK, deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_RLE));
  std::string out;
  char buffer[65536];
  for (size_t i = 0; i <= repeat; ++i) {
    const bool last = i == repeat;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = last ? 0 : uInt(piece.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

// The body in one chunk and the last, empty one.
std::string Chunks(const std::string& body) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return size + body + "\r\n0\r\n\r\n";
}

TEST(HbciHttpBase64, EncodesInLinesOf76WithCrLf) {
  struct Case {
    size_t bytes;
    std::vector<size_t> lines;  // lengths of the lines; a trailing 0 marks a final CR LF
  };
  const Case cases[] = {{0, {0}}, {3, {4}}, {57, {76, 0}}, {58, {76, 4}}, {114, {76, 76, 0}}, {1000, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string text;
    ASSERT_TRUE(CHbciHttp::Encode(Bytes(c.bytes), &text));
    std::vector<size_t> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(end - start);
    }
    lines.push_back(text.size() - start);
    if (!c.lines.empty()) {
      EXPECT_EQ(c.lines, lines);
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(76u, lines[i]);
    std::string back;
    ASSERT_TRUE(CHbciHttp::Decode(text, &back));
    EXPECT_EQ(Bytes(c.bytes), back);
  }
  std::string text;
  ASSERT_TRUE(CHbciHttp::Encode(Bytes(58), &text));
  EXPECT_EQ("==", text.substr(text.size() - 2));
  ASSERT_TRUE(CHbciHttp::Encode("HBC", &text));
  EXPECT_EQ("SEJD", text);
}

TEST(HbciHttpBase64, DecodingSkipsEverythingOutsideTheAlphabet) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {"SEJD", "HBC"},          {"SE\r\nJD", "HBC"},      {"S E\tJ\nD", "HBC"},     {"SEI=", "HB"},
      {"SA==", "H"},            {"SA", "H"},              {"SEJDSQ==", "HBCI"},     {"<html>", "\x86\xd9\xa5"},
      {"S", ""},                {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = "old";
    ASSERT_TRUE(CHbciHttp::Decode(c.text, &out));
    EXPECT_EQ(std::string(c.bytes), out);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  std::string text;
  std::string back;
  ASSERT_TRUE(CHbciHttp::Encode(all, &text));
  ASSERT_TRUE(CHbciHttp::Decode(text, &back));
  EXPECT_EQ(all, back);
}

TEST(HbciHttpAddress, SplitsHostAndObjectName) {
  struct Case {
    const char* address;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {"https://fints.bank.de/cgi-bin/hbciservlet", "fints.bank.de", "cgi-bin/hbciservlet"},
      {"http://fints.bank.de/", "fints.bank.de", ""},
      {"fints.bank.de", "fints.bank.de", ""},
      {"fints.bank.de/pintan", "fints.bank.de", "pintan"},
      {"https://https://x.de/a/b/", "x.de", "a/b/"},
      {"https://x.de/a?b=http://c", "x.de", "a?b=c"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string host = "old";
    std::string path = "old";
    CHbciHttp::SplitAddress(c.address, &host, &path);
    EXPECT_EQ(c.host, host);
    EXPECT_EQ(c.path, path);
  }
}

// A name server of the test's own on a loopback address, port 53: it takes
// the queries of name lookups and, until it is told to stall, answers each
// with 127.0.0.1 (a query for an IPv6 address with none). Serves on a thread
// of its own while it lives.
class LoopbackResolver {
 public:
  ~LoopbackResolver() {
    if (thread_.joinable()) {
      thread_.request_stop();
      thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
  }

  // Binds a free address of 127.0.53.0/24 (tests that run at the same time
  // take others) and starts serving.
  bool Start() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    for (int i = 0; i < 250; ++i) {
      addr_.sin_family = AF_INET;
      addr_.sin_port = htons(53);
      addr_.sin_addr.s_addr = htonl((127u << 24) | (53u << 8) | (1 + (unsigned(::getpid()) + unsigned(i)) % 250));
      if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr_), sizeof addr_) == 0) {
        thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
        return true;
      }
    }
    return false;
  }
  std::string Address() const {
    char text[INET_ADDRSTRLEN] = {};
    return ::inet_ntop(AF_INET, &addr_.sin_addr, text, sizeof text) ? text : "";
  }
  void Stall() { stalled_ = true; }
  int queries() const { return queries_; }

 private:
  void Serve(std::stop_token stop) {
    char query[512];
    while (!stop.stop_requested()) {
      pollfd p = {fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      sockaddr_in from{};
      socklen_t from_len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &from_len);
      if (n <= 0) continue;
      ++queries_;
      const std::string reply = Reply(std::string_view(query, static_cast<size_t>(n)));
      if (stalled_ || reply.empty()) continue;
      ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), from_len);
    }
  }
  // The header and question of the query, marked as an answer without error,
  // and the loopback address when an IPv4 address was asked for.
  static std::string Reply(std::string_view query) {
    size_t end = 12;
    while (end < query.size() && query[end] != 0) end += 1 + static_cast<unsigned char>(query[end]);
    end += 5;  // the zero label, type and class
    if (end > query.size()) return {};
    const bool ipv4 = query[end - 4] == 0 && query[end - 3] == 1;
    std::string reply(query.substr(0, end));
    reply.replace(2, 10, std::string("\x81\x80\x00\x01\x00", 5) + (ipv4 ? '\x01' : '\x00') + std::string(4, '\0'));
    if (ipv4) reply += std::string("\xC0\x0C\x00\x01\x00\x01\x00\x00\x00\x3C\x00\x04\x7F\x00\x00\x01", 16);
    return reply;
  }

  int fd_ = -1;
  sockaddr_in addr_{};
  std::atomic<bool> stalled_{false};
  std::atomic<int> queries_{0};
  std::jthread thread_;
};

// A loopback HTTPS server that records each request and answers with a fixed
// response.
class HbciHttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hbcitest::MakeTestCa("Pennaro Test CA", &ca_));
    ASSERT_TRUE(hbcitest::IssueServerCertificate(ca_, {"bank.test", "other.test"}, &server_id_));
    ca_file_ = scratch_.path() / "ca.pem";
    std::ofstream(ca_file_) << ca_.cert_pem;
  }

  void Serve(const TestIdentity& identity, std::function<HttpReply(const HttpRequest&)> reply) {
    ASSERT_TRUE(server_.Start(identity, [this, reply](const HttpRequest& r) {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(r);
      return reply(r);
    }));
  }
  void Serve(std::function<HttpReply(const HttpRequest&)> reply) { Serve(server_id_, std::move(reply)); }

  hbci::HbciHttpSettings Settings(uint16_t port = 0) const {
    hbci::HbciHttpSettings s;
    s.ca_file = ca_file_.string();
    s.connect_to = {"::127.0.0.1:" + std::to_string(port ? port : server_.port())};
    s.connect_timeout_ms = 2000;
    s.low_speed_time_s = 1;
    s.use_proxy = false;
    return s;
  }

  static HttpReply Answer(const std::string& message) {
    return {HttpReply::kSend, hbcitest::FakeBank::HttpResponse(200, "text/plain",
                                                               hbcitest::FakeBank::Base64Lines(message)),
            false};
  }

  // Opens, connects and posts in a child whose address space may grow by the
  // bytes given: its code is the last error of the failed post, 1 when it
  // could not connect, 2 when the post succeeded or wrote the answer, 126
  // when an allocation failed. A sanitizer's build sets no bound, and its
  // child could wait forever for an allocator lock that the server's thread
  // held at the fork: the post then runs here, with no peak measured.
  testsupport::LimitedRun FailingPostInChild(const hbci::HbciHttpSettings& settings, size_t growth_bytes) {
    const auto post = [&] {
      CHbciHttp http(settings);
      std::string answer = "unchanged";
      if (!http.Open() || !http.Connect("https://bank.test/x")) return 1;
      if (http.Post("request", &answer) || answer != "unchanged") return 2;
      return http.GetLastError();
    };
    if (testsupport::MemoryLimitMeasuresTheWork()) return testsupport::RunUnderMemoryLimit(growth_bytes, 60, post);
    testsupport::LimitedRun run;
    run.exited = true;
    run.code = post();
    return run;
  }

  std::vector<HttpRequest> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

  testsupport::ScratchDir scratch_;
  TestIdentity ca_;
  TestIdentity server_id_;
  std::filesystem::path ca_file_;
  TlsServer server_;
  std::mutex mutex_;
  std::vector<HttpRequest> seen_;
};

TEST_F(HbciHttpServerTest, PostsTheBase64BodyWithExactlyThreeHeaders) {
  Serve([](const HttpRequest&) { return Answer("HNHBK:1:3+answer'"); });
  CHbciHttp http(Settings());
  ASSERT_TRUE(http.Open());
  ASSERT_TRUE(http.Connect("https://bank.test/fints/pin tan")) << http.GetErrorText();
  // Large enough that libcurl would announce "Expect: 100-continue".
  std::string request = Bytes(100000);
  std::string answer;
  ASSERT_TRUE(http.Post(request, &answer)) << http.GetErrorText();
  EXPECT_EQ("HNHBK:1:3+answer'", answer);
  ASSERT_TRUE(http.Post("second", &answer));

  std::vector<HttpRequest> seen = Seen();
  ASSERT_EQ(2u, seen.size());
  const HttpRequest& r = seen[0];
  EXPECT_EQ("POST", r.method);
  EXPECT_EQ("/fints/pin%20tan", r.target);
  EXPECT_EQ("HTTP/1.1", r.version);
  std::vector<std::pair<std::string, std::string>> headers = r.headers;
  std::sort(headers.begin(), headers.end());
  std::string encoded;
  ASSERT_TRUE(CHbciHttp::Encode(request, &encoded));
  EXPECT_THAT(headers, ::testing::ElementsAre(::testing::Pair("Content-Length", std::to_string(encoded.size())),
                                              ::testing::Pair("Host", "bank.test"),
                                              ::testing::Pair("User-Agent", "FinHttp/100")));
  EXPECT_EQ(encoded, r.body);
  // The connect check and each post have a connection of their own.
  EXPECT_EQ(3, server_.connections());
  EXPECT_THAT(server_.faults(), ::testing::IsEmpty());
}

TEST_F(HbciHttpServerTest, PlainHttpAddressStillGoesOverTlsToPort443Name) {
  Serve([](const HttpRequest&) { return Answer("ok"); });
  CHbciHttp http(Settings());
  ASSERT_TRUE(http.Open());
  ASSERT_TRUE(http.Connect("http://other.test/"));
  EXPECT_EQ("other.test", http.GetHost());
  EXPECT_EQ("", http.GetPath());
  std::string answer;
  ASSERT_TRUE(http.Post("x", &answer));
  EXPECT_EQ("ok", answer);
  ASSERT_EQ(1u, Seen().size());
  EXPECT_EQ("/", Seen()[0].target);
}

TEST_F(HbciHttpServerTest, ConnectFailsWhereNoTrustedServerAnswers) {
  TestIdentity stranger_ca;
  TestIdentity stranger;
  ASSERT_TRUE(hbcitest::MakeTestCa("Pennaro Test CA", &stranger_ca));
  ASSERT_TRUE(hbcitest::IssueServerCertificate(stranger_ca, {"bank.test"}, &stranger));
  struct Case {
    const char* name;
    const TestIdentity* identity;  // none: nothing listens
    const char* address;
  };
  const Case cases[] = {
      {"refused", nullptr, "https://bank.test/x"},
      {"untrusted certificate", &stranger, "https://bank.test/x"},
      {"certificate for another host", &server_id_, "https://wrong.test/x"},
      {"port in the address", &server_id_, "https://bank.test:8443/x"},
      {"user information in the address", &server_id_, "https://evil@bank.test/x"},
      {"no host", &server_id_, "https:///x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Stop();
    uint16_t port = hbcitest::UnusedLoopbackPort();
    if (c.identity) {
      Serve(*c.identity, [](const HttpRequest&) { return Answer("never"); });
      port = server_.port();
    }
    CHbciHttp http(Settings(port));
    ASSERT_TRUE(http.Open());
    EXPECT_FALSE(http.Connect(c.address));
    std::string answer = "unchanged";
    EXPECT_FALSE(http.Post("x", &answer));
    EXPECT_EQ(2, http.GetLastError());
    EXPECT_EQ("unchanged", answer);
    EXPECT_EQ(0, server_.requests());
  }
}

// What the server answers decides what a post gives: only status 200, with its
// body as it came or in chunks, is an answer. Any other status, and any
// transfer coding but chunked, fails the post with 8, whatever its body holds;
// a content coding is left as it came.
TEST_F(HbciHttpServerTest, FailedTransfersAndOddAnswers) {
  struct Case {
    const char* name;
    HttpReply reply;
    int error;  // 0: the post succeeds with the answer
    std::string answer;
  };
  const auto response = [](const std::string& head, const std::string& body) {
    return HttpReply{HttpReply::kSend, head + "\r\n\r\n" + body, true};
  };
  const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: ";
  const std::string packed = Gzip("SEJD", 1);
  std::string undone;
  ASSERT_TRUE(CHbciHttp::Decode(packed, &undone));
  const Case cases[] = {
      {"closed without answer", {HttpReply::kClose, {}, false}, 8, ""},
      {"status 200", response(sized + "4", "SEJD"), 0, "HBC"},
      {"HTTP 500 with HTML",
       {HttpReply::kSend,
        hbcitest::FakeBank::HttpResponse(500, "text/html", "<html><body>Internal Server Error</body></html>"), true},
       8, ""},
      {"redirect is not followed",
       response("HTTP/1.1 302 Found\r\nLocation: https://other.test/\r\nContent-Length: 4", "SEJD"), 8, ""},
      {"no content", response("HTTP/1.1 204 No Content\r\nContent-Length: 4", "SEJD"), 8, ""},
      {"interim answer first", response("HTTP/1.1 100 Continue\r\n\r\n" + sized + "4", "SEJD"), 0, "HBC"},
      {"switch of protocols",
       response("HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\nConnection: Upgrade", "SEJD"), 8, ""},
      {"chunked", response("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked", Chunks("SEJD")), 0, "HBC"},
      {"chunked, spelt otherwise", response("HTTP/1.1 200 OK\r\ntransfer-encoding:  Chunked ", Chunks("SEJD")), 0,
       "HBC"},
      {"gzip", response("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip", packed), 8, ""},
      {"gzip, chunked", response("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked", Chunks(packed)), 8, ""},
      {"gzip and chunked in two lines",
       response("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nTransfer-Encoding: chunked", Chunks(packed)), 8, ""},
      {"content coding is not undone",
       response("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(packed.size()),
                packed),
       0, undone},
      {"answer cut short", response(sized + "100", "SEJD"), 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Stop();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.clear();
    }
    HttpReply reply = c.reply;
    Serve([reply](const HttpRequest&) { return reply; });
    CHbciHttp http(Settings());
    ASSERT_TRUE(http.Open());
    ASSERT_TRUE(http.Connect("https://bank.test/x"));
    std::string answer = "unchanged";
    EXPECT_EQ(c.error == 0, http.Post("request", &answer)) << http.GetErrorText();
    EXPECT_EQ(c.error, http.GetLastError()) << http.GetErrorText();
    EXPECT_EQ(c.error == 0 ? c.answer : "unchanged", answer);
    EXPECT_EQ(1u, Seen().size());
  }
}

// A compression is refused before libcurl unpacks it: 200 MB of Base64 packed
// into about 200 KB fails the post as a refused answer (8) in a child whose
// address space may grow by 64 MB, where its 150 MB of answer would fail an
// allocation (126).
TEST_F(HbciHttpServerTest, ACompressedAnswerIsRefusedBeforeItUnpacks) {
  const std::string packed = Gzip(std::string(size_t{1} << 20, 'A'), 200);
  ASSERT_LT(packed.size(), size_t{1} << 20);
  Serve([&packed](const HttpRequest&) {
    return HttpReply{HttpReply::kSend, "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n" + packed, true};
  });
  const testsupport::LimitedRun run = FailingPostInChild(Settings(), size_t{64} << 20);
  EXPECT_TRUE(run.exited) << run.Describe();
  EXPECT_EQ(8, run.code);
}

TEST_F(HbciHttpServerTest, RequestIsNeverSentTwice) {
  int calls = 0;
  Serve([&calls](const HttpRequest&) {
    return ++calls == 1 ? Answer("first") : HttpReply{HttpReply::kClose, {}, false};
  });
  CHbciHttp http(Settings());
  ASSERT_TRUE(http.Open());
  ASSERT_TRUE(http.Connect("https://bank.test/x"));
  std::string answer;
  ASSERT_TRUE(http.Post("one", &answer));
  EXPECT_FALSE(http.Post("two", &answer));
  EXPECT_EQ(2u, Seen().size());
}

TEST_F(HbciHttpServerTest, StalledServerFailsAfterTheLowSpeedTime) {
  Serve([](const HttpRequest&) { return HttpReply{HttpReply::kStall, {}, false}; });
  CHbciHttp http(Settings());
  ASSERT_TRUE(http.Open());
  ASSERT_TRUE(http.Connect("https://bank.test/x"));
  std::string answer;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(http.Post("request", &answer));
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(seconds, 0.9);
  // libcurl averages the speed over a few seconds, so the failure comes some
  // seconds after the low-speed time; what matters is that it comes.
  EXPECT_LT(seconds, 20.0);
  EXPECT_EQ(8, http.GetLastError());
}

// The bound counts the decoded answer: an answer of exactly the bound is
// taken, one byte more fails; the lower of the settings' and the job's bound
// holds.
TEST_F(HbciHttpServerTest, OversizedAnswerFailsInsteadOfFillingMemory) {
  size_t size = 0;
  Serve([&size](const HttpRequest&) { return Answer(std::string(size, 'x')); });
  struct Case {
    size_t settings_bound;
    size_t job_bound;
    size_t answer;
    bool ok;
  };
  const Case cases[] = {{4096, SIZE_MAX, 4096, true},  {4096, SIZE_MAX, 4097, false}, {SIZE_MAX, 5000, 5000, true},
                        {SIZE_MAX, 5000, 100000, false}, {4096, 100000, 5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    size = c.answer;
    hbci::HbciHttpSettings settings = Settings();
    settings.max_answer_bytes = c.settings_bound;
    CHbciHttp http(settings);
    http.SetAnswerLimit(c.job_bound);
    ASSERT_TRUE(http.Open());
    ASSERT_TRUE(http.Connect("https://bank.test/x"));
    std::string answer = "unchanged";
    EXPECT_EQ(c.ok, http.Post("request", &answer));
    EXPECT_EQ(c.ok ? std::string(c.answer, 'x') : "unchanged", answer);
    EXPECT_EQ(c.ok ? 0 : 9, http.GetLastError());
  }
}

// The bound holds while the answer arrives, not only at its end: 200 MB of
// Base64 against a bound of 1 MB ends the transfer at the piece that passes
// the bound. The child's address space grows by the bound and libcurl's and
// OpenSSL's buffers (about 300 KB), and the server hands its connection the
// bound's Base64 and what the sockets on both sides hold (a few MB), not the
// answer.
TEST_F(HbciHttpServerTest, TheBoundEndsALargeAnswerWhileItArrives) {
  constexpr size_t kBound = size_t{1} << 20;
  const std::string line = std::string(76, 'A') + "\r\n";
  const size_t lines = (size_t{200} << 20) / line.size();
  Serve([&line, lines](const HttpRequest&) {
    HttpReply reply{HttpReply::kSend,
                    "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(lines * line.size()) + "\r\n\r\n", true};
    reply.more = [&line, lines, sent = size_t{0}]() mutable {
      std::string piece;
      for (; sent < lines && piece.size() < 65536; ++sent) piece += line;
      return piece;
    };
    return reply;
  });
  hbci::HbciHttpSettings settings = Settings();
  settings.max_answer_bytes = kBound;
  const testsupport::LimitedRun run = FailingPostInChild(settings, size_t{64} << 20);
  EXPECT_TRUE(run.exited) << run.Describe();
  EXPECT_EQ(9, run.code);
  if (testsupport::MemoryLimitMeasuresTheWork()) {
    EXPECT_LT(run.peak_growth, int64_t{kBound + (size_t{512} << 10)});
  }
  server_.Stop();
  EXPECT_LT(server_.bytes_sent(), lines * line.size() / 8);
}

// A bank that announces two billion bytes and sends four: the client takes no
// room for what was only announced, so the post fails as an answer cut short
// (10) in a child whose address space may grow by 64 MB, not as an answer that
// cannot be held (9).
TEST_F(HbciHttpServerTest, AnAnnouncedLengthTakesNoRoomBeforeItsBytesCome) {
  Serve([](const HttpRequest&) {
    return HttpReply{HttpReply::kSend, "HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nSEJD", true};
  });
  const testsupport::LimitedRun run = FailingPostInChild(Settings(), size_t{64} << 20);
  EXPECT_TRUE(run.exited) << run.Describe();
  EXPECT_EQ(10, run.code);
}

// A cancel ends a post whose answer a slow server drips, and a connect whose
// handshake never comes, at once, not when the transfer would end. Should it
// not, the server is stopped after 20 seconds so that the test ends. Every
// wait has a deadline and every helper thread is a jthread, so a failed check
// ends the test with its threads stopped and joined instead of hanging or
// aborting the test program.
TEST_F(HbciHttpServerTest, ACancelEndsAPostAndAConnectAtOnce) {
  using Clock = std::chrono::steady_clock;
  const auto pause = [](std::stop_token stop, Clock::duration span) {
    for (const auto until = Clock::now() + span; !stop.stop_requested() && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  std::atomic<bool> cancel{false};
  HttpReply drip = Answer(std::string(200000, 'x'));
  drip.drip_bytes = 64;
  drip.drip_pause_ms = 20;  // about 90 seconds for the whole answer
  Serve([drip](const HttpRequest&) { return drip; });
  hbci::HbciHttpSettings settings = Settings();
  settings.cancelled = [&cancel] { return cancel.load(); };
  CHbciHttp http(settings);
  ASSERT_TRUE(http.Open());
  ASSERT_TRUE(http.Connect("https://bank.test/x"));
  std::jthread guard([&](std::stop_token stop) {
    pause(stop, std::chrono::seconds(20));
    if (!stop.stop_requested()) server_.Stop();
  });
  std::jthread user([&](std::stop_token stop) {
    for (const auto until = Clock::now() + std::chrono::seconds(20);
         server_.requests() < 1 && !stop.stop_requested() && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pause(stop, std::chrono::milliseconds(300));  // the drip is under way
    cancel = true;
  });
  std::string answer = "unchanged";
  EXPECT_FALSE(http.Post("request", &answer));
  EXPECT_EQ(11, http.GetLastError());
  EXPECT_EQ("unchanged", answer);
  EXPECT_EQ(1, server_.requests());  // the cancel came while the answer dripped
  user.request_stop();  // a post that failed early never reached the server
  user.join();

  // A server that takes the connection but never answers the handshake.
  struct Socket {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ~Socket() {
      if (fd >= 0) ::close(fd);
    }
  } silent;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(0, ::bind(silent.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  ASSERT_EQ(0, ::listen(silent.fd, 4));
  ASSERT_EQ(0, ::getsockname(silent.fd, reinterpret_cast<sockaddr*>(&addr), &len));
  hbci::HbciHttpSettings slow = Settings(ntohs(addr.sin_port));
  slow.connect_timeout_ms = 30000;  // the bound should the cancel not work
  std::atomic<bool> cancel_connect{false};
  slow.cancelled = [&cancel_connect] { return cancel_connect.load(); };
  CHbciHttp stuck(slow);
  ASSERT_TRUE(stuck.Open());
  std::jthread later([&](std::stop_token stop) {
    pause(stop, std::chrono::milliseconds(300));
    cancel_connect = true;
  });
  const auto start = Clock::now();
  EXPECT_FALSE(stuck.Connect("https://bank.test/x"));
  // Far below the connect time-out of half a minute.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 20.0);
}

// A name lookup that hangs: the test's own name server on a loopback address
// takes the queries and stops answering, and a child that sees only that
// server (a resolver configuration of its own, bind-mounted in a mount
// namespace of its own) connects, or posts, which looks the name up afresh for
// its own connection. A cancel after the query arrived ends the transfer
// within a second, not when the lookup gives up five seconds later.
TEST_F(HbciHttpServerTest, ACancelEndsAHangingNameLookupAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "a resolver configuration of its own needs root (a mount namespace)";
  using Clock = std::chrono::steady_clock;
  for (bool at_post : {false, true}) {
    SCOPED_TRACE(at_post ? "post" : "connect");
    // The child's codes: 1-4 it could not be set up, 5 the name server saw no
    // query, 6 the transfer did not fail, 7 it ended before the cancel, 8 it
    // ended late.
    const testsupport::ChildRun run = testsupport::RunInChild(60, [&]() -> int {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 1;
      LoopbackResolver resolver;
      if (!resolver.Start()) return 2;
      const std::filesystem::path conf = scratch_.path() / "resolv.conf";
      std::ofstream(conf) << "nameserver " << resolver.Address() << "\noptions timeout:5 attempts:1\n";
      if (::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) return 1;
      if (!server_.Start(server_id_, [](const HttpRequest&) { return Answer("ok"); })) return 3;
      hbci::HbciHttpSettings settings = Settings();
      settings.connect_to = {":::" + std::to_string(server_.port())};  // the port only: the name is looked up
      settings.connect_timeout_ms = 30000;
      std::atomic<bool> cancel{false};
      settings.cancelled = [&cancel] { return cancel.load(); };
      CHbciHttp http(settings);
      if (!http.Open() || (at_post && !http.Connect("https://bank.test/x"))) return 4;
      resolver.Stall();
      const int before = resolver.queries();
      Clock::time_point clicked;
      std::jthread user([&](std::stop_token stop) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (resolver.queries() == before && !stop.stop_requested() && Clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the lookup is under way
        clicked = Clock::now();
        cancel = true;
      });
      std::string answer;
      const bool ok = at_post ? http.Post("request", &answer) : http.Connect("https://bank.test/x");
      const Clock::time_point ended = Clock::now();
      const bool was_cancelled = cancel.load();
      user.request_stop();
      user.join();
      if (resolver.queries() == before) return 5;
      if (ok) return 6;
      if (!was_cancelled) return 7;
      const double late = std::chrono::duration<double>(ended - clicked).count();
      std::fprintf(stderr, "the transfer ended %.3f s after the cancel\n", late);
      return late < 1.0 ? 0 : 8;
    });
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  }
}

TEST_F(HbciHttpServerTest, SessionRulesOfOpenConnectAndClose) {
  Serve([](const HttpRequest&) { return Answer("ok"); });
  CHbciHttp http(Settings());
  std::string answer;
  EXPECT_FALSE(http.Connect("https://bank.test/x"));  // no session yet
  ASSERT_TRUE(http.Open());
  EXPECT_FALSE(http.Post("x", &answer));  // not connected
  EXPECT_EQ(2, http.GetLastError());
  ASSERT_TRUE(http.Open());
  EXPECT_EQ(0, http.GetLastError());
  ASSERT_TRUE(http.Connect("https://bank.test/x"));
  http.CloseConnection();
  EXPECT_FALSE(http.Post("x", &answer));
  ASSERT_TRUE(http.Connect("https://bank.test/x"));
  EXPECT_TRUE(http.Post("x", &answer));
  http.Close();
  EXPECT_FALSE(http.Post("x", &answer));
  EXPECT_FALSE(http.Connect("https://bank.test/x"));
}

}  // namespace
