// The focus rectangle and the disabled look of images.
#include <gtest/gtest.h>

#include <QImage>

#include "wnd/dc.h"

namespace wnd {
namespace {

TEST(DcFocus, FocusRectangleInvertsEveryOtherEdgePixelAndASecondOneTakesItAway) {
  QImage image(20, 12, QImage::Format_RGB32);
  image.fill(Qt::white);
  const Rect r{2, 3, 12, 9};
  {
    // The inner scope ends the Dc's painter before the image is read.
    Dc dc(&image);
    dc.DrawFocusRect(r);
  }
  auto dark = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
  // Dots fall where x + y has the parity of the corner, 2 + 3 = 5: odd sums such as (4,3), (11,4)
  // and (3,8) are inverted, while (3,3) with 6 is not.
  EXPECT_TRUE(dark(2, 3));
  EXPECT_FALSE(dark(3, 3));
  EXPECT_TRUE(dark(4, 3));
  EXPECT_TRUE(dark(11, 4));  // the right edge is right - 1
  EXPECT_FALSE(dark(12, 3));
  EXPECT_TRUE(dark(3, 8));   // the bottom edge is bottom - 1
  EXPECT_FALSE(dark(3, 9));
  EXPECT_FALSE(dark(6, 6));  // inside
  {
    Dc dc(&image);
    dc.DrawFocusRect(r);
  }
  // The whole image is compared, so a stray dot anywhere would show.
  QImage white(image.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(image, white);
}

TEST(DcFocus, DisabledImageIsItsShapeEmbossedWithoutItsBackground) {
  QImage icon(4, 4, QImage::Format_RGB32);
  icon.fill(QColor(255, 0, 255));  // the top-left colour is the background
  icon.setPixelColor(1, 1, Qt::black);
  icon.setPixelColor(2, 1, Qt::red);
  icon.setPixelColor(1, 2, Qt::blue);
  icon.setPixelColor(2, 2, Qt::green);
  QImage out(6, 6, QImage::Format_RGB32);
  out.fill(Qt::white);
  {
    Dc dc(&out);
    dc.DrawImageDisabled(icon, 0, 0, RGB(255, 255, 0), RGB(100, 100, 100));
  }
  struct Case {
    int x, y;
    COLORREF expected;
  };
  // The shape fills (1,1) to (2,2) and its highlight (2,2) to (3,3). They meet at (2,2), where the
  // shadow must win. (3,1) lies right of the shape and above the highlight, so it stays white, as
  // does the background at (0,0).
  const Case cases[] = {{0, 0, RGB(255, 255, 255)}, {1, 1, RGB(100, 100, 100)}, {2, 2, RGB(100, 100, 100)},
                        {3, 3, RGB(255, 255, 0)},   {3, 2, RGB(255, 255, 0)},   {3, 1, RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(FromQColor(out.pixelColor(c.x, c.y)), c.expected);
  }
}

}  // namespace
}  // namespace wnd
