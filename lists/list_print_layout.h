// The arithmetic of list printing, apart from any printer: how far the plain
// layout shrinks its font, its line grid, and where the markup layout breaks
// its pages and how high its rows are. Pure functions over device pixels;
// nothing fails.
#ifndef PENNARO_LISTS_LIST_PRINT_LAYOUT_H_
#define PENNARO_LISTS_LIST_PRINT_LAYOUT_H_

#include <functional>
#include <vector>

namespace lists {

inline constexpr int kMinPrintPoints = 6;

// The point size the columns are printed at: from size down by one point
// while the columns (total_width(size)) are wider than limit, shrinking is on
// and the size is above 6 points.
int FitPrintFontSize(int size, bool shrink, int limit, const std::function<int(int points)>& total_width);

// The plain layout's line grid: a line is the text height plus a fifth (10
// when that is 0); a page holds the area's lines less the head's three, at
// least one.
int PlainLineHeight(int text_height);
int PlainLinesPerPage(int area_height, int line_height);
int PlainPageCount(int lines, int lines_per_page);

// One line of the markup layout: the height it needs below the current
// position before the page ends, and how far it moves the position.
struct MarkupLine {
  int height = 0;
  int advance = 0;
};

// The index of the first line of each page (the first page starts at 0). A
// line starts a new page when it would reach the area's bottom, unless it is
// the first line of its page: a page holds at least one line, so a head
// taller than the area prints no empty pages. Printing and counting both walk
// this plan, so the page count in the head is the count printed.
std::vector<int> PlanMarkupPages(const std::vector<MarkupLine>& lines, int area_top, int area_bottom,
                                 int head_height);

// The markup layout's row height: 3/2 of the text height H, or the closer
// 5/4 H stretched to fill the pages when that saves pages, never above 3/2 H.
// kinds: per printed line true for a "<line>" separator; a footer adds two
// text lines and a separator. T is the title's height.
struct MarkupRowMetrics {
  int separator = 0;   // E
  int row_height = 0;
  int estimate = 0;    // the page count the choice was based on
};
MarkupRowMetrics ChooseMarkupRowHeight(int text_height, int area_height, int title_height,
                                       const std::vector<bool>& is_separator, bool footer);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_PRINT_LAYOUT_H_
