/*
 * Checks the gradient and the bitmap class by drawing into small images and reading single pixels
 * back. Where a test looks beyond the drawn area, the image is filled white first, so a stray
 * pixel shows up. At converts a pixel to a COLORREF that compares directly with RGB values.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "res/ids/bitmaps.h"
#include "ui/draw_gradient.h"
#include "ui/new_bitmap.h"

using wnd::RGB;

namespace {

wnd::COLORREF At(const QImage& image, int x, int y) { return wnd::FromQColor(image.pixelColor(x, y)); }

TEST(DrawGradient, SolidBandThenBlendEndingInTheBottomColour) {
  struct Case {
    int height;
    int solid;
    int solid_rows;
  };
  // solid_rows is the band after clamping: a height of 10 leaves at most 8 rows, and a height of 1
  // none, as its single row must be the bottom colour.
  const Case cases[] = {{10, 20, 8}, {10, 0, 0}, {30, 5, 5}, {1, 5, 0}};
  const wnd::COLORREF top = RGB(200, 100, 0), bottom = RGB(0, 0, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height * 100 + c.solid);
    QImage image(6, c.height + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      wnd::Dc dc(&image);
      DrawGradient(dc, wnd::Rect{1, 2, 5, 2 + c.height}, top, bottom, c.solid);
    }
    for (int y = 0; y < c.solid_rows; ++y) EXPECT_EQ(At(image, 1, 2 + y), top) << y;
    if (c.height > 1 && c.solid_rows < c.height - 1) {
      // The first blended row has offset 0 and so still shows the top colour.
      EXPECT_EQ(At(image, 4, 2 + c.solid_rows), top);
    }
    EXPECT_EQ(At(image, 4, 1 + c.height), bottom);
    EXPECT_EQ(At(image, 0, 2), RGB(255, 255, 255));
    EXPECT_EQ(At(image, 5, 2), RGB(255, 255, 255));
    EXPECT_EQ(At(image, 1, 2 + c.height), RGB(255, 255, 255));
  }
  // Rows in between blend monotonically.
  QImage image(2, 12, QImage::Format_RGB32);
  {
    wnd::Dc dc(&image);
    DrawGradient(dc, wnd::Rect{0, 0, 2, 12}, RGB(0, 0, 0), RGB(240, 240, 240), 2);
  }
  // The blend takes steps of 24: row 2 is still 0, row 3 is 24, row 10 is 192 and the last is 240,
  // so the strict comparison starts at row 3.
  for (int y = 3; y < 12; ++y) EXPECT_GT(qRed(image.pixel(0, y)), qRed(image.pixel(0, y - 1)));
}

TEST(NewBitmap, SizeStretchAndEmpty) {
  CNewBitmap empty;
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  wnd::Dc dc(&image);
  EXPECT_EQ(empty.GetSize(), (wnd::Size{0, 0}));
  EXPECT_EQ(empty.DrawStretched(dc, wnd::Rect{0, 0, 10, 10}), 0);
  EXPECT_EQ(empty.DrawAt(dc, 0, 0), 0);
  EXPECT_FALSE(empty.LoadBitmap(4711));

  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::blue);
  small.setPixelColor(15, 15, Qt::red);
  CNewBitmap bitmap(small);
  EXPECT_EQ(bitmap.GetSize(), (wnd::Size{16, 16}));
  EXPECT_EQ(bitmap.DrawStretched(dc, wnd::Rect{0, 0, 32, 32}), 1);
  // Ends the painter before the image's pixels are read.
  dc.painter()->end();
  EXPECT_EQ(At(image, 30, 30), RGB(255, 0, 0));  // the last pixel doubled
  EXPECT_EQ(At(image, 31, 31), RGB(255, 0, 0));
  EXPECT_EQ(At(image, 29, 29), RGB(0, 0, 255));
  EXPECT_EQ(At(image, 32, 32), RGB(255, 255, 255));

  CNewBitmap loaded;
  EXPECT_TRUE(loaded.LoadBitmap(IDB_MESSAGE_ICONS));
  EXPECT_EQ(loaded.GetSize(), (wnd::Size{128, 32}));
}

}  // namespace
