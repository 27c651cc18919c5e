// CStatSeries is one data series of the line and bar chart: up to 100 values
// with their x-axis labels, a colour, a legend title and the chart type. Only
// the chart's first series decides the chart-wide things (type, labels,
// highlighted position, reference value). A plain value; indices outside
// 0..99 are ignored on writing and read as 0 or "" on reading.
#ifndef PENNARO_CONTROLS_STAT_SERIES_H_
#define PENNARO_CONTROLS_STAT_SERIES_H_

#include <array>
#include <cstdint>
#include <string>

#include "store/datum.h"
#include "wnd/win.h"

namespace controls {

class CStatSeries {
 public:
  static constexpr int kMaxValues = 100;
  // Chart types.
  static constexpr int kLines = 0;
  static constexpr int kStacked = 1;
  static constexpr int kBars = 2;
  static constexpr int kBarsWithReference = 3;

  CStatSeries() { Reset(); }

  // Values, count, colour, type, highlight and reference back to their
  // defaults; labels and title stay.
  void Reset();
  // Raise the count to index + 1 when needed; the double form marks the
  // series as not integer, which shows its value labels with two decimals.
  // Whole values pass the 32-bit range (a year's sums in euros may).
  void SetValue(int index, int value) { SetValue(index, int64_t{value}); }
  void SetValue(int index, int64_t value);
  void SetValue(int index, double value);
  double GetValue(int index) const;
  int GetCount() const { return count_; }
  // Clamped into 0..99.
  void SetCount(int n);
  void CopyFrom(const CStatSeries& other) { *this = other; }
  bool IsInteger() const { return integer_; }

  // Consecutive months from start: "Jan'10" at position 0 and at every
  // January, else the month's first three letters ("Feb", "M\xE4r"); today's
  // month becomes the highlighted position.
  void SetMonthLabels(store::CDatum start);

  std::string GetLabel(int i) const;
  void SetLabel(int i, const std::string& text);
  wnd::COLORREF GetColor() const { return color_; }
  void SetColor(wnd::COLORREF c) { color_ = c; }
  int GetType() const { return type_; }
  void SetBarType() { type_ = kBars; }
  void SetType(int type) { type_ = type; }
  int GetHighlight() const { return highlight_; }
  void SetHighlight(int index) { highlight_ = index; }
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  double ReferenceValue = 0.0;
  wnd::COLORREF ReferenceColor = 0x0000C0;

 private:
  static bool InRange(int i) { return i >= 0 && i < kMaxValues; }

  bool integer_ = true;
  int count_ = 0;
  std::array<double, kMaxValues> values_{};
  wnd::COLORREF color_ = 0;
  std::array<std::string, kMaxValues> labels_;
  int type_ = kLines;
  int highlight_ = -1;
  std::string title_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_STAT_SERIES_H_
