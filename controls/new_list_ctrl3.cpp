/*
 * Paints and measures list cells whose texts begin with markup prefixes. The model keeps the raw
 * text; GetDisplayText strips it, and sorting, CSV export and sums receive the stripped text
 * through DisplayText(). PaintRow first reads column 0 to see whether the row is a group, subgroup
 * or line across all columns, and otherwise paints cell by cell. Row colours sit in two vectors
 * indexed by row, which grow when a colour is set and count only while RowColorMode is not 0.
 */
#include "controls/new_list_ctrl3.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

#include "controls/list_export.h"
#include "controls/list_markup.h"
#include "controls/list_totals.h"
#include "platform/qt/qt_text.h"
#include "ui/color_table.h"

namespace controls {

namespace {

constexpr COLORREF kGreenText = 0x209000;   // RGB 0, 144, 32
constexpr COLORREF kRedText = 0x0000C0;     // RGB 192, 0, 0
constexpr COLORREF kBarPositive = 0x64E032; // RGB 50, 224, 100
constexpr COLORREF kBarNegative = 0x5050E0; // RGB 224, 80, 80
// DT_NOPREFIX keeps an ampersand in a text from being taken as a mnemonic mark.
constexpr uint32_t kLineFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX;

}  // namespace

CNewListCtrl3::CNewListCtrl3()
    : GroupBkColor(GetColor(42)),
      GroupTextColor(GetColor(43)),
      HighlightBkColor(GetColor(51)),
      HighlightTextColor(GetColor(52)) {}

wnd::LogFont CNewListCtrl3::BoldFont() const {
  wnd::LogFont f = ListFont();
  f.weight = wnd::FW_BOLD;
  return f;
}

std::string CNewListCtrl3::GetDisplayText(int row, int column) const {
  return MarkupDisplayText(model().CellText(row, column));
}

int CNewListCtrl3::GetCellTextWidth(int row, int column) const {
  std::string_view raw = model().CellText(row, column), rest;
  // Group, subgroup and line rows are painted across the columns, so their text must not widen a
  // single one; they report 1.
  if (ReadRowKind(raw, &rest) != RowKind::kOrdinary) return 1;
  // Bold glyphs can be wider, so the text is measured in the font that PaintRow will select.
  wnd::LogFont font = TakePrefix(raw, "<b>") ? BoldFont() : ListFont();
  QFontMetrics fm(wnd::ToQFont(font));
  return fm.horizontalAdvance(wnd::ToQString(GetDisplayText(row, column))) + 1;
}

// Colours belong to a row index, which need not exist in the model yet. Setting row 3 on empty
// vectors makes four entries, with rows 0 to 2 black on white. The first call also switches the
// colours on.
void CNewListCtrl3::SetRowColors(int row, COLORREF background, COLORREF text) {
  if (row < 0) return;
  if (RowBkColors.size() <= size_t(row)) RowBkColors.resize(size_t(row) + 1, 0xFFFFFF);
  if (RowTextColors.size() <= size_t(row)) RowTextColors.resize(size_t(row) + 1, 0);
  RowBkColors[size_t(row)] = background;
  RowTextColors[size_t(row)] = text;
  if (RowColorMode == 0) RowColorMode = 1;
}

COLORREF CNewListCtrl3::GetRowBkColor(int row) const {
  return RowColorMode != 0 && row >= 0 && size_t(row) < RowBkColors.size() ? RowBkColors[size_t(row)] : 0xFFFFFF;
}

COLORREF CNewListCtrl3::GetRowTextColor(int row) const {
  return RowColorMode != 0 && row >= 0 && size_t(row) < RowTextColors.size() ? RowTextColors[size_t(row)] : 0;
}

void CNewListCtrl3::DeleteAllRows() {
  // The colours go together with the rows; otherwise rows inserted later would take over the old
  // entries at their index.
  RowBkColors.clear();
  RowTextColors.clear();
  RowColorMode = 0;
  model().DeleteAllRows();
  Refresh();
}

bool CNewListCtrl3::ExportHtml(const std::string& path, std::string_view title) const {
  // HTML is built from the raw model and the footer, while the CSV exports get the display texts.
  // The result is false when the file cannot be written, for instance in a folder that does not
  // exist.
  return WriteExportFile(path, HtmlExportBytes(model(), title, Footer));
}

bool CNewListCtrl3::ExportCsv(const std::string& path) const {
  return WriteExportFile(path, CsvExportBytes(model(), DisplayText()));
}

bool CNewListCtrl3::ExportCsvQuoted(const std::string& path) const {
  return WriteExportFile(path, CsvQuotedExportBytes(model(), DisplayText()));
}

int64_t CNewListCtrl3::SumColumn(int column) const { return controls::SumColumn(model(), column, DisplayText()); }

void CNewListCtrl3::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  for (int r = first; r <= last; ++r) PaintRow(dc, r, top);
}

void CNewListCtrl3::PaintRow(wnd::Dc& dc, int row, int top) {
  const ListModel& m = model();
  const int n = m.ColumnCount();
  // Without columns there is no cell to measure. This return comes before SaveDC; each later exit
  // has to call RestoreDC.
  if (n == 0) return;
  dc.SaveDC();
  const bool selected = m.IsRowSelected(row);
  // Painting uses the row colours in mode 1 only, although the getters answer in any mode but 0.
  const COLORREF row_bk = RowColorMode == 1 ? GetRowBkColor(row) : 0xFFFFFF;
  wnd::Rect first_cell = CellRect(row, 0, top);
  wnd::Rect last_cell = CellRect(row, n - 1, top);
  wnd::Rect band{first_cell.left, first_cell.top, last_cell.right, first_cell.bottom};
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SelectFont(ListFont());
  std::string_view rest;
  switch (ReadRowKind(m.CellText(row, 0), &rest)) {
    case RowKind::kGroup:
    case RowKind::kSubgroup: {
      // Both kinds share this branch. A group is bold in the group colours, a subgroup keeps the
      // normal font, black on the row's background; selection overrides the colours of both.
      bool group = TakePrefix(m.CellText(row, 0), "<group>");
      COLORREF fill = selected ? HighlightBkColor : (group ? GroupBkColor : row_bk);
      COLORREF text = selected ? HighlightTextColor : (group ? GroupTextColor : 0);
      dc.FillSolidRect(band, fill);
      if (group) dc.SelectFont(BoldFont());
      dc.SetTextColor(text);
      dc.DrawText(" " + std::string(rest) + " ", &band, wnd::DT_LEFT | kLineFlags);
      dc.RestoreDC();
      return;
    }
    case RowKind::kLine: {
      dc.SelectPen(wnd::SolidPen(selected ? HighlightBkColor : GroupBkColor));
      int y = (first_cell.top + first_cell.bottom) / 2;
      dc.MoveTo(first_cell.left + 1, y);
      dc.LineTo(band.right, y);
      dc.RestoreDC();
      return;
    }
    case RowKind::kOrdinary:
      break;
  }
  const COLORREF fill = selected ? HighlightBkColor : row_bk;
  const COLORREF row_text = selected ? HighlightTextColor : (RowColorMode == 1 ? GetRowTextColor(row) : 0);
  for (int c = 0; c < n; ++c) {
    int format = m.GetColumnFormat(c);
    uint32_t align = (format & LVCFMT_RIGHT) ? wnd::DT_RIGHT : ((format & LVCFMT_CENTER) ? wnd::DT_CENTER : wnd::DT_LEFT);
    std::string_view t = m.CellText(row, c);
    // The prefixes are taken in a fixed order: bold, indent, then one of green, red or icon. From
    // "<b><tab>fett" remains "fett", bold and indented.
    bool bold = TakePrefix(t, "<b>", &t);
    bool indent = TakePrefix(t, "<tab>", &t);
    COLORREF color = row_text;
    bool icon = false;
    if (TakePrefix(t, "<green>", &t)) {
      color = kGreenText;
    } else if (TakePrefix(t, "<red>", &t)) {
      color = kRedText;
    } else if (m.GetCellImage(row, c) >= 0 && TakePrefix(t, "<icon>", &t)) {
      icon = true;
    }
    dc.SelectFont(bold ? BoldFont() : ListFont());
    dc.SetTextColor(color);
    std::string padded = " " + std::string(t) + " ";
    wnd::Rect cell = CellRect(row, c, top);
    // The indent moves the cell's own left edge, so fill, text and bar all start 20 pixels further
    // right.
    if (indent) cell.left += 20;
    dc.FillSolidRect(cell, fill);
    wnd::Rect text = cell;
    if (c > 0) {
      text.left += 3;
      text.right -= 3;
    }
    if (icon) continue;  // the images come with the image strips of the frame
    std::string_view after;
    // The padded text starts with a blank, hence the blank in the prefix.
    if (TakePrefix(padded, " <proz>", &after)) {
      int percent = LeadingInt(after);
      int width = text.Width();
      // The bar takes its percentage of the text width, but at least 5 pixels and at most the
      // width less 2. At width 100, 75 gives 75, -40 gives 40, 0 gives 5 and 250 gives 98. The
      // 64-bit product cannot overflow for a large percentage.
      int bar = int(int64_t(width) * std::abs(int64_t(percent)) / 100);
      bar = std::min(std::max(bar, 5), width - 2);
      // In a text rectangle 2 pixels wide or less the upper limit is 0 or below, and no bar is
      // drawn.
      if (bar > 0) {
        wnd::Rect r{text.left, text.top + 2, text.left + bar, text.bottom - 2};
        dc.FillSolidRect(r, percent >= 0 ? kBarPositive : kBarNegative);
      }
      continue;
    }
    dc.DrawText(padded, &text, align | kLineFlags | wnd::DT_END_ELLIPSIS);
  }
  dc.RestoreDC();
}

}  // namespace controls
