// CUmsatzListCtrl is the transaction view's list: the markup list with its own
// row drawing (alternating row colours, a new transaction's row bold, red and
// green cell texts, the category image, cells of several lines; a selected
// row in the selection's colours, kSelectionFill and kMenuText), printing with
// a title and page numbers, and the HTML, text and CSV exports of the list as
// shown. It works only on the rows, columns and footer strip its owner filled,
// and on the stored texts the owner keeps for each row (umsatz_export.h).
//
// The exports replace the file atomically; on failure they write nothing,
// return false and hand out the cause in *error when one is given. Print
// returns false for an empty list (after saying that there is nothing to
// print), a cancelled dialog or a page that could not be started (the pages
// before it end as a document). GUI thread only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_LIST_CTRL_H_
#define PENNARO_TRANSACTIONS_UMSATZ_LIST_CTRL_H_

#include <string>
#include <string_view>

#include "lists/new_list_ctrl3.h"
#include "platform/posix_file.h"
#include "transactions/umsatz_export.h"

namespace transactions {

inline constexpr wnd::COLORREF kUmsatzRed = wnd::RGB(255, 0, 0);
inline constexpr wnd::COLORREF kUmsatzGreen = wnd::RGB(10, 130, 50);

// Print margins in millimetres; all 0 prints on the printer's whole page.
struct PrintMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return (left | top | right | bottom) == 0; }
};

class CUmsatzListCtrl : public lists::CNewListCtrl3 {
 public:
  CUmsatzListCtrl() = default;
  ~CUmsatzListCtrl() override = default;

  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;

  bool Print(const std::string& title, int landscape, const PrintMargins& margins, bool colour);
  bool ExportHtml(const std::string& path, std::string_view title, platform::FileError* error = nullptr) const;
  bool ExportText(const std::string& path, platform::FileError* error = nullptr) const;
  bool ExportCsv(const std::string& path, platform::FileError* error = nullptr) const;

  // The owner's stored texts of the rows; the exports read them.
  void SetStoredTexts(const StoredTexts* stored) { stored_ = stored; }

  // The owner's footer strip, which printing and the HTML export take; it is
  // laid out by its owner, not docked to the list's columns.
  const lists::ColumnStrip* FooterStrip = nullptr;
  int LineHeight = 0;  // measured at the first drawing
  wnd::COLORREF EvenRowColor = 0xFFFFFF;
  wnd::COLORREF OddRowColor = wnd::RGB(235, 235, 235);
  bool Alternate = true;

 private:
  void DrawRow(wnd::Dc& dc, int row, int top);
  const StoredTexts& Stored() const;

  const StoredTexts* stored_ = nullptr;
};

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_LIST_CTRL_H_
