/*
 * Paints the rows of the transaction list and writes its exports. PaintRows brackets each row with
 * a saved and restored drawing context, and DrawRow works out font, fill, icon and cell texts from
 * the model's markup prefixes. The exports build their bytes in full from the model and the
 * owner's stored texts and then hand them to the file writer.
 */
#include "transactions/umsatz_list_ctrl.h"

#include "lists/list_export.h"
#include "lists/list_markup.h"
#include "ui/color_table.h"

namespace transactions {

namespace {

constexpr int kCellInset = 4;

// Tests the right bit first, so right wins if both bits are set; with neither the text goes left.
uint32_t Alignment(int format) {
  if (format & lists::LVCFMT_RIGHT) return wnd::DT_RIGHT;
  if (format & lists::LVCFMT_CENTER) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

wnd::LogFont RowFont(bool bold) {
  wnd::LogFont f = wnd::PointFont("Ms Sans Serif", 8);
  if (bold) f.weight = wnd::FW_BOLD;
  return f;
}

}  // namespace

// Falls back to a static empty map, so the reference stays valid and each cell then exports its
// display text.
const StoredTexts& CUmsatzListCtrl::Stored() const {
  static const StoredTexts kNone;
  return stored_ ? *stored_ : kNone;
}

// Includes the row last. Saving and restoring around each row keeps its font and text colour from
// reaching the next one.
void CUmsatzListCtrl::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  for (int r = first; r <= last; ++r) {
    dc.SaveDC();
    DrawRow(dc, r, top);
    dc.RestoreDC();
  }
}

void CUmsatzListCtrl::DrawRow(wnd::Dc& dc, int row, int top) {
  const lists::ListModel& m = model();
  const int n = m.ColumnCount();
  // Besides skipping rows out of range, this keeps n - 1 below a valid column.
  if (n == 0 || row < 0 || row >= m.RowCount()) return;
  // The prefix of column 0 alone decides whether the whole row is bold.
  const bool bold = lists::TakePrefix(m.CellText(row, 0), "<b>");
  dc.SelectFont(RowFont(bold));
  // Zero means not yet measured. The row's font must be selected before this, and the value is
  // then kept for later rows.
  if (LineHeight == 0) LineHeight = dc.GetTextMetrics().height;
  const int margin = dc.GetTextExtent("0").cx;
  const bool selected = m.IsRowSelected(row);
  wnd::COLORREF fill = (Alternate && row % 2 == 1) ? OddRowColor : EvenRowColor;
  if (selected) fill = GetColor(ui::ColorSlot::kSelectionFill);
  const wnd::Rect bounds = ItemRect(row, 0, lists::LVIR_BOUNDS, top);
  const wnd::Rect last_cell = CellRect(row, n - 1, top);
  // The fill ends with the last column, not with the edge of the window.
  dc.FillSolidRect(wnd::Rect{bounds.left, bounds.top, last_cell.right, bounds.bottom}, fill);
  dc.SetBkMode(wnd::TRANSPARENT);
  const wnd::ImageList* small = GetImageList(lists::LVSIL_SMALL);
  for (int c = 0; c < n; ++c) {
    if (c == 0 && small && m.GetCellImage(row, 0) >= 0) {
      const wnd::Rect icon = ItemRect(row, 0, lists::LVIR_ICON, top);
      small->Draw(dc, m.GetCellImage(row, 0), icon.left, icon.top + 4,
                  wnd::ILD_TRANSPARENT | (selected ? wnd::ILD_SELECTED : 0u));
    }
    std::string_view raw = m.CellText(row, c);
    // The bold prefix is taken off first so that a colour behind it is found: "<b><red>-5" leaves
    // "<red>-5" and is drawn red.
    lists::TakePrefix(raw, "<b>", &raw);
    wnd::COLORREF colour = 0;
    if (lists::TakePrefix(raw, "<red>")) {
      colour = kUmsatzRed;
    } else if (lists::TakePrefix(raw, "<green>")) {
      colour = kUmsatzGreen;
    }
    // Red amounts vanish on a red scheme's selection: a selected row speaks
    // in the selection's text colour.
    dc.SetTextColor(selected ? GetColor(ui::ColorSlot::kMenuText) : colour);
    wnd::Rect text = ItemRect(row, c, lists::LVIR_LABEL, top);
    text.left += margin;
    text.right -= margin;
    // A label from y 36 to 72 leaves y 40 to 68 for the text.
    text.top += kCellInset;
    text.bottom -= kCellInset;
    // Only the lines the row has room for, the last one ending in "..." when
    // the cell holds more: never the top of a line cut off.
    dc.DrawText(GetDisplayText(row, c), &text,
                Alignment(m.GetColumnFormat(c)) | wnd::DT_WORDBREAK | wnd::DT_EDITCONTROL | wnd::DT_NOPREFIX |
                    wnd::DT_END_ELLIPSIS);
  }
}

bool CUmsatzListCtrl::ExportHtml(const std::string& path, std::string_view title, platform::FileError* error) const {
  return lists::WriteExportFile(path, UmsatzHtmlBytes(model(), Stored(), title, FooterStrip), error);
}

bool CUmsatzListCtrl::ExportText(const std::string& path, platform::FileError* error) const {
  return lists::WriteExportFile(path, UmsatzTextBytes(model(), Stored()), error);
}

bool CUmsatzListCtrl::ExportCsv(const std::string& path, platform::FileError* error) const {
  return lists::WriteExportFile(path, UmsatzCsvBytes(model(), Stored()), error);
}

}  // namespace transactions
