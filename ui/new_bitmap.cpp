/*
 * Keeps a bitmap resource as a QImage, whose null state means empty and is tested before each
 * drawing.
 */
#include "ui/new_bitmap.h"

#include "wnd/resources.h"

namespace {
constexpr int R2_MASKNOTPEN = 3;
}  // namespace

bool CNewBitmap::LoadBitmap(int id) {
  image_ = wnd::LoadBitmapResource(id);
  return !image_.isNull();
}

wnd::Size CNewBitmap::GetSize() const {
  if (image_.isNull()) return {};
  return wnd::Size{image_.width(), image_.height()};
}

int CNewBitmap::DrawStretched(wnd::Dc& dc, const wnd::Rect& rect) const {
  if (image_.isNull()) return 0;
  // Set after the empty test, so an empty bitmap leaves the mode of dc alone.
  dc.SetROP2(R2_MASKNOTPEN);
  dc.StretchImage(image_, rect);
  return 1;
}

int CNewBitmap::DrawAt(wnd::Dc& dc, int x, int y) const {
  if (image_.isNull()) return 0;
  dc.DrawImage(image_, x, y);
  return 1;
}
