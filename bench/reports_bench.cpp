// Reports and statistics over large transaction files.
//
// They run on files of 10,000 and 100,000 transactions in ten income
// categories (three of them with VAT), all in the evaluated period, with three
// purpose lines each; compare them with BM_BareWalk of the same run. Goals:
// the summary report at most 1.5x the walk, "Einnahmen" in single bookings 8x,
// the group sums 1.3x, each year statistic 2.5x, and each at most 1.3x per
// transaction at 100,000 against 10,000 (the per_transaction counter).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "app/gruppen_tabelle.h"
#include "app/user_global_daten.h"
#include "banking/konto_namen_cache.h"
#include "bench/transaction_file.h"
#include "controls/list_model.h"
#include "reports/bericht_daten.h"
#include "reports/report_builder.h"
#include "reports/statistik_daten.h"

namespace {

using bench::BM_BareWalk;
using bench::Folder;

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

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
  bench::MakeTransactionFile(n, 3, 0, true);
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
  bench::MakeTransactionFile(static_cast<int>(state.range(0)), 3, 0, true);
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
