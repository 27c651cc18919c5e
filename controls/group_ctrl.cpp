/*
 * Keeps the entries of one collapsible box, measures and draws them, and turns mouse presses into
 * messages posted to the parent. Heights are measured late: a change of entries or size only sets
 * measure_, and the next height query, hit test or paint measures first. Painting, hit testing and
 * ItemRect must agree on one geometry: a 24-pixel title, an 8-pixel band, then the entries from 32
 * down. In hover_ and pressed_ the value -1 means no entry, while in focus_ it means the title.
 */
#include "controls/group_ctrl.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

#include "controls/control_bitmap.h"
#include "ui/color_table.h"

namespace controls {

// The floor of 16 leaves room for the icon beside a short text: a 13-pixel text gives 16 + 6 = 22,
// a wrapped 26-pixel text gives 32.
int GroupEntryHeight(int text_height) { return std::max(text_height, 16) + 6; }

// The 36 is the 24-pixel title, the 8-pixel band below it and 4 pixels under the last entry; two
// entries of 22 give 44 + 36 = 80.
int GroupHeight(bool collapsed, int items_height) { return collapsed ? 24 : items_height + 36; }

// Each entry owns its top row but not its bottom one. With heights 22 and 32 in a client at 0, y =
// 53 is entry 0, y = 54 is entry 1 and y = 86 gives -1. The right edge is not tested here.
int HitTestGroupEntries(const std::vector<int>& heights, const wnd::Rect& c, int x, int y) {
  if (y < c.top + 32 || x < c.left + 34) return -1;
  int top = c.top + 32;
  for (size_t i = 0; i < heights.size(); ++i) {
    if (y >= top && y < top + heights[i]) return int(i);
    top += heights[i];
  }
  return -1;
}

// A 16 x 16 square: in a client 200 wide it spans x 179 to 195 and y 3 to 19. Paint draws the
// button image at the same corner, so the two must change together.
wnd::Rect GroupCollapseButton(const wnd::Rect& c) {
  const int right = c.right - 1;
  return wnd::Rect{right - 20, c.top + 3, right - 4, c.top + 19};
}

namespace {
wnd::LogFont EntryMeasureFont() { return ControlFont("MS Sans Serif", 8); }
}  // namespace

CNewGroupCtrl::CNewGroupCtrl()
    : FrameColor(GetColor(ui::ColorSlot::kGroupFrame)),
      SeparatorColor(GetColor(ui::ColorSlot::kGroupSeparator)),
      TitleBackColor(GetColor(ui::ColorSlot::kGroupTitleBack)),
      EntryBackColor(GetColor(ui::ColorSlot::kGroupEntryBack)),
      TitleTextColor(GetColor(ui::ColorSlot::kGroupTitleText)),
      EntryTextColor(GetColor(ui::ColorSlot::kGroupEntryText)),
      HoverTextColor(GetColor(ui::ColorSlot::kGroupHoverText)) {
  // A negative icon means an entry without one; Paint then skips the image.
  icons_.fill(-1);
}

void CNewGroupCtrl::LoadItemImages(int bitmap_id) {
  const QImage strip = LoadControlBitmap(bitmap_id);
  // A missing strip leaves the images loaded before in place.
  if (strip.isNull()) return;
  item_images_ = wnd::ImageList(16, 16);
  item_images_.Add(strip, wnd::kStripMaskColor);
}

void CNewGroupCtrl::SetCursorAndImages(int /*cursor_id*/, int bitmap_id) {
  header_images_ = wnd::ImageList(16, 16);
  const QImage strip = LoadControlBitmap(bitmap_id);
  if (!strip.isNull()) header_images_.Add(strip, wnd::kStripMaskColor);
}

int CNewGroupCtrl::AddItem(std::string_view text, int icon, int command_id) {
  if (count_ >= kMaxGroupEntries) return -1;
  // The index returned is a position, not a lasting handle: removing an earlier entry moves this
  // one down by one.
  const size_t i = size_t(count_++);
  texts_[i] = std::string(text);
  icons_[i] = icon;
  values_[i] = command_id;
  measure_ = true;
  return int(i);
}

bool CNewGroupCtrl::RemoveItem(int index) {
  if (index < 0 || index >= count_) return false;
  // The three arrays share one index and must shift together: removing entry 1 of 4 copies 2 to 1
  // and 3 to 2. heights_ is left alone because measure_ has it filled again.
  for (int i = index; i + 1 < count_; ++i) {
    texts_[size_t(i)] = texts_[size_t(i + 1)];
    icons_[size_t(i)] = icons_[size_t(i + 1)];
    values_[size_t(i)] = values_[size_t(i + 1)];
  }
  --count_;
  measure_ = true;
  return true;
}

void CNewGroupCtrl::Measure(wnd::Dc& dc, const wnd::Rect& c) {
  const int saved = dc.SaveDC();
  dc.SelectFont(EntryMeasureFont());
  letter_height_ = dc.GetTextExtent("X").cy;
  items_height_ = 0;
  for (int i = 0; i < count_; ++i) {
    // These edges equal those of the text box in Paint (c.left + 1 + 34 and c.right - 1 - 4), so
    // both wrap at the same width, 160 pixels in a client 200 wide. DT_CALCRECT only grows the box
    // and draws nothing.
    wnd::Rect box{c.left + 35, 0, c.right - 5, 0};
    dc.DrawText(texts_[size_t(i)], &box, wnd::DT_CALCRECT | wnd::DT_WORDBREAK | wnd::DT_NOPREFIX);
    heights_[size_t(i)] = GroupEntryHeight(box.Height());
    items_height_ += heights_[size_t(i)];
  }
  measure_ = false;
  dc.RestoreDC(saved);
}

void CNewGroupCtrl::MeasureNow() {
  // Text can be measured outside a paint only with some device context; this one-pixel image
  // provides it and is thrown away.
  QImage scratch(1, 1, QImage::Format_RGB32);
  wnd::Dc dc(&scratch);
  Measure(dc, GetClientRect());
}

std::vector<int> CNewGroupCtrl::Heights() const {
  // Slots from count_ on may hold heights of removed entries, so they are left out.
  return std::vector<int>(heights_.begin(), heights_.begin() + count_);
}

int CNewGroupCtrl::GetHeight() {
  if (!HasWindow()) return 0;
  // Answered before measuring, so a closed group does not wrap its texts just to report its
  // height.
  if (Collapsed) return 24;
  if (measure_) MeasureNow();
  return GroupHeight(false, items_height_);
}

int CNewGroupCtrl::HitTest(int x, int y) {
  if (Collapsed) return -1;
  if (measure_ && HasWindow()) MeasureNow();
  return HitTestGroupEntries(Heights(), GetClientRect(), x, y);
}

void CNewGroupCtrl::SetFocusItem(int item) {
  if (item == focus_) return;
  focus_ = item;
  Invalidate();
}

wnd::Rect CNewGroupCtrl::ItemRect(int item) {
  const wnd::Rect c = GetClientRect();
  // Must come before the range check, which turns away negative items: kGroupTitleItem is -1. The
  // title also has its rectangle while the group is collapsed.
  if (item == kGroupTitleItem) return wnd::Rect{c.left + 1, c.top, c.right - 1, c.top + 24};
  if (item < 0 || item >= count_ || Collapsed) return wnd::Rect{};
  if (measure_ && HasWindow()) MeasureNow();
  int top = c.top + 32;
  for (int i = 0; i < item; ++i) top += heights_[size_t(i)];
  return wnd::Rect{c.left + 1, top, c.right - 1, top + heights_[size_t(item)]};
}

void CNewGroupCtrl::MoveTop(int top) {
  if (!HasWindow()) return;
  const wnd::Rect r = wnd::GetWindowRectInParent(widget());
  // A negative top keeps the present one, so the call then only adjusts the height.
  const int y = top < 0 ? r.top : top;
  wnd::MoveWindow(widget(), wnd::Rect{r.left, y, r.right, y + GetHeight()});
}

void CNewGroupCtrl::Paint(wnd::Dc& dc, const wnd::Rect& c) {
  if (measure_) Measure(dc, c);
  const int saved = dc.SaveDC();
  const wnd::Rect t{c.left + 1, c.top, c.right - 1, c.top + 24};
  const wnd::Rect band{t.left, t.bottom, t.right, t.bottom + 8};
  const wnd::Rect rest{t.left, band.bottom + items_height_, t.right, c.bottom};
  if (!Collapsed) {
    dc.FillSolidRect(band, EntryBackColor);
    dc.FillSolidRect(rest, EntryBackColor);
  }
  // The frame comes after the fills, which reach down over its bottom line; the null brush keeps
  // Rectangle from painting over them.
  dc.SelectPen(wnd::SolidPen(FrameColor));
  dc.SelectBrush(wnd::NullBrush());
  dc.Rectangle(c);
  dc.FillSolidRect(t, TitleBackColor);
  if (!Collapsed) {
    dc.SelectPen(wnd::SolidPen(SeparatorColor));
    dc.MoveTo(t.left, t.bottom - 1);
    dc.LineTo(t.right, t.bottom - 1);
  }
  dc.SelectFont(ControlFont("MS Sans Serif", 8, true));
  dc.SetTextColor(TitleTextColor);
  dc.SetBkMode(wnd::TRANSPARENT);
  wnd::Rect title{t.left + 10, t.top, t.right, t.bottom};
  dc.DrawText(Title, &title, wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_NOPREFIX);
  header_images_.Draw(dc, Collapsed ? 0 : 1, t.right - 20, t.top + 3, wnd::ILD_TRANSPARENT);
  if (focus_ == kGroupTitleItem) dc.DrawFocusRect(wnd::Rect{t.left + 2, t.top + 2, t.right - 2, t.bottom - 2});

  if (!Collapsed) {
    wnd::LogFont font = ControlFont(ControlFaceName(), 8);
    // Centres one line of text in the smallest entry, 22 pixels high: a letter height of 13 gives
    // (22 - 13) / 2 = 4. Tall letters still get 1 pixel.
    const int d = std::max(1, (22 - letter_height_) / 2);
    int top = band.bottom;
    dc.SetBkMode(wnd::OPAQUE);
    dc.SetBkColor(EntryBackColor);
    for (int i = 0; i < count_; ++i) {
      const int h = heights_[size_t(i)];
      const wnd::Rect e{t.left, top, t.right, top + h};
      dc.FillSolidRect(e, EntryBackColor);
      if (icons_[size_t(i)] >= 0) item_images_.Draw(dc, icons_[size_t(i)], e.left + 10, e.top + (h - 16) / 2, wnd::ILD_TRANSPARENT);
      const bool marked = i == hover_ || i == focus_;
      font.underline = marked;
      dc.SelectFont(font);
      dc.SetTextColor(marked ? HoverTextColor : EntryTextColor);
      wnd::Rect box{e.left + 34, e.top + d, e.right - 4, e.bottom};
      dc.DrawText(texts_[size_t(i)], &box, wnd::DT_WORDBREAK | wnd::DT_NOPREFIX);
      if (i == focus_) dc.DrawFocusRect(wnd::Rect{e.left + 6, e.top + 1, e.right - 2, e.bottom - 1});
      top += h;
    }
  }
  dc.RestoreDC(saved);
}

void CNewGroupCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CNewGroupCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

void CNewGroupCtrl::OnMouseMove(uint32_t flags, wnd::Point pt) {
  // Qt reports the mouse leaving the widget, so hover needs no mouse capture.
  const bool inside = GetClientRect().Contains(pt.x, pt.y);
  // While the button is down the hover mark stays on the pressed entry; the release sets it anew.
  if (!left_down_) {
    const int hit = inside ? HitTest(pt.x, pt.y) : -1;
    if (hit != hover_) {
      hover_ = hit;
      // Only the entry texts change; the whole paint redraws them.
      Invalidate();
      UpdateWindow();
    }
    if (hit >= 0) SetCursor(HandCursor());
  }
  Window::OnMouseMove(flags, pt);
}

void CNewGroupCtrl::OnMouseLeave() {
  // Leaving with the button held changes nothing here, since OnLButtonUp clears the mark when it
  // finds the mouse outside.
  if (hover_ < 0 || left_down_) return;
  hover_ = -1;
  Invalidate();
  UpdateWindow();
}

void CNewGroupCtrl::OnLButtonDown(uint32_t, wnd::Point pt) {
  left_down_ = true;
  const int hit = HitTest(pt.x, pt.y);
  pressed_ = hit;
  hover_ = hit;
  if (hit < 0) {
    // The button acts on the press. The message is posted, not sent, so this handler has finished
    // before the list lays out its groups again.
    if (GroupCollapseButton(GetClientRect()).Contains(pt.x, pt.y) && GetParent())
      wnd::PostMessage(GetParent(), kMsgToggleGroup, uintptr_t(GetDlgCtrlID()), 0);
  } else {
    SetCursor(HandCursor());
  }
}

void CNewGroupCtrl::OnLButtonUp(uint32_t, wnd::Point pt) {
  left_down_ = false;
  const int hit = GetClientRect().Contains(pt.x, pt.y) ? HitTest(pt.x, pt.y) : -1;
  if (hit != hover_) {
    hover_ = hit;
    Invalidate();
  }
  // A press and release that both miss the entries match as well and post -1, which the list's
  // handler drops.
  if (hit == pressed_ && GetParent())
    wnd::PostMessage(GetParent(), kMsgGroupEntry, uintptr_t(GetDlgCtrlID()), intptr_t(hit));
  pressed_ = -1;
}

void CNewGroupCtrl::OnSize(int cx, int cy) {
  // A new width can wrap the texts differently, so the old heights no longer hold.
  measure_ = true;
  Window::OnSize(cx, cy);
}

void CNewGroupCtrl::OnDestroy() {
  item_images_ = wnd::ImageList(16, 16);
  header_images_ = wnd::ImageList(16, 16);
}

}  // namespace controls
