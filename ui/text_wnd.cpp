/*
 * Paints text boxes and text windows, and drives a dialog's progress bar. The setters of CTextWnd
 * that take a number, a size or a string id turn it into text and pass it to SetText, which
 * repaints at once if the text differs. DrawItem then paints from the stored colours, icon and
 * alignment. Both painting routines save the device context first and restore it last, so their
 * fonts and colours do not leak to the caller.
 */
#include "ui/text_wnd.h"

#include <QApplication>
#include <QPalette>
#include <QProgressBar>

#include "platform/printf_format.h"
#include "wnd/resources.h"
#include "text/lang_string.h"

void DrawTextBox(wnd::Dc& dc, const wnd::Rect& rect, const std::string& text_in, wnd::COLORREF fill,
                 wnd::COLORREF text_color, uint32_t alignment, int points, const std::string& face,
                 const wnd::LogFont* font, bool rounded) {
  dc.SaveDC();
  dc.SelectBrush(wnd::SolidBrush(fill));
  // The pen has the fill colour too, so the box shows no outline.
  dc.SelectPen(wnd::SolidPen(fill));
  if (rounded) {
    dc.RoundRect(rect, 5, 5);
    // Starts 6 pixels lower and covers the rounded bottom corners, so only the top two stay round.
    dc.Rectangle(wnd::Rect{rect.left, rect.top + 6, rect.right, rect.bottom});
  } else {
    dc.Rectangle(rect);
  }
  // A font passed in takes precedence over face and points.
  wnd::LogFont normal = font ? *font : wnd::PointFont(face, points, dc.LogPixelsY());
  wnd::LogFont bold = normal;
  bold.weight = wnd::FW_BOLD;
  std::string text = text_in;
  // The prefixes are written exactly, and only in this order.
  if (text.rfind("<b>", 0) == 0) {
    text.erase(0, 3);
    dc.SelectFont(bold);
  } else {
    dc.SelectFont(normal);
  }
  if (text.rfind("<c>", 0) == 0) {
    text.erase(0, 3);
    // Replaces the caller's flags as a whole: DT_VCENTER is lost and the text moves to the top.
    alignment = wnd::DT_CENTER;
  } else if (text.rfind("<r>", 0) == 0) {
    text.erase(0, 3);
    alignment = wnd::DT_RIGHT;
  }
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(text_color);
  // Measured without the prefixes and in the selected font, so bold alone can make a text wrap.
  if (dc.GetTextExtent(text).cx > rect.Width())
    dc.DrawText(text, rect, alignment | wnd::DT_WORDBREAK | wnd::DT_NOPREFIX);
  else
    dc.DrawText(text, rect, alignment | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
  dc.RestoreDC();
}

void CNewTextCtrl::OnAttached() { widget()->setAttribute(Qt::WA_OpaquePaintEvent, false); }

void CNewTextCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  DrawTextBox(*dis.dc, GetClientRect(), GetWindowText(), fill_, text_color_, Alignment, PointSize, FaceName,
              nullptr, Rounded);
}

CTextWnd::CTextWnd()
    : text_color_(wnd::FromQColor(QApplication::palette().color(QPalette::WindowText))),
      back_color_(wnd::FromQColor(QApplication::palette().color(QPalette::Base))) {}

void CTextWnd::SetText(const std::string& text) {
  if (text == GetWindowText()) return;
  SetWindowText(text);
  Invalidate();
  UpdateWindow();
}

void CTextWnd::SetIcon(int index) {
  icon_ = index;
  Invalidate();
  UpdateWindow();
}

void CTextWnd::SetImageList(int bitmap_id) {
  // The old list goes first, so id 0 or a bitmap that fails to load leaves the window without
  // images.
  images_.reset();
  if (bitmap_id == 0) return;
  const QImage strip = wnd::LoadBitmapResource(bitmap_id);
  if (strip.isNull()) return;
  images_ = std::make_unique<wnd::ImageList>(16, 16);
  images_->Add(strip, wnd::kStripMaskColor);
}

// Returns the previous alignment. Nothing is repainted here; the new one shows at the next paint.
uint32_t CTextWnd::SetAlignment(uint32_t alignment) { return std::exchange(alignment_, alignment); }

void CTextWnd::SetTextId(uint32_t string_id) {
  CLangString text;
  text.LoadString(string_id);
  SetText(text);
}

void CTextWnd::SetInt(int32_t value) { SetText(platform::FormatPrintf("%d", value)); }
void CTextWnd::SetLong(int32_t value) { SetText(platform::FormatPrintf("%ld", value)); }

void CTextWnd::SetDouble(double value, uint32_t alignment, bool no_decimals) {
  // Must be stored before SetText, which may paint immediately.
  alignment_ = alignment;
  SetText(platform::FormatPrintf(no_decimals ? "%.0lf" : "%.2lf", value));
}

// The comparisons are strict, so 1024 stays "1024 Bytes". 1536 becomes 1.5 and prints as "2 KB",
// because decimals start with MB: 1572864 is divided twice and gives "1.50 MB". GB is the last
// unit, however large the count.
void CTextWnd::SetByteSize(double count) {
  const char* unit = "Bytes";
  bool decimals = false;
  if (count > 1024) {
    count /= 1024;
    unit = "KB";
    if (count > 1024) {
      count /= 1024;
      unit = "MB";
      decimals = true;
      if (count > 1024) {
        count /= 1024;
        unit = "GB";
      }
    }
  }
  SetText(platform::FormatPrintf(decimals ? "%.2lf %s" : "%.0lf %s", count, unit));
}

void CTextWnd::DrawItem(wnd::DrawItemStruct& dis) {
  ++repaints_;
  wnd::Dc& dc = *dis.dc;
  dc.SaveDC();
  wnd::LogFont font;
  font.face = "MS Sans Serif";
  if (bold_) font.weight = wnd::FW_BOLD;
  dc.SelectFont(font);
  wnd::Rect r = GetClientRect();
  dc.FillSolidRect(r, back_color_);
  r.Deflate(3, 1);
  if (icon_ >= 0) {
    if (images_) {
      images_->SetBkColor(back_color_);
      images_->Draw(dc, icon_, r.left, r.top + (r.Height() - 16) / 2, wnd::ILD_NORMAL);
    }
    // The 16 pixels of the icon and a gap of 3. Applied without an image list too, so the text
    // begins at the same place either way.
    r.left += 19;
  }
  const std::string text = GetWindowText();
  if (!text.empty()) {
    dc.SetTextColor(text_color_);
    dc.SetBkMode(wnd::TRANSPARENT);
    if (wrap_) dc.DrawText(text, r, alignment_ | wnd::DT_WORDBREAK | wnd::DT_NOPREFIX);
    else dc.DrawText(text, r, alignment_ | wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_NOPREFIX);
  }
  dc.RestoreDC();
}

namespace ui {

void ProgressBarControl::SetRange(int32_t lower, int32_t upper) {
  // The cast gives null for a null pointer or another kind of widget, and the call then does
  // nothing. The widget is not owned and must outlive this object.
  if (auto* bar = qobject_cast<QProgressBar*>(bar_)) bar->setRange(lower, upper);
}
void ProgressBarControl::SetPos(int32_t position) {
  if (auto* bar = qobject_cast<QProgressBar*>(bar_)) bar->setValue(position);
}
int32_t ProgressBarControl::GetPos() const {
  auto* bar = qobject_cast<QProgressBar*>(bar_);
  return bar ? bar->value() : 0;
}

}  // namespace ui
