#include "controls/pie_chart.h"

#include <algorithm>
#include <cmath>

#include "platform/printf_format.h"

namespace controls {

namespace {
constexpr double kPi = 3.14159265359;
}

std::array<double, kPieSlices> ComputePieShares(std::span<const double> values, int count) {
  std::array<double, kPieSlices> shares{};
  count = std::clamp(count, 0, std::min(kPieSlices, int(values.size())));
  double total = 0.0;
  for (int i = 0; i < count; ++i) total += values[size_t(i)] >= 0 ? values[size_t(i)] : 0.0;
  for (int i = 0; i < count; ++i) {
    if (total == 0.0) shares[size_t(i)] = 1.0 / count;
    else shares[size_t(i)] = values[size_t(i)] < 0 ? 0.0 : values[size_t(i)] / total;
  }
  return shares;
}

wnd::COLORREF SideColor(wnd::COLORREF c) {
  auto lower = [](int v) { return v <= 64 ? 0 : v - 64; };
  return wnd::RGB(lower(wnd::GetRValue(c)), lower(wnd::GetGValue(c)), lower(wnd::GetBValue(c)));
}

std::string PieLabel(double share) { return platform::FormatPrintf("%.0lf%%", share * 100.0); }

int PolarX(double a, int r) { return int(std::trunc(r * std::cos(2 * kPi * a))); }
int PolarY(double a, int r) { return int(std::trunc(r * std::sin(2 * kPi * a))); }

std::vector<PieSlice> LayoutPie(std::span<const double> shares, int count, const wnd::Rect& box) {
  count = std::clamp(count, 0, std::min(kPieSlices, int(shares.size())));
  const int rx = box.Width() / 2, ry = box.Height() / 2;
  const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
  std::vector<PieSlice> slices;
  double s = 0.0;
  for (int i = 0; i < count; ++i) {
    const double share = shares[size_t(i)];
    if (!(share > 0)) continue;
    const double before = s;
    s += share;
    const double m = before + share / 2;
    PieSlice slice;
    slice.index = i;
    slice.share = share;
    slice.start = slices.empty() ? wnd::Point{cx + rx, cy} : slices.back().end;
    slice.end = wnd::Point{cx + PolarX(s, rx), cy + PolarY(s, ry)};
    slice.label = wnd::Point{cx + PolarX(m, rx * 2 / 3), cy + PolarY(m, ry * 2 / 3)};
    slices.push_back(slice);
  }
  if (!slices.empty()) slices.back().end = wnd::Point{cx + rx, cy};
  return slices;
}

wnd::Rect PieBox(const wnd::Rect& client) {
  const int side = std::min(client.Width(), client.Height());
  wnd::Rect box{client.left + (client.Width() - side) / 2, client.top + (client.Height() - side) / 2, 0, 0};
  box.right = box.left + side;
  box.bottom = box.top + side;
  const int height = side * 2 / 5;
  box.top += (side - height) / 2;
  box.bottom = box.top + height;
  return box;
}

}  // namespace controls
