/*
 * Paints list rows whose cell texts may begin with short markup tags, and measures, sums and
 * writes CSV from the same cells through their display text. PaintRows settles the check-box
 * setting, then hands each row to PaintRow, where column 0's text decides between a heading, a
 * separator and ordinary cells drawn column by column. Row colours sit in two vectors indexed by
 * row; RowColorMode says whether they colour the whole row (1), just column 0's image cell (2) or
 * nothing (0). The drag picture has its own drawing path into a bitmap.
 */
#include "lists/new_list_ctrl3.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

#include "lists/list_export.h"
#include "lists/list_markup.h"
#include "lists/list_totals.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "ui/color_table.h"

namespace lists {

namespace {

constexpr COLORREF kGreenText = 0x209000;   // RGB 0, 144, 32
constexpr COLORREF kRedText = 0x0000C0;     // RGB 192, 0, 0
constexpr COLORREF kDropMark = wnd::RGB(20, 80, 160);
// DT_VCENTER takes effect only together with DT_SINGLELINE; DT_NOPREFIX draws an ampersand in a
// cell as it stands instead of underlining the next letter.
constexpr uint32_t kLineFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX;

}  // namespace

// The sign of percent is dropped here; the caller shows it by colour. For a width of 100, 75 gives
// 75, -40 gives 40, 0 gives 5 and 250 gives 98. The upper limit is applied last and beats the
// minimum of 5: width 6 gives 4, and width 2 or less gives zero or a negative number, so callers
// must test the result.
int ProzBarWidth(int width, int percent) {
  const int bar = int(int64_t(width) * std::abs(int64_t(percent)) / 100);
  return std::min(std::max(bar, 5), width - 2);
}

CNewListCtrl3::CNewListCtrl3()
    : GroupBkColor(GetColor(ui::ColorSlot::kListGroupBack)),
      GroupTextColor(GetColor(ui::ColorSlot::kListGroupText)),
      HighlightBkColor(GetColor(ui::ColorSlot::kHighlightBack)),
      HighlightTextColor(GetColor(ui::ColorSlot::kHighlightText)),
      CheckImages(13, 0) {
  CheckImages.Add(wnd::LoadBitmapResource(GetBitmapId(1)), wnd::kStripMaskColor);
}

wnd::LogFont CNewListCtrl3::BoldFont() const {
  wnd::LogFont f = ListFont();
  f.weight = wnd::FW_BOLD;
  return f;
}

// Returns a view without filling scratch, so hold it no longer than the cell's text stays
// unchanged.
std::string_view CNewListCtrl3::ShownText(int row, int column, std::string& /*scratch*/) const {
  return MarkupDisplayView(model().CellText(row, column));
}

// Headings and separators count as 1, the same as an empty text, so they don't widen the column.
// The font follows a leading "<b>", as in PaintRow, because bold text runs wider.
int CNewListCtrl3::GetCellTextWidth(int row, int column) const {
  std::string_view raw = model().CellText(row, column), rest;
  if (ReadRowKind(raw, &rest) != RowKind::kOrdinary) return 1;
  wnd::LogFont font = TakePrefix(raw, "<b>") ? BoldFont() : ListFont();
  QFontMetrics fm(wnd::ToQFont(font));
  return fm.horizontalAdvance(wnd::ToQString(GetDisplayText(row, column))) + 1;
}

// Grows both vectors up to row, giving skipped rows white and black: a first call for row 3 makes
// four entries. Mode 0 becomes 1 so that the colours show, while a mode 2 set earlier is kept.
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

// The colours go with the rows, or new rows would inherit them by index. The mode falls back to 0
// too, so mode 2 must be set again afterwards.
void CNewListCtrl3::DeleteAllRows() {
  RowBkColors.clear();
  RowTextColors.clear();
  RowColorMode = 0;
  model().DeleteAllRows();
}

bool CNewListCtrl3::ExportHtml(const std::string& path, std::string_view title) const {
  return WriteExportFile(path, HtmlExportBytes(model(), title, Footer));
}

bool CNewListCtrl3::ExportCsv(const std::string& path) const {
  return WriteExportFile(path, CsvExportBytes(model(), DisplayText()));
}

bool CNewListCtrl3::ExportCsvQuoted(const std::string& path) const {
  return WriteExportFile(path, CsvQuotedExportBytes(model(), DisplayText()));
}

// The lists:: qualifier is needed because the member's name hides the free function.
int64_t CNewListCtrl3::SumColumn(int column) const { return lists::SumColumn(model(), column, DisplayText()); }

void CNewListCtrl3::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  // Read once, while still -1; a later change of the extended style has no effect here unless the
  // field is set back to -1.
  if (HasCheckBoxes < 0) HasCheckBoxes = (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 1 : 0;
  for (int r = first; r <= last; ++r) {
    // Saving and restoring around each row keeps its font, pen and text colour from leaking into
    // the next. The drop mark comes afterwards, so the row's fill can't cover it.
    dc.SaveDC();
    PaintRow(dc, r, top);
    dc.RestoreDC();
    if (model().IsRowDropHilited(r)) PaintDropMark(dc, r, top);
  }
}

void CNewListCtrl3::PaintDropMark(wnd::Dc& dc, int row, int top) {
  const int n = model().ColumnCount();
  if (n == 0) return;
  wnd::Rect bounds = ItemRect(row, 0, LVIR_BOUNDS, top);
  int right = ItemRect(row, n - 1, LVIR_LABEL, top).right - 5;
  dc.SaveDC();
  dc.SelectPen(wnd::Pen{wnd::PS_DOT, 1, kDropMark});
  dc.MoveTo(bounds.left + 5, bounds.top);
  dc.LineTo(right, bounds.top);
  dc.RestoreDC();
}

void CNewListCtrl3::PaintRow(wnd::Dc& dc, int row, int top) {
  const ListModel& m = model();
  const int n = m.ColumnCount();
  if (n == 0) return;
  const wnd::ImageList* small = GetImageList(LVSIL_SMALL);
  const bool selected = m.IsRowSelected(row);
  // Mode 2 leaves the row white here; PaintImageCell applies the colour instead.
  const COLORREF row_bk = RowColorMode == 1 ? GetRowBkColor(row) : 0xFFFFFF;
  const unsigned image_style = wnd::ILD_TRANSPARENT | (selected ? wnd::ILD_SELECTED : 0u);
  const wnd::Rect icon0 = ItemRect(row, 0, LVIR_ICON, top);
  const wnd::Rect label0 = ItemRect(row, 0, LVIR_LABEL, top);
  const wnd::Rect band{label0.left, label0.top, ItemRect(row, n - 1, LVIR_LABEL, top).right, label0.bottom};
  const int image0 = m.GetCellImage(row, 0);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SelectFont(ListFont());
  std::string_view rest;
  switch (ReadRowKind(m.CellText(row, 0), &rest)) {
    case RowKind::kGroup:
    case RowKind::kSubgroup: {
      // Both heading kinds share this branch: a group gets the group colours and bold, a subgroup
      // the row background and black text. The band runs over all columns and the branch returns,
      // so the other columns' cells aren't drawn.
      bool group = TakePrefix(m.CellText(row, 0), "<group>");
      COLORREF fill = selected ? HighlightBkColor : (group ? GroupBkColor : row_bk);
      COLORREF text = selected ? HighlightTextColor : (group ? GroupTextColor : 0);
      dc.FillSolidRect(icon0, fill);
      if (small && image0 >= 0) small->Draw(dc, image0, icon0.left, icon0.top, image_style);
      dc.FillSolidRect(band, fill);
      if (group) dc.SelectFont(BoldFont());
      dc.SetTextColor(text);
      dc.DrawText(" " + std::string(rest) + " ", band, wnd::DT_LEFT | kLineFlags);
      return;
    }
    case RowKind::kLine: {
      dc.SelectPen(wnd::SolidPen(selected ? HighlightBkColor : GroupBkColor));
      int y = (icon0.top + icon0.bottom) / 2;
      dc.MoveTo(icon0.left + 1, y);
      dc.LineTo(band.right, y);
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
    // Tags are taken in a fixed order: "<b>", "<tab>", then at most one of green, red or icon.
    // "<b><tab><red>-80" leaves "-80", but in "<tab><b>x" the "<b>" stays in the text. A green or
    // red tag also overrides the highlight text colour of a selected row.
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
    // Indenting moves everything one place right: the check box goes into the icon area and the
    // image to the label's left edge. The 20 pixels added to cell.left below keep the label's fill
    // and text off that image.
    if (c == 0) PaintImageCell(dc, row, indent ? label0 : icon0, indent ? icon0 : ItemRect(row, 0, LVIR_BOUNDS, top), fill);
    wnd::Rect cell = c == 0 ? label0 : CellRect(row, c, top);
    if (indent) cell.left += 20;
    dc.FillSolidRect(cell, fill);
    wnd::Rect text = cell;
    if (c > 0) {
      text.left += 3;
      text.right -= 3;
    }
    if (icon) {
      // The count can be anything; images past the text rectangle are not drawn.
      const int count = LeadingInt(t);
      // Images start 16 pixels apart, so a rectangle 100 wide holds at most seven, at offsets 0 to
      // 96. The last may reach past the edge; the next column's fill, painted later, covers what
      // spills into it.
      for (int i = 0, x = text.left; small && i < count && x < text.right; ++i, x += 16) {
        small->Draw(dc, m.GetCellImage(row, c), x, text.top, image_style);
      }
      continue;
    }
    std::string& padded = padded_;
    padded.assign(1, ' ').append(t).push_back(' ');
    std::string_view after;
    // The blank before the tag is the one just added in front of the text. The number's sign picks
    // the bar's colour, and no text is drawn.
    if (TakePrefix(padded, " <proz>", &after)) {
      int percent = LeadingInt(after);
      int bar = ProzBarWidth(text.Width(), percent);
      if (bar > 0) {
        wnd::Rect r{text.left, text.top + 2, text.left + bar, text.bottom - 2};
        dc.FillSolidRect(r, percent >= 0 ? kProzBarPositive : kProzBarNegative);
      }
      continue;
    }
    dc.DrawText(padded, &text, align | kLineFlags | wnd::DT_END_ELLIPSIS);
  }
}

void CNewListCtrl3::PaintImageCell(wnd::Dc& dc, int row, const wnd::Rect& cell, const wnd::Rect& box, COLORREF fill) {
  if (HasCheckBoxes == 1 && !CheckImages.IsEmpty()) {
    CheckImages.Draw(dc, model().IsRowChecked(row) ? 1 : 0, box.left + 1, box.top + 1, wnd::ILD_NORMAL);
  }
  dc.FillSolidRect(cell, fill);
  // In mode 2 the row colour shows even on a selected row, inside a one-pixel border of the normal
  // fill. For an indented row the cell is the whole label, whose part from 20 pixels on PaintRow
  // then fills over.
  if (RowColorMode == 2) {
    dc.FillSolidRect(wnd::Rect{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, GetRowBkColor(row));
  }
  const wnd::ImageList* small = GetImageList(LVSIL_SMALL);
  const int image = model().GetCellImage(row, 0);
  if (small && image >= 0) {
    small->Draw(dc, image, cell.left, cell.top, wnd::ILD_TRANSPARENT | (model().IsRowSelected(row) ? wnd::ILD_SELECTED : 0u));
  }
}

wnd::Point CNewListCtrl3::CreateRowDragImage(int row, wnd::ImageList* images) const {
  const ListModel& m = model();
  const int n = m.ColumnCount();
  // Offset that places rows as they are scrolled in the view: with top row 2 and height 17 it is
  // -34, so row 3 lies at 17. The hot spot is thus in view coordinates, with the header's height
  // added.
  const int top = view() ? -view()->TopRow() * view()->RowHeight() : 0;
  const wnd::Rect first = ItemRect(row, 0, LVIR_BOUNDS, top);
  const wnd::Rect bounds{first.left, first.top, n > 0 ? CellRect(row, n - 1, top).right : first.right, first.bottom};
  wnd::Point hot{bounds.left + 2, bounds.top};
  if (view() && view()->header()) hot.y += view()->header()->height();
  // The hot spot is returned even when there is nothing to draw; *images is then left untouched.
  if (!images || row < 0 || row >= m.RowCount() || bounds.Width() <= 0 || bounds.Height() <= 0) return hot;
  QImage bitmap(bounds.Width(), bounds.Height(), QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  {
    wnd::Dc dc(&bitmap);
    // Moves a view rectangle into the bitmap, whose origin is the row's left top corner; each cell
    // takes the full row height.
    auto local = [&](wnd::Rect r) {
      return wnd::Rect{r.left - bounds.left, 0, r.right - bounds.left, bounds.Height()};
    };
    const wnd::ImageList* small = GetImageList(LVSIL_SMALL);
    if (small && m.GetCellImage(row, 0) >= 0) {
      wnd::Rect icon = local(ItemRect(row, 0, LVIR_ICON, top));
      dc.FillSolidRect(wnd::Rect{icon.left, 0, icon.left + small->Width(), small->Height()}, 0xFFFFFF);
      small->Draw(dc, m.GetCellImage(row, 0), icon.left, 0, wnd::ILD_TRANSPARENT);
    }
    dc.SetBkMode(wnd::TRANSPARENT);
    dc.SetTextColor(0);
    dc.SelectFont(ListFont());
    for (int c = 0; c < n; ++c) {
      int format = m.GetColumnFormat(c);
      uint32_t align = (format & LVCFMT_RIGHT) ? wnd::DT_RIGHT : ((format & LVCFMT_CENTER) ? wnd::DT_CENTER : wnd::DT_LEFT);
      wnd::Rect r = local(c == 0 ? ItemRect(row, 0, LVIR_LABEL, top) : CellRect(row, c, top));
      dc.DrawText(" " + GetDisplayText(row, c) + " ", r, align | kLineFlags);
    }
  }
  *images = wnd::ImageList(bitmap.width(), bitmap.height());
  // The list assigned above is new, so the picture is image 0 whatever *images held before.
  images->Add(bitmap, wnd::kStripMaskColor);
  return hot;
}

}  // namespace lists
