/*
 * Works out focus moves, selection steps and column 0 areas from plain numbers, keeping no state
 * between calls. A row from NavigationTarget can go on to PlanSelection as its target, but -1 must
 * be caught in between: PlanSelection does not check for it and would plan a step that clears the
 * selection.
 */
#include "lists/list_selection.h"

#include <Qt>

#include <algorithm>

namespace lists {

int NavigationTarget(int key, int focus, const ListPage& page) {
  if (page.count <= 0) return -1;
  const int last_row = page.count - 1;
  const int per_page = std::max(1, page.per_page);
  const int page_end = std::min(last_row, page.top + per_page - 1);
  // Clamped before the switch, so a focus left over from a longer list counts as the last row; -1
  // stays -1.
  focus = std::min(focus, last_row);
  switch (key) {
    case Qt::Key_Up:
      return focus < 0 ? 0 : std::max(0, focus - 1);
    case Qt::Key_Down:
      return focus < 0 ? 0 : std::min(last_row, focus + 1);
    case Qt::Key_Home:
      return 0;
    case Qt::Key_End:
      return last_row;
    case Qt::Key_PageDown:
      if (focus < 0) return page_end;
      // Moves per_page - 1 rows, so pages overlap by one: with four per page, row 5 leads to 8.
      return focus < page_end ? page_end : std::min(last_row, focus + per_page - 1);
    case Qt::Key_PageUp:
      if (focus < 0) return std::max(0, page.top);
      return focus > page.top ? page.top : std::max(0, focus - per_page + 1);
    default:
      return -1;
  }
}

SelectionStep PlanSelection(int target, int anchor, bool shift, bool ctrl, bool multi, bool click) {
  SelectionStep step;
  step.focus = target;
  if (!multi) shift = ctrl = false;
  if (anchor < 0) anchor = target;
  // Tested before Ctrl, and the anchor stays put, so later Shift steps pivot on the same row.
  if (shift) {
    step.anchor = anchor;
    step.first = std::min(anchor, target);
    step.last = std::max(anchor, target);
    step.keep_others = ctrl;
    return step;
  }
  step.anchor = target;
  if (ctrl) {
    step.keep_others = true;
    if (click) {
      step.first = step.last = target;
      step.toggle = true;
    }
    return step;
  }
  step.first = step.last = target;
  return step;
}

Column0Rects SplitColumn0(const wnd::Rect& cell, bool check_boxes, bool small_images) {
  Column0Rects r;
  r.bounds = cell;
  int x = cell.left;
  // Each call cuts from where the last one stopped, so the order of calls sets the layout.
  auto take = [&](int width) {
    wnd::Rect part{x, cell.top, std::min(cell.right, x + width), cell.bottom};
    part.right = std::max(part.left, part.right);
    x = part.right;
    return part;
  };
  r.state = take(check_boxes ? kStateImageWidth : 0);
  r.icon = take(small_images ? kSmallIconWidth : 0);
  r.label = wnd::Rect{x, cell.top, std::max(x, cell.right), cell.bottom};
  return r;
}

}  // namespace lists
