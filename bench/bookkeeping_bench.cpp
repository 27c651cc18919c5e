// Transaction search and rule application over large transaction files.
//
// BM_BareWalk walks a file of 100,000 scrambled transactions, loading each;
// BM_FilterSearch walks the same file through CUmsatz::FindNext with a search
// text that no record holds, so every candidate text of every record is built
// and searched (the worst case). The goal: the search costs at most twice the
// bare walk. BM_ApplyRules files 10,000 and 100,000 uncategorised transactions
// with 200 rules that each match rarely; the file is rebuilt before every
// iteration, outside the timing. Its counters give the time per transaction
// and per million rule tests; the goal is at most 1.3x per transaction at
// 100,000 against 10,000.
//
// The report and statistics benchmarks run on files of 10,000 and 100,000
// transactions in ten income categories (three of them with VAT), all in the
// evaluated period, with three purpose lines each; compare them with
// BM_BareWalk of the same run. Goals: the summary report at most 1.5x the
// walk, "Einnahmen" in single bookings 8x, the group sums 1.3x, each year
// statistic 2.5x, and each at most 1.3x per transaction at 100,000 against
// 10,000 (the per_transaction counter).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/current_user.h"
#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "app/umsatz.h"
#include "app/user_global_daten.h"
#include "banking/konto_namen_cache.h"
#include "controls/list_model.h"
#include "reports/bericht_daten.h"
#include "reports/report_builder.h"
#include "reports/statistik_daten.h"
#include "store/paths.h"
#include "store/record_buffer.h"

namespace {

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
  std::string UserFile(const std::string& n) const { return root_ + "/daten/000001/" + n; }

 private:
  std::string root_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Writes n transactions straight into "umsatz.dat" (serialised and scrambled
// as the store writes them); every 1000th carries a rare rule term. With
// categories set, transaction i is in category i % 10.
void MakeTransactionFile(int n, bool categories = false) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(n) * 512);
  app::CUmsatz t;
  for (int i = 0; i < n; ++i) {
    t.Clear();
    t.SetBelegt(1);
    t.SetTyp(1);
    t.SetNummer(1 + i % 3);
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
    t.SetPurpose(purpose);
    t.SetNote(i % 10 == 0 ? "gepr\xFC" "ft" : "");
    t.SetGroup(categories ? i % 10 : -1);
    store::CRecordBuffer buf(576, store::CRecordBuffer::kStore);
    t.Serialize(buf);
    store::ScrambleBytes(buf.Data(), buf.GetLength());
    bytes.append(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
  }
  std::ofstream out(Folder().UserFile("umsatz.dat"), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MakeRuleFile(int rules) {
  std::filesystem::remove(Folder().UserFile("regeln.dat"));
  for (int r = 0; r < rules; ++r) {
    app::CRegel rule;
    rule.SetName("Regel " + std::to_string(r));
    rule.SetTextTermsOn(1);
    rule.SetTerm1("rare-" + std::to_string(r));
    rule.SetTerm2("nirgends " + std::to_string(r));
    rule.SetBothTerms(0);
    if (r % 4 == 0) {
      rule.SetNameTermOn(1);
      rule.SetNameTerm("stadtwerke");
    }
    if (r % 5 == 0) {
      rule.SetMinimumOn(1);
      rule.SetMinimum(100);
    }
    rule.SetGroup(r % 300);
    rule.Append();
  }
}

constexpr int kSearchRecords = 100000;

void BM_BareWalk(benchmark::State& state) {
  Folder();
  MakeTransactionFile(kSearchRecords);
  for (auto _ : state) {
    app::CUmsatz t;
    int n = 0;
    while (t.Iterate(nullptr, false)) ++n;
    benchmark::DoNotOptimize(n);
    if (n != kSearchRecords) state.SkipWithError("walk did not see every record");
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

void BM_FilterSearch(benchmark::State& state) {
  Folder();
  MakeTransactionFile(kSearchRecords);
  app::CUmsatzFilter filter;
  filter.search_text = "Nirgendwo zu finden";
  for (auto _ : state) {
    app::CUmsatz t;
    int n = 0;
    while (t.FindNext(filter)) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_FilterSearch)->Unit(benchmark::kMillisecond);

void BM_ApplyRules(benchmark::State& state) {
  Folder();
  const int n = static_cast<int>(state.range(0));
  MakeRuleFile(200);
  int64_t tests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeTransactionFile(n);
    state.ResumeTiming();
    const std::vector<app::CPreparedRegel> rules = app::LoadPreparedRules();
    int64_t run_tests = 0;
    benchmark::DoNotOptimize(app::ApplyRules(rules, &run_tests));
    tests += run_tests;
  }
  state.counters["per_transaction"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
  state.counters["per_million_rule_tests"] =
      benchmark::Counter(static_cast<double>(tests) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyRules)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Ten income categories: three main ones, the others their sub-categories.
void MakeCategoryFile() {
  app::CGruppenTabelle table;
  table.Clear();
  for (int c = 0; c < 10; ++c) {
    table.SetName(c, "Gruppe " + std::to_string(c));
    table.SetType(c, 0);
    table.SetParent(c, c < 3 ? -1 : c % 3);
    table.SetSymbol(c, c);
    table.SetVatFlag(c, c % 3 == 0 ? 1 : 0);
    table.SetVatRate(c, 1900);
  }
  table.Save();
}

void SetPerTransaction(benchmark::State& state, int n) {
  state.counters["per_transaction"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}

// A report over the files' five years, built into a row model.
void RunReport(benchmark::State& state, int type) {
  Folder();
  const int n = static_cast<int>(state.range(0));
  MakeCategoryFile();
  MakeTransactionFile(n, true);
  app::CUserGlobalDaten settings;
  reports::CBerichtDaten def;
  reports::LoadBerichtDaten(settings, type, def);
  def.list_accounts = 0;
  def.period.from = store::CDatum(1, 1, 2020);
  def.period.SetEnd(store::CDatum(31, 12, 2024));
  const app::CGruppenTabelle groups;
  banking::CKontoNamenCache names;
  const reports::ReportColumns columns = reports::SetupColumns(def);
  for (auto _ : state) {
    controls::ListModel list;
    reports::ApplyColumns(columns, list);
    reports::CReportBuilder(def, groups, names, list).Rebuild(columns);
    benchmark::DoNotOptimize(list.RowCount());
  }
  SetPerTransaction(state, n);
}

void BM_SummaryReport(benchmark::State& state) { RunReport(state, 0); }
BENCHMARK(BM_SummaryReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IncomeDetailReport(benchmark::State& state) { RunReport(state, 1); }
BENCHMARK(BM_IncomeDetailReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

reports::CStatistikDaten MakeStatistics(benchmark::State& state) {
  Folder();
  MakeCategoryFile();
  MakeTransactionFile(static_cast<int>(state.range(0)), true);
  reports::CStatistikDaten stat;
  stat.period.from = store::CDatum(1, 1, 2020);
  stat.period.SetEnd(store::CDatum(31, 12, 2024));
  return stat;
}

void BM_GroupSums(benchmark::State& state) {
  reports::CStatistikDaten stat = MakeStatistics(state);
  for (auto _ : state) benchmark::DoNotOptimize(stat.CalcGroupSums());
  SetPerTransaction(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GroupSums)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_YearBalances(benchmark::State& state) {
  reports::CStatistikDaten stat = MakeStatistics(state);
  std::array<int64_t, 12> values{};
  for (auto _ : state) benchmark::DoNotOptimize(stat.CalcMonthBalances(values, 2022));
  SetPerTransaction(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_YearBalances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_YearIncomeExpense(benchmark::State& state) {
  reports::CStatistikDaten stat = MakeStatistics(state);
  for (auto _ : state) benchmark::DoNotOptimize(stat.CalcMonthIncomeExpense(2022));
  SetPerTransaction(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_YearIncomeExpense)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
