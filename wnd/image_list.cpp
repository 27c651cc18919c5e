/*
 * Cuts bitmaps into ARGB images and paints them on a Dc. Add and AddWhole both pass their input
 * through ApplyMask, so Draw needs no key colour and relies on alpha alone. The list's size comes
 * from the constructor or from the first bitmap added.
 */
#include "wnd/image_list.h"

#include <QPainter>

#include "wnd/dc.h"

namespace wnd {

QImage ApplyMask(const QImage& image, COLORREF mask) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // The alpha byte is left out of the comparison; a match becomes 0, which is transparent
      // black.
      if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) line[x] = 0;
    }
  }
  return out;
}

int ImageList::Add(const QImage& strip, COLORREF mask) {
  if (strip.isNull()) return 0;
  if (height_ <= 0) height_ = strip.height();
  if (width_ <= 0) width_ = height_;
  const QImage masked = ApplyMask(strip, mask);
  int added = 0;
  // A strip 50 pixels wide with width 16 yields images at x = 0, 16 and 32; the last 2 columns are
  // dropped.
  for (int x = 0; x + width_ <= masked.width(); x += width_) {
    QImage one(width_, height_, QImage::Format_ARGB32);
    one.fill(Qt::transparent);
    QPainter p(&one);
    // Source mode copies pixels with their alpha instead of blending them. A strip lower than the
    // list's height leaves the rows below transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), masked, QRect(x, 0, width_, std::min(height_, masked.height())));
    p.end();
    images_.push_back(one);
    ++added;
  }
  return added;
}

void ImageList::AddWhole(const QImage& image, COLORREF mask) {
  if (image.isNull()) return;
  // The first image sets the list's size; later ones may differ, and Draw goes by each image's own
  // size.
  if (images_.empty()) {
    width_ = image.width();
    height_ = image.height();
  }
  images_.push_back(ApplyMask(image, mask));
}

COLORREF ImageList::SetBkColor(COLORREF c) { return std::exchange(bk_color_, c); }

const QImage* ImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  // The pointer holds until the next Add or AddWhole, which may move the vector's elements.
  return &images_[size_t(index)];
}

bool ImageList::Draw(Dc& dc, int index, int x, int y, unsigned style) const {
  const QImage* image = Image(index);
  if (!image || !dc.IsActive()) return false;
  QPainter* p = dc.painter();
  if (!(style & ILD_TRANSPARENT) && bk_color_ != CLR_NONE)
    p->fillRect(QRect(x, y, image->width(), image->height()), ToQColor(bk_color_));
  if (style & ILD_BLEND50) {
    // Selected items show half in the selection colour, keeping the outline.
    QImage blended = *image;
    // Painting detaches the copy, so the stored image keeps its colours.
    QPainter bp(&blended);
    // SourceAtop keeps the destination's alpha, so transparent pixels stay transparent. With alpha
    // 128, opaque white becomes about (127, 187, 235).
    bp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor sel(0, 120, 215);
    sel.setAlpha(128);
    bp.fillRect(blended.rect(), sel);
    bp.end();
    p->drawImage(QPoint(x, y), blended);
  } else {
    p->drawImage(QPoint(x, y), *image);
  }
  return true;
}

}  // namespace wnd
