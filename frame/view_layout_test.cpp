/*
 * Pins down the layout arithmetic with literal rectangles: scaling from a recorded size, telling
 * combo boxes and pictures apart, and fitting button rows. No view or window is created. The
 * expected numbers include the truncation and the order in which the halves give way, so a change
 * to either shows up here.
 */
#include "frame/view_layout.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(ScaleLayoutRect, ScalesFromTheRecordWithCombosAndPicturesKeepingTheirSize) {
  struct Case {
    const char* name;
    LayoutEntry e;
    int cx, cy;
    wnd::Rect out;
  };
  // All rows are recorded at 200 x 100, so a client size of 400 x 100 means factors 2 and 1. The
  // truncated row uses 1.5: left 4.5 becomes 4, and the width of 3 becomes 4. The two trailing
  // flags of an entry are combo, then picture.
  const Case cases[] = {
      {"twice as wide", {5, {10, 20, 60, 40}}, 400, 100, {20, 20, 120, 40}},
      {"twice as high", {5, {10, 20, 60, 40}}, 200, 200, {10, 40, 60, 80}},
      {"truncated", {5, {3, 3, 6, 6}}, 300, 150, {4, 4, 8, 8}},
      {"combo keeps height", {6, {10, 20, 60, 120}, true}, 400, 200, {20, 40, 120, 140}},
      {"picture keeps size", {7, {10, 20, 42, 52}, false, true}, 400, 200, {20, 40, 52, 72}},
      {"smaller", {5, {100, 50, 200, 100}}, 100, 50, {50, 25, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wnd::Rect r;
    ASSERT_TRUE(ScaleLayoutRect(c.e, 200, 100, c.cx, c.cy, &r));
    EXPECT_EQ(c.out, r);
  }
}

TEST(ScaleLayoutRect, ZeroSizeOrEmptyRecordMovesNothing) {
  // Recognisable values that must survive all three calls, as a refused scaling may not write to
  // its output.
  wnd::Rect r{1, 2, 3, 4};
  const LayoutEntry e{5, {10, 20, 60, 40}};
  EXPECT_FALSE(ScaleLayoutRect(e, 200, 100, 0, 100, &r));
  EXPECT_FALSE(ScaleLayoutRect(e, 200, 100, 400, 0, &r));
  EXPECT_FALSE(ScaleLayoutRect(e, 0, 100, 400, 100, &r));  // would divide by zero
  EXPECT_EQ((wnd::Rect{1, 2, 3, 4}), r);
}

TEST(ClassifyLayoutControl, CombosAndPicturesByClassAndStyle) {
  struct Case {
    const char* cls;
    uint32_t style;
    bool combo, picture;
  };
  // The style counts for static controls alone: a button with 0x0E is no picture, and 0x0C lacks
  // one of the needed bits.
  const Case cases[] = {
      {"ComboBox", 0, true, false},        {"COMBOBOXEX32", 0, true, false}, {"Static", 0x0E, false, true},
      {"Static", 0x0F, false, true},       {"Static", 0x0C, false, false},   {"static", 0x0E, false, true},
      {"Button", 0x0E, false, false},      {"", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    LayoutEntry e;
    ClassifyLayoutControl(c.cls, c.style, &e);
    EXPECT_EQ(c.combo, e.combo);
    EXPECT_EQ(c.picture, e.picture);
  }
}

}  // namespace
}  // namespace frame

namespace frame {
namespace {

// Rows of a 600-pixel view: places at (left, right) with the width they need.
TEST(FitButtonRow, WidensEachPlaceTowardsTheMiddleAndKeepsTheGaps) {
  struct Place {
    int left, right, wanted;
  };
  struct Case {
    const char* name;
    std::vector<Place> row;
    std::vector<std::pair<int, int>> out;
  };
  // In the second row the first place grows by 50, the next moves by 50 to 165, and the third
  // moves to 270 and grows by 10. In the last row the halves become 20 to 320 and 270 to 590, an
  // overlap of 56 with the gap; 10 pixels go to the right and 20 to the left, and the rest stays.
  const Case cases[] = {
      {"wide enough stays", {{10, 110, 90}, {500, 590, 90}}, {{10, 110}, {500, 590}}},
      {"the left half grows right and pushes", {{10, 110, 150}, {115, 215, 100}, {220, 270, 60}},
       {{10, 160}, {165, 265}, {270, 330}}},
      {"the right half grows left and pushes", {{400, 480, 80}, {490, 590, 130}}, {{370, 450}, {460, 590}}},
      {"a lone right button grows left", {{500, 590, 140}}, {{450, 590}}},
      {"halves that meet: the right half gives way", {{20, 150, 250}, {300, 580, 320}}, {{20, 270}, {276, 596}}},
      {"then the left half", {{20, 150, 260}, {300, 590, 320}}, {{14, 274}, {280, 600}}},
      {"but never past the view's left edge", {{20, 150, 300}, {300, 590, 320}}, {{0, 300}, {280, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ButtonPlace> row;
    // Top and bottom are the same for every place, so the checks below can show that fitting moves
    // nothing vertically.
    for (const Place& p : c.row) row.push_back(ButtonPlace{wnd::Rect{p.left, 0, p.right, 20}, p.wanted});
    FitButtonRow(&row, 600);
    // A fatal check, because the loop indexes c.out by the size of row.
    ASSERT_EQ(c.out.size(), row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(c.out[i].first, row[i].rect.left) << i;
      EXPECT_EQ(c.out[i].second, row[i].rect.right) << i;
      EXPECT_EQ(0, row[i].rect.top);
      EXPECT_EQ(20, row[i].rect.bottom);
    }
  }
}

}  // namespace
}  // namespace frame
