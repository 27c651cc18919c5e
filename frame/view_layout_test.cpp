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
