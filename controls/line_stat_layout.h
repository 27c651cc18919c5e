// The arithmetic of the line and bar chart, apart from any window: the value
// scale of ten grid rows, the layout of columns and rows for a target size,
// the point of a value and where a value label goes. Texts are measured
// through a callback in the chart's font. Pure functions; nothing fails.
#ifndef PENNARO_CONTROLS_LINE_STAT_LAYOUT_H_
#define PENNARO_CONTROLS_LINE_STAT_LAYOUT_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "controls/stat_series.h"
#include "wnd/win.h"

namespace controls {

// The grid: lines at base, base + step, ... base + 10 x step. 64 bits: sums
// of a year's amounts pass the 32-bit range.
struct StatScale {
  int64_t base = 0;
  int64_t step = 10;
};

// The leading digit of the maximum raised by one (345 -> 400, 0 -> 1,
// -345 -> -200), and of the minimum kept (345 -> 300, below 10 -> 0,
// -345 -> -400, above -10 -> -10).
int64_t ScaleTop(double maximum);
int64_t ScaleBottom(double minimum);
// The grid over bottom to top in round steps: the step has one significant
// digit, d x 10^k, and every line is a multiple of 10^k. The smallest such
// step whose ten rows reach the top from bottom cut down to a multiple of
// 10^k; the grid starts there, or at 0 when bottom is not negative and ten
// rows from 0 reach the top too, so that small bars stand as high as they
// are. So 0 to 400 steps by 40, -400 to 200 by 60 and 90000 to 100000 by
// 1000, while 60 to 30000000 runs from 0 by 3000000. Bounds within +-10^16,
// as ScaleTop and ScaleBottom give them.
StatScale RoundScale(int64_t bottom, int64_t top);
// Over every series' own values (running sums for stacked areas, whose
// minimum is 0 at the most; the reference value for type 3): RoundScale of
// ScaleBottom of the minimum up to ScaleTop of the maximum, which the grid
// may miss by 9 as a tenth of the range does (a maximum of 0 ends the grid
// at 0, not at 1), never by the maximum itself.
StatScale ComputeStatScale(std::span<const CStatSeries> series);

// Types 2 and 3: groups of bars.
bool IsBarChart(int type);

// "%lld" of the value truncated to a 64-bit integer.
std::string IntText(double value);
// The label of grid line p (0 the lowest, 10 the highest).
std::string AxisLabel(const StatScale& scale, int p);

using TextExtent = std::function<wnd::Size(std::string_view)>;

struct LineStatLayout {
  StatScale scale;
  int type = CStatSeries::kLines;
  int count = 0;  // x positions: the first series' count
  int digits = 6;
  int axis_width = 0;
  int text_height = 0;
  int column_width = 0;
  int row_height = 0;
  int bar_width = 0;
  wnd::Rect picture;
  wnd::Rect plot;
};

// For a target of width x height; printing gives bars 3 digits. The axis is
// as wide as "0000000" or its widest label with a gap, whichever is wider. The columns
// of lines and areas are wider than their widest value label by a gap; on
// screen the columns are widened until the positions fill the width.
LineStatLayout ComputeLineStatLayout(std::span<const CStatSeries> series, int width, int height, bool printing,
                                     const TextExtent& extent);

// The box of the x label of position t in the picture: a column wide and
// centred on the position, for bars on the group right of it; down to 2
// above the picture's bottom.
wnd::Rect XLabelRect(const LineStatLayout& layout, int t);

// The x of the picture that stands next to the axis while column first is
// the first in view: first x column width. A bar group and its label stand
// right of their column's grid line, so bars scrolled past their first
// column start at that grid line; from the column's own left edge the group
// before would show cut in half.
int PictureLeft(const LineStatLayout& layout, int first);

// The point of value v at position i; bars are at least 3 units high.
wnd::Point ValueToPoint(const LineStatLayout& layout, int i, double v);

// The value at position i that labels the chart: the first series' value, or
// the sum over all series for stacked areas.
double LabelValue(std::span<const CStatSeries> series, int i);
// "%d" for integer series, else "%.2lf".
std::string ValueLabelText(const CStatSeries& first, double value);
// The label of position i: ValueLabelText of LabelValue on screen, "%d" in print.
std::string ValueLabelAt(std::span<const CStatSeries> series, int i, bool printing);
// Half the width of a value label's box, which is centred on its point.
int ValueLabelHalfWidth(const std::string& text, const TextExtent& extent);

struct ValueLabel {
  wnd::Rect rect;
  int alignment = 1;  // 0 left, 1 centre, 2 right
};
// Above the point where there is room and the line does not come up from
// below on both sides, else below; leaning away from a higher neighbour.
ValueLabel GetValueLabelRect(const LineStatLayout& layout, std::span<const CStatSeries> series, int i,
                             const std::string& text, const TextExtent& extent);

}  // namespace controls

#endif  // PENNARO_CONTROLS_LINE_STAT_LAYOUT_H_
