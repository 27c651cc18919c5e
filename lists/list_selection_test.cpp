/*
 * Checks the three list functions against fixed inputs, with no list control or window. Navigation
 * and selection run from tables, one named case per entry, while the column split is checked on
 * single cells.
 */
#include "lists/list_selection.h"

#include <gtest/gtest.h>

#include <Qt>

namespace lists {
namespace {

TEST(ListSelection, NavigationKeysFindTheirRow) {
  // Ten rows, rows 2..5 on the page.
  const ListPage page{10, 2, 4};
  struct Case {
    const char* name;
    int key;
    int focus;
    int target;
  };
  // The page ends at row 2 + 4 - 1 = 5. Page Down from 5 gives 5 + 3 = 8, and from 8 the sum 11 is
  // cut to 9; Page Up from 2 gives -1, raised to 0.
  const Case cases[] = {
      {"down", Qt::Key_Down, 3, 4},
      {"down at the end", Qt::Key_Down, 9, 9},
      {"down without focus", Qt::Key_Down, -1, 0},
      {"up", Qt::Key_Up, 3, 2},
      {"up at the top", Qt::Key_Up, 0, 0},
      {"home", Qt::Key_Home, 7, 0},
      {"end", Qt::Key_End, 1, 9},
      {"page down to the page's last row", Qt::Key_PageDown, 3, 5},
      {"page down from the page's last row", Qt::Key_PageDown, 5, 8},
      {"page down stops at the end", Qt::Key_PageDown, 8, 9},
      {"page up to the page's first row", Qt::Key_PageUp, 4, 2},
      {"page up from the page's first row", Qt::Key_PageUp, 2, 0},
      {"not a navigation key", Qt::Key_A, 3, -1},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure; EXPECT_EQ does not stop the loop, so the later cases
    // still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.target, NavigationTarget(c.key, c.focus, page));
  }
  // The empty list is tested before the focus: with rows, Down without a focus would give 0.
  EXPECT_EQ(-1, NavigationTarget(Qt::Key_Down, -1, ListPage{0, 0, 4}));
  EXPECT_EQ(2, NavigationTarget(Qt::Key_Down, 7, ListPage{3, 0, 4}));  // a stale focus past the end
}

TEST(ListSelection, ModifiersShapeTheStep) {
  struct Case {
    const char* name;
    int target, anchor;
    bool shift, ctrl, multi, click;
    SelectionStep want;
  };
  // Fills the struct by position, so the parameters must follow the order of SelectionStep's
  // fields; two swapped ints would still compile.
  auto step = [](int focus, int anchor, int first, int last, bool keep, bool toggle) {
    return SelectionStep{focus, anchor, first, last, keep, toggle};
  };
  // The two Ctrl cases without Shift in a multi-select list differ only in `click`: the key leaves
  // first and last at -1, so no row changes.
  const Case cases[] = {
      {"plain key", 4, 1, false, false, true, false, step(4, 4, 4, 4, false, false)},
      {"shift key ranges from the anchor", 4, 1, true, false, true, false, step(4, 1, 1, 4, false, false)},
      {"shift upwards", 0, 3, true, false, true, false, step(0, 3, 0, 3, false, false)},
      {"shift without anchor", 2, -1, true, false, true, false, step(2, 2, 2, 2, false, false)},
      {"ctrl key moves the focus only", 4, 1, false, true, true, false, step(4, 4, -1, -1, true, false)},
      {"ctrl click flips the row", 4, 1, false, true, true, true, step(4, 4, 4, 4, true, true)},
      {"ctrl shift adds the range", 4, 1, true, true, true, true, step(4, 1, 1, 4, true, false)},
      {"single select ignores shift", 4, 1, true, false, false, false, step(4, 4, 4, 4, false, false)},
      {"single select ignores ctrl", 4, 1, false, true, false, true, step(4, 4, 4, 4, false, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionStep got = PlanSelection(c.target, c.anchor, c.shift, c.ctrl, c.multi, c.click);
    // Compared field by field, so a failure shows which part of the step is wrong.
    EXPECT_EQ(c.want.focus, got.focus);
    EXPECT_EQ(c.want.anchor, got.anchor);
    EXPECT_EQ(c.want.first, got.first);
    EXPECT_EQ(c.want.last, got.last);
    EXPECT_EQ(c.want.keep_others, got.keep_others);
    EXPECT_EQ(c.want.toggle, got.toggle);
  }
}

TEST(ListSelection, Column0SplitsIntoBoxIconAndLabel) {
  const wnd::Rect cell{10, 17, 110, 34};
  Column0Rects both = SplitColumn0(cell, true, true);
  // The areas are in the cell's own coordinates: 10 + 16 = 26, then 26 + 16 = 42. The extra
  // parentheses keep the macro from splitting its arguments at the commas in the braces.
  EXPECT_EQ((wnd::Rect{10, 17, 26, 34}), both.state);
  EXPECT_EQ((wnd::Rect{26, 17, 42, 34}), both.icon);
  EXPECT_EQ((wnd::Rect{42, 17, 110, 34}), both.label);
  EXPECT_EQ(cell, both.bounds);
  Column0Rects none = SplitColumn0(cell, false, false);
  // Areas that are switched off take no width, so the label starts at the cell's left edge.
  EXPECT_EQ(0, none.state.Width());
  EXPECT_EQ(0, none.icon.Width());
  EXPECT_EQ(cell, none.label);
  // A column narrower than the box and icon: nothing reaches past its edge.
  Column0Rects narrow = SplitColumn0(wnd::Rect{0, 0, 20, 17}, true, true);
  // Of 20 pixels the box takes 16, the icon the remaining 4, and the label is left empty.
  EXPECT_EQ(16, narrow.state.Width());
  EXPECT_EQ(4, narrow.icon.Width());
  EXPECT_EQ(0, narrow.label.Width());
}

}  // namespace
}  // namespace lists
