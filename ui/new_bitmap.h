// CNewBitmap: a bitmap that knows its size and draws itself stretched into a
// rectangle or unscaled at a point. Empty until loaded; drawing an empty one
// does nothing and returns 0. A plain value; any thread that owns it.
#ifndef PENNARO_UI_NEW_BITMAP_H_
#define PENNARO_UI_NEW_BITMAP_H_

#include <QImage>

#include "wnd/dc.h"

class CNewBitmap {
 public:
  CNewBitmap() = default;
  explicit CNewBitmap(QImage image) : image_(std::move(image)) {}

  // The bitmap resource with that number; false (and empty) when missing.
  bool LoadBitmap(int id);
  bool IsEmpty() const { return image_.isNull(); }
  const QImage& image() const { return image_; }

  wnd::Size GetSize() const;
  // Leaves the line mode R2_MASKNOTPEN behind on dc, as the original does.
  int DrawStretched(wnd::Dc& dc, const wnd::Rect& rect) const;
  int DrawAt(wnd::Dc& dc, int x, int y) const;

 private:
  QImage image_;
};

#endif  // PENNARO_UI_NEW_BITMAP_H_
