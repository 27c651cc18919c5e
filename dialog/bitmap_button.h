// CMyBitmapButton is the picture button of the "<cal>" and "<sum>" captions:
// an owner-drawn button showing its up picture, and its down picture while it
// is pressed, with a focus ring and dotted rectangle over it while it has the
// focus. SizeToContent makes it as large as the up picture. Pictures
// that do not load leave it without pictures (it paints nothing). GUI thread
// of its dialog only.
#ifndef PENNARO_DIALOG_BITMAP_BUTTON_H_
#define PENNARO_DIALOG_BITMAP_BUTTON_H_

#include <QImage>

#include "wnd/window.h"

namespace dialog {

class CMyBitmapButton : public wnd::Window {
 public:
  // True when the up picture loaded.
  bool LoadBitmaps(int up_id, int down_id);
  void SizeToContent();
  void DrawItem(wnd::DrawItemStruct& dis) override;

 private:
  QImage up_;
  QImage down_;
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_BITMAP_BUTTON_H_
