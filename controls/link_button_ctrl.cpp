/*
 * Turns the window text into a row of links and keeps the choice and the highlight among them.
 * ParseLinks splits the text, LayOutLinks gives each link its rectangle, and Layout stores both
 * results when Paint finds layout_valid_ false. Until then links_ and rects_ may describe an
 * earlier text or size, so HitTest and SetHover check the flag first. Presses go through HitTest
 * and arrow keys through StepSelection; both end in selected_.
 */
#include "controls/link_button_ctrl.h"

#include <QWidget>

#include <algorithm>

#include "controls/caption_prefix.h"
#include "controls/control_bitmap.h"
#include "ui/color_table.h"

namespace controls {

// A token of blanks trims to an empty link that still takes a place in the row. If several tokens
// carry the centre mark, the last one wins. The texts are copied, so the result outlives the view.
LinkTexts ParseLinks(std::string_view text) {
  LinkTexts out;
  size_t pos = 0;
  while (int(out.texts.size()) < kMaxLinks) {
    while (pos < text.size() && text[pos] == '|') ++pos;
    if (pos >= text.size()) break;
    size_t end = text.find('|', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(pos, end - pos);
    pos = end;
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    // Looked for after trimming, so blanks before the mark do no harm; the size before the append
    // is this link's index.
    if (TakePrefix(&token, "<center>")) out.centre = int(out.texts.size());
    out.texts.emplace_back(token);
  }
  return out;
}

std::vector<wnd::Rect> LayOutLinks(const std::vector<int>& text_widths, int space, int centre, const wnd::Rect& r) {
  std::vector<wnd::Rect> rects;
  int total = 0;
  for (int w : text_widths) total += w + 2 * space;
  // Guards the division by total below and the call of back() on an empty vector.
  if (total <= 0) return rects;
  const double scale = double(r.Width()) / total;
  const int spare = std::max(r.Width() - total, 10);
  int x = r.left;
  for (size_t i = 0; i < text_widths.size(); ++i) {
    const int need = text_widths[i] + 2 * space;
    int right;
    if (centre < 0) right = int(x + need * scale);
    else right = x + need + (int(i) == centre ? spare : 0);
    rects.push_back(wnd::Rect{x, r.top, right, r.bottom});
    // Starting one pixel back makes neighbouring frames share a column, but each step loses a
    // pixel: padded widths 20, 40, 20 with centre 1 in 200 end at 20, 179 and 198, so the last
    // right edge is then set to 200.
    x = right - 1;
  }
  rects.back().right = r.right;
  return rects;
}

namespace {
wnd::LogFont LinkFont(bool bold) { return ControlFont("Ms Sans Serif", 8, bold); }
}  // namespace

CLinkButtonCtrl::CLinkButtonCtrl()
    : FrameColor(GetColor(ui::ColorSlot::kLinkListOutline)),
      FillColor(GetColor(ui::ColorSlot::kHeadBack)),
      TextColor(GetColor(ui::ColorSlot::kHeadText)),
      HoverFillColor(GetColor(ui::ColorSlot::kLinkListHoverFace)),
      HoverTextColor(GetColor(ui::ColorSlot::kLinkListHoverText)),
      SelectedFillColor(GetColor(ui::ColorSlot::kHeadBack)),
      SelectedTextColor(GetColor(ui::ColorSlot::kHeadText)) {}

// The background is erased as for any button: links need not cover it all.
void CLinkButtonCtrl::OnAttached() { widget()->setAttribute(Qt::WA_OpaquePaintEvent, false); }

// count, rects and centre_index go on giving the former links until the next paint.
void CLinkButtonCtrl::SetLinks(std::string_view text) {
  layout_valid_ = false;
  SetWindowText(text);
}

int CLinkButtonCtrl::HitTest(int x, int y) const {
  if (!layout_valid_ || !HasWindow()) return -1;
  for (size_t i = 0; i < rects_.size(); ++i) {
    if (rects_[i].Contains(x, y)) return int(i);
  }
  return -1;
}

void CLinkButtonCtrl::Layout(wnd::Dc& dc, const wnd::Rect& client) {
  layout_valid_ = true;
  const int saved = dc.SaveDC();
  // Measured in bold, the font of the selected look, so choosing another link needs no new layout.
  dc.SelectFont(LinkFont(true));
  const int space = dc.GetTextExtent(" ").cx;
  links_ = ParseLinks(GetWindowText());
  std::vector<int> widths;
  for (const std::string& t : links_.texts) widths.push_back(dc.GetTextExtent(t).cx);
  std::vector<wnd::Rect> rects = LayOutLinks(widths, space, links_.centre, client);
  if (!rects.empty()) rects_ = std::move(rects);
  // DrawLink checks its index against rects_ alone and then reads links_.texts, so both must have
  // the same length.
  rects_.resize(links_.texts.size());
  dc.RestoreDC(saved);
}

void CLinkButtonCtrl::DrawLink(wnd::Dc& dc, int i) {
  if (i < 0 || size_t(i) >= rects_.size()) return;
  // With a centre link only that one gets the selected look, and selected_ changes nothing drawn
  // here.
  const bool selected_look = i == links_.centre || (links_.centre < 0 && i == selected_);
  const bool hovered = !selected_look && i == hover_;
  dc.SelectPen(wnd::SolidPen(FrameColor));
  dc.SelectBrush(wnd::SolidBrush(selected_look ? SelectedFillColor : hovered ? HoverFillColor : FillColor));
  dc.Rectangle(rects_[size_t(i)]);
  dc.SetTextColor(selected_look ? SelectedTextColor : hovered ? HoverTextColor : TextColor);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SelectFont(LinkFont(selected_look));
  wnd::Rect r = rects_[size_t(i)];
  dc.DrawText(links_.texts[size_t(i)], &r, wnd::DT_CENTER | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
}

void CLinkButtonCtrl::Paint(wnd::Dc& dc, const wnd::Rect& client, bool focused) {
  if (!layout_valid_) Layout(dc, client);
  const int saved = dc.SaveDC();
  for (int i = 0; i < count(); ++i) DrawLink(dc, i);
  if (focused && count() > 0) {
    // The choice can be -1 or lie past the end of a shorter new list; the frame then goes round
    // the whole client.
    const wnd::Rect r = selected_ >= 0 && size_t(selected_) < rects_.size() ? rects_[size_t(selected_)] : client;
    dc.DrawFocusRect(wnd::Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
  }
  dc.RestoreDC(saved);
}

void CLinkButtonCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect, dis.item_state & wnd::ODS_FOCUS);
}

intptr_t CLinkButtonCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // A button to press that wants the arrows for its links.
  if (msg == wnd::WM_GETDLGCODE) return wnd::DLGC_WANTARROWS | wnd::DLGC_UNDEFPUSHBUTTON;
  return Window::WindowProc(msg, wparam, lparam);
}

// With centre 1 of three links, a step right from 0 skips 1 and lands on 2; another gives 3, which
// is out of range, so 2 stays. With no choice yet, stepping right starts at the first link and
// stepping left at the last.
void CLinkButtonCtrl::StepSelection(int direction) {
  // The links are those of the window text, laid out or not yet.
  const LinkTexts links = layout_valid_ ? links_ : ParseLinks(GetWindowText());
  const int n = int(links.texts.size());
  int i = selected_ >= 0 ? selected_ + direction : (direction > 0 ? 0 : n - 1);
  while (i >= 0 && i < n && i == links.centre) i += direction;
  if (i < 0 || i >= n || i == selected_) return;
  selected_ = i;
  Invalidate();
}

void CLinkButtonCtrl::OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) {
  switch (vk) {
    case wnd::VK_LEFT:
    case wnd::VK_UP:
      StepSelection(-1);
      return;
    case wnd::VK_RIGHT:
    case wnd::VK_DOWN:
      StepSelection(1);
      return;
    default:
      Window::OnKeyDown(vk, repeat, flags);
  }
}

void CLinkButtonCtrl::RedrawLink(int i) {
  if (i < 0 || size_t(i) >= rects_.size() || !HasWindow()) return;
  const wnd::Rect& r = rects_[size_t(i)];
  // repaint draws at once, so hover_ or selected_ must already hold the new value when this is
  // called.
  widget()->repaint(r.left, r.top, r.Width(), r.Height());
}

void CLinkButtonCtrl::SetHover(int h) {
  if (h == hover_ || !layout_valid_ || !HasWindow()) return;
  const int old = hover_;
  hover_ = h;
  RedrawLink(old);
  RedrawLink(h);
}

void CLinkButtonCtrl::OnMouseLeave() { SetHover(-1); }

void CLinkButtonCtrl::OnMouseMove(uint32_t flags, wnd::Point pt) {
  int h = HitTest(pt.x, pt.y);
  if (h == links_.centre || (links_.centre < 0 && h == selected_)) h = -1;
  // Qt reports the mouse leaving the widget, so hover needs no mouse capture.
  if (h >= 0) SetCursor(HandCursor());
  SetHover(h);
  Window::OnMouseMove(flags, pt);
}

void CLinkButtonCtrl::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  int h = HitTest(pt.x, pt.y);
  if (h == links_.centre) h = -1;
  // While the layout is not valid HitTest gives -1 for every point; this check keeps that from
  // clearing the choice.
  if (h != selected_ && layout_valid_ && HasWindow()) {
    const int old = selected_;
    selected_ = h;
    if (links_.centre < 0) {
      RedrawLink(old);
      RedrawLink(h);
    }
  }
  // The button's own tracking of the press ends the highlight.
  SetHover(-1);
  Window::OnLButtonDown(flags, pt);
}

void CLinkButtonCtrl::OnSize(int cx, int cy) {
  layout_valid_ = false;
  Window::OnSize(cx, cy);
}

}  // namespace controls
