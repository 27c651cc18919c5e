// A full walk over 100,000 scrambled transaction records summing their
// amounts, against two baselines in the same run:
//   - SQLite's SELECT SUM(amount) over a table of the same rows: the same
//     fields, the texts and the reserve as blobs of their stored widths, so
//     that both hold the same bytes; its file warm in the page cache as the
//     record file is, with SQLite's default cache and no memory map, so that
//     both read through the kernel each time;
//   - the bare work underneath the walk: reading the same file in the same
//     262144-byte windows and unscrambling every slot.
// Both sides of a ratio are timed in alternating rounds (bench/alternate.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/alternate.h"
#include "platform/posix_file.h"
#include "store/base.h"
#include "store/paths.h"
#include "store/record_buffer.h"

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

// What a reader that sums amounts asks for: the common part, the two dates and
// the amount, the rest of the slot left undecoded.
class CBenchBetrag : public store::CDataSet {
 public:
  CBenchBetrag() { CBenchBetrag::Clear(); }
  void Clear() override {
    CDataSet::Clear();
    Datum.Clear();
    Valuta.Clear();
    Betrag = 0;
  }
  void Serialize(CRecordBuffer& buf) override {
    CDataSet::Serialize(buf);
    buf.Date(Datum);
    buf.Date(Valuta);
    buf.Amount(Betrag);
  }

  CDatum Datum, Valuta;
  double Betrag;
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

void Check(bool ok, sqlite3* db) {
  if (!ok) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// The files, made once per run in a scratch program folder.
struct BenchFile {
  BenchFile() {
    folder = std::filesystem::temp_directory_path() / ("pennaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "daten");
    store::SetProgramFolder(folder.string() + "/");
    base.Open();
    Check(sqlite3_open((folder / "umsatz.sqlite").c_str(), &db) == SQLITE_OK, db);
    Check(sqlite3_exec(db,
                       "CREATE TABLE umsatz(nummer INTEGER, datum INTEGER, valuta INTEGER, amount INTEGER, "
                       "saldo INTEGER, kategorie INTEGER, konto INTEGER, flags BLOB, zeit INTEGER, "
                       "empfaenger BLOB, zweck BLOB, text BLOB, blz BLOB, kontonr BLOB, reserve BLOB); BEGIN",
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          db);
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT INTO umsatz VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr) ==
              SQLITE_OK,
          db);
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
      sqlite3_bind_int(insert, 1, r.Nummer);
      sqlite3_bind_int64(insert, 2, r.Datum.ToInt());
      sqlite3_bind_int64(insert, 3, r.Valuta.ToInt());
      sqlite3_bind_int64(insert, 4, std::llround(r.Betrag * 100));
      sqlite3_bind_int64(insert, 5, std::llround(r.Saldo * 100));
      sqlite3_bind_int(insert, 6, r.Kategorie);
      sqlite3_bind_int(insert, 7, r.Konto);
      sqlite3_bind_zeroblob(insert, 8, 2);
      sqlite3_bind_int(insert, 9, r.Zeit.ToPacked());
      sqlite3_bind_blob(insert, 10, r.Empfaenger, sizeof r.Empfaenger, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 11, r.Zweck, sizeof r.Zweck, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 12, r.Text, sizeof r.Text, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 13, r.Blz, sizeof r.Blz, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 14, r.KontoNr, sizeof r.KontoNr, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 15, r.Reserve, sizeof r.Reserve, SQLITE_STATIC);
      Check(sqlite3_step(insert) == SQLITE_DONE, db);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, db);
    Check(sqlite3_prepare_v2(db, "SELECT SUM(amount) FROM umsatz", -1, &sum, nullptr) == SQLITE_OK, db);
    base.Close();
  }
  ~BenchFile() {
    sqlite3_finalize(sum);
    sqlite3_close(db);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  CBenchBase base;
  sqlite3* db = nullptr;
  sqlite3_stmt* sum = nullptr;
};

BenchFile& File() {
  static BenchFile file;
  return file;
}

template <class Record>
double Walk() {
  Record r;
  double sum = 0;
  while (File().base.Iterate(r, nullptr, false)) sum += r.Betrag;
  return sum;
}

int64_t SqliteSum() {
  sqlite3_stmt* sum = File().sum;
  int64_t cents = 0;
  if (sqlite3_step(sum) == SQLITE_ROW) cents = sqlite3_column_int64(sum, 0);
  sqlite3_reset(sum);
  return cents;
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

// Argument 0: the walk loads what the sum needs (the goal's figure); 1: it
// loads every field of every record. The walk's sum must be SQLite's, or the
// two did not do the same work.
void BM_WalkOverSqliteRatio(benchmark::State& state) {
  File();
  const auto walk = state.range(0) == 0 ? &Walk<CBenchBetrag> : &Walk<CBenchUmsatz>;
  if (std::llround(walk() * 100) != SqliteSum()) state.SkipWithError("the sums differ");
  bench::Alternate(
      state, [] { benchmark::DoNotOptimize(SqliteSum()); }, [walk] { benchmark::DoNotOptimize(walk()); }, "walk");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WalkOverSqliteRatio)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole records against reading and unscrambling every slot.
void BM_WalkOverPlainRatio(benchmark::State& state) {
  File();
  bench::Alternate(
      state, [] { benchmark::DoNotOptimize(PlainReadAndUnscramble()); },
      [] { benchmark::DoNotOptimize(Walk<CBenchUmsatz>()); }, "walk");
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WalkOverPlainRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
