// How a list view moves its focus and selection: the row a navigation key
// (Up, Down, Home, End, Page Up, Page Down) leads to, and the selection step a
// key or a click makes of it with Shift and Ctrl, in single- and multi-select
// lists. Also the geometry of column 0 (check box, icon and label areas).
// Pure functions; the list control applies the steps and reports the changes.
#ifndef PENNARO_LISTS_LIST_SELECTION_H_
#define PENNARO_LISTS_LIST_SELECTION_H_

#include "wnd/win.h"

namespace lists {

// The rows a page shows: the first visible row and how many fit.
struct ListPage {
  int count = 0;
  int top = 0;
  int per_page = 1;
};

// The row a navigation key (a Qt key code) moves the focus to from `focus`
// (-1: no row has the focus); -1 when the key moves nothing or the list is
// empty. Page Down goes to the last row of the page, or a page further when
// the focus is there already; Page Up likewise upwards.
int NavigationTarget(int key, int focus, const ListPage& page);

// What one key or click does to the rows: the focus and anchor afterwards;
// rows first..last (when first >= 0) become selected; without keep_others all
// other rows lose their selection; with toggle the one row first flips instead.
struct SelectionStep {
  int focus = -1;
  int anchor = -1;
  int first = -1;
  int last = -1;
  bool keep_others = false;
  bool toggle = false;
};

// A click or navigation to `target` with the modifiers held. Single-select
// lists ignore Shift and Ctrl. Ctrl alone moves only the focus on a key and
// flips the row on a click; Shift selects from the anchor to the target;
// Ctrl+Shift adds that range to the selection.
SelectionStep PlanSelection(int target, int anchor, bool shift, bool ctrl, bool multi, bool click);

// Column 0 of a row: the check-box area (16 pixels with check boxes), then the
// icon area (16 pixels with a small image list), then the label to the
// column's right edge; none is wider than the column.
struct Column0Rects {
  wnd::Rect bounds;
  wnd::Rect state;
  wnd::Rect icon;
  wnd::Rect label;
};
inline constexpr int kStateImageWidth = 16;
inline constexpr int kSmallIconWidth = 16;
Column0Rects SplitColumn0(const wnd::Rect& cell, bool check_boxes, bool small_images);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_SELECTION_H_
