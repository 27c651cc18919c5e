/*
 * Paints and measures the account list from cell texts that carry markup tags. Bind puts the
 * control in place and settles the row height; after that PaintRows hands each row to DrawRow,
 * which fills the ground, draws the symbol and then the cells. DrawRow and DrawMarkupText both
 * read a cell's tags into a style and pass it to DrawStyled, so cells look the same by either way.
 * Measuring does not go through that style but searches the raw text for tags.
 */
#include "accounts/konto_list_ctrl.h"

#include <QFontMetrics>

#include "wnd/fonts.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "ui/color_table.h"

namespace accounts {

namespace {

// The symbol starts 4 pixels in and is 32 wide, so it ends at 36 and leaves a gap of 4.
constexpr int kSymbolRoom = 40;      // column 0's text starts right of the symbol
constexpr int kSymbolMeasure = 36;   // what column 0's measured width adds for it

wnd::LogFont MarkupFont(int points, bool bold, bool underline, int dpi) {
  wnd::LogFont font = wnd::PointFont("MS Sans Serif", points, dpi);
  if (bold) font.weight = wnd::FW_BOLD;
  font.underline = underline;
  return font;
}

}  // namespace

// The link colour is read once, at construction, while the selection colours are looked up at each
// painting. A list that outlives a change of scheme needs LinkColor set again.
CKontoListCtrl::CKontoListCtrl() : LinkColor(GetColor(ui::ColorSlot::kLink)), SymbolImages(kSymbolSize, kSymbolSize) {
  SymbolImages.Add(wnd::LoadBitmapResource(IDB_ACCOUNT_SYMBOLS), wnd::kStripMaskColor);
}

bool CKontoListCtrl::Bind(int id, QWidget* parent) {
  // Comes first because view(), whose row height is set below, is there only once the control is
  // attached.
  if (!AttachDlgItem(id, parent)) return false;
  wnd::MeasureItemStruct mis;
  mis.ctl_type = wnd::ODT_LISTVIEW;
  mis.ctl_id = uint32_t(id);
  wnd::SendMessage(parent, wnd::WM_MEASUREITEM, uintptr_t(id), reinterpret_cast<intptr_t>(&mis));
  view()->SetRowHeight(mis.item_height > 0 ? mis.item_height : kKontoRowHeight);
  return true;
}

// The result points into scratch, so it holds only as long as the caller leaves that string alone.
std::string_view CKontoListCtrl::ShownText(int row, int column, std::string& scratch) const {
  scratch = MarkupDisplayText(model().CellText(row, column));
  return scratch;
}

int CKontoListCtrl::GetCellTextWidth(int row, int column) const {
  const std::string_view raw = model().CellText(row, column);
  // The search is for lower-case tags, so "<B>Konto" is left to the base class. A text with "<b>"
  // alone is measured in bold at 8 points, one with "<big>" at 10.
  const bool big = raw.find("<big>") != std::string_view::npos;
  const bool bold = raw.find("<b>") != std::string_view::npos;
  if (!big && !bold) return CNewListCtrl3::GetCellTextWidth(row, column);
  QFontMetrics fm(wnd::ToQFont(MarkupFont(big ? 10 : 8, bold, false, 96)));
  const int width = fm.horizontalAdvance(wnd::ToQString(GetDisplayText(row, column)));
  return column == 0 ? width + kSymbolMeasure : width;
}

bool CKontoListCtrl::DrawMarkupText(wnd::Dc& dc, int left, int top, int right, int bottom, std::string_view text,
                                    uint32_t alignment) const {
  DrawStyled(dc, wnd::Rect{left, top, right, bottom}, ReadMarkup(text, LinkColor), alignment);
  return true;
}

void CKontoListCtrl::DrawStyled(wnd::Dc& dc, const wnd::Rect& cell, const MarkupStyle& style, uint32_t alignment) {
  dc.SaveDC();
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(style.color);
  wnd::Rect r{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
  dc.SelectFont(MarkupFont(style.points, style.bold, style.underline, dc.LogPixelsY()));
  // Centres a line taken as 15 pixels high and sets 8-point text 2 lower. In a cell of 34 pixels,
  // 10-point text starts at 9 and 8-point text at 11.
  r.top += (r.Height() - 15) / 2 + (style.points == 8 ? 2 : 0);
  // DT_NOPREFIX keeps an ampersand in a name as a character instead of underlining the next
  // letter.
  dc.DrawText(style.text, &r, alignment | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
  dc.RestoreDC();
}

void CKontoListCtrl::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  for (int r = first; r <= last; ++r) DrawRow(dc, r, top);
}

void CKontoListCtrl::DrawRow(wnd::Dc& dc, int row, int top) {
  const lists::ListModel& m = model();
  const int n = m.ColumnCount();
  // Without columns there is no last cell to take the row's right edge from.
  if (n == 0) return;
  const wnd::Rect cell0 = CellRect(row, 0, top);
  const wnd::Rect item{cell0.left, cell0.top, CellRect(row, n - 1, top).right, cell0.bottom};
  const bool selected = m.IsRowSelected(row);
  const wnd::COLORREF back = selected ? GetColor(ui::ColorSlot::kSelectionFill) : RowColor(row);
  dc.FillSolidRect(item, back);
  const int image = m.GetCellImage(row, 0);
  if (image >= 0 && !SymbolImages.IsEmpty()) {
    // The symbols are drawn on the row's colour, as the image list's ground.
    wnd::ImageList& symbols = SymbolImages;
    // The ground colour stays in the image list from row to row, so it has to be set before each
    // drawing.
    symbols.SetBkColor(back);
    symbols.Draw(dc, image, item.left + 4, item.top + 1, wnd::ILD_NORMAL);
  }
  for (int c = 0; c < n; ++c) {
    const int format = m.GetColumnFormat(c);
    const uint32_t align = (format & lists::LVCFMT_RIGHT)    ? wnd::DT_RIGHT
                           : (format & lists::LVCFMT_CENTER) ? wnd::DT_CENTER
                                                                : wnd::DT_LEFT;
    wnd::Rect cell = c == 0 ? cell0 : CellRect(row, c, top);
    // The text is moved in even when the row has no symbol, so that the names line up.
    if (c == 0) cell.left += kSymbolRoom;
    MarkupStyle style = ReadMarkup(m.CellText(row, c), LinkColor);
    // The red, green and link colours may be the selection's own (a red
    // scheme's): a selected row speaks in the text colour of the selection.
    if (selected) style.color = GetColor(ui::ColorSlot::kMenuText);
    DrawStyled(dc, cell, style, align);
  }
  // Drawn last, over the fill and the texts, on the lowest pixel line of the row.
  dc.FillSolidRect(wnd::Rect{item.left, item.bottom - 1, item.right, item.bottom}, kKontoLineColor);
}

void CKontoListCtrl::EraseBackground(wnd::Dc& dc, int width, int height) {
  // The stripes take their colour from the row numbers in view: scrolled to row 3, the first
  // stripe is grey as row 3 is, and the parity goes on below the last row.
  const int first = view() ? view()->TopRow() : 0;
  for (int i = 0; i < height / kKontoRowHeight; ++i) {
    const int y = i * kKontoRowHeight;
    dc.FillSolidRect(wnd::Rect{0, y, width, y + kKontoRowHeight - 1}, RowColor(first + i));
    dc.FillSolidRect(wnd::Rect{0, y + kKontoRowHeight - 1, width, y + kKontoRowHeight}, kKontoLineColor);
  }
}

}  // namespace accounts
