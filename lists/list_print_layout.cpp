/*
 * Turns measured heights and widths into a font size, a plain line grid, page breaks and a markup
 * row height, all in integer arithmetic. On the markup side the chosen row height sets the heights
 * and advances that the page planner walks. The planner's result is the page count that gets
 * printed; the estimate only decides between two row heights.
 */
#include "lists/list_print_layout.h"

#include <algorithm>

namespace lists {

// total_width runs once per size tried, and not at all once size is down to 6, so anything it
// stores may belong to a larger size than the one returned.
int FitPrintFontSize(int size, bool shrink, int limit, const std::function<int(int points)>& total_width) {
  while (shrink && size > kMinPrintPoints && total_width(size) > limit) --size;
  return size;
}

int PlainLineHeight(int text_height) {
  const int h = text_height + text_height / 5;
  return h > 0 ? h : 10;
}

int PlainLinesPerPage(int area_height, int line_height) {
  return std::max(1, area_height / std::max(1, line_height) - 3);
}

int PlainPageCount(int lines, int lines_per_page) {
  return (lines + lines_per_page - 1) / std::max(1, lines_per_page);
}

std::vector<int> PlanMarkupPages(const std::vector<MarkupLine>& lines, int area_top, int area_bottom,
                                 int head_height) {
  std::vector<int> starts{0};
  const int page_top = area_top + head_height;
  int y = page_top;
  for (int i = 0; i < int(lines.size()); ++i) {
    if (y + lines[size_t(i)].height >= area_bottom && i > starts.back()) {
      starts.push_back(i);
      y = page_top;
    }
    y += lines[size_t(i)].advance;
  }
  return starts;
}

MarkupRowMetrics ChooseMarkupRowHeight(int text_height, int area_height, int title_height,
                                       const std::vector<bool>& is_separator, bool footer) {
  const int h = text_height;
  const int e = h / 8, d = 3 * h / 2, c = 5 * h / 4;
  const int head_d = 3 * d + e + title_height;
  const int head_c = 3 * c + head_d + title_height;
  const int usable_d = area_height - head_d, usable_c = area_height - head_c;
  long long total_d = 0, total_c = 0;
  int text_lines = 0;
  for (bool separator : is_separator) {
    if (separator) {
      total_d += e;
      total_c += e;
    } else {
      total_d += d;
      total_c += c;
      ++text_lines;
    }
  }
  if (footer) {
    total_d += e + 2 * d;
    total_c += e + 2 * c;
    text_lines += 2;
  }
  const int estimate_d = usable_d < 1 ? 1 : int(total_d / usable_d) + 1;
  const int estimate_c = usable_c < 1 ? 1 : int(total_c / usable_c) + 1;
  if (estimate_c < estimate_d) {
    int row = c;
    // The height left over on the estimated pages is shared among the text lines and the head's
    // three rows, which grow with it: (5130 - 4710) / (47 + 3) adds 8 to 100.
    if (text_lines > 0) row = int(c + (static_cast<long long>(usable_c) * estimate_c - total_c) / (text_lines + 3));
    return MarkupRowMetrics{e, std::min(row, 3 * h / 2), estimate_c};
  }
  return MarkupRowMetrics{e, d, estimate_d};
}

}  // namespace lists
