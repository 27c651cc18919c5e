#include "controls/line_stat_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/printf_format.h"

namespace controls {

namespace {

// Within +-2^53, where doubles hold every integer, so the scale's
// arithmetic on the result stays in range.
int64_t Truncate(double v) {
  if (!(v == v)) return 0;
  constexpr double kLimit = 9007199254740992.0;
  return int64_t(std::clamp(std::trunc(v), -kLimit, kLimit));
}

int PixelTruncate(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int64_t Power10(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The multiple of unit at or below v.
int64_t FloorTo(int64_t v, int64_t unit) {
  const int64_t q = v / unit;
  return (q * unit > v ? q - 1 : q) * unit;
}

}  // namespace

bool IsBarChart(int type) { return type == CStatSeries::kBars || type == CStatSeries::kBarsWithReference; }

std::string IntText(double value) { return platform::FormatPrintf("%lld", static_cast<long long>(Truncate(value))); }

std::string AxisLabel(const StatScale& scale, int p) {
  return platform::FormatPrintf("%lld", static_cast<long long>(scale.step * p + scale.base));
}

int64_t ScaleTop(double maximum) {
  const std::string t = IntText(maximum);
  if (t[0] != '-') return (t[0] - '0' + 1) * Power10(int(t.size()) - 1);
  return -((t[1] - '0' - 1) * Power10(int(t.size()) - 2));
}

int64_t ScaleBottom(double minimum) {
  const std::string t = IntText(minimum);
  if (t[0] != '-') {
    const int64_t bottom = (t[0] - '0') * Power10(int(t.size()) - 1);
    return bottom < 10 ? 0 : bottom;
  }
  const int64_t bottom = -((t[1] - '0' + 1) * Power10(int(t.size()) - 2));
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
  // As a tenth of the range would, the grid may end up to 9 below the top
  // (0 gives the top 1), but it holds the largest value.
  const int64_t top = std::max(ScaleTop(maximum) - 9, Truncate(std::ceil(maximum)));
  return RoundScale(ScaleBottom(minimum), top);
}

StatScale RoundScale(int64_t bottom, int64_t top) {
  // A tenth of the range would give steps such as 2999994 and lines at
  // 27000006. The bounds lie within +-10^16, so 10^17 always reaches.
  for (int64_t unit = 1; unit <= Power10(17); unit *= 10) {
    const int64_t base = FloorTo(bottom, unit);
    for (int64_t d = 1; d <= 9; ++d) {
      const int64_t step = d * unit;
      if (base + 10 * step < top) continue;
      const bool from_zero = bottom >= 0 && 10 * step >= top;
      return StatScale{from_zero ? 0 : base, step};
    }
  }
  return StatScale{bottom, 1};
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

std::string ValueLabelAt(std::span<const CStatSeries> series, int i, bool printing) {
  if (series.empty()) return {};
  const double v = LabelValue(series, i);
  return printing ? IntText(v) : ValueLabelText(series[0], v);
}

int ValueLabelHalfWidth(const std::string& text, const TextExtent& extent) {
  return (extent(text).cx + extent("A").cx / 3) / 2 + 2;
}

LineStatLayout ComputeLineStatLayout(std::span<const CStatSeries> series, int width, int height, bool printing,
                                     const TextExtent& extent) {
  LineStatLayout l;
  l.scale = ComputeStatScale(series);
  if (!series.empty()) {
    l.type = series[0].GetType();
    l.count = series[0].GetCount();
  }
  const bool bars = IsBarChart(l.type);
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
  // A label is drawn right-aligned up to a seventh of the axis from its
  // line; the widest one keeps a digit's room at the left as well.
  for (int p = 0; p <= 10; ++p) {
    const int label = extent(AxisLabel(l.scale, p)).cx + extent("0").cx;
    l.axis_width = std::max(l.axis_width, label * 7 / 6 + 1);
  }
  l.text_height = axis.cy + axis.cy / 4;
  l.row_height = (height - l.text_height) / 11;
  const int zeros = extent(std::string(size_t(l.digits), '0')).cx;
  if (bars) {
    l.bar_width = zeros;
    l.column_width = l.bar_width * int(series.size()) + extent("0").cx;
  } else {
    l.column_width = zeros;
    // A value label takes its neighbour's room when the digits alone are
    // measured: the column holds the widest label and a gap.
    const int gap = std::max(2, extent("0").cx / 2);
    for (int i = 0; i < l.count; ++i) {
      const int half = ValueLabelHalfWidth(ValueLabelAt(series, i, printing), extent);
      l.column_width = std::max(l.column_width, 2 * half + gap);
    }
  }
  l.column_width = std::max(l.column_width, 1);
  auto picture_width = [&l] { return (l.count + 1) * l.column_width + l.column_width / 2 - 1; };
  const int room = width - l.axis_width;
  // On screen the positions share out a width they do not fill, and the grid
  // ends with them, so the chart stops after its last position rather than
  // running on with empty columns.
  const bool spare = !printing && l.count > 0 && picture_width() < room;
  if (spare) l.column_width = std::max(l.column_width, (room + 1) * 2 / (2 * l.count + 3));
  const int cw = l.column_width;
  l.picture = wnd::Rect{0, 0, picture_width(), height};
  if (l.picture.Width() < room) l.picture.right = room;
  l.plot = wnd::Rect{cw / 2, l.row_height / 2, l.picture.Width() - cw, l.row_height * 10 + l.row_height / 2};
  if (spare) {
    // A bar group fills the column right of its position; a point is
    // given half a column on either side.
    const int span = bars ? l.count * cw : (l.count - 1) * cw + cw / 2;
    l.plot.right = std::min(l.plot.right, l.plot.left + span);
  }
  return l;
}

wnd::Rect XLabelRect(const LineStatLayout& l, int t) {
  const int cw = l.column_width;
  const int left = t * cw + l.plot.left - cw / 2 + (IsBarChart(l.type) ? cw / 2 : 0);
  return wnd::Rect{left, l.picture.top, left + cw, l.picture.bottom - 2};
}

int PictureLeft(const LineStatLayout& l, int first) {
  return first * l.column_width + (IsBarChart(l.type) && first > 0 ? l.plot.left : 0);
}

wnd::Point ValueToPoint(const LineStatLayout& l, int i, double v) {
  const int p = l.plot.Height();
  const double span = double(l.scale.step) * 10.0;
  const double percent = span != 0.0 ? (v - l.scale.base) / span * 100.0 : 0.0;
  int y = p - PixelTruncate(p * percent / 100.0);
  if (IsBarChart(l.type) && y >= p - 2) y = p - 3;
  return wnd::Point{i * l.column_width + l.plot.left, l.plot.top + y};
}

ValueLabel GetValueLabelRect(const LineStatLayout& l, std::span<const CStatSeries> series, int i,
                             const std::string& text, const TextExtent& extent) {
  const double v = LabelValue(series, i);
  const int half = ValueLabelHalfWidth(text, extent);
  const int x = i * l.column_width + l.plot.left;
  ValueLabel label;
  label.rect.left = x - half;
  label.rect.right = x + half;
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
