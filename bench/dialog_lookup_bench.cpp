// Control lookup benchmark: a view of n controls, every control looked up by
// its id once (n lookups, as a view does when it lays itself out again on a
// resize), against a scan of a plain array of the same ids, and a whole
// Z-order walk. Both sides grow as n squared (n lookups of n children); the
// ratio line shows that one GetDlgItem stays a constant factor of one array
// scan from 50 to 400 controls, that is linear in the controls. Both sides of
// the ratio are timed in alternating rounds (bench/alternate.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/alternate.h"
#include "wnd/window.h"

namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "dialog_lookup_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

constexpr int kFirstId = 1000;

std::unique_ptr<QWidget> MakeView(int controls) {
  App();
  auto view = std::make_unique<QWidget>();
  for (int i = 0; i < controls; ++i) {
    auto* label = new QLabel(view.get());
    wnd::SetDlgCtrlID(label, kFirstId + i);
    wnd::PlaceAtBottom(label);
  }
  return view;
}

int LookUpAll(const QWidget* view, int controls) {
  int found = 0;
  for (int i = 0; i < controls; ++i) found += wnd::GetDlgItem(view, kFirstId + i) != nullptr;
  return found;
}

// The floor: the same scans over a plain array of the children's ids.
int ScanAll(const std::vector<int>& ids, int controls) {
  int found = 0;
  for (int i = 0; i < controls; ++i) {
    for (int id : ids) {
      if (id == kFirstId + i) {
        ++found;
        break;
      }
    }
  }
  return found;
}

void BM_GetDlgItemOverScanRatio(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto view = MakeView(n);
  std::vector<int> ids;
  for (QObject* o : view->children()) ids.push_back(wnd::GetDlgCtrlID(qobject_cast<QWidget*>(o)));
  bench::Alternate(
      state, [&] { benchmark::DoNotOptimize(ScanAll(ids, n)); },
      [&] { benchmark::DoNotOptimize(LookUpAll(view.get(), n)); }, "lookups", 1e6, "us");
}
BENCHMARK(BM_GetDlgItemOverScanRatio)->Arg(50)->Arg(200)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ZOrderWalk(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto view = MakeView(n);
  for (auto _ : state) {
    int seen = 0;
    for (QWidget* c = wnd::GetFirstChild(view.get()); c; c = wnd::GetNextSibling(c)) ++seen;
    benchmark::DoNotOptimize(seen);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ZOrderWalk)->RangeMultiplier(2)->Range(50, 800)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
