// The transaction file the bookkeeping benchmarks share: a scratch program
// folder with user 1 logged in (UseUser switches to another user's folder, so
// files of several sizes can lie side by side), "umsatz.dat" written straight
// in the stored form, and the bare walk that loads every record (BareWalk,
// BM_BareWalk) as the baseline each benchmark program measures in its own
// run. Header only.
#ifndef PENNARO_BENCH_TRANSACTION_FILE_H_
#define PENNARO_BENCH_TRANSACTION_FILE_H_

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/current_user.h"
#include "app/umsatz.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "store/user_file_path.h"

namespace bench {

// A scratch program folder for the whole run, user 1 logged in.
class BenchFolder {
 public:
  BenchFolder() {
    char name[] = "/tmp/pennaro-bench-XXXXXX";
    root_ = ::mkdtemp(name) ? name : "/tmp";
    std::filesystem::create_directories(root_ + "/daten/000001");
    store::SetProgramFolder(root_ + "/");
    app::CurrentUser(1);
    app::SetLoginComplete(true);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A file of the current user.
  std::string UserFile(const std::string& n) const { return store::GetUserFilePath(n); }
  // Logs user in, making the user's folder when it is missing.
  void UseUser(int32_t user) {
    std::filesystem::create_directories(app::GetUserFolder(user));
    app::CurrentUser(user);
  }

 private:
  std::string root_;
};

inline BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Writes n transactions straight into the current user's "umsatz.dat"
// (serialised and scrambled as the store writes them, in pieces so that a
// file of a million records is never held whole) for `accounts` accounts;
// every 1000th carries a rare rule term, and with marker_every > 0 every such
// one the word TREFFER.
// With categories set, transaction i is in category i % 10.
inline void MakeTransactionFile(int n, int accounts = 3, int marker_every = 0, bool categories = false) {
  std::ofstream out(app::GetUmsatzBase().GetFileName(), std::ios::binary | std::ios::trunc);
  std::string bytes;
  app::CUmsatz t;
  for (int i = 0; i < n; ++i) {
    t.Clear();
    t.SetBelegt(1);
    t.SetOrigin(app::UmsatzOrigin::kBank);
    t.SetNummer(1 + i % accounts);
    t.SetExtern(5 + i % 100);
    t.SetName(i % 2 ? "LASTSCHRIFT" : "GUTSCHRIFT");
    t.SetDate(store::CDatum(1 + i % 28, 1 + i % 12, 2020 + i % 5));
    t.SetAmount((i % 2 ? -1 : 1) * (100 + i % 50000));
    t.SetOwnAccountNo("1234567890");
    t.SetOwnBlz("10020030");
    t.SetPartnerAccountNo(std::to_string(1000000 + i));
    t.SetPartnerBlz("50010060");
    t.SetPartnerName("Stadtwerke M\xFCnchen GmbH Kundenservice " + std::to_string(i % 700));
    std::string purpose = "Abschlag Strom Vertragskonto " + std::to_string(400000 + i) +
                          "\nKundennummer 4711 Zeitraum 01.01. bis 31.12. Stra\xDF" "e 5\nEREF+" +
                          std::to_string(i);
    if (i % 1000 == 0) purpose += " RARE-" + std::to_string(i / 1000 % 200);
    if (marker_every > 0 && i % marker_every == 0) purpose += " TREFFER";
    t.SetPurpose(purpose);
    t.SetNote(i % 10 == 0 ? "gepr\xFC" "ft" : "");
    t.SetGroup(categories ? i % 10 : -1);
    store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
    t.Serialize(buf);
    store::ScrambleBytes(buf.Data(), buf.GetLength());
    bytes.append(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
    if (bytes.size() >= (size_t(4) << 20) || i + 1 == n) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.clear();
    }
  }
}

inline constexpr int kSearchRecords = 100000;

// Loads every record of the current user's file; the count of them.
inline int BareWalk() {
  app::CUmsatz t;
  int n = 0;
  while (t.Iterate(nullptr, false)) ++n;
  benchmark::DoNotOptimize(n);
  return n;
}

inline void BM_BareWalk(benchmark::State& state) {
  Folder();
  MakeTransactionFile(kSearchRecords);
  for (auto _ : state) {
    if (BareWalk() != kSearchRecords) state.SkipWithError("walk did not see every record");
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}

// The sizes of the files whose figures are compared per transaction.
inline constexpr int kGrowthSizes[] = {10000, 100000, 1000000};

// Registers name/<n>, run by against(state, n), for each size, and
// nameGrowth/<n>, run by growth(state, n), for each but the first; both in
// manual time. A round over a million transactions takes a second or more: a
// fixed number of rounds keeps the run short and still gives a median.
inline void RegisterSizes(const std::string& name, const std::function<void(benchmark::State&, int)>& against,
                          const std::function<void(benchmark::State&, int)>& growth) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int n : kGrowthSizes) {
      if (pass == 1 && n == kGrowthSizes[0]) continue;
      const auto& run = pass == 0 ? against : growth;
      benchmark::RegisterBenchmark((name + (pass == 0 ? "/" : "Growth/") + std::to_string(n)).c_str(),
                                   [run, n](benchmark::State& s) { run(s, n); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(n >= 1000000 ? 7 : n >= 100000 ? 15 : 40);
    }
  }
}

// RegisterSizes for each figure of `figures` under its `name`, run by
// against(state, figure, n) and growth(state, figure, n). The figures must
// outlive the run, as a static table does.
template <typename Figures, typename Run>
void RegisterFigures(const Figures& figures, Run against, Run growth) {
  for (const auto& f : figures) {
    RegisterSizes(
        f.name, [&f, against](benchmark::State& s, int n) { against(s, f, n); },
        [&f, growth](benchmark::State& s, int n) { growth(s, f, n); });
  }
}

}  // namespace bench

#endif  // PENNARO_BENCH_TRANSACTION_FILE_H_
