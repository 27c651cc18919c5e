/*
 * Shows markup text in a scrolling child window by laying it out, painting it into page_ and
 * copying the visible part to the screen. DrawItem calls Render when the text differs from
 * cached_text_ or valid_ is false; OnSize and several setters clear that flag instead of drawing
 * at once. Lay turns text into a list of operations and Paint carries them out, for the screen
 * page and the printer alike. Layout coordinates are those of the unscrolled page, so scroll_pos_
 * is added to a mouse position before layout_ is searched.
 */
#include "ui/html_ctrl.h"

#include <QPainter>

#include "wnd/resources.h"
#include "ui/color_table.h"
#include "ui/mail_link.h"
#include "ui/new_bitmap.h"
#include "ui/printer.h"

CNewHtmlCtrl::CNewHtmlCtrl() { have_cursor_ = wnd::LoadCursorResource(GetBitmapId(0), &hand_); }

bool CNewHtmlCtrl::SubclassWithScrollBar(int id, QWidget* parent) {
  if (!SubclassDlgItem(id, parent)) return false;
  ModifyStyle(0, wnd::WS_VSCROLL);
  return true;
}

void CNewHtmlCtrl::SetBkColor(wnd::COLORREF color) {
  back_color_ = color;
  valid_ = false;
}

void CNewHtmlCtrl::SetImageList(int bitmap_id, int image_size) {
  images_.reset();
  image_size_ = image_size;
  const QImage strip = wnd::LoadBitmapResource(bitmap_id);
  if (strip.isNull()) return;
  images_ = std::make_unique<wnd::ImageList>(image_size, image_size);
  images_->Add(strip, wnd::kStripMaskColor);
  valid_ = false;
}

// Uses the same margins as LayoutHtmlPage, 3 pixels at the sides and 2 above and below; a change
// to one needs the other.
wnd::Rect CNewHtmlCtrl::GetContentRect() const {
  wnd::Rect r = GetClientRect();
  return wnd::Rect{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
}

ui::HtmlPageLayout CNewHtmlCtrl::Lay(const wnd::Rect& rect, const std::string& text) {
  // Measured on a throw-away image of the screen's resolution.
  QImage scratch(1, 1, QImage::Format_RGB32);
  wnd::Dc dc(&scratch);
  return Lay(dc, rect, text, 8);
}

ui::HtmlPageLayout CNewHtmlCtrl::Lay(wnd::Dc& dc, const wnd::Rect& rect, const std::string& text, int points) {
  ui::DcMeasurer measurer(dc);
  ui::HtmlPageOptions options;
  options.face = ui::MarkupFaceName();
  options.dpi = dc.LogPixelsY();
  options.points = points;
  options.image_size = image_size_;
  return ui::LayoutHtmlPage(text, rect, measurer, options);
}

bool CNewHtmlCtrl::Print(const std::string& text) {
  CPrinter printer;
  if (!printer.BeginPrint("Text", 0) || !printer.NewPage()) return false;
  std::string one_line = text;
  // HtmlNextToken ends words at blanks and tags alone, so a newline left in would stay inside a
  // word. DrawItem makes the same replacement.
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  wnd::Dc& dc = *printer.GetPrintDC();
  const ui::HtmlPageLayout layout = Lay(dc, printer.GetPageRect(), one_line, 12);
  Paint(dc, layout, printer.GetPageRect());
  return printer.EndPrint();
}

int CNewHtmlCtrl::GetTextHeight() {
  const ui::HtmlPageLayout layout = Lay(GetClientRect(), GetWindowText());
  return layout.bottom - GetClientRect().top;
}

void CNewHtmlCtrl::Paint(wnd::Dc& dc, const ui::HtmlPageLayout& layout, const wnd::Rect& rect) {
  dc.SaveDC();
  dc.FillSolidRect(rect, back_color_);
  dc.SetBkMode(wnd::TRANSPARENT);
  // Operations run in layout order, so a fill lands beneath the words that come after it.
  for (const ui::HtmlPageOp& op : layout.ops) {
    switch (op.kind) {
      case ui::HtmlPageOp::kFill: dc.FillSolidRect(op.rect, op.color); break;
      case ui::HtmlPageOp::kRule:
        dc.SelectPen(wnd::SolidPen(0));
        dc.MoveTo(op.rect.left, op.rect.top);
        dc.LineTo(op.rect.right, op.rect.top);
        break;
      case ui::HtmlPageOp::kWord:
        dc.SelectFont(op.font);
        dc.SetTextColor(op.color);
        dc.DrawText(op.text, op.rect,
                    wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_TOP | (op.right_aligned ? wnd::DT_RIGHT : 0u));
        break;
      case ui::HtmlPageOp::kImage:
        if (images_) images_->Draw(dc, op.index, op.rect.left, op.rect.top, wnd::ILD_TRANSPARENT);
        break;
      case ui::HtmlPageOp::kBitmap: {
        CNewBitmap bitmap;
        if (bitmap.LoadBitmap(op.index)) {
          const wnd::Size s = bitmap.GetSize();
          bitmap.DrawStretched(dc, wnd::Rect{op.rect.left, op.rect.top, op.rect.left + s.cx, op.rect.top + s.cy});
        }
        break;
      }
      case ui::HtmlPageOp::kHeadingBitmap:
        if (!heading_.isNull()) dc.DrawImage(heading_, op.rect.left, op.rect.top);
        break;
    }
  }
  dc.RestoreDC();
}

void CNewHtmlCtrl::Render(const wnd::Rect& rect, const std::string& text) {
  scroll_pos_ = 0;
  // This pass serves to find the height; the layout kept for painting and hit tests is made again
  // for the full page.
  const ui::HtmlPageLayout measured = Lay(rect, text);
  // The page is at least as high as rect, so that a short text still fills the view. A view 100
  // high with 40 pixels of text gets a page of 100; with 500 pixels it gets 500.
  const int height = std::clamp(measured.bottom - rect.top, rect.Height(), kMaxPageHeight);
  const wnd::Rect page_rect{rect.left, rect.top, rect.right, rect.top + height};
  page_ = QImage(std::max(1, rect.Width()), std::max(1, height), QImage::Format_RGB32);
  {
    wnd::Dc dc(&page_);
    // Moves rect's corner to the image's origin, since the operations carry window coordinates.
    dc.painter()->translate(-rect.left, -rect.top);
    layout_ = Lay(page_rect, text);
    Paint(dc, layout_, page_rect);
  }
  page_rect_ = page_rect;
  // Set before UpdateScrollBar: when the bar appears or goes, the client width changes and OnSize
  // clears valid_ again, which makes the next DrawItem lay the text out for the new width. Setting
  // it afterwards would keep a page of the wrong width.
  valid_ = true;
  UpdateScrollBar();
}

void CNewHtmlCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  std::string text = GetWindowText();
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text != cached_text_ || !valid_) Render(GetClientRect(), text);
  cached_text_ = text;
  const wnd::Rect client = GetClientRect();
  dis.dc->painter()->drawImage(QPoint(client.left, client.top), page_,
                               QRect(0, scroll_pos_, client.Width(), client.Height()));
  if (dis.item_state & wnd::ODS_FOCUS) {
    dis.dc->DrawFocusRect(wnd::Rect{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1});
  }
}

void CNewHtmlCtrl::UpdateScrollBar() {
  const int client_height = GetClientRect().Height();
  // A page of 500 in a view of 100 gives a range of 0 to 400 pixels; a page that fits gives 0.
  scroll_max_ = std::max(0, page_rect_.Height() - client_height);
  if (scroll_pos_ > scroll_max_) scroll_pos_ = scroll_max_;
  SetScrollRange(0, scroll_max_);
  SetScrollPos(scroll_pos_);
}

void CNewHtmlCtrl::OnVScroll(int code, int pos) {
  int p = scroll_pos_;
  const int step = LineStep();
  switch (code) {
    // Scroll positions are pixels: the line codes move by one, the page codes by one text line.
    case wnd::SB_LINEUP: if (p > 0) --p; break;
    case wnd::SB_LINEDOWN: if (p < scroll_max_) ++p; break;
    case wnd::SB_PAGEUP: if (p > 0) p = std::max(0, p - step); break;
    case wnd::SB_PAGEDOWN: if (p < scroll_max_) p = std::min(scroll_max_, p + step); break;
    case wnd::SB_THUMBPOSITION:
    case wnd::SB_THUMBTRACK: p = std::clamp(pos, 0, scroll_max_); break;
    default: return;
  }
  ScrollTo(p);
}

void CNewHtmlCtrl::ScrollTo(int p) {
  p = std::clamp(p, 0, scroll_max_);
  // Covers a move past either end of the range too, so nothing is repainted when the position
  // stays.
  if (p == scroll_pos_) return;
  scroll_pos_ = p;
  SetScrollPos(p);
  UpdateWindow();
}

intptr_t CNewHtmlCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // The arrows scroll the text; the view is no push button to the dialog.
  if (msg == wnd::WM_GETDLGCODE) return wnd::DLGC_WANTARROWS;
  return Window::WindowProc(msg, wparam, lparam);
}

void CNewHtmlCtrl::OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) {
  // A page leaves one line of the old view in sight: a height of 100 with lines of 16 moves 84. A
  // view lower than two lines still moves a whole line.
  const int view = std::max(LineStep(), GetClientRect().Height() - LineStep());
  switch (vk) {
    case wnd::VK_UP: ScrollTo(scroll_pos_ - LineStep()); return;
    case wnd::VK_DOWN: ScrollTo(scroll_pos_ + LineStep()); return;
    case wnd::VK_PRIOR: ScrollTo(scroll_pos_ - view); return;
    case wnd::VK_NEXT: ScrollTo(scroll_pos_ + view); return;
    case wnd::VK_HOME: ScrollTo(0); return;
    case wnd::VK_END: ScrollTo(scroll_max_); return;
    default: Window::OnKeyDown(vk, repeat, flags);
  }
}

bool CNewHtmlCtrl::OnMouseWheel(uint32_t, int delta, wnd::Point) {
  // A text that fits leaves the wheel to the window around it.
  if (scroll_max_ == 0) return false;
  constexpr int kLinesPerNotch = 3;
  // A positive delta scrolls up. Multiplying before dividing keeps part notches: with lines of 16,
  // a full notch moves 48 pixels and half a one 24.
  ScrollTo(scroll_pos_ - delta * kLinesPerNotch * LineStep() / wnd::WHEEL_DELTA);
  return true;
}

void CNewHtmlCtrl::OnSize(int, int) { valid_ = false; }

int CNewHtmlCtrl::HitTest(wnd::Point pt) const { return ui::HtmlHitTest(layout_, pt.x, pt.y + scroll_pos_); }

void CNewHtmlCtrl::OnMouseMove(uint32_t, wnd::Point pt) {
  if (HitTest(pt) >= 0 && have_cursor_) SetCursor(hand_);
}

void CNewHtmlCtrl::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  const int hit = HitTest(pt);
  if (hit < 0) {
    Window::OnLButtonDown(flags, pt);
    return;
  }
  if (have_cursor_) SetCursor(hand_);
  const ui::HtmlRegion& region = layout_.regions[size_t(hit)];
  if (region.kind == ui::HtmlRegion::Kind::kWebLink) ui::OpenWebLink(region.text);
  else if (region.kind == ui::HtmlRegion::Kind::kMailLink) SendMailTo(region.text);
  else Window::OnLButtonDown(flags, pt);
}

void CNewHtmlCtrl::OnDestroy() {
  images_.reset();
  page_ = QImage();
}
