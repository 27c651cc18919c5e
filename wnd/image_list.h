// ImageList is a strip of equal-sized images cut from one bitmap, with one key
// colour that stands for "transparent" (the program's strips use purple
// 128, 0, 128). Images are kept as ARGB with the key made fully transparent.
// Drawing: transparent, opaque over the list's background colour, or blended
// with the selection colour for a selected item. Not thread-safe; a plain value.
#ifndef PENNARO_WND_IMAGE_LIST_H_
#define PENNARO_WND_IMAGE_LIST_H_

#include <QImage>

#include <vector>

#include "wnd/win.h"

namespace wnd {

class Dc;

inline constexpr COLORREF kStripMaskColor = RGB(128, 0, 128);
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

inline constexpr unsigned ILD_NORMAL = 0x0000;
inline constexpr unsigned ILD_TRANSPARENT = 0x0001;
inline constexpr unsigned ILD_BLEND50 = 0x0004;
inline constexpr unsigned ILD_SELECTED = ILD_BLEND50;

class ImageList {
 public:
  ImageList() = default;
  ImageList(int width, int height) : width_(width), height_(height) {}

  bool IsEmpty() const { return images_.empty(); }
  int Count() const { return int(images_.size()); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Cuts the strip into images of the list's width (its height is the list's
  // height; a zero size takes the strip's height for both); a partial image at
  // the right end is dropped. Returns the number of images added.
  int Add(const QImage& strip, COLORREF mask);
  // A single image of any size, for header pictures and the like.
  void AddWhole(const QImage& image, COLORREF mask);

  COLORREF SetBkColor(COLORREF c);
  COLORREF BkColor() const { return bk_color_; }

  // Draws image index with its top-left corner at (x, y); an index the list does
  // not hold draws nothing and returns false.
  bool Draw(Dc& dc, int index, int x, int y, unsigned style) const;
  const QImage* Image(int index) const;

 private:
  int width_ = 0;
  int height_ = 0;
  COLORREF bk_color_ = CLR_NONE;
  std::vector<QImage> images_;
};

// The key colour becomes transparent; the rest keeps its colour.
QImage ApplyMask(const QImage& image, COLORREF mask);

}  // namespace wnd

#endif  // PENNARO_WND_IMAGE_LIST_H_
