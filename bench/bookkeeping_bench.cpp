// Transaction search and rule application over large transaction files.
//
// BM_BareWalk walks a file of 100,000 scrambled transactions, loading each;
// BM_FilterSearch walks the same file through CUmsatz::FindNext with a search
// text that no record holds, so every candidate text of every record is built
// and searched (the worst case). BM_FilterSearchOverBareWalkRatio times both
// in alternating rounds (bench/alternate.h); the goal: the search costs at
// most twice the bare walk. BM_ApplyRules files 10,000 and 100,000 uncategorised transactions
// with 200 rules that each match rarely; the file is rebuilt before every
// iteration, outside the timing. Its counters give the time per transaction
// and per million rule tests; the goal is at most 1.3x per transaction at
// 100,000 against 10,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/regel.h"
#include "bench/alternate.h"
#include "bench/transaction_file.h"

namespace {

using bench::Folder;
using bench::MakeTransactionFile;
using bench::kSearchRecords;
using bench::BareWalk;
using bench::BM_BareWalk;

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

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

int FilterSearch() {
  app::CUmsatzFilter filter;
  filter.search_text = "Nirgendwo zu finden";
  app::CUmsatz t;
  int n = 0;
  while (t.FindNext(filter)) ++n;
  return n;
}

void BM_FilterSearch(benchmark::State& state) {
  Folder();
  MakeTransactionFile(kSearchRecords);
  for (auto _ : state) benchmark::DoNotOptimize(FilterSearch());
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_FilterSearch)->Unit(benchmark::kMillisecond);

void BM_FilterSearchOverBareWalkRatio(benchmark::State& state) {
  Folder();
  MakeTransactionFile(kSearchRecords);
  bench::Alternate(
      state, [] { benchmark::DoNotOptimize(BareWalk()); }, [] { benchmark::DoNotOptimize(FilterSearch()); },
      "search");
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_FilterSearchOverBareWalkRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

}  // namespace
