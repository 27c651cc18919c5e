/*
 * Keeps per-button state in fixed arrays indexed by position, and derives the rectangles from it
 * lazily. Setters and size changes only record state or ask for a repaint; Paint runs Layout when
 * the flag is set, and the mouse handlers hit-test the rectangles that Layout left. Captions must
 * therefore be parsed before commands or menus are assigned, and a paint must have happened before
 * the mouse can find a button. A press is remembered in pressed_ until the release or the closing
 * of a menu clears it.
 */
#include "controls/button_bar.h"

#include <QMenu>
#include <QPainter>
#include <QWidget>

#include "controls/caption_prefix.h"
#include "controls/control_bitmap.h"
#include "wnd/frame.h"
#include "wnd/menu_build.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "store/split_string.h"

namespace controls {

std::vector<BarCaption> ParseButtonBarText(std::string_view text) {
  std::vector<BarCaption> out;
  if (text.empty()) return out;
  store::CSplitString parts(text, "|");
  // Parts past the limit are dropped, which keeps the indices in SetButtonsFromText inside its
  // fixed arrays.
  for (int i = 0; i < parts.GetCount() && i < kMaxBarButtons; ++i) {
    const std::string part = parts.GetAt(i);
    std::string_view rest = part;
    BarCaption c;
    c.bold = TakePrefixNoCase(&rest, "<b>");
    c.text = std::string(rest);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<wnd::Rect> LayOutButtonBar(const std::vector<int>& caption_widths, const std::vector<bool>& has_menu,
                                       int width_of_a, const wnd::Rect& client, int alignment) {
  std::vector<wnd::Rect> rects;
  int x = client.left;
  for (size_t i = 0; i < caption_widths.size(); ++i) {
    const int w = caption_widths[i] + 4 * width_of_a + (i < has_menu.size() && has_menu[i] ? 16 : 0);
    rects.push_back(wnd::Rect{x, client.top, x + w, client.bottom});
    x += w + 1;
  }
  if (alignment == 2) {
    // x is already one past the last right edge. If that edge is 87, x is 88 and a 200-pixel
    // client leaves 111 to shift, putting the edge at 198. Without room the bar stays at the left
    // and runs over.
    const int space = client.right - x - 1;
    if (space > 0) {
      for (wnd::Rect& r : rects) r.Offset(space, 0);
    }
  }
  return rects;
}

int HitTestButtonBar(const std::vector<wnd::Rect>& rects, int x, int y) {
  for (size_t i = 0; i < rects.size(); ++i) {
    // The pixel between two buttons belongs to neither and gives -1.
    if (rects[i].Contains(x, y)) return int(i);
  }
  return -1;
}

namespace {
wnd::LogFont BarFont(bool bold) { return ControlFont("Ms Shell Dlg", 8, bold); }
}  // namespace

void CButtonBar::SetButtonsFromText() {
  const std::string text = GetWindowText();
  // An empty text means the captions were already taken, so Layout can call this again without
  // losing them.
  if (text.empty()) return;
  const std::vector<BarCaption> parts = ParseButtonBarText(text);
  count_ = int(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    captions_[i] = parts[i].text;
    if (parts[i].bold) bold_[i] = true;
  }
  SetWindowText("");
  layout_needed_ = true;
}

void CButtonBar::SetButtonCommand(int index, int command_id) {
  // count_ is 0 until captions are parsed, so an earlier call has no effect.
  if (index >= 0 && index < count_) commands_[size_t(index)] = command_id;
}

void CButtonBar::SetButtonMenu(int index, int menu_id) {
  // The extra width for a menu arrives with the next Layout, which this call does not request.
  if (index >= 0 && index < count_) menus_[size_t(index)] = menu_id;
}

void CButtonBar::SetButtonChecked(int index, bool checked) {
  if (index < 0 || index >= count_) return;
  checked_[size_t(index)] = checked;
  if (HasWindow()) RedrawNow();
}

void CButtonBar::EnableButton(int index, bool enable) {
  if (index < 0 || index >= count_) return;
  disabled_[size_t(index)] = !enable;
  if (HasWindow()) RedrawNow();
}

void CButtonBar::EnableCommand(int command_id, bool enable) {
  // Zero marks a button without a command; letting it through would switch all such buttons at
  // once.
  if (command_id == 0) return;
  for (int i = 0; i < count_; ++i) {
    if (commands_[size_t(i)] == command_id) disabled_[size_t(i)] = !enable;
  }
  if (HasWindow()) RedrawNow();
}

void CButtonBar::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

// Expects the bold font to be selected in dc, so that a caption fits in either weight. Paint
// passes a client starting at 0, 0, which makes the rectangles match mouse coordinates.
void CButtonBar::Layout(wnd::Dc& dc, const wnd::Rect& client) {
  layout_needed_ = false;
  SetButtonsFromText();
  // Taking new captions sets the flag again; cleared here, it does not cause a second layout at
  // the next paint.
  layout_needed_ = false;
  std::vector<int> widths;
  std::vector<bool> menus;
  for (int i = 0; i < count_; ++i) {
    widths.push_back(dc.GetTextExtent(captions_[size_t(i)]).cx);
    menus.push_back(menus_[size_t(i)] != 0);
  }
  rects_ = LayOutButtonBar(widths, menus, dc.GetTextExtent("A").cx, client, Alignment);
}

void CButtonBar::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  if (!tried_arrows_) {
    // Set before loading, so a failed load is not retried at each paint; OnDestroy allows a new
    // attempt.
    tried_arrows_ = true;
    const QImage strip = LoadControlBitmap(IDB_BAR_ARROWS);
    if (!strip.isNull()) arrows_.Add(strip, wnd::kStripMaskColor);
  }
  if (arrows_.IsEmpty()) return;
  // Drawn off screen first and copied in one block, so nothing flickers.
  QImage buffer(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_RGB32);
  {
    // The inner block ends this Dc before the buffer is copied out.
    wnd::Dc mem(&buffer);
    const wnd::Rect local{0, 0, client.Width(), client.Height()};
    mem.SelectFont(BarFont(true));
    if (layout_needed_) Layout(mem, local);
    mem.FillSolidRect(local, BackColor);
    mem.SetBkMode(wnd::TRANSPARENT);
    for (int k = 0; k < count_ && size_t(k) < rects_.size(); ++k) {
      wnd::Rect r = rects_[size_t(k)];
      const bool disabled = disabled_[size_t(k)], checked = checked_[size_t(k)];
      const bool pressed = k == pressed_;
      // While one button is held down, hovering over another does not highlight it.
      if (!disabled && ((k == hover_ && pressed_ < 0) || pressed || checked)) mem.FillSolidRect(r, HoverFillColor);
      if (!disabled && (pressed || checked)) {
        mem.SelectPen(wnd::SolidPen(FrameColor));
        mem.SelectBrush(wnd::NullBrush());
        mem.Rectangle(r);
      }
      mem.SelectPen(wnd::SolidPen(SeparatorColor));
      // The line uses the one-pixel gap: before the button in a right-aligned bar, otherwise after
      // it.
      const int sx = Alignment == 2 ? r.left - 1 : r.right;
      mem.MoveTo(sx, r.top + 1);
      mem.LineTo(sx, r.bottom - 1);
      mem.SelectFont(BarFont(bold_[size_t(k)]));
      mem.SetTextColor(disabled ? DisabledTextColor : TextColor);
      // r is a copy, so the shift moves the caption and its glyph but not the hit area.
      if (!disabled && (pressed || checked)) r.Offset(1, 0);
      const int t = mem.GetTextExtent(captions_[size_t(k)]).cx;
      r.left += (r.Width() - t) / 2;
      mem.DrawText(captions_[size_t(k)], &r, wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_NOPREFIX);
      if (menus_[size_t(k)] != 0 || checked) {
        // The caption is centred without regard to the glyph. In a 56-pixel button a 20-pixel
        // caption starts at 18 and the 10-pixel glyph at 41, within the width reserved for menus.
        r.left += t + 3;
        r.top += (r.Height() - 10) / 2;
        // A checked button shows its mark even if it also has a menu.
        arrows_.Draw(mem, checked ? 2 : MenusUpward ? 0 : 1, r.left, r.top, wnd::ILD_NORMAL);
      }
    }
  }
  dc.DrawImage(buffer, client.left, client.top);
}

void CButtonBar::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CButtonBar::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // Paint covers the whole client area, so a separate erase would only add flicker.
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

void CButtonBar::OnMouseMove(uint32_t flags, wnd::Point pt) {
  const int hit = HitTest(pt.x, pt.y);
  if (hit != hover_) {
    hover_ = hit;
    RedrawNow();
  }
  Window::OnMouseMove(flags, pt);
}

// In FrameMode the search starts at the parent itself and climbs to the nearest frame window;
// without one the parent is used.
QWidget* CButtonBar::CommandTarget() const {
  QWidget* parent = GetParent();
  if (!FrameMode) return parent;
  for (QWidget* w = parent; w; w = w->parentWidget()) {
    if (dynamic_cast<wnd::FrameWindow*>(wnd::WindowFromWidget(w))) return w;
  }
  return parent;
}

void CButtonBar::TrackDropDown(int menu_id, wnd::Point anchor) {
  const wnd::MenuResource* res = wnd::FindMenuResource(menu_id);
  if (!res || res->items.empty()) return;
  QWidget* frame = CommandTarget();
  QMenu* menu = wnd::BuildPopupMenu(res->items.front().items, widget(), frame);
  if (frame) frame->activateWindow();
  QPoint at = widget()->mapToGlobal(QPoint(anchor.x, anchor.y));
  // Qt places the menu's top at the given point, so opening upward needs its height subtracted.
  if (MenusUpward) at.ry() -= menu->sizeHint().height();
  menu->exec(at);
  delete menu;
}

void CButtonBar::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  // Qt keeps the mouse with the widget while the button is held.
  const int hit = HitTest(pt.x, pt.y);
  if (hit != pressed_) {
    pressed_ = hit;
    RedrawNow();
  }
  // The disabled flag is not consulted here: a disabled button still opens its menu.
  if (FrameMode && hit >= 0 && menus_[size_t(hit)] != 0) {
    const wnd::Rect& r = rects_[size_t(hit)];
    TrackDropDown(menus_[size_t(hit)], wnd::Point{r.left, MenusUpward ? r.top : r.bottom});
    // TrackDropDown returns after the menu has closed, so the press ends here without waiting for
    // a release. The window may be gone by then, hence the HasWindow check.
    pressed_ = hover_ = -1;
    if (HasWindow()) RedrawNow();
  }
  Window::OnLButtonDown(flags, pt);
}

void CButtonBar::OnLButtonUp(uint32_t flags, wnd::Point pt) {
  if (pressed_ >= 0) {
    const size_t k = size_t(pressed_);
    if (HitTest(pt.x, pt.y) == pressed_ && menus_[k] == 0 && commands_[k] != 0 && !disabled_[k]) {
      // Posted rather than sent, so the command is handled after this method has finished with its
      // own state.
      if (QWidget* target = CommandTarget()) wnd::PostMessage(target, wnd::WM_COMMAND, uintptr_t(commands_[k]), 0);
    }
  }
  pressed_ = hover_ = -1;
  RedrawNow();
  Window::OnLButtonUp(flags, pt);
}

void CButtonBar::OnSize(int cx, int cy) {
  // Layout needs a device context to measure text, so it waits for Paint.
  layout_needed_ = true;
  Window::OnSize(cx, cy);
}

void CButtonBar::OnDestroy() {
  arrows_ = wnd::ImageList(10, 10);
  tried_arrows_ = false;
}

}  // namespace controls
