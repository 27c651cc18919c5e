// The transaction view's list over 100,000 transactions of one account,
// against BM_BareWalk (the walk that loads every record) in the same run:
// BM_OpenStatement fills an empty list for a period holding them all (walk,
// rows, sort by date), goal at most 5x the walk; BM_ResortByAmount sorts the
// filled list from date order by the amount column, goal at most 0.5x;
// BM_Search1000 fills the search results for a text that 1,000 transactions
// hold, goal at most 2.2x. The ratio of the times, not the times, is the
// figure; run it on a quiet machine.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/transaction_file.h"
#include "transactions/umsatz_view_logic.h"

namespace {

using bench::BM_BareWalk;
using bench::kSearchRecords;

// One file for every benchmark here: one account, each 100th transaction
// holding "TREFFER".
void MakeFile() {
  bench::Folder();
  bench::MakeTransactionFile(kSearchRecords, 1, 100);
}

transactions::ListQuery AllOfOneAccount() {
  transactions::ListQuery q;
  q.account = 1;
  q.period.from = store::CDatum(1, 1, 2000);
  q.period.SetEnd(store::CDatum(31, 12, 2030));
  return q;
}

void Prepare(transactions::CUmsatzViewLogic& logic, controls::ListModel& model, const transactions::ListQuery& q) {
  std::array<int32_t, transactions::kColumns> defaults{0, 1, 1, 1, 0, 0, 0, 1, 0};
  logic.SetQuery(q);
  logic.SetLayout(transactions::LayoutColumns(defaults, q.mode));
  transactions::ApplyColumns(model, logic.layout());
}

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

// Each view opens on an empty list; freeing the previous one is not its cost.
void BM_OpenStatement(benchmark::State& state) {
  MakeFile();
  transactions::CUmsatzViewLogic logic;
  auto model = std::make_unique<controls::ListModel>();
  Prepare(logic, *model, AllOfOneAccount());
  for (auto _ : state) {
    state.PauseTiming();
    model = std::make_unique<controls::ListModel>();
    transactions::ApplyColumns(*model, logic.layout());
    state.ResumeTiming();
    const int rows = logic.FillList(*model);
    if (rows != kSearchRecords) state.SkipWithError("the statement did not list every transaction");
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_OpenStatement)->Unit(benchmark::kMillisecond);

void BM_ResortByAmount(benchmark::State& state) {
  MakeFile();
  transactions::CUmsatzViewLogic logic;
  controls::ListModel model;
  Prepare(logic, model, AllOfOneAccount());
  logic.FillList(model);
  const int amount = logic.layout().amount_position;
  for (auto _ : state) {
    state.PauseTiming();
    logic.SortList(model, logic.layout().sort_column);
    state.ResumeTiming();
    logic.SortList(model, amount);
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_ResortByAmount)->Unit(benchmark::kMillisecond);

void BM_Search1000(benchmark::State& state) {
  MakeFile();
  transactions::CUmsatzViewLogic logic;
  controls::ListModel model;
  transactions::ListQuery q;
  q.mode = transactions::kModeSearch;
  q.search_text = "treffer";
  Prepare(logic, model, q);
  for (auto _ : state) {
    const int rows = logic.FillList(model);
    if (rows != kSearchRecords / 100) state.SkipWithError("the search did not find its 1,000 transactions");
    benchmark::DoNotOptimize(rows);
  }
  state.SetItemsProcessed(state.iterations() * kSearchRecords);
}
BENCHMARK(BM_Search1000)->Unit(benchmark::kMillisecond);

}  // namespace
