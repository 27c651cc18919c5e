// Reports and statistics over large transaction files.
//
// They run on files of 10,000, 100,000 and 1,000,000 transactions in ten
// income categories (three of them with VAT), all in the evaluated period,
// with three purpose lines each; each file lies in a user folder of its own.
// Every figure is measured in alternating rounds and is a ratio of medians:
// BM_<report>/<n> against the bare walk of the same file (`ratio`, and
// `cpu_ratio` of the thread's CPU time; `per_transaction_ns`), and
// BM_<report>Growth/<n> against the same report over a tenth of the
// transactions (`growth`: the cost per transaction at n over that at n / 10).
// Goals: the summary report at most 1.5x the walk (also at 1,000,000),
// "Einnahmen" in single bookings 8x, the group sums 1.3x, each year statistic
// 2.5x, and each growth at most 1.3.
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/gruppen_tabelle.h"
#include "app/user_global_daten.h"
#include "banking/konto_namen_cache.h"
#include "bench/alternate.h"
#include "bench/transaction_file.h"
#include "lists/list_model.h"
#include "reports/bericht_daten.h"
#include "reports/report_builder.h"
#include "reports/statistik_daten.h"

namespace {

using bench::Folder;

// Ten income categories: three main ones, the others their sub-categories.
void MakeCategoryFile() {
  app::CGruppenTabelle table;
  table.Clear();
  for (int c = 0; c < 10; ++c) {
    table.SetName(c, "Gruppe " + std::to_string(c));
    table.SetType(c, app::GroupType::kIncome);
    table.SetParent(c, c < 3 ? -1 : c % 3);
    table.SetSymbol(c, c);
    table.SetVatFlag(c, c % 3 == 0 ? 1 : 0);
    table.SetVatRate(c, 1900);
  }
  table.Save();
}

// The files of n transactions are user n / 10,000 + 1's, made once a run.
void UseFile(int n) {
  static std::map<int, bool> made;
  Folder().UseUser(n / 10000 + 1);
  if (made[n]) return;
  MakeCategoryFile();
  bench::MakeTransactionFile(n, 3, 0, true);
  made[n] = true;
}

// One run of a report over the current user's file.
using Job = std::function<void()>;

// A report over the files' five years, built into a row model; an empty list
// for each run, as opening the report view gives.
Job ReportJob(int type) {
  auto def = std::make_shared<reports::CBerichtDaten>();
  app::CUserGlobalDaten settings;
  reports::LoadBerichtDaten(settings, type, *def);
  def->list_accounts = 0;
  def->period.from = store::CDatum(1, 1, 2020);
  def->period.SetEnd(store::CDatum(31, 12, 2024));
  auto groups = std::make_shared<app::CGruppenTabelle>();
  auto names = std::make_shared<banking::CKontoNamenCache>();
  const reports::ReportColumns columns = reports::SetupColumns(*def);
  return [=] {
    lists::ListModel list;
    reports::ApplyColumns(columns, list);
    reports::CReportBuilder(*def, *groups, *names, list).Rebuild(columns);
    benchmark::DoNotOptimize(list.RowCount());
  };
}

std::shared_ptr<reports::CStatistikDaten> Statistics() {
  auto stat = std::make_shared<reports::CStatistikDaten>();
  stat->period.from = store::CDatum(1, 1, 2020);
  stat->period.SetEnd(store::CDatum(31, 12, 2024));
  return stat;
}

Job GroupSumsJob() {
  auto stat = Statistics();
  return [=] { benchmark::DoNotOptimize(stat->CalcGroupSums()); };
}

Job YearBalancesJob() {
  auto stat = Statistics();
  return [=] {
    std::array<int64_t, 12> values{};
    benchmark::DoNotOptimize(stat->CalcMonthBalances(values, 2022));
  };
}

Job YearIncomeExpenseJob() {
  auto stat = Statistics();
  return [=] { benchmark::DoNotOptimize(stat->CalcMonthIncomeExpense(2022)); };
}

struct Figure {
  const char* name;
  std::function<Job()> make;
};

const Figure kFigures[] = {
    {"BM_SummaryReport", [] { return ReportJob(0); }},
    {"BM_IncomeDetailReport", [] { return ReportJob(1); }},
    {"BM_GroupSums", GroupSumsJob},
    {"BM_YearBalances", YearBalancesJob},
    {"BM_YearIncomeExpense", YearIncomeExpenseJob},
};

// A job that first logs in the owner of the file of n transactions.
Job OnFile(int n, const std::function<Job()>& make) {
  UseFile(n);
  Job job = make();
  return [n, job] {
    Folder().UseUser(n / 10000 + 1);
    job();
  };
}

void AgainstWalk(benchmark::State& state, const Figure& f, int n) {
  const Job job = OnFile(n, f.make);
  bool complete = true;
  const Job walk = OnFile(n, [n, &complete] { return Job([n, &complete] { complete &= bench::BareWalk() == n; }); });
  bench::Alternate(state, walk, job, "report");
  if (!complete) state.SkipWithError("walk did not see every record");
  state.counters["per_transaction_ns"] = state.counters["report_ms"] * 1e6 / n;
}

void Growth(benchmark::State& state, const Figure& f, int n) {
  const int smaller = n / 10;
  const Job small_job = OnFile(smaller, f.make);
  const Job job = OnFile(n, f.make);
  bench::Alternate(state, small_job, job, "report");
  bench::SetGrowth(state);
}

const bool kRegistered = (bench::RegisterFigures(kFigures, AgainstWalk, Growth), true);

}  // namespace
