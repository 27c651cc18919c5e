/*
 * Lays out, paints and handles input for a row of sheet tabs. Tab rectangles are not kept:
 * painting, hit tests and GetItemRect each work them out again from the captions, the bold font,
 * the client height and the selection, so they agree without an order of calls. A key or a click
 * only reports the wanted tab through OnSelect; selected_ moves when SetCurSel is called.
 */
#include "dialog/bg_tab_ctrl.h"

#include <QFontMetrics>

#include "wnd/qt_text.h"
#include "ui/color_table.h"

namespace dialog {

using namespace wnd;

// Each tab is its caption plus 12 pixels, with a gap of 2 before the next. Widths 30 and 40 at
// height 20 with tab 0 selected give 0..42, 20 high, and 44..96, 18 high.
std::vector<Rect> LayOutSheetTabs(const std::vector<int>& caption_widths, int height, int selected) {
  std::vector<Rect> rects;
  int x = 0;
  for (size_t i = 0; i < caption_widths.size(); ++i) {
    const int w = caption_widths[i] + 12;
    rects.push_back(Rect{x, 0, x + w, int(i) == selected ? height : height - 2});
    x += w + 2;
  }
  return rects;
}

CBgTabCtrl::CBgTabCtrl()
    : StripColor(GetColor(ui::ColorSlot::kSheetBack)),
      OutlineColor(GetColor(ui::ColorSlot::kDialogFrame)),
      MarkColor(GetColor(ui::ColorSlot::kHeadBack)),
      Font(PointFont("MS Shell Dlg", 8)) {
  TextColors.fill(GetColor(ui::ColorSlot::kPageTabText));
  BackColors.fill(GetColor(ui::ColorSlot::kDialogBack));
}

void CBgTabCtrl::SetTabs(std::vector<std::string> captions) {
  // The selection is left as it was, so with fewer captions it can lie past the last tab; Paint
  // checks for that before it draws the focus frame.
  captions_ = std::move(captions);
  Invalidate();
}

void CBgTabCtrl::SetItemText(int i, std::string_view text) {
  if (i < 0 || i >= GetItemCount()) return;
  captions_[size_t(i)] = std::string(text);
  Invalidate();
}

void CBgTabCtrl::SetCurSel(int i) {
  // Does not call OnSelect, so an OnSelect handler can call this without starting a loop.
  if (i < 0 || i >= GetItemCount() || i == selected_) return;
  selected_ = i;
  Invalidate();
}

LogFont CBgTabCtrl::BoldFont() const {
  LogFont bold = Font;
  bold.weight = 700;
  return bold;
}

// Measured in the bold font, so that every caption fits its tab when it is
// the selected one.
std::vector<Rect> CBgTabCtrl::Layout() const {
  std::vector<int> widths;
  const QFontMetrics metrics(ToQFont(BoldFont()));
  for (const std::string& c : captions_) widths.push_back(metrics.horizontalAdvance(ToQString(c)));
  return LayOutSheetTabs(widths, GetClientRect().Height(), selected_);
}

Rect CBgTabCtrl::GetItemRect(int i) const {
  const std::vector<Rect> rects = Layout();
  return i >= 0 && i < int(rects.size()) ? rects[size_t(i)] : Rect{};
}

int CBgTabCtrl::HitTest(Point pt) const {
  const std::vector<Rect> rects = Layout();
  for (size_t i = 0; i < rects.size(); ++i) {
    // The gaps belong to no tab, nor do the 2 rows below an unselected one; a point there gives
    // -1.
    if (rects[i].Contains(pt.x, pt.y)) return int(i);
  }
  return -1;
}

void CBgTabCtrl::Paint(Dc& dc, bool focused) {
  const Rect client = GetClientRect();
  const std::vector<Rect> rects = Layout();
  if (!rects.empty()) {
    // The band is as high as an unselected tab plus 2 pixels.
    const int band = rects[0].Height() + (selected_ == 0 ? 0 : 2);
    dc.FillSolidRect(Rect{client.left, client.top, client.right, client.top + band}, StripColor);
    dc.FillSolidRect(Rect{client.left, client.top + band, client.right, client.bottom}, BackColors[0]);
  }
  // Unselected tabs rely on this font, as DrawTab selects one only for the selected tab.
  dc.SelectFont(Font);
  for (size_t i = 0; i < rects.size(); ++i) DrawTab(dc, int(i), rects[i], int(i) == selected_);
  if (focused && selected_ >= 0 && selected_ < int(rects.size())) {
    Rect dots = rects[size_t(selected_)];
    // Takes off the 2 extra rows of the selected tab, so the frame keeps to the height of the
    // others.
    dots.bottom -= 2;
    dots.Deflate(2, 2);
    dc.DrawFocusRect(dots);
  }
}

void CBgTabCtrl::DrawTab(Dc& dc, int i, const Rect& rect, bool selected) {
  const size_t c = size_t(TabColorIndex(i));
  dc.SaveDC();
  // With the pen in the fill colour the selected tab shows no outline.
  dc.SelectPen(SolidPen(selected ? BackColors[c] : OutlineColor));
  dc.SelectBrush(SolidBrush(BackColors[c]));
  dc.Rectangle(rect);
  if (selected) {
    // Must follow Rectangle, whose fill would cover the mark.
    dc.FillSolidRect(Rect{rect.left, rect.top, rect.right, rect.top + kSelectedTabMark}, MarkColor);
    dc.SelectFont(BoldFont());
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TextColors[c]);
  Rect text_rect = rect;
  // Centres the caption in the same height as on unselected tabs, so it does not shift when
  // selected.
  if (selected) text_rect.bottom -= 2;
  const std::string text = i >= 0 && i < GetItemCount() ? captions_[size_t(i)].substr(0, 199) : std::string();
  dc.DrawText(text, text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.RestoreDC();
}

void CBgTabCtrl::DrawItem(DrawItemStruct& dis) { Paint(*dis.dc, (dis.item_state & ODS_FOCUS) != 0); }

void CBgTabCtrl::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
  const int step = vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : 0;
  const int next = selected_ + step;
  // No going round: Left on tab 0 gives -1 and is dropped.
  if (step != 0 && next >= 0 && next < GetItemCount() && OnSelect) OnSelect(next);
}

void CBgTabCtrl::OnLButtonDown(uint32_t, Point pt) {
  const int hit = HitTest(pt);
  if (hit >= 0 && hit != selected_ && OnSelect) OnSelect(hit);
}

}  // namespace dialog
