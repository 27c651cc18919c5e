#include <gtest/gtest.h>

#include <QImage>

#include "wnd/dc.h"

namespace wnd {
namespace {

// A clip given back at a restore must not keep the next one from working:
// each row excludes its own picture and fills around it.
TEST(DcClip, AnExclusionAfterARestoreStillClips) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  Dc dc(&img);
  for (int row = 0; row < 2; ++row) {
    const Rect pic{10, row * 20 + 5, 20, row * 20 + 15};
    dc.SaveDC();
    dc.FillSolidRect(pic, RGB(0, 0, 255));
    dc.ExcludeClipRect(pic);
    dc.FillSolidRect(Rect{0, row * 20, 60, row * 20 + 20}, RGB(200, 200, 200));
    dc.RestoreDC();
  }
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RGB(0, 0, 255), FromQColor(QColor(img.pixel(12, row * 20 + 7))));
    EXPECT_EQ(RGB(200, 200, 200), FromQColor(QColor(img.pixel(2, row * 20 + 7))));
  }
}

}  // namespace
}  // namespace wnd
