/*
 * Keeps a chart series in fixed arrays, with count_ raised to one past the highest index written,
 * so places skipped since Reset read as 0.
 */
#include "controls/stat_series.h"

#include <algorithm>

#include "platform/printf_format.h"

namespace controls {

void CStatSeries::Reset() {
  integer_ = true;
  count_ = 0;
  values_.fill(0.0);
  color_ = 0;
  type_ = kLines;
  highlight_ = -1;
  ReferenceValue = 0.0;
  ReferenceColor = 0x0000C0;
}

void CStatSeries::SetValue(int index, int64_t value) {
  if (!InRange(index)) return;
  values_[size_t(index)] = double(value);
  count_ = std::max(count_, index + 1);
}

void CStatSeries::SetValue(int index, double value) {
  if (!InRange(index)) return;
  values_[size_t(index)] = value;
  count_ = std::max(count_, index + 1);
  // One such call marks the whole series; whole values set later don't undo it, but Reset does.
  integer_ = false;
}

double CStatSeries::GetValue(int index) const {
  // Limited by the count, not by the array, so values beyond a lowered count are hidden.
  return index >= 0 && index < count_ ? values_[size_t(index)] : 0.0;
}

void CStatSeries::SetCount(int n) { count_ = std::clamp(n, 0, kMaxValues - 1); }

std::string CStatSeries::GetLabel(int i) const { return InRange(i) ? labels_[size_t(i)] : std::string(); }

void CStatSeries::SetLabel(int i, const std::string& text) {
  if (InRange(i)) labels_[size_t(i)] = text;
}

void CStatSeries::SetMonthLabels(store::CDatum start) {
  store::CDatum today;
  today.SetToday();
  store::CDatum date = start;
  for (int i = 0; i < kMaxValues; ++i) {
    std::string label = store::CDatum::GetMonthName(date.GetMonth() - 1).substr(0, 3);
    if (i == 0 || date.GetMonth() == 1) label += platform::FormatPrintf("'%02d", date.GetYear() % 100);
    labels_[size_t(i)] = label;
    // If today lies outside the labelled months, the earlier highlight stays.
    if (date.GetMonth() == today.GetMonth() && date.GetYear() == today.GetYear()) highlight_ = i;
    date.AddMonthsYears(1, 0);
  }
}

}  // namespace controls
