// The arithmetic of the pie chart, apart from any window: the 20 slice
// colours (shared with the colour legend so a legend row and its slice match
// by index), each value's share of the total, the darker rim colours and the
// points of the slices on the pie's ellipse. Pure functions; nothing fails.
#ifndef PENNARO_CONTROLS_PIE_CHART_H_
#define PENNARO_CONTROLS_PIE_CHART_H_

#include <array>
#include <span>
#include <string>
#include <vector>

#include "wnd/win.h"

namespace controls {

inline constexpr int kPieSlices = 20;

inline constexpr std::array<wnd::COLORREF, kPieSlices> ChartColors = {
    0x00E000, 0x0000E0, 0xE00000, 0x00FFFF, 0xE000E0, 0xE0E000, 0xA0C8FF, 0xFFFFFF, 0xC0C0C0, 0xFF8080,
    0x80E000, 0x8080E0, 0xE08000, 0x0000A4, 0xC8FFFF, 0xFFA440, 0x40A4FF, 0xE6E6E6, 0xA0A0A0, 0xA400A4};

// Shares of the first count values (count clamped into 0..20): a negative
// value counts 0; when the total is 0 every slice gets 1 / count.
std::array<double, kPieSlices> ComputePieShares(std::span<const double> values, int count);
// Each channel lowered by 64; 64 or less becomes 0.
wnd::COLORREF SideColor(wnd::COLORREF c);
// "25%": the share in whole percent.
std::string PieLabel(double share);

// trunc(r cos(2 pi a)) and trunc(r sin(2 pi a)): a counts full turns,
// clockwise from 3 o'clock as y grows downward.
int PolarX(double a, int r);
int PolarY(double a, int r);

struct PieSlice {
  int index = 0;
  double share = 0.0;
  double middle = 0.0;  // the fraction of a turn halfway through the slice
  wnd::Point start;
  wnd::Point end;
  wnd::Point label;
};
// The drawn slices (share above 0) in index order, clockwise from 3 o'clock;
// the last one closes at 3 o'clock exactly.
std::vector<PieSlice> LayoutPie(std::span<const double> shares, int count, const wnd::Rect& box);

// Where each slice's percentage stands, one rectangle per slice of
// LayoutPie, text_sizes[i] being the size of slice i's text: centred on its
// label point when it stays clear of the labels placed before; else moved
// outward along the slice's middle until it is clear of the pie (below the
// rim in the front half) and of the other labels; left out (an empty
// rectangle) when no such place lies within area. Larger slices are placed
// first, so the crowd of small neighbours moves out, not the big ones.
std::vector<wnd::Rect> PlacePieLabels(const std::vector<PieSlice>& slices, const std::vector<wnd::Size>& text_sizes,
                                      const wnd::Rect& box, int rim, const wnd::Rect& area);

// The pie's box in a client rectangle: the largest centred square, made 2/5
// as high and centred again.
wnd::Rect PieBox(const wnd::Rect& client);

}  // namespace controls

#endif  // PENNARO_CONTROLS_PIE_CHART_H_
