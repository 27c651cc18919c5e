// List benchmark: 100,000 rows of five columns. Filling the list, sorting by a
// date column and by an amount column against std::stable_sort of the same
// rows by keys parsed beforehand (goal: at most 2.5x), the markup list's own
// Sort against the bare sort of its rows (goal: at most 1.2x), and painting
// one screen of rows against plain QPainter::drawText of the same cell texts.
// Each ratio's two sides are measured in alternating rounds of one run and
// the figure is the ratio of their medians (`ratio`, `cpu_ratio`).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/alternate.h"
#include "lists/list_sort.h"
#include "lists/new_list_ctrl3.h"
#include "wnd/fonts.h"
#include "wnd/qt_text.h"
#include "store/datum.h"

namespace {

constexpr int kRows = 100000;

QApplication* App() {
  static int argc = 1;
  static char name[] = "list_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

std::string DateText(int i) {
  int day = 1 + (i * 7) % 28, month = 1 + (i * 13) % 12, year = 2000 + (i * 31) % 26;
  return (day < 10 ? "0" : "") + std::to_string(day) + "." + (month < 10 ? "0" : "") + std::to_string(month) + "." +
         std::to_string(year);
}

std::string AmountText(int i) {
  int cents = int((int64_t(i) * 7919) % 2000000) - 1000000;
  std::string s = std::to_string(std::abs(cents) / 100) + "," + std::to_string(100 + std::abs(cents) % 100).substr(1);
  return (cents < 0 ? "-" : "") + s;
}

void Fill(lists::ListModel& m) {
  m.SetColumnCount(5);
  m.SetColumn(0, "Datum", lists::LVCFMT_LEFT, lists::kColDateDesc);
  m.SetColumn(1, "Text", lists::LVCFMT_LEFT, lists::kColText);
  m.SetColumn(2, "Betrag", lists::LVCFMT_RIGHT, lists::kColNumberAsc);
  m.SetColumn(3, "Konto", lists::LVCFMT_LEFT, lists::kColTrailingAsc);
  m.SetColumn(4, "Notiz", lists::LVCFMT_LEFT, lists::kColText);
  for (int i = 0; i < kRows; ++i) {
    int r = m.InsertRow(DateText(i), -1);
    m.PutCellText(r, 1, "Buchung " + std::to_string(i));
    m.PutCellText(r, 2, AmountText(i));
    m.PutCellText(r, 3, "Konto " + std::to_string(i % 97));
    m.PutCellText(r, 4, "Notiz");
    m.SetItemData(r, i);
  }
}

void BM_Fill(benchmark::State& state) {
  for (auto _ : state) {
    lists::ListModel m;
    Fill(m);
    benchmark::DoNotOptimize(m.RowCount());
  }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
  lists::ListModel base;
  Fill(base);
  int column = int(state.range(0));
  lists::ListModel m;
  for (auto _ : state) {
    // The last round's rows are freed here too, outside the clock.
    state.PauseTiming();
    m = base;
    state.ResumeTiming();
    lists::SortRows(m, column, nullptr);
    benchmark::DoNotOptimize(m.GetItemData(0));
  }
}
BENCHMARK(BM_SortByColumn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The baseline: keys parsed before the clock runs, then std::stable_sort. The
// date column is descending with ties by descending item data, as the list
// orders it; ~data reverses the order of the tie without overflow.
struct PreparsedRow {
  double key;
  int32_t tie;
  int32_t data;
};

std::vector<PreparsedRow> Preparse(const lists::ListModel& base, int column) {
  std::vector<PreparsedRow> rows;
  for (int r = 0; r < base.RowCount(); ++r) {
    double key;
    if (column == 0) {
      store::CDatum d;
      d.Parse(base.CellText(r, 0));
      key = -(d.GetYear() * 10000.0 + d.GetMonth() * 100 + d.GetDay());
    } else {
      std::string t = base.GetCellText(r, column);
      std::replace(t.begin(), t.end(), ',', '.');
      key = lists::ParseSortNumber(t);
    }
    const int32_t data = base.GetItemData(r);
    rows.push_back({key, column == 0 ? ~data : data, data});
  }
  return rows;
}

void StableSortPreparsed(std::vector<PreparsedRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const PreparsedRow& a, const PreparsedRow& b) {
    return a.key < b.key || (a.key == b.key && a.tie < b.tie);
  });
}

void BM_StableSortPreparsed(benchmark::State& state) {
  lists::ListModel base;
  Fill(base);
  const std::vector<PreparsedRow> rows = Preparse(base, int(state.range(0)));
  std::vector<PreparsedRow> copy;
  for (auto _ : state) {
    state.PauseTiming();
    copy = rows;
    state.ResumeTiming();
    StableSortPreparsed(copy);
    benchmark::DoNotOptimize(copy.front().data);
  }
}
BENCHMARK(BM_StableSortPreparsed)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// Both sorts in alternating rounds, each on rows set up afresh outside the
// clock; the figure is the ratio of the medians, the time reported the list's.
void BM_SortOverStableSortRatio(benchmark::State& state) {
  lists::ListModel base;
  Fill(base);
  const int column = int(state.range(0));
  const std::vector<PreparsedRow> rows = Preparse(base, column);
  lists::ListModel m;
  std::vector<PreparsedRow> copy;
  bench::RoundWork work;
  work.before_baseline = [&] { copy = rows; };
  work.before_subject = [&] { m = base; };
  // Both must give the same order; a sort that is fast and wrong is no figure.
  work.after = [&] {
    for (int r = 0; r < kRows; ++r) {
      if (m.GetItemData(r) != copy[size_t(r)].data) {
        state.SkipWithError("list order differs from the baseline's");
        break;
      }
    }
  };
  bench::Alternate(
      state, work, [&] { StableSortPreparsed(copy); }, [&] { lists::SortRows(m, column, nullptr); }, "list");
}
BENCHMARK(BM_SortOverStableSortRatio)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The markup list's own Sort (through the texts it shows) against the bare
// sort of the same rows by their stored texts, which hold no markup here.
void BM_ControlSortOverBareSortRatio(benchmark::State& state) {
  App();
  QWidget parent;
  lists::CNewListCtrl3 list;
  list.Create(&parent, wnd::Rect{0, 0, 600, 400}, 1);
  lists::ListModel base;
  Fill(base);
  const int column = int(state.range(0));
  lists::ListModel m;
  bench::RoundWork work;
  work.before_baseline = [&] { m = base; };
  work.before_subject = [&] { list.model() = base; };
  work.after = [&] {
    for (int r = 0; r < kRows; ++r) {
      if (m.GetItemData(r) != list.model().GetItemData(r)) {
        state.SkipWithError("the control's order differs from the bare sort's");
        break;
      }
    }
  };
  bench::Alternate(
      state, work, [&] { lists::SortRows(m, column, nullptr); }, [&] { list.Sort(column); }, "control");
}
BENCHMARK(BM_ControlSortOverBareSortRatio)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr int kScreenRows = 40;

// One screen of the list through its own painting, and the same cell texts
// in the same cells with plain QPainter::drawText and the same font.
struct PaintFixture {
  QWidget parent;
  lists::CNewListCtrl3 list;
  QImage list_image{600, kScreenRows * 17, QImage::Format_RGB32};
  QImage plain_image{600, kScreenRows * 17, QImage::Format_RGB32};
  QFont font = wnd::ToQFont(wnd::PointFont("MS Shell Dlg", 8));

  PaintFixture() {
    list.Create(&parent, wnd::Rect{0, 0, 600, kScreenRows * 17}, 1);
    Fill(list.model());
    for (int c = 0; c < 5; ++c) list.model().SetShownWidth(c, 120);
  }

  void PaintList() {
    QPainter p(&list_image);
    wnd::Dc dc(&p);
    list.PaintRows(dc, 0, kScreenRows - 1, 0);
  }

  void PaintPlain() {
    const lists::ListModel& m = list.model();
    QPainter p(&plain_image);
    p.setFont(font);
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < 5; ++c) {
        p.drawText(QRect(c * 120, r * 17, 120, 17), Qt::AlignVCenter | Qt::AlignLeft,
                   wnd::ToQString(m.CellText(r, c)));
      }
    }
  }
};

void BM_PaintScreen(benchmark::State& state) {
  App();
  PaintFixture f;
  for (auto _ : state) f.PaintList();
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMicrosecond);

void BM_PlainDrawText(benchmark::State& state) {
  App();
  PaintFixture f;
  for (auto _ : state) f.PaintPlain();
}
BENCHMARK(BM_PlainDrawText)->Unit(benchmark::kMicrosecond);

// Both paints in alternating rounds; the time reported is the list's.
void BM_PaintOverDrawTextRatio(benchmark::State& state) {
  App();
  PaintFixture f;
  bench::Alternate(state, [&] { f.PaintPlain(); }, [&] { f.PaintList(); }, "list", 1e6, "us");
}
BENCHMARK(BM_PaintOverDrawTextRatio)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
