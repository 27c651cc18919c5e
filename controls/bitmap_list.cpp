/*
 * Paints a list row by row from the item's data word, its text and the state flags, using the icon
 * strip and marked index that the object holds. LoadImages fills the strip and sets the row height
 * only if that worked. DrawItem then works from left to right: icon column, text, focus rectangle.
 */
#include "controls/bitmap_list.h"

#include <QApplication>
#include <QListWidget>
#include <QPalette>

#include "wnd/list_boxes.h"
#include "wnd/owner_draw_items.h"
#include "wnd/qt_text.h"

namespace controls {

namespace {
COLORREF SysColor(QPalette::ColorRole role) { return wnd::FromQColor(QApplication::palette().color(role)); }
}  // namespace

bool CBitmapList::LoadImages(int bitmap_id) {
  if (!LoadIconStrip(bitmap_id, &Icons)) return false;
  wnd::SetItemHeight(widget(), ItemHeight);
  return true;
}

void CBitmapList::DrawItem(wnd::DrawItemStruct& dis) {
  if (!dis.dc) return;
  wnd::Dc& dc = *dis.dc;
  const wnd::Rect& r = dis.rect;
  // An id of 0xFFFFFFFF becomes -1 here, so a call without an item skips to the focus rectangle.
  if (int(dis.item_id) >= 0 && (dis.item_action & (wnd::ODA_DRAWENTIRE | wnd::ODA_SELECT))) {
    const COLORREF window = SysColor(QPalette::Base);
    dc.FillSolidRect(wnd::Rect{r.left, r.top, r.left + 18, r.bottom}, window);
    // In an 18-pixel row the icon starts (18 - 16) / 2 = 1 pixel down.
    Icons.Draw(dc, ItemDataIcon(uint32_t(dis.item_data)), r.left, r.top + (r.Height() - 16) / 2,
               wnd::ILD_TRANSPARENT);
    const int saved = dc.SaveDC();
    COLORREF fore = SysColor(QPalette::Text), back = window;
    // Disabled is tested before selected, so a disabled row stays grey on the window colour even
    // when selected.
    if (!IsWindowEnabled() || (dis.item_state & wnd::ODS_DISABLED)) {
      fore = wnd::RGB(128, 128, 128);
    } else if (dis.item_state & wnd::ODS_SELECTED) {
      fore = SysColor(QPalette::HighlightedText);
      back = SysColor(QPalette::Highlight);
    }
    std::string text = wnd::GetItemText(widget(), int(dis.item_id));
    if (int(dis.item_id) == marked_) {
      wnd::LogFont f = dc.CurrentFont();
      f.weight = 700;
      dc.SelectFont(f);
      text += "*";
    }
    dc.SetTextColor(fore);
    dc.SetBkColor(back);
    dc.SetBkMode(wnd::OPAQUE);
    wnd::Rect box{r.left + 18, r.top, r.right, r.bottom};
    dc.DrawText(text, &box, wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_LEFT | wnd::DT_NOPREFIX);
    dc.RestoreDC(saved);
  }
  if (dis.item_state & wnd::ODS_FOCUS) dc.DrawFocusRect(wnd::Rect{r.left + 17, r.top, r.right, r.bottom});
}

}  // namespace controls
