// The transaction view's list over files of 10,000, 100,000 and 1,000,000
// transactions of one account (each 100th holding "TREFFER"), each file in a
// user folder of its own. Every figure is measured in alternating rounds and
// is a ratio of medians: BM_<figure>/<n> against the bare walk of the same
// file (`ratio`, `cpu_ratio`), BM_<figure>Growth/<n> against the same figure
// over a tenth of the transactions (`growth`: the cost per transaction at n
// over that at n / 10). BM_OpenStatement fills an empty list for a period
// holding them all (walk, rows, sort by date), goal at most 5x the walk;
// BM_ResortByAmount sorts the filled list from date order by the amount
// column, goal at most 0.5x; BM_Search fills the search results for a text
// that one transaction in a hundred holds, goal at most 2.2x (at 100,000).
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "bench/alternate.h"
#include "bench/transaction_file.h"
#include "transactions/umsatz_view_logic.h"

namespace {

int UserOf(int n) { return n / 10000 + 1; }

// The file of n transactions, made once a run, its owner logged in.
void UseFile(int n) {
  static std::map<int, bool> made;
  bench::Folder().UseUser(UserOf(n));
  if (made[n]) return;
  bench::MakeTransactionFile(n, 1, 100);
  made[n] = true;
}

transactions::ListQuery AllOfOneAccount() {
  transactions::ListQuery q;
  q.account = 1;
  q.period.from = store::CDatum(1, 1, 2000);
  q.period.SetEnd(store::CDatum(31, 12, 2030));
  return q;
}

transactions::ListQuery Search() {
  transactions::ListQuery q;
  q.mode = transactions::kModeSearch;
  q.search_text = "treffer";
  return q;
}

// The view over one file: its logic and list, each round's list set up
// outside the clock.
struct View {
  int n;
  transactions::CUmsatzViewLogic logic;
  std::unique_ptr<lists::ListModel> model = std::make_unique<lists::ListModel>();
  bool wrong = false;

  View(int size, const transactions::ListQuery& q) : n(size) {
    std::array<int32_t, app::kListColumns> defaults{0, 1, 1, 1, 0, 0, 0, 1, 0};
    logic.SetQuery(q);
    logic.SetLayout(transactions::LayoutColumns(defaults, q.mode));
    transactions::ApplyColumns(*model, logic.layout());
  }
  void Login() const { bench::Folder().UseUser(UserOf(n)); }
  // Each view opens on an empty list; freeing the previous one is not its cost.
  void FreshList() {
    Login();
    model = std::make_unique<lists::ListModel>();
    transactions::ApplyColumns(*model, logic.layout());
  }
  void Fill(int expected) {
    Login();
    wrong |= logic.FillList(*model) != expected;
  }
  void SortByDate() { logic.SortList(*model, logic.layout().sort_column); }
  void SortByAmount() { logic.SortList(*model, logic.layout().amount_position); }
};

// A figure: how its view is made and set up for a round, and its run.
struct Figure {
  const char* name;
  bool search;
  std::function<void(View&)> before;
  std::function<void(View&)> run;
};

const Figure kFigures[] = {
    {"BM_OpenStatement", false, [](View& v) { v.FreshList(); }, [](View& v) { v.Fill(v.n); }},
    {"BM_ResortByAmount", false, [](View& v) { v.SortByDate(); }, [](View& v) { v.SortByAmount(); }},
    {"BM_Search", true, [](View& v) { v.FreshList(); }, [](View& v) { v.Fill(v.n / 100); }},
};

std::unique_ptr<View> MakeView(const Figure& f, int n) {
  UseFile(n);
  auto view = std::make_unique<View>(n, f.search ? Search() : AllOfOneAccount());
  view->Fill(f.search ? n / 100 : n);
  return view;
}

void AgainstWalk(benchmark::State& state, const Figure& f, int n) {
  std::unique_ptr<View> view = MakeView(f, n);
  bool complete = true;
  bench::RoundWork work;
  work.before_baseline = [&] { view->Login(); };
  work.before_subject = [&] { f.before(*view); };
  bench::Alternate(
      state, work, [&] { complete &= bench::BareWalk() == n; }, [&] { f.run(*view); }, "view");
  if (!complete || view->wrong) state.SkipWithError("a walk or a list missed transactions");
  state.counters["per_transaction_ns"] = state.counters["view_ms"] * 1e6 / n;
}

void Growth(benchmark::State& state, const Figure& f, int n) {
  const int smaller = n / 10;
  std::unique_ptr<View> small_view = MakeView(f, smaller);
  std::unique_ptr<View> view = MakeView(f, n);
  bench::RoundWork work;
  work.before_baseline = [&] { f.before(*small_view); };
  work.before_subject = [&] { f.before(*view); };
  bench::Alternate(
      state, work, [&] { f.run(*small_view); }, [&] { f.run(*view); }, "view");
  if (small_view->wrong || view->wrong) state.SkipWithError("a list missed transactions");
  bench::SetGrowth(state);
}

const bool kRegistered = (bench::RegisterFigures(kFigures, AgainstWalk, Growth), true);

}  // namespace
