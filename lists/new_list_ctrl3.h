// CNewListCtrl3 is the markup list: it paints its rows itself and reads a
// short markup at the start of cell texts (see list_markup.h): column 0 makes
// a row a group heading, a subgroup heading or a separator line; each cell
// can be bold, indented, green, red, a row of icons or a percentage bar.
// Column 0 carries the check box and the row's image; a drop-highlighted row
// shows the insertion mark of a row drag along its top. ShownText
// removes the markup, so sorting, widths, exports and totals see plain text.
// Colours are read from the colour table once, at construction.
// GUI thread only. Exports return false and leave no partial file on failure.
#ifndef PENNARO_LISTS_NEW_LIST_CTRL3_H_
#define PENNARO_LISTS_NEW_LIST_CTRL3_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/new_list_ctrl2.h"

namespace lists {

using wnd::COLORREF;

struct CMarkupPrintDocInfo;

// A "<proz>" cell's bar: green for 0 and more, red below; its length is the
// percentage of the cell's width, at least 5 and at most the width less 2.
inline constexpr COLORREF kProzBarPositive = wnd::RGB(50, 224, 100);
inline constexpr COLORREF kProzBarNegative = wnd::RGB(224, 80, 80);
int ProzBarWidth(int width, int percent);

class CNewListCtrl3 : public CNewListCtrl2 {
 public:
  CNewListCtrl3();

  std::string_view ShownText(int row, int column, std::string& scratch) const override;
  int GetCellTextWidth(int row, int column) const override;

  void SetRowColors(int row, COLORREF background, COLORREF text);
  COLORREF GetRowBkColor(int row) const;
  COLORREF GetRowTextColor(int row) const;
  void DeleteAllRows();

  bool ExportHtml(const std::string& path, std::string_view title) const;
  bool ExportCsv(const std::string& path) const;
  bool ExportCsvQuoted(const std::string& path) const;
  int64_t SumColumn(int column) const;

  // Lays the list out in the markup print layout as items of info.document
  // (see markup_print_doc_info.h). False when the list has no rows or no document.
  bool RenderToPrintDoc(const CMarkupPrintDocInfo& info) const;

  // Paints a picture of the row (white ground, column-0 image, display texts
  // in black) into *images as its one image; returns the hot spot, 2 pixels
  // into the row at its top, below the header.
  wnd::Point CreateRowDragImage(int row, wnd::ImageList* images) const;

  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;

  // Printing (list_print_markup.cpp). The markup layout: a bold title over
  // each page with "Seite p von n" beside it, group and subgroup headings,
  // separators, bold, indented and (with the colour option) coloured cells,
  // optional cell frames, the footer strip after an empty line and a
  // separator. The body font starts at 12 points (the printer's size when
  // its dialog changed it) and shrinks to 6 while the columns are too wide;
  // past that the columns are scaled to the page. False when there are no
  // rows, the dialog is cancelled or a page cannot be started (the pages
  // before it are printed and the job is ended).
  bool PrintList(const CMarkupPrintInfo& info);
  using CNewListCtrl2::PrintList;
  // The plain layout's rows with the markup read: headings, separators and
  // coloured text; no shading.
  void PrintRow(wnd::Dc& dc, const wnd::Rect& r, const std::vector<int>& widths, int gap, int row,
                bool shaded) override;
  // Headings and separators measure 0, so they never widen a column.
  int GetPrintTextWidth(wnd::Dc& dc, std::string_view text) const override;

 protected:
  // Where a list of the family prints differently in the markup layout.
  struct MarkupPrintRules {
    bool raise_to_min_size = true;    // a smaller size from the dialog becomes 6 points
    bool footer_first_line = false;   // a footer text is printed up to its first line feed
    bool footer_gray_black = false;   // "<gray>" footer cells print black
  };
  bool PrintMarkup(const CMarkupPrintInfo& info, const MarkupPrintRules& rules);

 public:

  COLORREF GroupBkColor;
  COLORREF GroupTextColor;
  std::vector<COLORREF> RowBkColors;
  std::vector<COLORREF> RowTextColors;
  int RowColorMode = 0;
  COLORREF HighlightBkColor;
  COLORREF HighlightTextColor;
  // Images 0 unchecked, 1 checked, from bitmap GetBitmapId(1).
  wnd::ImageList CheckImages;
  // Taken from the extended style at the first painting: 1 check boxes, 0 none.
  int HasCheckBoxes = -1;

 private:
  void PaintRow(wnd::Dc& dc, int row, int top);
  // Column 0's check box at box's corner, then its image cell.
  void PaintImageCell(wnd::Dc& dc, int row, const wnd::Rect& cell, const wnd::Rect& box, COLORREF fill);
  void PaintDropMark(wnd::Dc& dc, int row, int top);
  wnd::LogFont BoldFont() const;
  // A cell's text between its blanks, reused from cell to cell.
  std::string padded_;
};

}  // namespace lists

#endif  // PENNARO_LISTS_NEW_LIST_CTRL3_H_
