#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <map>

#include "controls/line_stat_ctrl.h"
#include "controls/line_stat_layout.h"
#include "platform/clock.h"
#include "ui/printer.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"

namespace controls {
namespace {

CStatSeries Series(std::initializer_list<int> values, int type = CStatSeries::kLines, wnd::COLORREF color = 0x0000FF) {
  CStatSeries s;
  int i = 0;
  for (int v : values) s.SetValue(i++, v);
  s.SetType(type);
  s.SetColor(color);
  return s;
}

CStatSeries Series64(std::initializer_list<int64_t> values) {
  CStatSeries s;
  int i = 0;
  for (int64_t v : values) s.SetValue(i++, v);
  return s;
}

TEST(StatScale, LeadingDigits) {
  struct Case {
    double value;
    int64_t top, bottom;
  };
  // The last two: a year's sums in euros past the 32-bit range.
  for (const Case& c : {Case{345, 400, 300}, Case{999, 1000, 900}, Case{0, 1, 0}, Case{7, 8, 0}, Case{12.9, 20, 10},
                        Case{-345, -200, -400}, Case{-5, -4, -10}, Case{-12, 0, -20},
                        Case{24000000000.0, 30000000000, 20000000000}, Case{-3500000000.0, -2000000000, -4000000000}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ScaleTop(c.value), c.top);
    EXPECT_EQ(ScaleBottom(c.value), c.bottom);
  }
}

TEST(StatScale, BaseAndStepOverTheSeries) {
  struct Case {
    const char* name;
    std::vector<CStatSeries> series;
    int64_t base, step;
  };
  const Case cases[] = {
      {"0 to 345", {Series({0, 100, 345})}, 0, 40},
      {"-345 to 120 over two series", {Series({-345, 10}), Series({120})}, -400, 60},
      {"all zero", {Series({0, 0})}, 0, 1},
      {"a single -5", {Series({-5})}, -10, 1},
      {"stacked sums, minimum 0", {Series({50, 60}, CStatSeries::kStacked), Series({300, 10})}, 0, 40},
      {"stacked never above 0", {Series({500, 600}, CStatSeries::kStacked)}, 0, 70},
      {"past 32 bits", {Series({0}), Series64({24000000000})}, 0, 3000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StatScale scale = ComputeStatScale(c.series);
    EXPECT_EQ(scale.base, c.base);
    EXPECT_EQ(scale.step, c.step);
  }
  CStatSeries reference = Series({10, 20}, CStatSeries::kBarsWithReference);
  reference.ReferenceValue = 900;
  const std::vector<CStatSeries> with_reference{reference};
  EXPECT_EQ(ComputeStatScale(with_reference).base, 0);  // 10 up to 1000
  EXPECT_EQ(ComputeStatScale(with_reference).step, 100);
  // Whole values past 32 bits stay whole, in the labels too.
  const CStatSeries large = Series64({24000000000});
  EXPECT_TRUE(large.IsInteger());
  EXPECT_EQ(ValueLabelText(large, large.GetValue(0)), "24000000000");
  EXPECT_EQ(AxisLabel(StatScale{-3000000000, 3000000000}, 10), "27000000000");
}

// Chart values as the views give them: whole euros, up to the sums of a
// year past 32 bits; past +-2^53 the scale takes the value at 2^53.
constexpr double kBound = 9007199254740992.0;

TEST(StatScale, StepsInRoundNumbersFromSmallSumsToTheBound) {
  struct Case {
    double minimum, maximum;
    int64_t base, step;
  };
  const Case cases[] = {
      {0, 0, 0, 1},
      {7, 7, 0, 1},
      {60, 345, 0, 40},  // not 60 by 34
      {-345, 120, -400, 60},
      {-345, 7, -400, 50},  // up to 7, not only to 0
      {-5, 0.5, -10, 2},    // up to 1, over the half
      {-200000060, 0, -300000000, 30000000},  // up to 0, not to the top 1 that 0 gives
      {-5, -5, -10, 1},
      {97735, 98765, 90000, 1000},
      {60, 20000000, 0, 3000000},  // not 60 by 2999994: 27000006, 24000012, ...
      {20000000, 20000000, 20000000, 1000000},
      {1, 95000000, 0, 10000000},
      {-218500000, -20000000, -300000000, 30000000},  // not by 29000000
      {60, 2147483647, 0, 300000000},
      {60, 24000000000, 0, 3000000000},
      {60, kBound - 1, 0, 1000000000000000},
      {60, kBound, 0, 1000000000000000},
      {60, 1e300, 0, 1000000000000000},
      {-kBound, 60, -10000000000000000, 2000000000000000},
      {-kBound, kBound, -10000000000000000, 2000000000000000},
      {-1e300, -1e300, -10000000000000000, 200000000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << " to " << c.maximum);
    CStatSeries values;
    values.SetValue(0, c.minimum);
    values.SetValue(1, c.maximum);
    const StatScale scale = ComputeStatScale(std::vector<CStatSeries>{values});
    EXPECT_EQ(scale.base, c.base);
    EXPECT_EQ(scale.step, c.step);
  }
}

// The grid from the bounds themselves: it starts at 0 exactly when the
// bottom is not negative and ten rows from 0 reach the top, at the bound
// where they reach it just.
TEST(StatScale, RoundScaleStartsAtZeroWhereTenRowsFromThereReachTheTop) {
  struct Case {
    int64_t bottom, top, base, step;
  };
  const Case cases[] = {
      {0, 400, 0, 40},         {60, 400, 0, 40},   {60, 401, 60, 40},   {-400, 200, -400, 60},
      {90000, 100000, 90000, 1000}, {60, 30000000, 0, 3000000}, {-10, 0, -10, 1}, {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bottom << " to " << c.top);
    const StatScale s = RoundScale(c.bottom, c.top);
    EXPECT_EQ(c.base, s.base);
    EXPECT_EQ(c.step, s.step);
  }
}

// The leading digit of a step and its power of ten.
void SplitStep(int64_t step, int64_t* digit, int64_t* unit) {
  *unit = 1;
  while (step / *unit >= 10) *unit *= 10;
  *digit = step / *unit;
}

// Every pair of minimum and maximum from 1 to 9 x 10^15 either side of 0,
// with the digits 1, 2, 5 and 9 and one below each: the grid holds both, every
// line is a multiple of the step's power of ten, the step has one digit,
// and the grid leaves less than one step's power of ten times ten unused;
// where a tenth of the range is round already that is the grid.
TEST(StatScale, EveryScaleCoversItsValuesInRoundSteps) {
  std::vector<double> values{0};
  for (int64_t unit = 1; unit <= 1000000000000000; unit *= 10) {
    for (int64_t d : {1, 2, 5, 9}) {
      for (int64_t v : {d * unit, d * unit - 1}) {
        if (v == 0) continue;
        values.push_back(double(v));
        values.push_back(-double(v));
      }
    }
  }
  int pairs = 0;
  for (double lo : values) {
    for (double hi : values) {
      if (lo > hi) continue;
      ++pairs;
      const int64_t bottom = ScaleBottom(lo), top = ScaleTop(hi);
      const StatScale s = RoundScale(bottom, top);
      int64_t digit = 0, unit = 0;
      SplitStep(s.step, &digit, &unit);
      ASSERT_TRUE(digit >= 1 && digit <= 9 && digit * unit == s.step) << lo << " " << hi << " step " << s.step;
      ASSERT_EQ(0, s.base % unit) << lo << " " << hi;
      ASSERT_LE(double(s.base), lo) << hi;
      ASSERT_GE(double(s.base + 10 * s.step), hi) << lo;
      ASSERT_LT(s.base + 10 * s.step - std::max(top, bottom + 10), 10 * unit) << lo << " " << hi;
      const int64_t tenth = (top - bottom) / 10;
      int64_t tenth_digit = 0, tenth_unit = 0;
      SplitStep(std::max<int64_t>(tenth, 1), &tenth_digit, &tenth_unit);
      const bool round = (top - bottom) % 10 == 0 && tenth_digit * tenth_unit == tenth && bottom % tenth_unit == 0;
      if (round) {
        ASSERT_EQ(bottom, s.base) << lo << " " << hi;
        ASSERT_EQ(tenth, s.step) << lo << " " << hi;
      }
    }
  }
  EXPECT_GT(pairs, 8000);
}

TEST(StatSeries, IndicesOutsideTheValuesAreIgnored) {
  CStatSeries s;
  s.SetValue(-1, 5);
  s.SetValue(100, 5);
  EXPECT_EQ(s.GetCount(), 0);
  s.SetValue(99, 7);
  EXPECT_EQ(s.GetCount(), 100);
  EXPECT_EQ(s.GetValue(99), 7.0);
  EXPECT_EQ(s.GetValue(100), 0.0);
  EXPECT_TRUE(s.IsInteger());
  s.SetValue(1, 2.5);
  EXPECT_FALSE(s.IsInteger());
  s.SetCount(150);
  EXPECT_EQ(s.GetCount(), 99);
  s.SetCount(-3);
  EXPECT_EQ(s.GetValue(0), 0.0);
  s.SetLabel(100, "weg");
  s.SetLabel(-1, "weg");
  EXPECT_EQ(s.GetLabel(100), "");
  EXPECT_EQ(s.GetLabel(-1), "");
  s.SetTitle("Saldo");
  s.Reset();
  EXPECT_EQ(s.GetTitle(), "Saldo");
  EXPECT_EQ(s.GetHighlight(), -1);
  EXPECT_EQ(s.ReferenceColor, 0x0000C0u);
}

TEST(StatSeries, MonthLabelsAcrossAYearEndWithTodayHighlighted) {
  platform::ScopedFixedClock clock(2011, 3, 10);
  CStatSeries s;
  s.SetMonthLabels(store::CDatum(1, 11, 2010));
  const std::vector<std::string> expected{"Nov'10", "Dez", "Jan'11", "Feb", "M\xE4r", "Apr"};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s.GetLabel(int(i)), expected[i]) << i;
  EXPECT_EQ(s.GetLabel(14), "Jan'12");
  EXPECT_EQ(s.GetHighlight(), 4);
  // Today more than 99 months after the start: no position is today.
  CStatSeries old;
  old.SetMonthLabels(store::CDatum(1, 1, 1990));
  EXPECT_EQ(old.GetHighlight(), -1);
}

// Fixed figures: every character 10 wide and 10 high.
wnd::Size FixedExtent(std::string_view text) { return wnd::Size{int(text.size()) * 10, 10}; }

TEST(LineStatLayout, ColumnsRowsAndPoints) {
  const std::vector<CStatSeries> lines{Series({0, 100, 345})};
  // Too narrow for the positions: six digits a column, the picture scrolls.
  LineStatLayout l = ComputeLineStatLayout(lines, 200, 300, false, FixedExtent);
  EXPECT_EQ(l.axis_width, 70);
  EXPECT_EQ(l.text_height, 12);
  EXPECT_EQ(l.row_height, (300 - 12) / 11);
  EXPECT_EQ(l.column_width, 60);  // six digits
  EXPECT_EQ(l.picture, (wnd::Rect{0, 0, 269, 300}));
  EXPECT_EQ(l.plot, (wnd::Rect{30, 13, 209, 26 * 10 + 13}));
  EXPECT_EQ(ValueToPoint(l, 0, 0), (wnd::Point{30, 13 + 260}));
  EXPECT_EQ(ValueToPoint(l, 2, 400), (wnd::Point{150, 13}));
  // With room to spare the columns widen until the positions fill the width
  // less the axis, and the grid ends half a column after the last point;
  // print keeps the digits' width.
  l = ComputeLineStatLayout(lines, 400, 300, false, FixedExtent);
  EXPECT_EQ(l.column_width, 73);  // 331 * 2 / (2 * 3 + 3)
  EXPECT_EQ(l.picture, (wnd::Rect{0, 0, 330, 300}));
  EXPECT_EQ(l.plot, (wnd::Rect{36, 13, 36 + 2 * 73 + 36, 273}));
  EXPECT_EQ(ValueToPoint(l, 2, 400), (wnd::Point{182, 13}));
  EXPECT_EQ(ComputeLineStatLayout(lines, 400, 300, true, FixedExtent).column_width, 60);
  // A long value widens the digits; bars take one zero per series and a gap.
  const std::vector<CStatSeries> wide{Series({1234567})};
  EXPECT_EQ(ComputeLineStatLayout(wide, 400, 300, false, FixedExtent).digits, 8);
  const std::vector<CStatSeries> bars{Series({0, 5}, CStatSeries::kBars), Series({3, 4})};
  l = ComputeLineStatLayout(bars, 200, 300, false, FixedExtent);
  EXPECT_EQ(l.bar_width, 40);
  EXPECT_EQ(l.column_width, 90);
  EXPECT_EQ(ComputeLineStatLayout(bars, 400, 300, true, FixedExtent).bar_width, 30);
  // Widened, the grid closes the last group's column.
  const LineStatLayout spread = ComputeLineStatLayout(bars, 400, 300, false, FixedExtent);
  EXPECT_EQ(spread.column_width, 94);
  EXPECT_EQ(spread.plot.right, spread.plot.left + 2 * 94);
  // A bar at the grid base is still 3 units high.
  EXPECT_EQ(ValueToPoint(l, 0, 0).y, l.plot.bottom - 3);
}

// The axis is as wide as its widest label and a digit's room, the top line's
// included: from 95000000 the scale runs to 100000000, one digit more than
// the line below it.
TEST(LineStatLayout, TheAxisHoldsItsWidestLabel) {
  struct Case {
    const char* name;
    std::vector<CStatSeries> series;
    int axis_width;
  };
  const Case cases[] = {
      {"short labels: the width of 0000000", {Series({0, 100, 345})}, 70},
      {"the top line \"100000000\"", {Series({0, 95000000})}, (90 + 10) * 7 / 6 + 1},
      {"the bottom line \"-300000000\"", {Series({-218500000, -20000000})}, (100 + 10) * 7 / 6 + 1},
      {"the bound, \"10000000000000000\" on top", {Series64({60, int64_t(kBound)})}, (170 + 10) * 7 / 6 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.axis_width, ComputeLineStatLayout(c.series, 600, 300, false, FixedExtent).axis_width);
  }
}

// Scrolled to any first column, no x label stands cut at the axis: each
// lies wholly left of the part in view or begins in it, the first column's
// within its first column.
TEST(LineStatLayout, AFirstColumnInViewShowsItsLabelWhole) {
  const std::vector<CStatSeries> bars{Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, CStatSeries::kBars),
                                      Series({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})};
  CStatSeries against = Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, CStatSeries::kBarsWithReference);
  against.ReferenceValue = 6;
  const std::vector<CStatSeries> bars_with_reference{against};
  const std::vector<CStatSeries> lines{Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})};
  for (const auto* series : {&bars, &bars_with_reference, &lines}) {
    const LineStatLayout l = ComputeLineStatLayout(*series, 300, 300, false, FixedExtent);
    SCOPED_TRACE(l.type);
    ASSERT_EQ(12, l.count);
    // A label stands centred under its group of bars, which fills the column
    // right of the grid line, or under its point of the line.
    const int centre = series == &lines ? 0 : l.column_width / 2;
    for (int t = 0; t < l.count; ++t) {
      const wnd::Rect box = XLabelRect(l, t);
      EXPECT_EQ(ValueToPoint(l, t, 1).x + centre, (box.left + box.right) / 2) << "label " << t;
    }
    for (int first = 0; first < l.count; ++first) {
      const int edge = PictureLeft(l, first);
      const wnd::Rect own = XLabelRect(l, first);
      EXPECT_TRUE(own.left >= edge && own.left < edge + l.column_width) << "first column " << first;
      for (int t = 0; t < l.count; ++t) {
        const wnd::Rect box = XLabelRect(l, t);
        EXPECT_TRUE(box.right <= edge || box.left >= edge) << "label " << t << " at first column " << first;
      }
    }
  }
}

// Neighbouring value labels of lines never touch: a column is at least the
// widest label's box and a gap of half a digit.
TEST(LineStatLayout, AColumnHoldsItsWidestValueLabelAndAGap) {
  struct Case {
    const char* name;
    std::vector<CStatSeries> series;
    bool printing;
    int column_width;
  };
  const Case cases[] = {
      {"digits suffice", {Series({0, 100, 345})}, false, 60},
      // "-98765": 60 + 3 wide, a box of 2 x 33, and 5 more.
      {"a sign and five digits", {Series({-98765, 98765})}, false, 71},
      {"the same in print", {Series({-98765, 98765})}, true, 71},
      {"stacked sums", {Series({-98765, 0}, CStatSeries::kStacked), Series({10, 0})}, false, 71},
      {"bars keep their digits", {Series({-98765, 98765}, CStatSeries::kBars)}, false, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.column_width, ComputeLineStatLayout(c.series, 100, 300, c.printing, FixedExtent).column_width);
  }
}

TEST(LineStatLayout, ValueLabelsGoWhereTheLineLeavesRoom) {
  const std::vector<CStatSeries> series{Series({200, 150, 300, 200, 100})};
  const LineStatLayout l = ComputeLineStatLayout(series, 600, 300, false, FixedExtent);
  struct Case {
    int i;
    bool above;
    int alignment;
  };
  // 150 is lower than both neighbours: below. 300 is lower than neither:
  // above. The second 200 is lower than before only: above, right-aligned.
  for (const Case& c : {Case{1, false, 1}, Case{2, true, 1}, Case{3, true, 2}, Case{0, true, 1}}) {
    SCOPED_TRACE(c.i);
    const ValueLabel label = GetValueLabelRect(l, series, c.i, "100", FixedExtent);
    const int py = ValueToPoint(l, c.i, series[0].GetValue(c.i)).y;
    EXPECT_EQ(label.rect.top, c.above ? py - l.text_height : py + 2);
    EXPECT_EQ(label.alignment, c.alignment);
  }
  EXPECT_EQ(ValueLabelText(series[0], 12.0), "12");
  CStatSeries real;
  real.SetValue(0, 12.5);
  EXPECT_EQ(ValueLabelText(real, 12.5), "12.50");
}

class ChartTest : public testing::Test {
 protected:
  QImage Draw(CLineStatCtrl& chart, int w, int h, const std::string& name) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      wnd::Dc dc(&image);
      chart.Paint(dc, wnd::Rect{0, 0, w, h});
    }
    if (!name.empty()) image.save(QString::fromStdString(testsupport::RenderPath(name)));
    return image;
  }
  static int Count(const QImage& image, const std::function<bool(QRgb)>& test, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y));
    }
    return n;
  }
};

TEST_F(ChartTest, LineChartWithTodayRedAndRinged) {
  platform::ScopedFixedClock clock(2011, 1, 20);
  CStatSeries balance = Series({120, 345, 200, 80, 150, 300});
  balance.SetMonthLabels(store::CDatum(1, 11, 2010));
  CStatSeries other = Series({50, 60, 70, 80, 90, 100}, CStatSeries::kLines, wnd::RGB(0, 160, 0));
  CLineStatCtrl chart;
  chart.AddSeries(balance);
  chart.AddSeries(other);
  const QImage image = Draw(chart, 520, 260, "line_stat_lines");
  const LineStatLayout& l = chart.layout();
  EXPECT_EQ(l.scale.step, 40);  // 50 up to 400, from 0
  // The first series lies on top, red; the second is green.
  const wnd::Point p1 = ValueToPoint(l, 1, 345);
  EXPECT_EQ(image.pixel(p1.x + l.axis_width, p1.y), qRgb(255, 0, 0));
  EXPECT_GT(Count(image, [](QRgb c) { return c == qRgb(0, 160, 0); }), 100);
  // January is today: its label is red, its value label ringed in yellow.
  const int jan_x = 2 * l.column_width + l.plot.left + l.axis_width;
  EXPECT_GT(Count(image, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; },
                  QRect(jan_x - l.column_width / 2, 260 - l.text_height - 2, l.column_width, l.text_height)), 5);
  EXPECT_GT(Count(image, [](QRgb c) { return c == qRgb(255, 255, 0); }), 20);
  // The axis labels the scale: a black axis line at its right edge.
  EXPECT_EQ(image.pixel(l.axis_width - 1, l.plot.top + 2 * l.row_height), qRgb(0, 0, 0));
}

TEST_F(ChartTest, TwoBarSeriesStandSideBySide) {
  CLineStatCtrl chart;
  chart.AddSeries(Series({300, 120, 0}, CStatSeries::kBars, wnd::RGB(0, 0, 224)));
  chart.AddSeries(Series({200, 250, 90}, CStatSeries::kBars, wnd::RGB(224, 0, 0)));
  const QImage image = Draw(chart, 520, 260, "line_stat_bars");
  const LineStatLayout& l = chart.layout();
  const int x0 = l.plot.left + l.axis_width;
  const int y = l.plot.bottom - 5;
  const int offset = (l.column_width - 2 * l.bar_width) / 2;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int left = x0 + i * l.column_width + offset;
    EXPECT_EQ(image.pixel(left + l.bar_width / 2, y), qRgb(0, 0, 224)) << "the first series left";
    EXPECT_EQ(image.pixel(left + l.bar_width + l.bar_width / 2, y), qRgb(224, 0, 0));
  }
  // The zero bar is 3 units high.
  const int zero_left = x0 + 2 * l.column_width + offset + l.bar_width / 2;
  EXPECT_EQ(image.pixel(zero_left, l.plot.bottom - 2), qRgb(0, 0, 224));
  EXPECT_EQ(image.pixel(zero_left, l.plot.bottom - 5), qRgb(255, 255, 255));
}

TEST_F(ChartTest, ScrollRangeAndSeriesLimits) {
  QWidget parent;
  CLineStatCtrl chart;
  ASSERT_TRUE(chart.CreateChild(&parent, wnd::Rect{0, 0, 300, 200}, 1, wnd::WS_VISIBLE | wnd::WS_HSCROLL));
  chart.AddSeries(Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  Draw(chart, 200, 200, "");  // too narrow to widen the columns
  const LineStatLayout l = chart.layout();
  // Client width plus axis width holding eight columns: 12 - 8 + 2.
  const int width = 8 * l.column_width - l.axis_width;
  chart.OnSize(width, 200);
  Draw(chart, width, 200, "");
  EXPECT_EQ(chart.GetLastScrollPos(), 6);
  auto* owner = dynamic_cast<wnd::OwnerDrawWidget*>(chart.widget());
  ASSERT_TRUE(owner && owner->scroll_bar(wnd::SB_HORZ));
  QScrollBar* bar = owner->scroll_bar(wnd::SB_HORZ);
  EXPECT_EQ(bar->maximum(), 6);
  for (int i = 0; i < 10; ++i) chart.OnHScroll(wnd::SB_LINERIGHT, 0);
  EXPECT_EQ(chart.GetFirstColumn(), 6);
  EXPECT_EQ(bar->value(), 6);
  chart.OnHScroll(0, 0);
  EXPECT_EQ(chart.GetFirstColumn(), 5);
  chart.OnHScroll(5, 99);
  EXPECT_EQ(chart.GetFirstColumn(), 6);
  chart.ScrollTo(1, false);
  EXPECT_EQ(chart.GetFirstColumn(), 0);

  for (int i = 0; i < 12; ++i) chart.AddSeries(Series({i}));
  EXPECT_EQ(chart.GetSeriesCount(), CLineStatCtrl::kMaxSeries);
  chart.RemoveSeries(10);
  chart.RemoveSeries(0);
  EXPECT_EQ(chart.GetSeriesCount(), 9);
  EXPECT_EQ(chart.Series()[0].GetValue(0), 0.0);
  // A series after RemoveAll replaces the picture at the next paint.
  chart.RemoveAll();
  chart.AddSeries(Series({1000, 2000}));
  Draw(chart, 600, 200, "");
  EXPECT_EQ(chart.layout().scale.step, 200);
}

class ChartPrintTest : public ChartTest {
 protected:
  void SetUp() override {
    pdf_ = (dir_.path() / "chart.pdf").string();
    CPrinter::SetPdfOutput(pdf_);
  }
  void TearDown() override { CPrinter::SetPdfOutput(""); }
  testsupport::ScratchDir dir_;
  std::string pdf_;
};

const testsupport::PdfWord* FindWord(const std::vector<testsupport::PdfWord>& words, const std::string& text) {
  for (const auto& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

TEST_F(ChartPrintTest, BarPageWithTitleLegendAndTypeSizes) {
  platform::ScopedFixedClock clock(2011, 6, 1);
  CStatSeries income = Series({300, 120, 80, 150, 40}, CStatSeries::kBars, wnd::RGB(0, 160, 0));
  income.SetMonthLabels(store::CDatum(1, 11, 2010));
  income.SetTitle("Einnahmen");
  CStatSeries costs = Series({200, 250, 90, 60, 20}, CStatSeries::kBars, wnd::RGB(200, 0, 0));
  costs.SetTitle("Ausgaben");
  CStatSeries third = Series({10, 20, 30, 40, 50}, CStatSeries::kBars, wnd::RGB(0, 0, 200));
  third.SetTitle("Sonstiges");
  CLineStatCtrl chart;
  for (const CStatSeries& s : {income, costs, third}) chart.AddSeries(s);
  ASSERT_TRUE(chart.Print("", 0));

  const std::string info = testsupport::RunForOutput("pdfinfo " + testsupport::ShellQuote(pdf_));
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;  // landscape A4
  const auto words = testsupport::PdfWords(pdf_);
  ASSERT_FALSE(words.empty()) << "pdftotext missing? run scripts/deps.sh";
  const auto* title = FindWord(words, "Statistik");
  const auto* legend = FindWord(words, "Einnahmen");
  const auto* month = FindWord(words, "Nov'10");
  const auto* bar = FindWord(words, "300");
  ASSERT_TRUE(title && legend && month && bar && FindWord(words, "Ausgaben") && FindWord(words, "Sonstiges"))
      << testsupport::PdfText(pdf_);
  // Heights of the type: about 1.15 of the point size.
  EXPECT_NEAR(title->y1 - title->y0, 16 * 1.15, 1.5);
  EXPECT_NEAR(legend->y1 - legend->y0, 10 * 1.15, 1.0);
  EXPECT_NEAR(month->y1 - month->y0, 8 * 1.15, 1.0);
  EXPECT_NEAR(bar->y1 - bar->y0, 5 * 1.15, 1.0);
  // Centred title; the legend side by side in series order, below the chart.
  EXPECT_NEAR((title->x0 + title->x1) / 2, 421, 3);
  EXPECT_LT(legend->x1, FindWord(words, "Ausgaben")->x0);
  EXPECT_LT(FindWord(words, "Ausgaben")->x1, FindWord(words, "Sonstiges")->x0);
  EXPECT_GT(legend->y0, month->y1);
  // Margins: nothing left of 10 mm, the legend above 10 mm from the bottom.
  for (const auto& w : words) EXPECT_GE(w.x0, 10 * 72 / 25.4 - 0.5) << w.text;
  EXPECT_LT(legend->y1, 595 - 10 * 72 / 25.4);

  const std::string png = testsupport::RenderPath("line_stat_print_bars");
  ASSERT_TRUE(testsupport::PdfPageToPng(pdf_, 1, 100, png));
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(Count(image, [](QRgb c) { return c == qRgb(0, 160, 0); }), 300);
  EXPECT_GT(Count(image, [](QRgb c) { return c == qRgb(200, 0, 0); }), 300);
}

TEST_F(ChartPrintTest, LinePageFromAFirstColumnAndAnEmptyChart) {
  platform::ScopedFixedClock clock(2011, 6, 1);
  CStatSeries balance = Series({125, 345, 200, 80, 150, 300});
  balance.SetMonthLabels(store::CDatum(1, 11, 2010));
  balance.SetTitle("Saldo");
  CLineStatCtrl chart;
  chart.AddSeries(balance);
  ASSERT_TRUE(chart.Print("Verm\xF6gensentwicklung 2011", 3));
  const auto words = testsupport::PdfWords(pdf_);
  EXPECT_TRUE(FindWord(words, "Vermögensentwicklung"));
  for (const char* gone : {"Nov'10", "Dez", "Jan'11", "125", "345"}) EXPECT_FALSE(FindWord(words, gone)) << gone;
  for (const char* kept : {"Feb", "M\xC3\xA4r", "Apr", "400", "80", "Saldo"}) EXPECT_TRUE(FindWord(words, kept)) << kept;
  // A month's label stands under its value on this page too, within half the
  // room between two months.
  const auto* march = FindWord(words, "M\xC3\xA4r");
  const auto* april = FindWord(words, "Apr");
  ASSERT_TRUE(march && april);
  auto centre = [](const testsupport::PdfWord* w) { return (w->x0 + w->x1) / 2; };
  const double half = (centre(april) - centre(march)) / 2;
  ASSERT_GT(half, 5);
  for (const auto& [month, value] : {std::pair{march, "150"}, std::pair{april, "300"}}) {
    const auto* shown = FindWord(words, value);
    ASSERT_TRUE(shown) << value;
    EXPECT_NEAR(centre(month), centre(shown), half) << value;
  }
  const std::string png = testsupport::RenderPath("line_stat_print_lines");
  ASSERT_TRUE(testsupport::PdfPageToPng(pdf_, 1, 100, png));

  CLineStatCtrl empty;
  ASSERT_TRUE(empty.Print("Leer", 0));
  const auto empty_words = testsupport::PdfWords(pdf_);
  EXPECT_TRUE(FindWord(empty_words, "Leer"));
  EXPECT_TRUE(FindWord(empty_words, "0"));  // the axis
}

TEST_F(ChartPrintTest, JobThatCannotStartPrintsNothing) {
  CPrinter::SetPdfOutput((dir_.path() / "fehlt" / "x.pdf").string());
  CLineStatCtrl chart;
  chart.AddSeries(Series({1, 2}));
  EXPECT_FALSE(chart.Print("Titel", 0));
}

}  // namespace
}  // namespace controls
