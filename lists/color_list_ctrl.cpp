/*
 * Keeps a row's swatch index and its owner's value in one item data word, and draws the rows in
 * two ways: PaintRows on the screen from the list's item rectangles, Print on paper from column
 * widths it measures itself. Both ask SwatchColor for the swatch and IsLine for separators. Both
 * save the Dc before they select pens, fonts and colours and restore it after.
 */
#include "lists/color_list_ctrl.h"

#include <algorithm>
#include <vector>

#include "lists/list_markup.h"
#include "ui/color_table.h"
#include "ui/printer.h"

namespace lists {

namespace {

constexpr uint32_t kCellFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_END_ELLIPSIS;

// The flags are mapped one by one because the two sets number them the other way round:
// LVCFMT_RIGHT is 1 and LVCFMT_CENTER 2, while DT_CENTER is 1 and DT_RIGHT 2.
uint32_t AlignmentFlags(int format) {
  if (format & LVCFMT_RIGHT) return wnd::DT_RIGHT;
  if (format & LVCFMT_CENTER) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

bool IsLine(std::string_view text) {
  std::string_view rest;
  return TakePrefix(text, "<line>", &rest) && rest.empty();
}

}  // namespace

// Rewrites the low byte and keeps the value above it: index 3 on a word of 77055 (value 300, no
// swatch) gives 76803.
void CColorListCtrl::SetItemColorIndex(int row, int index) { SetItemData(row, int32_t(WithColorIndex(Data(row), index))); }
int CColorListCtrl::GetItemColorIndex(int row) const {
  return row >= 0 && row < GetItemCount() ? ColorIndexOf(Data(row)) : -1;
}
// The value has 24 bits: multiplying by 256 drops the upper 8 bits of a larger one.
void CColorListCtrl::SetItemValue(int row, uint32_t value) { SetItemData(row, int32_t(WithItemValue(Data(row), value))); }
uint32_t CColorListCtrl::GetItemValue(int row) const { return ItemValueOf(Data(row)); }

// Colour -1 stands for no swatch. Indices from kPieSlices up fit into the item data but have no
// colour, so they must not reach the array.
wnd::COLORREF CColorListCtrl::SwatchColor(int row) const {
  const int index = GetItemColorIndex(row);
  return index >= 0 && index < controls::kPieSlices ? Colors[size_t(index)] : wnd::COLORREF(-1);
}

void CColorListCtrl::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  const int columns = model().ColumnCount();
  if (columns == 0) return;
  for (int row = first; row <= last; ++row) {
    const int level = dc.SaveDC();
    const wnd::Rect bounds = ItemRect(row, 0, LVIR_BOUNDS, top);
    const wnd::Rect label0 = ItemRect(row, 0, LVIR_LABEL, top);
    const wnd::Rect row_rect{bounds.left, bounds.top, ItemRect(row, columns - 1, LVIR_LABEL, top).right, bounds.bottom};
    dc.FillSolidRect(row_rect, IsRowSelected(row) ? GetColor(ui::ColorSlot::kSelectionFill) : RowBkColor);
    dc.SetBkMode(wnd::TRANSPARENT);
    dc.SetTextColor(TextColor);
    dc.SelectFont(ListFont());
    for (int c = 0; c < columns; ++c) {
      const std::string text = GetCellText(row, c);
      if (IsLine(text)) {
        dc.SelectPen(wnd::Pen{wnd::PS_DOT, 1, 0x808080});
        const int y = (label0.top + label0.bottom) / 2;
        dc.MoveTo(label0.left, y);
        dc.LineTo(row_rect.right, y);
        dc.SelectPen(wnd::SolidPen(0));
        continue;
      }
      // A "<line>" in column 0 has already gone on to the next column, so such a row shows no
      // swatch here whatever its index.
      if (c == 0 && SwatchColor(row) != wnd::COLORREF(-1)) {
        wnd::Rect swatch = ItemRect(row, 0, LVIR_ICON, top);
        swatch.Deflate(2, 2);
        dc.SelectPen(wnd::SolidPen(0));
        dc.SelectBrush(wnd::SolidBrush(SwatchColor(row)));
        dc.Rectangle(swatch);
        dc.SelectBrush(wnd::NullBrush());
      }
      dc.DrawText(" " + text + " ", ItemRect(row, c, LVIR_LABEL, top), AlignmentFlags(GetColumnFormat(c)) | kCellFlags);
    }
    dc.RestoreDC(level);
  }
}

bool CColorListCtrl::Print(CPrinter& printer, const wnd::Rect& r) {
  wnd::Dc* dc = printer.GetPrintDC();
  if (!dc) return true;
  const int level = dc->SaveDC();
  const int rows = GetItemCount(), columns = model().ColumnCount();
  dc->SelectFont(wnd::PointFont("MS Sans Serif", 10, dc->LogPixelsY()));
  wnd::Size zero = dc->GetTextExtent("0");
  // A row takes 4/3 of the text height: 30 rows of height 12 need 480.
  if (r.Height() < zero.cy * rows * 4 / 3) {
    dc->SelectFont(wnd::PointFont("MS Sans Serif", 8, dc->LogPixelsY()));
    zero = dc->GetTextExtent("0");
  }
  const int cw = zero.cx, ch = zero.cy;
  std::vector<int> widths(size_t(std::max(columns, 0)), 0);
  int total = (columns * 2 + 2) * cw + ch;
  for (int c = 0; c < columns; ++c) {
    for (int row = 0; row < rows; ++row) widths[size_t(c)] = std::max(widths[size_t(c)], dc->GetTextExtent(GetCellText(row, c)).cx);
    total += widths[size_t(c)];
  }
  if (columns > 0 && r.Width() < total) {
    int others = 0;
    for (int c = 1; c < columns; ++c) others += widths[size_t(c)];
    widths[0] = std::max(r.Width() - others, 5 * cw);
  }
  dc->SetTextColor(0);
  dc->SetBkMode(wnd::TRANSPARENT);
  for (int row = 0; row < rows; ++row) {
    // Multiplied out before dividing, so the rounding does not add up: with ch 10 the rows start
    // at 0, 13, 26 and 40.
    const int y = r.top + row * ch * 4 / 3;
    if (SwatchColor(row) != wnd::COLORREF(-1)) {
      dc->SelectPen(wnd::SolidPen(0));
      dc->SelectBrush(wnd::SolidBrush(SwatchColor(row)));
      dc->Rectangle(wnd::Rect{r.left, y, r.left + ch, y + ch});
      dc->SelectBrush(wnd::NullBrush());
    }
    // Rows without a swatch leave its room free too, so the columns line up.
    int x = r.left + ch + 2 * cw;
    for (int c = 0; c < columns; ++c) {
      const wnd::Rect cell{x, y, x + widths[size_t(c)], y + ch};
      const std::string text = GetCellText(row, c);
      if (IsLine(text)) {
        dc->SelectPen(wnd::Pen{wnd::PS_DOT, 1, 0});
        dc->MoveTo(x, y + ch / 2);
        dc->LineTo(r.right, y + ch / 2);
        dc->SelectPen(wnd::SolidPen(0));
      } else if (!text.empty()) {
        dc->DrawText(text, cell, AlignmentFlags(GetColumnFormat(c)) | kCellFlags);
      }
      x = cell.right + 2 * cw;
    }
  }
  dc->RestoreDC(level);
  return true;
}

}  // namespace lists
