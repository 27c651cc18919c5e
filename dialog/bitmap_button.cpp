/*
 * Loads the two pictures, sizes the button to the up picture and paints it, so LoadBitmaps has to
 * run before SizeToContent, which does nothing without an up picture.
 */
#include "dialog/bitmap_button.h"

#include "ui/color_table.h"
#include "wnd/dc.h"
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
  // The top left corner stays where the template put it; only width and height follow the picture.
  wnd::MoveWindow(widget(), wnd::Rect{r.left, r.top, r.left + up_.width(), r.top + up_.height()});
}

void CMyBitmapButton::DrawItem(wnd::DrawItemStruct& dis) {
  // If the down picture is missing, a pressed button goes on showing its up picture.
  const QImage& image = (dis.item_state & wnd::ODS_SELECTED) && !down_.isNull() ? down_ : up_;
  if (image.isNull() || !dis.dc || !dis.dc->painter()) return;
  wnd::Dc& dc = *dis.dc;
  dc.painter()->drawImage(dis.rect.left, dis.rect.top, image);
  if (!(dis.item_state & wnd::ODS_FOCUS)) return;
  // The focus look of the hover buttons: a ring in the focus colour and the
  // dotted rectangle inside it.
  const int saved = dc.SaveDC();
  dc.SelectPen(wnd::SolidPen(GetColor(ui::ColorSlot::kHighlightBack)));
  dc.SelectBrush(wnd::NullBrush());
  dc.Rectangle(dis.rect);
  wnd::Rect dots = dis.rect;
  dots.Deflate(2, 2);
  dc.DrawFocusRect(dots);
  dc.RestoreDC(saved);
}

}  // namespace dialog
