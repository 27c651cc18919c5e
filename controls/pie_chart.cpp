/*
 * Works out the geometry of a flattened pie with a rim below it, without drawing anything.
 * ComputePieShares turns values into fractions, LayoutPie turns these into slices inside a box
 * such as PieBox gives, and PlacePieLabels finds room for the measured label texts. The layout and
 * the label placing must be given the same box. Angles are fractions of a full turn that start at
 * the right-hand end and, since y grows downward, run clockwise.
 */
#include "controls/pie_chart.h"

#include <algorithm>
#include <cmath>

#include "platform/printf_format.h"

namespace controls {

namespace {
constexpr double kPi = 3.14159265359;
}

// Negative values count as 0, and entries past count stay 0. The values 3, -1, 1 give 0.75, 0 and
// 0.25. If nothing is positive, the pie is split evenly, so four zeros give 0.25 each.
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

// Takes 64 from each channel and stops at 0, so RGB 200, 64, 100 becomes 136, 0, 36.
wnd::COLORREF SideColor(wnd::COLORREF c) {
  auto lower = [](int v) { return v <= 64 ? 0 : v - 64; };
  return wnd::RGB(lower(wnd::GetRValue(c)), lower(wnd::GetGValue(c)), lower(wnd::GetBValue(c)));
}

std::string PieLabel(double share) { return platform::FormatPrintf("%.0lf%%", share * 100.0); }

// The fraction a is of a full turn, and the result is cut toward the centre: a = 0.125 with r =
// 100 gives 70 from 70.7.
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
    // Written this way it skips NaN as well as zero and negative shares. Slices can therefore be
    // fewer than shares, and index keeps the original position.
    if (!(share > 0)) continue;
    const double before = s;
    s += share;
    const double m = before + share / 2;
    PieSlice slice;
    slice.index = i;
    slice.share = share;
    slice.middle = m;
    // Each slice starts at the exact point where the one before ended, so rounding leaves no gap
    // between them.
    slice.start = slices.empty() ? wnd::Point{cx + rx, cy} : slices.back().end;
    slice.end = wnd::Point{cx + PolarX(s, rx), cy + PolarY(s, ry)};
    slice.label = wnd::Point{cx + PolarX(m, rx * 2 / 3), cy + PolarY(m, ry * 2 / 3)};
    slices.push_back(slice);
  }
  // Closes the circle at the starting point whatever rounding did to the sum. A single full slice
  // has the same start and end.
  if (!slices.empty()) slices.back().end = wnd::Point{cx + rx, cy};
  return slices;
}

namespace {

// Labels keep a pixel of space between them.
bool Crowded(const wnd::Rect& r, const std::vector<wnd::Rect>& placed) {
  for (const wnd::Rect& o : placed) {
    // An empty rectangle is a label without a place and blocks nobody.
    if (o.IsEmpty()) continue;
    // Equal edges count as crowded: spans 0 to 10 and 10 to 20 collide, 0 to 10 and 11 to 20 do
    // not.
    if (r.left <= o.right && o.left <= r.right && r.top <= o.bottom && o.top <= r.bottom) return true;
  }
  return false;
}

// Whether the point lies on the pie: its ellipse, the rim's band below the
// centre line and the ellipse moved down by the rim.
bool OnPie(double x, double y, const wnd::Rect& box, int rim) {
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  const double cx = box.left + rx, cy = box.top + ry;
  // A box without width or height has no pie, and the divisions below need radii above 0.
  if (rx <= 0 || ry <= 0) return false;
  auto inside = [&](double dy) {
    const double u = (x - cx) / rx, v = (y - cy - dy) / ry;
    return u * u + v * v <= 1.0;
  };
  return inside(0) || inside(rim) || (x >= box.left && x <= box.right && y >= cy && y <= cy + rim);
}

// Tests seven evenly spaced points on each side of the rectangle, corners included, and not its
// interior.
bool ClearOfPie(const wnd::Rect& r, const wnd::Rect& box, int rim) {
  constexpr int kSteps = 6;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = r.left + double(r.Width()) * i / kSteps, y = r.top + double(r.Height()) * i / kSteps;
    if (OnPie(x, r.top, box, rim) || OnPie(x, r.bottom, box, rim) || OnPie(r.left, y, box, rim) ||
        OnPie(r.right, y, box, rim))
      return false;
  }
  return true;
}

bool Within(const wnd::Rect& r, const wnd::Rect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

wnd::Rect Centred(int x, int y, const wnd::Size& size) {
  const int left = x - size.cx / 2, top = y - size.cy / 2;
  return wnd::Rect{left, top, left + size.cx, top + size.cy};
}

}  // namespace

// The result runs parallel to slices, and text_sizes is read by slice position too, not by
// slice.index. A label that finds no room keeps an empty rectangle.
std::vector<wnd::Rect> PlacePieLabels(const std::vector<PieSlice>& slices, const std::vector<wnd::Size>& text_sizes,
                                      const wnd::Rect& box, int rim, const wnd::Rect& area) {
  std::vector<wnd::Rect> placed(slices.size());
  std::vector<size_t> order(slices.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Large slices choose first, so small ones have to move or drop out. Equal shares keep their
  // slice order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return slices[a].share > slices[b].share; });
  const int rx = box.Width() / 2, ry = box.Height() / 2;
  const int cx = box.left + rx, cy = box.top + ry;
  for (size_t i : order) {
    const PieSlice& slice = slices[i];
    const wnd::Size size = i < text_sizes.size() ? text_sizes[i] : wnd::Size{};
    const wnd::Rect inner = Centred(slice.label.x, slice.label.y, size);
    if (!Crowded(inner, placed)) {
      placed[i] = inner;
      continue;
    }
    // Outward in steps of a fiftieth of the radii; the front half also clears the rim.
    const int drop = PolarY(slice.middle, ry) > 0 ? rim : 0;
    // Step 50 is the pie's edge. With rx = 100, step 51 lies at radius 102; multiplying before
    // dividing keeps these small steps in whole numbers.
    for (int step = 50;; ++step) {
      const int x = cx + PolarX(slice.middle, rx * step / 50);
      const int y = cy + PolarY(slice.middle, ry * step / 50) + (step > 50 ? drop : 0);
      const wnd::Rect r = Centred(x, y, size);
      // Further out would only lead further from the area, so the search gives up here.
      if (!Within(r, area)) break;
      if (ClearOfPie(r, box, rim) && !Crowded(r, placed)) {
        placed[i] = r;
        break;
      }
      // Bounds the search when the radii are so small that the label hardly moves and would stay
      // in the area.
      if (step > 500) break;
    }
  }
  return placed;
}

// Centres the largest square in the client area, then keeps a band two fifths as high in its
// middle. A client of 300 by 200 gives side 200 and the box left 50, top 60, right 250, bottom
// 140.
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
