// List benchmark: 100,000 rows of five columns. Filling the list, sorting by a
// date column and by an amount column against std::stable_sort of the same
// rows by keys parsed beforehand, and painting one screen of rows against
// plain QPainter::drawText of the same cell texts, each baseline in the same
// run so the ratio is the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/list_sort.h"
#include "controls/new_list_ctrl3.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_text.h"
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

void Fill(controls::ListModel& m) {
  m.SetColumnCount(5);
  m.SetColumn(0, "Datum", controls::LVCFMT_LEFT, controls::kColDateDesc);
  m.SetColumn(1, "Text", controls::LVCFMT_LEFT, controls::kColText);
  m.SetColumn(2, "Betrag", controls::LVCFMT_RIGHT, controls::kColNumberAsc);
  m.SetColumn(3, "Konto", controls::LVCFMT_LEFT, controls::kColTrailingAsc);
  m.SetColumn(4, "Notiz", controls::LVCFMT_LEFT, controls::kColText);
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
    controls::ListModel m;
    Fill(m);
    benchmark::DoNotOptimize(m.RowCount());
  }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
  controls::ListModel base;
  Fill(base);
  int column = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    controls::ListModel m = base;
    state.ResumeTiming();
    controls::SortRows(m, column, nullptr);
    benchmark::DoNotOptimize(m.GetItemData(0));
  }
}
BENCHMARK(BM_SortByColumn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The baseline: keys parsed before the clock runs, then std::stable_sort.
void BM_StableSortPreparsed(benchmark::State& state) {
  controls::ListModel base;
  Fill(base);
  int column = int(state.range(0));
  struct Row {
    double key;
    int32_t data;
  };
  std::vector<Row> rows;
  for (int r = 0; r < kRows; ++r) {
    double key;
    if (column == 0) {
      store::CDatum d;
      d.Parse(base.CellText(r, 0));
      key = -(d.GetYear() * 10000.0 + d.GetMonth() * 100 + d.GetDay());
    } else {
      std::string t = base.GetCellText(r, column);
      std::replace(t.begin(), t.end(), ',', '.');
      key = controls::ParseSortNumber(t);
    }
    rows.push_back({key, base.GetItemData(r)});
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Row> copy = rows;
    state.ResumeTiming();
    std::stable_sort(copy.begin(), copy.end(), [](const Row& a, const Row& b) {
      return a.key < b.key || (a.key == b.key && a.data < b.data);
    });
    benchmark::DoNotOptimize(copy.front().data);
  }
}
BENCHMARK(BM_StableSortPreparsed)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

constexpr int kScreenRows = 40;

void BM_PaintScreen(benchmark::State& state) {
  App();
  QWidget parent;
  controls::CNewListCtrl3 list;
  list.Create(&parent, wnd::Rect{0, 0, 600, kScreenRows * 17}, 1);
  Fill(list.model());
  for (int c = 0; c < 5; ++c) list.model().SetShownWidth(c, 120);
  QImage img(600, kScreenRows * 17, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&img);
    wnd::Dc dc(&p);
    list.PaintRows(dc, 0, kScreenRows - 1, 0);
  }
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMicrosecond);

void BM_PlainDrawText(benchmark::State& state) {
  App();
  controls::ListModel m;
  Fill(m);
  QImage img(600, kScreenRows * 17, QImage::Format_RGB32);
  QFont font = wnd::ToQFont(wnd::PointFont("MS Shell Dlg", 8));
  for (auto _ : state) {
    QPainter p(&img);
    p.setFont(font);
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < 5; ++c) {
        p.drawText(QRect(c * 120, r * 17, 120, 17), Qt::AlignVCenter | Qt::AlignLeft,
                   wnd::ToQString(m.CellText(r, c)));
      }
    }
  }
}
BENCHMARK(BM_PlainDrawText)->Unit(benchmark::kMicrosecond);

}  // namespace
