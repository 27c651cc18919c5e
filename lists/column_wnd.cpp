/*
 * Paints one line of column texts whose boxes follow the column widths less the scroll offset.
 * Setters here that do not call RedrawNow leave the repaint to the caller. Paint draws the frame
 * and fill first, then the columns with their highlights, texts and separators, then the top line;
 * DrawItem reaches it for the window and Render for an image. It saves the Dc at the start and
 * restores it at both exits, so nothing it selects leaks out.
 */
#include "lists/column_wnd.h"

#include <vector>

#include "lists/list_markup.h"
#include "lists/new_list_ctrl2.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace lists {

namespace {

constexpr COLORREF kRedText = wnd::RGB(192, 0, 0);
constexpr COLORREF kGreenText = wnd::RGB(0, 120, 0);

wnd::LogFont NormalFont() { return wnd::PointFont("Ms Shell Dlg", 8); }

wnd::LogFont BoldFont() {
  wnd::LogFont f = NormalFont();
  f.weight = 700;
  return f;
}

// A column's rectangle is not drawn when it lies wholly outside the client
// to the right, or begins left of it and ends at or before its left edge.
bool OutOfView(const wnd::Rect& r, const wnd::Rect& client) {
  return r.left >= client.right || (r.left < client.left && r.right <= client.left);
}

}  // namespace

CColumnWnd::CColumnWnd()
    : BkColor(GetColor(ui::ColorSlot::kColumnStripBack)),
      TextColor(GetColor(ui::ColorSlot::kColumnStripText)),
      FrameColor(GetColor(ui::ColorSlot::kColumnStripFrame)) {
  highlight_text_.fill(TextColor);
  highlight_bk_.fill(BkColor);
}

void CColumnWnd::SetColumnText(int index, std::string_view text, bool redraw) {
  ColumnStrip::SetColumnText(index, text);
  if (redraw) RedrawNow();
}

void CColumnWnd::SetColumnTextId(int index, uint32_t string_id, bool redraw) {
  SetColumnText(index, text::LangText(string_id), redraw);
}

void CColumnWnd::SetColors(COLORREF background, COLORREF text) {
  BkColor = background;
  TextColor = text;
}

void CColumnWnd::SetHighlight(int index, bool on, COLORREF text, COLORREF background) {
  if (!InRange(index)) return;
  highlight_[size_t(index)] = on;
  highlight_text_[size_t(index)] = text;
  highlight_bk_[size_t(index)] = background;
}

// Docks the strip under the list: a list at 10, 10 to 330, 170 and a strip 20 high give 10, 170 to
// 330, 190. The frame style changes even when the list or the strip's widget is missing and
// nothing moves.
void CColumnWnd::AttachBelow(QWidget* list) {
  frame_style_ = kFrameOpenTop;
  QWidget* strip = widget();
  if (!list || !strip) return;
  QWidget* parent = strip->parentWidget();
  QRect g = list->geometry();
  // The list's geometry is in its own parent's coordinates; with another parent it goes through
  // screen coordinates into those of the strip's.
  if (parent && list->parentWidget() != parent && list->parentWidget()) {
    g.moveTopLeft(parent->mapFromGlobal(list->parentWidget()->mapToGlobal(g.topLeft())));
  }
  const int height = strip->height();
  // Built from width and height because QRect::right() and bottom() lie one pixel short of the
  // edge.
  wnd::MoveWindow(strip, wnd::Rect{g.x(), g.y() + g.height(), g.x() + g.width(), g.y() + g.height() + height});
  RedrawNow();
}

void CColumnWnd::TakeColumnWidths(const CNewListCtrl2& list) {
  SetScrollOffset(0);
  for (int c = 0; c < ColumnCount(); ++c) SetColumnWidth(c, list.model().ShownWidth(c));
}

void CColumnWnd::SetFooterLook() {
  top_line_ = true;
  frame_style_ = kFramePlain;
  separators_ = true;
}

int CColumnWnd::NeededWidth(int index) const {
  const std::string raw = GetColumnText(index);
  const StripMarkup shown = ReadStripMarkup(raw);
  // A one-pixel image is enough to measure with, so the width can be asked before the strip has a
  // window.
  QImage scratch(1, 1, QImage::Format_RGB32);
  wnd::Dc dc(&scratch);
  dc.SelectFont(NormalFont());
  const int m = dc.GetTextExtent("a").cx;
  dc.SelectFont(shown.bold ? BoldFont() : NormalFont());
  return shown.text.empty() ? 0 : dc.GetTextExtent(shown.text).cx + 2 * m;
}

void CColumnWnd::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

void CColumnWnd::DrawFrame(wnd::Dc& dc, const wnd::Rect& client) {
  if (frame_style_ == kFrameRect) {
    dc.SelectPen(wnd::SolidPen(FrameColor));
    dc.SelectBrush(wnd::SolidBrush(BkColor));
    dc.Rectangle(client);
  } else if (frame_style_ == kFrameOpenTop) {
    dc.SelectPen(wnd::SolidPen(FrameColor));
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.left, client.bottom - 1);
    dc.LineTo(client.right - 1, client.bottom - 1);
    dc.LineTo(client.right - 1, client.top);
    dc.FillSolidRect(wnd::Rect{client.left + 1, client.top, client.right - 1, client.bottom - 1}, BkColor);
  } else {
    // Style 0, and any style the strip does not know: the plain fill.
    dc.FillSolidRect(client, BkColor);
  }
}

void CColumnWnd::Paint(wnd::Dc& dc, const wnd::Rect& client) {
  const int saved = dc.SaveDC();
  DrawFrame(dc, client);
  const int count = ColumnCount();
  if (count == 0) {
    dc.RestoreDC(saved);
    return;
  }
  // Measured before the loop selects a font, so the margin is in the Dc's own font for bold and
  // normal texts alike.
  const int m = dc.GetTextExtent("a").cx;
  const int offset = ScrollOffset();
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(TextColor);
  dc.SelectPen(wnd::SolidPen(FrameColor));
  // Column i's box runs from left[i] to right[i].
  std::vector<int> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
  // Widths of 100 each give boxes 0 to 100, 101 to 200 and 201 to 300: a box starts one pixel
  // after the one before it, but the right edges stay at the sums of the widths.
  for (int i = 0, sum = client.left; i < count; ++i) {
    left[size_t(i)] = i == 0 ? client.left : right[size_t(i - 1)] + 1;
    sum += ColumnWidth(i);
    right[size_t(i)] = sum;
  }
  wnd::Rect box{client.left, client.top, client.left, client.bottom};
  for (int i = 0; i < count; ++i) {
    box.right += ColumnWidth(i);
    wnd::Rect text{box.left + m - offset, box.top, box.right - m - offset, box.bottom};
    // Without separators a text may run on over empty neighbours on the side
    // it grows to, so a total wider than its column ("Gesamt: 750.00 EUR"
    // under a narrow amount column) is not cut.
    if (!separators_) {
      // The low two bits hold the alignment: 0 left, 1 centred, 2 right. A centred text is not
      // widened.
      const uint32_t align = uint32_t(ColumnFormat(i)) & 3u;
      int j = i;
      if (align == wnd::DT_RIGHT) {
        while (j > 0 && GetColumnText(j - 1).empty()) --j;
        // With widths 200 and 60 and an empty column 0, the text of column 1 may start at m
        // instead of 201 + m.
        text.left = left[size_t(j)] + m - offset;
      } else if (align == wnd::DT_LEFT) {
        while (j + 1 < count && GetColumnText(j + 1).empty()) ++j;
        text.right = right[size_t(j)] - m - offset;
      }
    }
    // The next box follows also when this one is out of view, so columns
    // after a scrolled-out one stay under their list columns.
    const wnd::Rect this_box = box;
    box.left = box.right + 1;
    if (OutOfView(text, client)) continue;
    const bool highlight = highlight_[size_t(i)];
    // The box is filled before the text goes on it. Without the top line, the opaque mode below
    // puts the colour behind the characters alone.
    if (highlight && top_line_) {
      wnd::Rect shown = this_box;
      shown.Offset(-offset, 0);
      if (!OutOfView(shown, client)) dc.FillSolidRect(shown, highlight_bk_[size_t(i)]);
    }
    COLORREF old_bk = 0;
    if (highlight) {
      dc.SetBkMode(wnd::OPAQUE);
      old_bk = dc.SetBkColor(highlight_bk_[size_t(i)]);
      dc.SetTextColor(highlight_text_[size_t(i)]);
    }
    const std::string raw = GetColumnText(i);
    const StripMarkup shown = ReadStripMarkup(raw);
    dc.SelectFont(shown.bold ? BoldFont() : NormalFont());
    // A colour prefix wins over the highlight's text colour, and green over red.
    if (shown.red) dc.SetTextColor(kRedText);
    if (shown.green) dc.SetTextColor(kGreenText);
    if (!shown.text.empty()) {
      dc.DrawText(shown.text, &text, wnd::DT_SINGLELINE | wnd::DT_VCENTER | (uint32_t(ColumnFormat(i)) & 3u));
    }
    if (highlight) {
      dc.SetBkMode(wnd::TRANSPARENT);
      dc.SetBkColor(old_bk);
    }
    dc.SetTextColor(TextColor);
    if (separators_ && i != count - 1) {
      // box already belongs to the next column, hence this_box.
      dc.MoveTo(this_box.right - offset, text.top);
      dc.LineTo(this_box.right - offset, text.bottom);
    }
  }
  // Drawn last, over the highlight fills, and across the strip whatever the offset.
  if (top_line_) {
    dc.SelectPen(wnd::SolidPen(FrameColor));
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
  }
  dc.RestoreDC(saved);
}

void CColumnWnd::Render(QImage* image) {
  wnd::Dc dc(image);
  Paint(dc, wnd::Rect{0, 0, image->width(), image->height()});
}

void CColumnWnd::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect);
}

intptr_t CColumnWnd::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // Reports the background as erased: Paint fills the client itself, and a separate erase would
  // flicker.
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

}  // namespace lists
