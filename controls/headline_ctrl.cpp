/*
 * Paints three small controls: a headline with an optional picture and second line, a horizontal
 * rule, and a button face showing one picture from an image strip. For each, DrawItem passes its
 * rectangle to Paint when it has a device context, and WindowProc answers the erase message
 * itself. Bitmaps are loaded on the first paint that needs them and then kept, with a flag so that
 * a failed load is not repeated.
 */
#include "controls/headline_ctrl.h"

#include <QWidget>

#include <algorithm>

#include "controls/control_bitmap.h"
#include "ui/color_table.h"

namespace controls {

// Splits at the first newline only: "A\nB\nC" gives "A" and "B\nC", and "A\n" gives "A" with no
// second line. A newline at the very start does not split, so the whole text stays in the first
// line.
HeadlineLines SplitHeadline(std::string_view text) {
  HeadlineLines out;
  const size_t p = text.find('\n');
  if (p != std::string_view::npos && p > 0) {
    out.first = std::string(text.substr(0, p));
    if (p + 1 < text.size()) {
      out.second = std::string(text.substr(p + 1));
      out.has_second = true;
    }
  } else {
    out.first = std::string(text);
  }
  return out;
}

// The rule takes the row at half height and the two bands leave it out: for top 0 and bottom 10
// the row is 5, the bands 0 to 5 and 6 to 10.
LineLayout LayOutLine(const wnd::Rect& r) {
  const int m = r.top + r.Height() / 2;
  return LineLayout{m, wnd::Rect{r.left, r.top, r.right, m}, wnd::Rect{r.left, m + 1, r.right, r.bottom}};
}

// ---- CNewHeadlineCtrl ----

CNewHeadlineCtrl::CNewHeadlineCtrl()
    : BackColor(GetColor(ui::ColorSlot::kHeadBack)), TextColor(GetColor(ui::ColorSlot::kHeadText)) {}

// An empty first_ makes the next Paint split the window text again.
void CNewHeadlineCtrl::SetText(std::string_view text) {
  first_.clear();
  SetWindowText(text);
}

void CNewHeadlineCtrl::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  const int saved = dc.SaveDC();
  wnd::Rect r = client;
  dc.FillSolidRect(r, BackColor);
  // Tried once per window; OnDestroy resets the flag along with the picture.
  if (BitmapId != 0 && picture_.IsEmpty() && !tried_picture_) {
    tried_picture_ = true;
    const QImage bmp = LoadControlBitmap(BitmapId);
    if (!bmp.isNull()) {
      picture_ = wnd::ImageList(bmp.width(), bmp.height());
      picture_.AddWhole(bmp, wnd::kStripMaskColor);
    }
  }
  if (first_.empty()) {
    HeadlineLines lines = SplitHeadline(GetWindowText());
    first_ = std::move(lines.first);
    if (lines.has_second) second_ = std::move(lines.second);
  }
  r.left += 4;
  r.right -= 4;
  if (!picture_.IsEmpty()) {
    picture_.Draw(dc, 0, r.left, r.top, wnd::ILD_NORMAL);
    // With a 32 pixel wide picture and a client starting at 0, the text starts at 4 + 32 + 8 = 44.
    r.left += picture_.Width() + 8;
  }
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(TextColor);
  // Side by side, both texts sit on the bottom edge, so the 10 and 8 point fonts line up there.
  const uint32_t format = wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | (SideBySide ? wnd::DT_BOTTOM : wnd::DT_TOP);
  if (!first_.empty()) {
    dc.SelectFont(ControlFont("Ms Sans Serif", 10, true));
    wnd::Rect box = r;
    const int h = dc.DrawText(first_, &box, format);
    if (SideBySide) r.left += dc.GetTextExtent(first_).cx + 16;
    else r.top += h + 2;
  }
  if (!second_.empty()) {
    dc.SelectFont(ControlFont("Ms Sans Serif", 8));
    dc.DrawText(second_, &r, format);
  }
  dc.RestoreDC(saved);
}

void CNewHeadlineCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CNewHeadlineCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

// A window created again for this object loads its picture afresh.
void CNewHeadlineCtrl::OnDestroy() {
  picture_ = wnd::ImageList();
  tried_picture_ = false;
}

// ---- CLineCtrl ----

CLineCtrl::CLineCtrl() : BackColor(GetColor(ui::ColorSlot::kDialogBack)), LineColor(GetColor(ui::ColorSlot::kLine)) {}

void CLineCtrl::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  const LineLayout l = LayOutLine(client);
  dc.FillSolidRect(l.above, BackColor);
  dc.FillSolidRect(l.below, BackColor);
  const int saved = dc.SaveDC();
  dc.SelectPen(wnd::SolidPen(LineColor));
  // The line ends before client.right, which already lies outside the rectangle.
  dc.MoveTo(client.left, l.y);
  dc.LineTo(client.right, l.y);
  dc.RestoreDC(saved);
}

void CLineCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CLineCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

// ---- CImagelistButton ----

CImagelistButton::CImagelistButton() : BitmapId(GetBitmapId(7)), BackColor(GetColor(ui::ColorSlot::kDialogBack)) {}

// A size of zero or less keeps the current one. False means only that there is no window to resize
// yet; a valid size is stored all the same.
bool CImagelistButton::SetImageSize(int size) {
  if (size > 0) ImageSize = size;
  if (!HasWindow()) return false;
  QWidget* w = widget();
  w->resize(ImageSize, ImageSize);
  return true;
}

// Before the window exists the index is just stored. A negative index shows the plain background.
void CImagelistButton::SetImage(int index) {
  image_ = index;
  if (HasWindow()) {
    Invalidate();
    UpdateWindow();
  }
}

void CImagelistButton::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  if (BitmapId == 0) return;
  if (images_.IsEmpty()) {
    if (tried_images_) return;
    tried_images_ = true;
    const QImage strip = LoadControlBitmap(BitmapId);
    if (strip.isNull()) return;
    const int n = std::max(ImageSize, 1);
    images_ = wnd::ImageList(n, n);
    images_.Add(strip, wnd::kStripMaskColor);
    if (SecondBitmapId != 0) {
      const QImage second = LoadControlBitmap(SecondBitmapId);
      // Added after the first strip, so its indexes continue from there.
      if (!second.isNull()) images_.Add(second, wnd::kStripMaskColor);
    }
  }
  dc.FillSolidRect(client, BackColor);
  if (image_ >= 0) {
    images_.SetBkColor(BackColor);
    images_.Draw(dc, image_, 0, 0, wnd::ILD_NORMAL);
  }
}

void CImagelistButton::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CImagelistButton::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

}  // namespace controls
