#include "dialog/bitmap_button.h"

#include "wnd/resources.h"

namespace dialog {

bool CMyBitmapButton::LoadBitmaps(int up_id, int down_id) {
  up_ = wnd::LoadBitmapResource(up_id);
  down_ = wnd::LoadBitmapResource(down_id);
  return !up_.isNull();
}

void CMyBitmapButton::SizeToContent() {
  if (up_.isNull() || !widget()) return;
  const wnd::Rect r = wnd::GetWindowRectInParent(widget());
  wnd::MoveWindow(widget(), wnd::Rect{r.left, r.top, r.left + up_.width(), r.top + up_.height()});
}

void CMyBitmapButton::DrawItem(wnd::DrawItemStruct& dis) {
  const QImage& image = (dis.item_state & wnd::ODS_SELECTED) && !down_.isNull() ? down_ : up_;
  if (image.isNull() || !dis.dc->painter()) return;
  dis.dc->painter()->drawImage(dis.rect.left, dis.rect.top, image);
}

}  // namespace dialog
