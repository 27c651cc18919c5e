#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "controls/3d_stat_ctrl.h"
#include "controls/pie_chart.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

TEST(PieChart, SharesAndTheirLabels) {
  struct Case {
    const char* name;
    std::vector<double> values;
    int count;
    std::vector<double> shares;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"1 and 3", {1, 3}, 2, {0.25, 0.75}, {"25%", "75%"}},
      {"a zero between", {1, 0, 1}, 3, {0.5, 0, 0.5}, {"50%", "0%", "50%"}},
      {"negative counts 0", {-4, 2, 6}, 3, {0, 0.25, 0.75}, {"0%", "25%", "75%"}},
      {"zero total shares equally", {0, -1, 0, 0}, 4, {0.25, 0.25, 0.25, 0.25}, {"25%", "25%", "25%", "25%"}},
      {"beyond the count", {1, 1, 5}, 2, {0.5, 0.5, 0}, {"50%", "50%", "0%"}},
      {"nothing", {3}, 0, {0}, {"0%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shares = ComputePieShares(c.values, c.count);
    for (size_t i = 0; i < c.shares.size(); ++i) {
      EXPECT_DOUBLE_EQ(shares[i], c.shares[i]) << i;
      EXPECT_EQ(PieLabel(shares[i]), c.labels[i]) << i;
    }
    for (size_t i = c.shares.size(); i < shares.size(); ++i) EXPECT_EQ(shares[i], 0.0);
  }
  EXPECT_EQ(PieLabel(1.0 / 3.0), "33%");
  EXPECT_EQ(SideColor(wnd::RGB(255, 200, 160)), wnd::RGB(191, 136, 96));
  EXPECT_EQ(SideColor(wnd::RGB(64, 65, 0)), wnd::RGB(0, 1, 0));
  EXPECT_EQ(ChartColors[3], 0x00FFFFu);
}

TEST(PieChart, SlicesRunClockwiseFromThreeOClock) {
  const wnd::Rect box{0, 0, 200, 80};  // centre (100, 40), radii 100 and 40
  EXPECT_EQ(PolarX(0.25, 100), 0);
  EXPECT_EQ(PolarY(0.25, 40), 40);  // a quarter turn is 6 o'clock
  EXPECT_EQ(PolarX(0.5, 100), -100);

  const std::array<double, 2> quarter{0.25, 0.75};
  std::vector<PieSlice> slices = LayoutPie(quarter, 2, box);
  ASSERT_EQ(slices.size(), 2u);
  EXPECT_EQ(slices[0].start, (wnd::Point{200, 40}));
  EXPECT_EQ(slices[0].end, (wnd::Point{100, 80}));
  EXPECT_EQ(slices[1].start, slices[0].end);
  EXPECT_EQ(slices[1].end, (wnd::Point{200, 40}));
  // The label sits at two thirds of the radius, in the slice's middle.
  EXPECT_EQ(slices[0].label, (wnd::Point{100 + PolarX(0.125, 66), 40 + PolarY(0.125, 26)}));

  const std::array<double, 3> halves{0.5, 0.0, 0.5};
  slices = LayoutPie(halves, 3, box);
  ASSERT_EQ(slices.size(), 2u);
  EXPECT_EQ(slices[1].index, 2);
  EXPECT_EQ(slices[0].end, (wnd::Point{0, 40}));  // they meet at 9 o'clock

  EXPECT_EQ(PieBox(wnd::Rect{0, 0, 300, 100}), (wnd::Rect{100, 30, 200, 70}));
}

// One big slice and a run of small neighbours, as a month's statistics
// often look: the big label stays where the slice puts it, the small ones
// move out of each other's way, along their own slice, or are left out.
TEST(PieChart, CrowdedLabelsMoveOutwardAlongTheirSlice) {
  const wnd::Rect area{0, 0, 400, 300};
  const wnd::Rect box = PieBox(area);  // (50, 90) to (350, 210)
  constexpr int kRim = 21;
  const wnd::Size text{24, 13};
  struct Case {
    const char* name;
    std::vector<double> shares;
    int least_shown;  // labels that must find a place
  };
  const Case cases[] = {
      {"two halves", {0.5, 0.5}, 2},
      {"one big, eight small", {0.76, 0.03, 0.03, 0.03, 0.03, 0.03, 0.03, 0.03, 0.03}, 9},
      {"twenty slivers behind a big one", {0.81, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01,
                                           0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01},
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PieSlice> slices = LayoutPie(c.shares, int(c.shares.size()), box);
    const std::vector<wnd::Rect> places =
        PlacePieLabels(slices, std::vector<wnd::Size>(slices.size(), text), box, kRim, area);
    ASSERT_EQ(places.size(), slices.size());
    // The biggest slice keeps its place at two thirds of the radius.
    EXPECT_EQ(places[0], (wnd::Rect{slices[0].label.x - 12, slices[0].label.y - 6, slices[0].label.x + 12,
                                    slices[0].label.y + 7}));
    int shown = 0;
    for (size_t i = 0; i < places.size(); ++i) {
      const wnd::Rect& r = places[i];
      if (r.IsEmpty()) continue;
      ++shown;
      EXPECT_TRUE(r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom) << i;
      for (size_t j = 0; j < i; ++j) {
        const wnd::Rect& o = places[j];
        const bool apart = o.IsEmpty() || r.right < o.left || o.right < r.left || r.bottom < o.top || o.bottom < r.top;
        EXPECT_TRUE(apart) << i << " overlaps " << j;
      }
      // The label's centre lies in its slice's direction: its angle on the
      // pie's ellipse is within the slice, give or take the text's rounding.
      const double x = (r.left + r.right) / 2.0 - (box.left + box.right) / 2.0;
      double y = (r.top + r.bottom) / 2.0 - (box.top + box.bottom) / 2.0;
      const bool moved = r.left != slices[i].label.x - 12 || r.top != slices[i].label.y - 6;
      if (moved && y > 0) y -= kRim;  // moved out in the front half: below the rim
      double turn = std::atan2(y / (box.Height() / 2.0), x / (box.Width() / 2.0)) / (2 * 3.14159265359);
      if (turn < 0) turn += 1;
      const double from = slices[i].middle - slices[i].share / 2, to = slices[i].middle + slices[i].share / 2;
      EXPECT_GT(turn, from - 0.01) << i;
      EXPECT_LT(turn, to + 0.01) << i;
    }
    EXPECT_GE(shown, c.least_shown);
  }
  // No room outside the pie: a crowded label is left out rather than drawn over another.
  const std::vector<double> tight{0.9, 0.05, 0.05};
  const std::vector<PieSlice> slices = LayoutPie(tight, 3, box);
  const std::vector<wnd::Rect> places =
      PlacePieLabels(slices, std::vector<wnd::Size>(3, text), box, kRim, wnd::Rect{50, 60, 350, 240});
  EXPECT_FALSE(places[0].IsEmpty());
  EXPECT_EQ(1, int(places[1].IsEmpty()) + int(places[2].IsEmpty()));
}

TEST(PieChart, IndicesOutsideTheSlicesDoNothing) {
  C3DStatCtrl pie;
  pie.SetValue(-1, 5);
  pie.SetValue(20, 5);
  pie.SetValue(0, 2);
  pie.SetCount(21);
  EXPECT_EQ(pie.GetCount(), 0);
  pie.SetCount(20);
  pie.ComputeShares();
  EXPECT_DOUBLE_EQ(pie.GetShare(0), 1.0);
  EXPECT_EQ(pie.GetShare(20), 0.0);
}

TEST(PieChart, RenderWithRimAndLabels) {
  C3DStatCtrl pie;
  pie.SetValue(0, 1);
  pie.SetValue(1, 3);
  pie.SetCount(2);
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    wnd::Dc dc(&image);
    pie.PaintInto(dc, wnd::Rect{0, 0, 300, 200});
  }
  image.save(QString::fromStdString(testsupport::RenderPath("pie_chart")));
  // Box (50, 60) to (250, 140): the lower right quarter is slice 0, the rest slice 1.
  EXPECT_EQ(image.pixel(230, 110), qRgb(0, 224, 0));
  EXPECT_EQ(image.pixel(80, 95), qRgb(224, 0, 0));
  EXPECT_EQ(image.pixel(200, 85), qRgb(224, 0, 0));
  // The rim below the front half in the darker colours.
  EXPECT_EQ(image.pixel(200, 145), qRgb(0, 160, 0));
  EXPECT_EQ(image.pixel(100, 145), qRgb(160, 0, 0));
  EXPECT_EQ(image.pixel(150, 50), qRgb(255, 255, 255));
}

// One slice of nearly the whole sum beside one too thin to show: the thin
// one's radial points go the same way, which would fill the whole ellipse
// in its colour over the big one. The values pass the 32-bit range.
TEST(PieChart, ANearlyWholeSliceKeepsItsColourAndRim) {
  C3DStatCtrl pie;
  pie.SetValue(0, int64_t{24000000000});  // 240 000 000.00 EUR
  pie.SetValue(1, int64_t{10000000});
  pie.SetCount(2);
  pie.ComputeShares();
  EXPECT_NEAR(pie.GetShare(0), 24000000000.0 / 24010000000.0, 1e-12);
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    wnd::Dc dc(&image);
    pie.PaintInto(dc, wnd::Rect{0, 0, 300, 200});
  }
  image.save(QString::fromStdString(testsupport::RenderPath("pie_chart_nearly_whole")));
  // Box (50, 60) to (250, 140): green all round, the rim under the whole front half dark green.
  for (const QPoint p : {QPoint(150, 80), QPoint(80, 100), QPoint(150, 125), QPoint(220, 95)}) {
    EXPECT_EQ(image.pixel(p), qRgb(0, 224, 0)) << p.x() << "," << p.y();
  }
  for (const QPoint p : {QPoint(70, 138), QPoint(150, 145), QPoint(230, 138)}) {
    EXPECT_EQ(image.pixel(p), qRgb(0, 160, 0)) << p.x() << "," << p.y();
  }
}

}  // namespace
}  // namespace controls
