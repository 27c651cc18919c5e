#include "controls/line_stat_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/printf_format.h"

namespace controls {

namespace {

int Truncate(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int Power10(int n) {
  int p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

std::string IntText(double value) { return platform::FormatPrintf("%d", Truncate(value)); }

int ScaleTop(double maximum) {
  const std::string t = IntText(maximum);
  if (t[0] != '-') return (t[0] - '0' + 1) * Power10(int(t.size()) - 1);
  return -((t[1] - '0' - 1) * Power10(int(t.size()) - 2));
}

int ScaleBottom(double minimum) {
  const std::string t = IntText(minimum);
  if (t[0] != '-') {
    const int bottom = (t[0] - '0') * Power10(int(t.size()) - 1);
    return bottom < 10 ? 0 : bottom;
  }
  const int bottom = -((t[1] - '0' + 1) * Power10(int(t.size()) - 2));
  return bottom > -10 ? -10 : bottom;
}

StatScale ComputeStatScale(std::span<const CStatSeries> series) {
  if (series.empty()) return StatScale{0, 1};
  const CStatSeries& first = series[0];
  const int type = first.GetType();
  double maximum = first.GetValue(0);
  double minimum = type == CStatSeries::kStacked ? 0.0 : maximum;
  std::array<double, CStatSeries::kMaxValues> sums{};
  for (const CStatSeries& s : series) {
    for (int i = 0; i < s.GetCount(); ++i) {
      if (type == CStatSeries::kStacked) {
        sums[size_t(i)] += s.GetValue(i);
        maximum = std::max(maximum, sums[size_t(i)]);
      } else {
        maximum = std::max(maximum, s.GetValue(i));
        minimum = std::min(minimum, s.GetValue(i));
      }
    }
  }
  if (type == CStatSeries::kBarsWithReference) {
    maximum = std::max(maximum, first.ReferenceValue);
    minimum = std::min(minimum, first.ReferenceValue);
  }
  int top = ScaleTop(maximum);
  const int bottom = ScaleBottom(minimum);
  if (top - bottom < 10) top = bottom + 10;
  return StatScale{bottom, (top - bottom) / 10};
}

double LabelValue(std::span<const CStatSeries> series, int i) {
  if (series.empty()) return 0.0;
  if (series[0].GetType() != CStatSeries::kStacked) return series[0].GetValue(i);
  double sum = 0.0;
  for (const CStatSeries& s : series) sum += s.GetValue(i);
  return sum;
}

std::string ValueLabelText(const CStatSeries& first, double value) {
  return first.IsInteger() ? IntText(value) : platform::FormatPrintf("%.2lf", value);
}

LineStatLayout ComputeLineStatLayout(std::span<const CStatSeries> series, int width, int height, bool printing,
                                     const TextExtent& extent) {
  LineStatLayout l;
  l.scale = ComputeStatScale(series);
  if (!series.empty()) {
    l.type = series[0].GetType();
    l.count = series[0].GetCount();
  }
  const bool bars = l.type == CStatSeries::kBars || l.type == CStatSeries::kBarsWithReference;
  l.digits = bars ? 4 : 6;
  for (int i = 0; i < l.count; ++i) {
    auto widen = [&](double v) {
      const int length = int(IntText(v).size());
      if (length >= l.digits) l.digits = length + 1;
    };
    if (l.type == CStatSeries::kStacked) {
      widen(LabelValue(series, i));
    } else {
      for (const CStatSeries& s : series) widen(s.GetValue(i));
    }
  }
  if (printing && bars) l.digits = 3;
  const wnd::Size axis = extent("0000000");
  l.axis_width = axis.cx;
  l.text_height = axis.cy + axis.cy / 4;
  l.row_height = (height - l.text_height) / 11;
  const int zeros = extent(std::string(size_t(l.digits), '0')).cx;
  if (bars) {
    l.bar_width = zeros;
    l.column_width = l.bar_width * int(series.size()) + extent("0").cx;
  } else {
    l.column_width = zeros;
  }
  l.column_width = std::max(l.column_width, 1);
  l.picture = wnd::Rect{0, 0, (l.count + 1) * l.column_width + l.column_width / 2 - 1, height};
  if (l.picture.Width() < width - l.axis_width) l.picture.right = width - l.axis_width;
  l.plot = wnd::Rect{l.column_width / 2, l.row_height / 2, l.picture.Width() - l.column_width,
                     l.row_height * 10 + l.row_height / 2};
  return l;
}

wnd::Point ValueToPoint(const LineStatLayout& l, int i, double v) {
  const int p = l.plot.Height();
  const double span = double(l.scale.step) * 10.0;
  const double percent = span != 0.0 ? (v - l.scale.base) / span * 100.0 : 0.0;
  int y = p - Truncate(p * percent / 100.0);
  const bool bars = l.type == CStatSeries::kBars || l.type == CStatSeries::kBarsWithReference;
  if (bars && y >= p - 2) y = p - 3;
  return wnd::Point{i * l.column_width + l.plot.left, l.plot.top + y};
}

ValueLabel GetValueLabelRect(const LineStatLayout& l, std::span<const CStatSeries> series, int i,
                             const std::string& text, const TextExtent& extent) {
  const double v = LabelValue(series, i);
  const int w = extent(text).cx + extent("A").cx / 3;
  const int x = i * l.column_width + l.plot.left;
  ValueLabel label;
  label.rect.left = x - w / 2 - 2;
  label.rect.right = x + w / 2 + 2;
  const wnd::Point p = ValueToPoint(l, i, v);
  const int th = l.text_height;
  const bool room_above = th <= p.y;
  const bool room_below = p.y <= l.plot.bottom - th;
  const CStatSeries& first = series[0];
  const bool lower_before = i > 0 && first.GetValue(i) < first.GetValue(i - 1);
  const bool lower_after = i < l.count - 1 && first.GetValue(i) < first.GetValue(i + 1);
  bool above;
  if (l.type == CStatSeries::kStacked) {
    above = room_above;
  } else if (lower_before && lower_after && room_below) {
    above = false;
  } else if (!lower_before && !lower_after && room_above) {
    above = true;
  } else if (lower_before && !lower_after) {
    above = room_above;
    label.alignment = above ? 2 : 0;
  } else if (lower_after && !lower_before) {
    above = room_above;
    label.alignment = above ? 0 : 2;
  } else {
    above = room_above;
  }
  label.rect.top = above ? p.y - th : p.y + 2;
  label.rect.bottom = label.rect.top + th;
  return label;
}

}  // namespace controls
