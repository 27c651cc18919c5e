#include "store/lz_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace store {
namespace {

std::string Compress(const std::string& input, bool* ok = nullptr) {
  CMemoryInput in(input);
  CStringOutput out;
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &out);
  const bool result = packer->Compress(nullptr);
  if (ok != nullptr) *ok = result;
  return out.bytes();
}

struct Decoded {
  std::string bytes;
  int64_t consumed = 0;
  bool end_mark = false;
  bool ok = false;
};

Decoded Decompress(const std::string& stream) {
  CMemoryInput in(stream);
  CStringOutput out;
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &out);
  Decoded d;
  d.ok = packer->Decompress(nullptr, &d.consumed, false);
  d.end_mark = packer->EndMarkSeen();
  d.bytes = out.bytes();
  return d;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The exhaustive tree search the packer used first, literal-minded, with ring
// positions taken mod 4096 at every step and the tree walked byte by byte: the
// measure of the packer's streams' size.
class ReferenceEncoder {
 public:
  std::string Encode(const std::string& input) {
    std::string out;
    size_t next = 0;
    auto read = [&]() -> int { return next < input.size() ? static_cast<uint8_t>(input[next++]) : -1; };
    for (int i = 0; i <= N; ++i) parent[i] = left[i] = right[i] = -1;
    right[N] = 0;
    parent[0] = N;
    int got = 0;
    for (; got < 65; ++got) {
      int b = read();
      if (b < 0) break;
      ring[got] = static_cast<uint8_t>(b);
    }
    if (got == 0) return out;
    auto literal = [&](uint8_t b) {
      if (b == 1) out += Bytes({1, 1, 0}); else out.push_back(static_cast<char>(b));
    };
    literal(ring[0]);
    int r = 1, n = got - 1;
    while (n > 0) {
      int p = -1;
      int len = Insert(r, n, &p);
      int size = 1;
      if (len < 4) {
        literal(ring[r]);
      } else {
        int code = len == 64 ? 15 : len >= 32 ? 14 : len >= 16 ? 13 : len - 2;
        size = len == 64 ? 64 : len >= 32 ? 32 : len >= 16 ? 15 : len;
        int w = (p << 4) | code;
        out += Bytes({1, w & 0xFF, w >> 8});
      }
      for (int k = 0; k < size; ++k) Delete((r + 64 + k) % N);
      n -= size;
      for (int k = 0; k < size; ++k) {
        int b = read();
        if (b < 0) break;
        ring[(r + 64 + k) % N] = static_cast<uint8_t>(b);
        ++n;
      }
      r = (r + size) % N;
    }
    out += Bytes({1, 0, 0});
    return out;
  }

 private:
  static constexpr int N = 4096;
  int Insert(int a, int m, int* pos) {
    int node = right[N], best = 0, dir = 0;
    left[a] = right[a] = -1;
    for (;;) {
      int i = 0;
      while (i < m && ring[(node + i) % N] == ring[(a + i) % N]) ++i;
      dir = i == m ? 0 : (ring[(node + i) % N] < ring[(a + i) % N] ? 1 : -1);
      if (i > best && node > 0) { best = i; *pos = node; }
      int child = dir < 0 ? left[node] : dir > 0 ? right[node] : -1;
      if (child < 0) break;
      node = child;
    }
    if (dir != 0) {
      (dir < 0 ? left[node] : right[node]) = a;
      parent[a] = node;
    } else {
      int p = parent[node];
      (left[p] == node ? left[p] : right[p]) = a;
      parent[a] = p; left[a] = left[node]; right[a] = right[node];
      if (left[a] >= 0) parent[left[a]] = a;
      if (right[a] >= 0) parent[right[a]] = a;
      parent[node] = -1;
    }
    return best;
  }
  void Delete(int p) {
    if (parent[p] < 0) return;
    int q = right[p] < 0 ? left[p] : left[p] < 0 ? right[p] : -2;
    if (q == -2) {
      q = left[p];
      while (right[q] >= 0) q = right[q];
      Delete(q);
      left[q] = left[p]; right[q] = right[p];
      if (left[q] >= 0) parent[left[q]] = q;
      parent[right[q]] = q;
    }
    if (q >= 0) parent[q] = parent[p];
    int pp = parent[p];
    (left[pp] == p ? left[pp] : right[pp]) = q;
    parent[p] = -1;
  }
  int parent[N + 1], left[N + 1], right[N + 1];
  uint8_t ring[N] = {};
};

// Text that compresses like the program's data: words from a small list with
// numbers, so matches of every length and distance occur.
std::string BookingLikeText(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"Lastschrift ", "Gutschrift ", "Miete ", "Stadtwerke ", "REWE Markt ",
                                       "Gehalt ", "Dauerauftrag ", "\x01", "Kartenzahlung ", "Strom ",
                                       ("\xDC" "berweisung "), "EUR ", ";", "\r\n"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) {
    s += kWords[rng() % (sizeof(kWords) / sizeof(kWords[0]))];
    if (rng() % 3 == 0) s += std::to_string(rng() % 100000);
  }
  s.resize(size);
  return s;
}

std::string RandomBytes(size_t size, uint32_t seed, int alphabet) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() % alphabet);
  return s;
}

// Slots of a record file: numbers, dates, amounts, partner and purpose texts,
// zero-filled tails.
std::string RecordLikeBytes(int records, uint32_t seed) {
  static const char* const kPartners[] = {"Stadtwerke M\xFCnchen GmbH", "REWE Markt GmbH", "Deutsche Telekom AG",
                                          "Vermieter Hans Schulze", "Finanzamt K\xF6ln-Altstadt"};
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < records; ++i) {
    std::string r(512, '\0');
    r[0] = 1;
    for (int k = 0; k < 4; ++k) r[1 + k] = static_cast<char>((i + 1) >> (8 * k));
    // One draw per statement, in the order the fixture streams were made with:
    // the operands of + have no order of evaluation, and compilers differ.
    const uint32_t day = 1 + rng() % 28;
    const uint32_t year = 2015 + rng() % 12;
    const uint32_t month = 1 + rng() % 12;
    const uint32_t date = day + month * 256 + year * 65536;
    const uint32_t cents = rng() % 200000;
    for (int k = 0; k < 4; ++k) r[53 + k] = static_cast<char>(date >> (8 * k));
    for (int k = 0; k < 4; ++k) r[61 + k] = static_cast<char>(cents >> (8 * k));
    const std::string partner = kPartners[rng() % 5];
    const std::string purpose = "Rechnung " + std::to_string(rng() % 1000000) + " vom Monat";
    r.replace(81, partner.size(), partner);
    r.replace(136, purpose.size(), purpose);
    s += r;
  }
  return s;
}

// The inputs of the streams in testdata/, made by the packer before its match
// search was bounded; decoding them must give these bytes for ever.
struct OldStream {
  const char* file;
  std::string input;
};

std::vector<OldStream> OldStreams() {
  return {
      {"lz_text.bin", BookingLikeText(40000, 21)},
      {"lz_records.bin", RecordLikeBytes(80, 22)},
      {"lz_random.bin", RandomBytes(3000, 23, 256)},
      {"lz_repetitive.bin", RandomBytes(20000, 24, 3) + std::string(6000, '\0') + std::string(3000, '\x01')},
  };
}

TEST(LzPacker, GivesTheStreamsOfTheFormatsExamples) {
  struct Case {
    const char* name;
    std::string input;
    std::string stream;  // the reference encoder's
    std::string packed;  // the packer's, where its search chooses otherwise
  };
  const Case cases[] = {
      {"one byte", "x", Bytes({'x', 1, 0, 0}), ""},
      {"the escape byte alone", Bytes({1}), Bytes({1, 1, 0, 1, 0, 0}), ""},
      // Two literals, 64 bytes from position 1 (W 0x001F), 32 from position 2
      // (W 0x002E), two literals: position 0 never matches, 34 is cut to 32.
      // The packer takes the 32 from position 65, the most recent that fits.
      {"100 equal bytes", std::string(100, 'a'), "aa" + Bytes({1, 0x1F, 0x00, 1, 0x2E, 0x00}) + "aa" + Bytes({1, 0, 0}),
       "aa" + Bytes({1, 0x1F, 0x00, 1, 0x1E, 0x04}) + "aa" + Bytes({1, 0, 0})},
      // The repeat of "abcd" could only come from position 0, which never
      // matches: all eight bytes stay literals.
      {"a repeat only at position 0", "abcdabcd", "abcdabcd" + Bytes({1, 0, 0}), ""},
      // A 20-byte match is written as 15 bytes from position 1 (L 13, W 0x001D);
      // the last 5 follow as a copy from position 16 (W 0x0103).
      {"a 20-byte match", "xABCDEFGHIJKLMNOPQRSTABCDEFGHIJKLMNOPQRST",
       "xABCDEFGHIJKLMNOPQRST" + Bytes({1, 0x1D, 0x00, 1, 0x03, 0x01, 1, 0, 0}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceEncoder ref;
    EXPECT_EQ(c.stream, ref.Encode(c.input)) << "the reference encoder disagrees with the hand-made stream";
    bool ok = false;
    const std::string packed = c.packed.empty() ? c.stream : c.packed;
    EXPECT_EQ(packed, Compress(c.input, &ok));
    EXPECT_TRUE(ok);
    for (const std::string& stream : {c.stream, packed}) {
      Decoded d = Decompress(stream);
      EXPECT_EQ(c.input, d.bytes);
      EXPECT_TRUE(d.end_mark);
      EXPECT_EQ(static_cast<int64_t>(stream.size()), d.consumed);
    }
  }
}

TEST(LzPacker, EmptyInputWritesNothingAndFails) {
  bool ok = true;
  EXPECT_EQ("", Compress("", &ok));
  EXPECT_FALSE(ok);
}

TEST(LzPacker, EveryEscapeByteCostsThreeStreamBytes) {
  // Escape bytes far apart from each other, between bytes that never repeat.
  std::string input;
  std::string expected;
  for (int i = 0; i < 3; ++i) {
    input += static_cast<char>('a' + i);
    input += '\x01';
    expected += static_cast<char>('a' + i);
    expected += Bytes({1, 1, 0});
  }
  EXPECT_EQ(expected + Bytes({1, 0, 0}), Compress(input));
}

// The bounded search may choose other matches than the exhaustive one, but
// its streams restore the input and stay within 5 % of the reference's size.
TEST(LzPacker, RoundTripsWithinFivePercentOfTheReferenceEncoder) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"booking text across the ring and the buffers", BookingLikeText(70000, 1)},
      {"records", RecordLikeBytes(400, 2)},
      {"short booking text", BookingLikeText(300, 2)},
      {"random bytes", RandomBytes(25000, 3, 256)},
      {"few symbols, long overlapping runs", RandomBytes(40000, 4, 3)},
      {"only escape bytes", std::string(5000, '\x01')},
      {"zeros", std::string(9000, '\0')},
      {"exactly one input buffer", BookingLikeText(10000, 5)},
      {"65 bytes", BookingLikeText(65, 6)},
      {"66 bytes", BookingLikeText(66, 7)},
      {"past the compressor's window", BookingLikeText(200000, 8) + RandomBytes(70000, 9, 256)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceEncoder ref;
    const std::string stream = Compress(c.input);
    const size_t reference = ref.Encode(c.input).size();
    EXPECT_LE(stream.size() * 100, reference * 105) << stream.size() << " bytes against " << reference;
    Decoded d = Decompress(stream);
    EXPECT_TRUE(d.ok);
    EXPECT_TRUE(d.end_mark);
    EXPECT_EQ(static_cast<int64_t>(stream.size()), d.consumed);
    EXPECT_TRUE(d.bytes == c.input) << "decoded " << d.bytes.size() << " of " << c.input.size() << " bytes";
  }
}

// Where the compressor first moves its window: the position whose look-ahead
// would no longer fit, 65 bytes before the end of 64 KB of input.
constexpr size_t kFirstSlide = 65536 - 64;

// Bytes 1..255 that do not repeat, with a zero 4-gram every 3,100 bytes
// placed so that one lies the farthest a match reaches back (4,032 bytes)
// before `run_at`, and `run` zeros from run_at on.
std::string ZeroGramsAndARun(size_t run_at, size_t run, size_t size) {
  std::mt19937 rng(31);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(1 + rng() % 255);
  for (size_t p = (run_at - 4032) % 3100; p + 4 < run_at; p += 3100) s.replace(p, 4, 4, '\0');
  s.replace(run_at, run, run, '\0');
  return s;
}

// Just after the window moved, the run's best match is the zero 4-gram 4,032
// bytes back; a window that kept less history would read other bytes there,
// take them for zeros and copy the wrong bytes into the backup. A run of 5
// zeros leaves no longer match one byte on that would hide the wrong one.
// (The run starts past the slide: 4,032 bytes before it lies ring position 0,
// which never matches.)
TEST(LzPacker, AMatchAsFarBackAsItReachesSurvivesTheWindowsMove) {
  for (size_t run : {size_t(5), size_t(200)}) {
    for (size_t offset : {size_t(1), size_t(40)}) {
      SCOPED_TRACE("run of " + std::to_string(run) + " at " + std::to_string(kFirstSlide + offset));
      const std::string input = ZeroGramsAndARun(kFirstSlide + offset, run, 70000);
      const Decoded d = Decompress(Compress(input));
      EXPECT_TRUE(d.end_mark);
      ASSERT_EQ(input.size(), d.bytes.size());
      const auto wrong = std::mismatch(input.begin(), input.end(), d.bytes.begin());
      EXPECT_TRUE(wrong.first == input.end()) << "decoded wrong from byte " << (wrong.first - input.begin());
    }
  }
}

TEST(LzPacker, DecompressionStopsAtTheEndMarkAndReportsWhatItConsumed) {
  const std::string first = Compress(BookingLikeText(30000, 8));
  const std::string after = "trailing data that is not part of the stream";
  const std::string both = first + after;
  CMemoryInput in(both);
  CStringOutput out;
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &out);
  int64_t consumed = 0;
  EXPECT_TRUE(packer->Decompress(nullptr, &consumed, false));
  EXPECT_EQ(static_cast<int64_t>(first.size()), consumed);
  EXPECT_EQ(BookingLikeText(30000, 8), out.bytes());
}

TEST(LzPacker, CutStreamsDecodeUpToTheCutWithoutAnEndMark) {
  const std::string input = BookingLikeText(5000, 9);
  const std::string stream = Compress(input);
  for (size_t cut : {size_t{0}, size_t{1}, stream.size() / 2, stream.size() - 3, stream.size() - 2,
                     stream.size() - 1}) {
    SCOPED_TRACE(cut);
    Decoded d = Decompress(stream.substr(0, cut));
    EXPECT_TRUE(d.ok);
    EXPECT_FALSE(d.end_mark);
    EXPECT_EQ(static_cast<int64_t>(cut), d.consumed);
    // Without the end mark alone the data is whole; any earlier cut loses some.
    if (cut < stream.size() - 3) {
      EXPECT_LT(d.bytes.size(), input.size());
    }
    EXPECT_EQ(input.substr(0, d.bytes.size()), d.bytes);
  }
}

TEST(LzPacker, CopiesFromUnwrittenPositionsGiveZeros) {
  // Code words as the first items: 64 bytes from position 4000 and 4 wrapping
  // from 4094, before anything was written there.
  const int w1 = (4000 << 4) | 15;
  const int w2 = (4094 << 4) | 2;
  Decoded d = Decompress(Bytes({1, w1 & 0xFF, w1 >> 8, 1, w2 & 0xFF, w2 >> 8, 1, 0, 0}));
  EXPECT_TRUE(d.end_mark);
  EXPECT_EQ(std::string(68, '\0'), d.bytes);
}

TEST(LzPacker, ReportsOutputAndInputErrors) {
  const std::string input = BookingLikeText(50000, 10);
  {
    SCOPED_TRACE("full output while compressing");
    CMemoryInput in(input);
    CStringOutput out(100);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    EXPECT_FALSE(packer->Compress(nullptr));
    EXPECT_TRUE(packer->IoFailed());
  }
  const std::string stream = Compress(input);
  {
    SCOPED_TRACE("full output while decompressing");
    CMemoryInput in(stream);
    CStringOutput out(20000);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    EXPECT_FALSE(packer->Decompress(nullptr, nullptr, false));
  }
  {
    SCOPED_TRACE("input that fails after the first block");
    class FailingInput : public CByteInput {
     public:
      explicit FailingInput(const std::string& s) : inner_(s) {}
      int32_t Read(uint8_t* b, int32_t n) override { return reads_++ == 0 ? inner_.Read(b, n) : -1; }
      int64_t Length() override { return inner_.Length(); }
     private:
      CMemoryInput inner_;
      int reads_ = 0;
    };
    FailingInput in(stream);
    CCountingOutput out;
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    EXPECT_FALSE(packer->Decompress(nullptr, nullptr, false));
    EXPECT_TRUE(packer->IoFailed());
  }
}

class RecordingProgress : public CProgressControl {
 public:
  void SetRange(int32_t lower, int32_t upper) override { ranges.push_back({lower, upper}); }
  void SetPos(int32_t position) override { positions.push_back(position); pos = position; }
  int32_t GetPos() const override { return pos; }
  std::vector<std::pair<int32_t, int32_t>> ranges;
  std::vector<int32_t> positions;
  int32_t pos = 0;
};

TEST(LzPacker, ProgressCountsKilobytesOrBytes) {
  {
    SCOPED_TRACE("3000 bytes: kilobytes");
    const std::string input = BookingLikeText(3000, 11);
    CMemoryInput in(input);
    CCountingOutput out;
    RecordingProgress progress;
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    ASSERT_TRUE(packer->Compress(&progress));
    ASSERT_EQ(1u, progress.ranges.size());
    EXPECT_EQ(2, progress.ranges[0].second);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2}), progress.positions);
  }
  {
    SCOPED_TRACE("decompression advances by compressed bytes read");
    const std::string stream = Compress(BookingLikeText(3000, 11));
    CMemoryInput in(stream);
    CCountingOutput out;
    RecordingProgress progress;
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    ASSERT_TRUE(packer->Decompress(&progress, nullptr, false));
    EXPECT_EQ(static_cast<int32_t>(stream.size()), progress.pos);
  }
}

TEST(LzPacker, PercentDecodingShowsEachPercentOnce) {
  class Window : public CTextWindow {
   public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; ++sets; }
    std::string text;
    int sets = 0;
  };
  const std::string stream = Compress(BookingLikeText(20000, 12));
  CMemoryInput in(stream);
  CCountingOutput out;
  RecordingProgress progress;
  RecordingProgress percent;
  Window window;
  int64_t running = static_cast<int64_t>(stream.size());  // a second stream of a pair
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &out);
  ASSERT_TRUE(packer->DecompressWithPercent(&progress, &running, 2 * static_cast<int64_t>(stream.size()), &window,
                                            &percent));
  EXPECT_EQ(20000, out.count());
  EXPECT_EQ(2 * static_cast<int64_t>(stream.size()), running);
  EXPECT_EQ("100%", window.text);
  EXPECT_EQ(51, window.sets);  // 50% .. 100%
  EXPECT_EQ(100, percent.pos);
  EXPECT_EQ(static_cast<int32_t>(stream.size()), progress.pos);
}

TEST(LzPacker, DecodesStreamsMadeBeforeTheBoundedSearch) {
  for (const OldStream& s : OldStreams()) {
    SCOPED_TRACE(s.file);
    std::ifstream file(std::filesystem::path(PENNARO_STORE_TESTDATA_DIR) / s.file, std::ios::binary);
    const std::string stream{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(stream.empty());
    Decoded d = Decompress(stream);
    EXPECT_TRUE(d.ok);
    EXPECT_TRUE(d.end_mark);
    EXPECT_EQ(static_cast<int64_t>(stream.size()), d.consumed);
    EXPECT_TRUE(d.bytes == s.input) << "decoded " << d.bytes.size() << " of " << s.input.size() << " bytes";
  }
}

}  // namespace
}  // namespace store
