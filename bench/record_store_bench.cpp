// The cost of a full walk over a large scrambled record file against the bare
// work underneath it: reading the same file in the same 262144-byte windows
// and running the unscrambling table over every slot. The figure that counts
// is the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/posix_file.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace {

using store::CBase;
using store::CDatum;
using store::CRecordBuffer;
using store::CUhrzeit;

// A transaction-like record. Stored form, 512 bytes:
//   0 common part (53) | 53 Datum (Date) | 57 Valuta (Date) | 61 Betrag (Amount)
//   | 65 Saldo (Amount) | 69 Kategorie (Int) | 73 Konto (Int) | 77 flags (Flags 16)
//   | 79 Zeit (Time) | 81 Empfaenger (55) | 136 Zweck (55) | 191 Text (170)
//   | 361 BLZ (9) | 370 Kontonummer (11) | 381 reserve (131)
class CBenchUmsatz : public store::CDataSet {
 public:
  CBenchUmsatz() { CBenchUmsatz::Clear(); }
  void Clear() override {
    CDataSet::Clear();
    Datum.Clear();
    Valuta.Clear();
    Betrag = Saldo = 0;
    Kategorie = Konto = 0;
    std::memset(Flags, 0, sizeof Flags);
    Zeit.Clear();
    std::memset(Empfaenger, 0, sizeof Empfaenger);
    std::memset(Zweck, 0, sizeof Zweck);
    std::memset(Text, 0, sizeof Text);
    std::memset(Blz, 0, sizeof Blz);
    std::memset(KontoNr, 0, sizeof KontoNr);
    std::memset(Reserve, 0, sizeof Reserve);
  }
  void Serialize(CRecordBuffer& buf) override {
    CDataSet::Serialize(buf);
    buf.Date(Datum);
    buf.Date(Valuta);
    buf.Amount(Betrag);
    buf.Amount(Saldo);
    buf.Int(Kategorie);
    buf.Int(Konto);
    buf.Flags(Flags, 16);
    buf.Time(Zeit);
    buf.Bytes(Empfaenger, sizeof Empfaenger);
    buf.Bytes(Zweck, sizeof Zweck);
    buf.Bytes(Text, sizeof Text);
    buf.Bytes(Blz, sizeof Blz);
    buf.Bytes(KontoNr, sizeof KontoNr);
    buf.Bytes(Reserve, sizeof Reserve);
  }

  CDatum Datum, Valuta;
  double Betrag, Saldo;
  int32_t Kategorie, Konto;
  int32_t Flags[16];
  CUhrzeit Zeit;
  char Empfaenger[55], Zweck[55], Text[170], Blz[9], KontoNr[11], Reserve[131];
};

class CBenchBase : public CBase {
 public:
  CBenchBase() {
    ControlSize = 512;
    CBenchUmsatz prototype;
    Init(prototype, 576, "umsatzbench.dat", false, true);
    SetMemoryIndex(false);
    SetScrambled(true);
  }
};

constexpr int32_t kRecords = 100000;

// The file, made once per run in a scratch program folder.
struct BenchFile {
  BenchFile() {
    folder = std::filesystem::temp_directory_path() / ("pennaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "daten");
    store::SetProgramFolder(folder.string() + "/");
    base.Open();
    CBenchUmsatz r;
    for (int32_t i = 0; i < kRecords; ++i) {
      r.Belegt = 1;
      r.Dnr = i;
      r.Nummer = i + 1;
      r.Datum = CDatum(1 + i % 28, 1 + i % 12, 2010 + i % 10);
      r.Valuta = r.Datum;
      r.Betrag = (i % 2000 - 1000) * 1.37;
      r.Saldo = i * 0.5;
      r.Kategorie = i % 40;
      r.Zeit = CUhrzeit(i % 24, i % 60);
      std::snprintf(r.Empfaenger, sizeof r.Empfaenger, "Empf\xE4nger Nummer %d GmbH", i);
      std::snprintf(r.Zweck, sizeof r.Zweck, "Rechnung %d vom Monat", i);
      std::snprintf(r.Text, sizeof r.Text, "Verwendungszweck mit l\xE4ngerem Text Nr. %d und Kundenreferenz", i);
      base.WriteRecord(r);
    }
    base.Close();
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  CBenchBase base;
};

BenchFile& File() {
  static BenchFile file;
  return file;
}

int64_t Walk() {
  CBenchUmsatz r;
  int64_t sum = 0;
  while (File().base.Iterate(r, nullptr, false)) sum += r.Nummer;
  return sum;
}

int64_t PlainReadAndUnscramble() {
  platform::PosixFile f;
  f.Open(File().base.GetFileName(), platform::PosixFile::Mode::kRead, nullptr);
  std::vector<unsigned char> window(CBase::kWindowBytes);
  const uint32_t per_window = CBase::kWindowBytes / 512;
  int64_t sum = 0;
  for (int32_t start = 0; start < kRecords; start += static_cast<int32_t>(per_window)) {
    size_t got = 0;
    f.ReadAt(uint64_t(start) * 512, window.data(), window.size(), &got, nullptr);
    for (size_t at = 0; at + 512 <= got; at += 512) {
      store::UnscrambleBytes(window.data() + at, 512);
      sum += window[at + 1];
    }
  }
  return sum;
}

void BM_Walk(benchmark::State& state) {
  File();
  for (auto _ : state) benchmark::DoNotOptimize(Walk());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndUnscramble(benchmark::State& state) {
  File();
  for (auto _ : state) benchmark::DoNotOptimize(PlainReadAndUnscramble());
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainReadAndUnscramble)->Unit(benchmark::kMillisecond);

// Both in each iteration, alternately, so the ratio comes from one run; the
// time reported is the walk's.
void BM_WalkOverPlainRatio(benchmark::State& state) {
  File();
  double walk = 0, plain = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainReadAndUnscramble());
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Walk());
    const auto t2 = std::chrono::steady_clock::now();
    plain += std::chrono::duration<double>(t1 - t0).count();
    walk += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["plain_ms"] = plain * 1000 / static_cast<double>(state.iterations());
  state.counters["walk_ms"] = walk * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = plain > 0 ? walk / plain : 0;
}
BENCHMARK(BM_WalkOverPlainRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
