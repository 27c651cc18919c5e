// CKontoListCtrl is the account overview's list: rows 34 pixels tall with the
// account's 32 x 32 symbol at their left, white and light grey rows with a
// grey line at the foot of each, and cell texts in the account markup
// (konto_markup.h) drawn in "MS Sans Serif". The empty part of the list below
// the rows shows the same stripes. A selected row fills with the selection
// colour and draws every text in the selection's text colour (kMenuText),
// whatever its colour tag. The symbol of a row is its column-0 image:
// an index into the eight symbols of bitmap IDB_ACCOUNT_SYMBOLS, -1 for none. Printing and
// the column count stay the markup list's. GUI thread only.
#ifndef PENNARO_ACCOUNTS_KONTO_LIST_CTRL_H_
#define PENNARO_ACCOUNTS_KONTO_LIST_CTRL_H_

#include <string>
#include <string_view>

#include "accounts/konto_markup.h"
#include "lists/new_list_ctrl3.h"

namespace accounts {

inline constexpr int kKontoRowHeight = 34;
inline constexpr int kSymbolSize = 32;
inline constexpr int kSymbolCount = 8;
inline constexpr wnd::COLORREF kKontoLineColor = wnd::RGB(140, 140, 140);

// The list height that shows rows rows below the header.
constexpr int WantedListHeight(int rows) { return rows * kKontoRowHeight + 20; }

class CKontoListCtrl : public lists::CNewListCtrl3 {
 public:
  CKontoListCtrl();

  // Puts the list in place of the parent's list view id and takes its row
  // height from the parent's WM_MEASUREITEM answer (34 when it gives none).
  bool Bind(int id, QWidget* parent);

  std::string_view ShownText(int row, int column, std::string& scratch) const override;
  int GetCellTextWidth(int row, int column) const override;
  // Rows x 34 + 20: the height that shows every row below the header.
  int GetWantedHeight() const { return WantedListHeight(GetItemCount()); }

  static bool NextToken(std::string* token, std::string_view* rest, int* kind) {
    return accounts::NextToken(token, rest, kind);
  }
  // Paints one cell's markup in the rectangle, 4 pixels in from each side;
  // alignment is DT_LEFT, DT_CENTER or DT_RIGHT. Always true.
  bool DrawMarkupText(wnd::Dc& dc, int left, int top, int right, int bottom, std::string_view text,
                      uint32_t alignment) const;

  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;
  // The stripes of the empty list, under the rows the view paints next.
  void EraseBackground(wnd::Dc& dc, int width, int height) override;

  wnd::COLORREF EvenRowColor = wnd::RGB(255, 255, 255);
  wnd::COLORREF OddRowColor = wnd::RGB(235, 235, 235);
  wnd::COLORREF LinkColor;
  wnd::ImageList SymbolImages;

 private:
  void DrawRow(wnd::Dc& dc, int row, int top);
  static void DrawStyled(wnd::Dc& dc, const wnd::Rect& cell, const MarkupStyle& style, uint32_t alignment);
  wnd::COLORREF RowColor(int row) const { return row % 2 ? OddRowColor : EvenRowColor; }
};

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_KONTO_LIST_CTRL_H_
