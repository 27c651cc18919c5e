/*
 * Paints a window text as small markup with an optional icon, and passes left presses on only when
 * they hit its link. DrawItem fills the background, draws the icon, measures the text, shifts the
 * area and paints through RenderText, which also stores the link rectangle and line height.
 * HitTestLink reads both, so mouse handling follows whatever RenderText laid out last.
 */
#include "ui/html_text_ctrl.h"

#include "wnd/resources.h"
#include "ui/color_table.h"
#include "ui/draw_gradient.h"

CHtmlTextCtrl::CHtmlTextCtrl() : LinkColor(GetColor(ui::ColorSlot::kLink)), LineColor(GetColor(ui::ColorSlot::kLine)) {
  have_cursor_ = wnd::LoadCursorResource(GetBitmapId(0), &hand_);
}

int CHtmlTextCtrl::RenderText(wnd::Dc& dc, const wnd::Rect& rect, bool measure_only) {
  ui::HtmlTextStyle style;
  style.face = ui::MarkupFaceName();
  style.dpi = dc.LogPixelsY();
  style.text_color = TextColor;
  style.link_color = LinkColor;
  style.line_color = LineColor;
  ui::DcMeasurer measurer(dc);
  const ui::HtmlTextLayout layout = ui::LayoutHtmlText(GetWindowText(), rect, measurer, style);
  link_ = layout.link;
  line_height_ = layout.line_height;
  if (!measure_only) ui::PaintHtmlText(dc, layout);
  return layout.height;
}

void CHtmlTextCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  wnd::Dc& dc = *dis.dc;
  wnd::Rect area = GetClientRect();
  dc.SaveDC();
  if (GradientBackground) DrawGradient(dc, area, BackColor, wnd::RGB(255, 255, 255), 0);
  else dc.FillSolidRect(area, BackColor);
  if (BitmapId != 0) {
    if (!images_) {
      const QImage strip = wnd::LoadBitmapResource(int(BitmapId));
      if (strip.isNull()) {
        dc.RestoreDC();
        return;  // tried again on the next paint
      }
      images_ = std::make_unique<wnd::ImageList>(32, 32);
      images_->Add(strip, wnd::kStripMaskColor);
      images_->SetBkColor(BackColor);
    }
    if (IconIndex >= 0) {
      const int y = area.Height() > 32 ? area.top + (area.Height() - 32) / 2 : area.top;
      images_->Draw(dc, IconIndex, 0, y, wnd::ILD_NORMAL);
    }
    // Room for the 32-pixel icon plus 6 pixels, taken even when IconIndex is negative and no icon
    // is drawn.
    area.left += 38;
  }
  const std::string text = GetWindowText();
  if (text != cached_text_ || cached_height_ == 0) {
    // Measuring also overwrites link_ with the unshifted position, so the painting call below must
    // follow with the final area for clicks to hit the drawn link.
    cached_height_ = RenderText(dc, area, true);
    cached_text_ = text;
  }
  // One pixel stays free below: a 15-pixel text in an 80-pixel area starts at 64, or at 32 when
  // centred. AlignBottom wins if both flags are set.
  if (AlignBottom && cached_height_ < area.Height()) area.top += area.Height() - cached_height_ - 1;
  else if (CenterVertically && cached_height_ < area.Height()) area.top += (area.Height() - cached_height_) / 2;
  RenderText(dc, area, false);
  dc.RestoreDC();
}

bool CHtmlTextCtrl::HitTestLink(int x, int y) const {
  return ui::HtmlTextHitTestLink(link_, line_height_, GetClientRect(), x, y);
}

void CHtmlTextCtrl::OnMouseMove(uint32_t flags, wnd::Point pt) {
  if (HitTestLink(pt.x, pt.y) && have_cursor_) SetCursor(hand_);
  Window::OnMouseMove(flags, pt);
}

void CHtmlTextCtrl::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  if (HitTestLink(pt.x, pt.y)) Window::OnLButtonDown(flags, pt);
}

void CHtmlTextCtrl::OnDestroy() { images_.reset(); }
