/*
 * Draws a push button from its caption, colours and item state, and repaints it as the mouse
 * enters, leaves or releases. DrawItem hands the request to Paint, which parses the caption, draws
 * the face and frames, shrinks one rectangle as ring and pressed look use up room, and lays out
 * icon and text in what remains. The mouse handlers only maintain hover_, which Paint reads for
 * text colour and hover frames. FittingWidth repeats Paint's font choice and layout reserves
 * without drawing, so the two have to change together.
 */
#include "controls/new_button_ctrl2.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "controls/caption_prefix.h"
#include "controls/control_bitmap.h"
#include "wnd/qt_text.h"
#include "store/paths.h"
#include "ui/color_table.h"

namespace controls {

// Each call strips its prefix from the view before the next one looks, so the order of the calls
// is the order required in the caption: "<big><left>X" gives big and the text "<left>X".
ButtonCaption ParseButtonCaption(std::string_view caption) {
  ButtonCaption out;
  out.left = TakePrefixNoCase(&caption, "<left>");
  out.big = TakePrefixNoCase(&caption, "<big>");
  out.bold = TakePrefixNoCase(&caption, "<b>");
  out.text = std::string(caption);
  return out;
}

ButtonContent LayOutButtonContent(const wnd::Rect& r, int caption_width, bool left, bool has_icon) {
  ButtonContent out;
  wnd::Rect box = r;
  if (has_icon) {
    // In a content width of 100, a 52-pixel caption puts the icon at 24 - 20 = 4 and stays
    // centred; a 54-pixel one would put it at 3, so the icon is pinned at 4 and the caption box
    // gives up 24 pixels.
    out.icon = wnd::Point{r.left + (r.Width() - caption_width) / 2 - 20, r.top + (r.Height() - 16) / 2};
    if (left || out.icon.x < r.left + 4) {
      out.icon.x = r.left + 4;
      box.left += 24;
    }
  }
  box.left += 4;
  box.right -= 4;
  out.caption = box;
  // The width is compared after the icon and the insets have been taken off the box.
  out.left_aligned = left || caption_width > box.Width();
  return out;
}

namespace {

// Icon and caption beside each other as LayOutButtonContent lays them out
// when the room is short, plus the frame and the pressed look's shift.
constexpr int kIconRoom = 24;
constexpr int kCaptionInsets = 8;
// The focus ring takes one pixel from each side and the pressed look two from the left. A 40-pixel
// caption with icon asks for 40 + 8 + 4 + 24 = 76; focused and pressed, 72 remain, and less icon
// room and insets that is exactly 40.
constexpr int kFrameAndPress = 4;

}  // namespace

int CNewButtonCtrl2::FittingWidth() const {
  if (!widget()) return 0;
  const ButtonCaption cap = ParseButtonCaption(GetWindowText());
  QFont font = widget()->font();
  // Has to match the font selection in Paint, or the measured width belongs to another font than
  // the drawn one.
  if (LinkLook || cap.bold) {
    wnd::LogFont f = ControlFont(ControlFaceName(), cap.big ? 10 : 8, true);
    f.underline = LinkLook;
    font = wnd::ToQFont(f);
  }
  const int caption = QFontMetrics(font).horizontalAdvance(wnd::ToQString(cap.text));
  return caption + kCaptionInsets + kFrameAndPress + (IconIndex >= 0 ? kIconRoom : 0);
}

// The colours are copied here, so a later change of the colour table does not reach an existing
// button, except for the focus ring, whose colour Paint looks up each time.
CNewButtonCtrl2::CNewButtonCtrl2()
    : FrameColor(GetColor(ui::ColorSlot::kButtonOutline)),
      FillColor(GetColor(ui::ColorSlot::kButtonFace)),
      TextColor(GetColor(ui::ColorSlot::kButtonText)),
      DisabledFrameColor(GetColor(ui::ColorSlot::kButtonDisabledOutline)),
      DisabledFillColor(GetColor(ui::ColorSlot::kButtonDisabledFace)),
      DisabledTextColor(GetColor(ui::ColorSlot::kButtonDisabledText)),
      HoverFrameColor(GetColor(ui::ColorSlot::kButtonHoverFrame)),
      HoverTextColor(GetColor(ui::ColorSlot::kButtonHoverText)) {}

void CNewButtonCtrl2::OnAttached() {
  // Rounded corners show the parent behind them, as an unerased button does.
  widget()->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

namespace {

void Shape(wnd::Dc& dc, const wnd::Rect& r, bool rounded) {
  if (rounded) dc.RoundRect(r, 5, 5);
  else dc.Rectangle(r);
}

// Averages each channel on its own with integer division, so 200 and 101 give 150.
COLORREF Mix(COLORREF a, COLORREF b) {
  return wnd::RGB((wnd::GetRValue(a) + wnd::GetRValue(b)) / 2, (wnd::GetGValue(a) + wnd::GetGValue(b)) / 2,
                  (wnd::GetBValue(a) + wnd::GetBValue(b)) / 2);
}

}  // namespace

// The grayed icon: the icon drawn over black, then its shape embossed on the
// face colour of the moment (the icon's top-left pixel counts as background).
void CNewButtonCtrl2::MakeGrayedIcon(COLORREF face) {
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::black);
  if (wnd::ImageList* list = GetSmallImageList()) {
    // This Dc ends with the block, so drawing into the icon is finished before the image is read
    // below.
    wnd::Dc idc(&icon);
    list->Draw(idc, IconIndex, 0, 0, wnd::ILD_NORMAL);
  }
  grayed_icon_ = QImage(16, 16, QImage::Format_RGB32);
  grayed_icon_.fill(wnd::ToQColor(face));
  wnd::Dc gdc(&grayed_icon_);
  gdc.DrawImageDisabled(icon, 0, 0, wnd::RGB(255, 255, 255), wnd::RGB(128, 128, 128));
}

void CNewButtonCtrl2::Paint(wnd::Dc& dc, const wnd::Rect& client, uint32_t state) {
  wnd::Rect r = client;
  const bool rounded = store::UiStyleLevel(0) >= 2;
  const char* face = ControlFaceName();
  // Font, pens, brushes and text settings chosen below are undone by the RestoreDC at the end; a
  // return added in between would have to restore as well.
  const int saved = dc.SaveDC();
  const ButtonCaption cap = ParseButtonCaption(GetWindowText());

  if (LinkLook || cap.bold) {
    wnd::LogFont f = ControlFont(face, cap.big ? 10 : 8, true);
    f.underline = LinkLook;
    dc.SelectFont(f);
  }
  const bool disabled = (state & wnd::ODS_DISABLED) != 0;
  COLORREF text = hover_ ? HoverTextColor : TextColor;
  if (disabled) text = DisabledTextColor;
  // A disabled new-style button keeps its normal fill and shows its state through text and icon
  // alone.
  const bool grey_face = disabled && !NewStyle;
  const COLORREF fill = grey_face ? DisabledFillColor : FillColor;
  const COLORREF outline = grey_face ? DisabledFrameColor : FrameColor;

  // Every paint draws the whole button, so the focus look goes with the
  // focus state, not with the action that asked for the paint.
  const bool focused = (state & wnd::ODS_FOCUS) != 0;
  const bool marked_default = (state & wnd::ODS_DEFAULT) && !disabled;
  if (LinkLook || NewStyle) {
    dc.FillSolidRect(r, fill);
  } else {
    if (focused) {
      dc.SelectPen(wnd::SolidPen(GetColor(ui::ColorSlot::kHighlightBack)));
      dc.SelectBrush(wnd::NullBrush());
      Shape(dc, r, rounded);
      // Everything after this works inside the ring, so outline, content and dots all move in by
      // one pixel.
      r.Deflate(1, 1);
    }
    dc.SelectPen(wnd::SolidPen(outline));
    dc.SelectBrush(wnd::SolidBrush(fill));
    Shape(dc, r, rounded);
    if (marked_default) {
      // The button Return presses has a doubled outline.
      wnd::Rect inner = r;
      inner.Deflate(1, 1);
      dc.SelectBrush(wnd::NullBrush());
      Shape(dc, inner, rounded);
    }
  }

  if (!LinkLook) {
    // Tested before hover, so a pressed button shows no hover frames. Left and top move by two in
    // all while right and bottom stay: left-aligned content shifts by two pixels, centred content
    // by one, as half of the lost width falls on each side.
    if (state & wnd::ODS_SELECTED) {
      r.left += 1;
      r.top += 1;
      dc.SelectPen(wnd::SolidPen(wnd::RGB(190, 190, 190)));
      dc.MoveTo(r.right - 2, r.top);
      dc.LineTo(r.left, r.top);
      dc.LineTo(r.left, r.bottom - 1);
      r.left += 1;
      r.top += 1;
    } else if (hover_ && !disabled) {
      wnd::Rect h = r;
      h.Deflate(1, 1);
      dc.SelectBrush(wnd::NullBrush());
      dc.SelectPen(wnd::SolidPen(HoverFrameColor));
      Shape(dc, h, rounded);
      h.Deflate(1, 1);
      // The inner frame is halfway between hover colour and face, which softens the step from one
      // to the other.
      dc.SelectPen(wnd::SolidPen(Mix(HoverFrameColor, FillColor)));
      Shape(dc, h, rounded);
    }
  }

  const bool has_icon = IconIndex >= 0;
  const ButtonContent lay = LayOutButtonContent(r, dc.GetTextExtent(cap.text).cx, cap.left, has_icon);
  if (has_icon) {
    if (disabled) {
      // Built at the first disabled paint and reused by later ones; the fill is passed because the
      // embossed picture carries its own background.
      if (grayed_icon_.isNull()) MakeGrayedIcon(fill);
      dc.StretchImage(grayed_icon_, wnd::Rect{lay.icon.x, lay.icon.y, lay.icon.x + 16, lay.icon.y + 16});
    } else if (wnd::ImageList* list = GetSmallImageList()) {
      list->Draw(dc, IconIndex, lay.icon.x, lay.icon.y, wnd::ILD_NORMAL);
    }
  }
  if (!cap.text.empty()) {
    dc.SetTextColor(text);
    dc.SetBkMode(wnd::TRANSPARENT);
    wnd::Rect box = lay.caption;
    dc.DrawText(cap.text, &box,
                wnd::DT_SINGLELINE | wnd::DT_VCENTER | (lay.left_aligned ? wnd::DT_LEFT : wnd::DT_CENTER));
  }
  if (focused) {
    // The dotted rectangle inside the face: the pale ring alone is hard to
    // tell from the outline.
    wnd::Rect dots = r;
    // With the ring's one pixel the dots of an unpressed framed button lie 4 in from the edge,
    // clear of a doubled outline; link and new-style buttons have no outline to avoid.
    dots.Deflate(LinkLook || NewStyle ? 1 : 3, LinkLook || NewStyle ? 1 : 3);
    dc.DrawFocusRect(dots);
  }
  dc.RestoreDC(saved);
}

void CNewButtonCtrl2::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect, dis.item_state);
}

intptr_t CNewButtonCtrl2::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == wnd::WM_ERASEBKGND) {
    // Square, link and new-style faces cover the whole rectangle, so the default erase does no
    // harm. A rounded face leaves its corners unpainted; returning 1 reports the erase as done and
    // keeps what is behind them.
    if (store::UiStyleLevel(0) < 2 || LinkLook || NewStyle) return DefWindowProc(msg, wparam, lparam);
    return 1;
  }
  return Window::WindowProc(msg, wparam, lparam);
}

void CNewButtonCtrl2::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

// Qt reports the mouse leaving the widget, so hover needs no mouse capture.
void CNewButtonCtrl2::TrackHover(wnd::Point pt) {
  // While a button is held, Qt keeps sending moves from outside the widget, so the point is tested
  // and an outside one treated as leaving.
  if (GetClientRect().Contains(pt.x, pt.y)) {
    SetCursor(HandCursor());
    // Repaints only on the change, not on every move within the button.
    if (!hover_) {
      hover_ = true;
      RedrawNow();
    }
  } else {
    OnMouseLeave();
  }
}

void CNewButtonCtrl2::OnMouseLeave() {
  if (!hover_) return;
  hover_ = false;
  RedrawNow();
}

void CNewButtonCtrl2::OnMouseMove(uint32_t flags, wnd::Point pt) {
  TrackHover(pt);
  Window::OnMouseMove(flags, pt);
}

void CNewButtonCtrl2::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  TrackHover(pt);
  Window::OnLButtonDown(flags, pt);
}

void CNewButtonCtrl2::OnLButtonUp(uint32_t flags, wnd::Point pt) {
  // The look is reset and repainted before the base class handles the release; the next move
  // inside turns it on again.
  if (hover_) {
    hover_ = false;
    RedrawNow();
  }
  Window::OnLButtonUp(flags, pt);
}

}  // namespace controls
