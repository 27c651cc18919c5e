// CNewJpgListCtrl is the markup list whose rows are 40 pixels high and show a
// picture file as a 32 x 32 thumbnail at the left of the first column. A
// row's image index selects a path of the control's picture table (paths
// equal without regard to case share one entry). Cells are inline markup:
// "<b>", "</b>", "<u>", "</u>", "<link>", "</link>", "<br>" and the colours
// "<red>", "<green>", "<black>", "<gray>" (any case); an unknown tag is drawn
// as an error word. Every paint reads the pictures from disk again through
// Qt's image readers; a picture that cannot be read draws no thumbnail and
// no message. Pictures are made smaller to fit, never larger.
//
// Create: construct, then Create or AttachDlgItem as for any list (which sets
// the row height), columns, InsertRowWithImage. PrintList prints it in the
// markup list's layout (list_print_markup.cpp). GUI thread only.
#ifndef PENNARO_LISTS_NEW_JPG_LIST_CTRL_H_
#define PENNARO_LISTS_NEW_JPG_LIST_CTRL_H_

#include <string>
#include <string_view>
#include <vector>

#include "lists/new_list_ctrl3.h"
#include "wnd/dc.h"

namespace lists {

inline constexpr int kPictureRowHeight = 40;

// The thumbnail of a w x h picture in the 32 x 32 box: its size and offset.
struct Thumbnail {
  int width = 0, height = 0, dx = 0, dy = 0;
};
Thumbnail FitThumbnail(int width, int height);

enum PictureTokenKind {
  kPicWord = 0, kPicBold, kPicBoldEnd, kPicUnderline, kPicUnderlineEnd, kPicLink, kPicLinkEnd, kPicBreak,
  kPicRed, kPicGreen, kPicBlack, kPicGray
};
// Cuts the next token (a word with at most one trailing blank, or a tag) off
// remaining; false when nothing is left.
bool PictureNextToken(std::string* token, std::string_view* remaining, int* kind);

// One piece of text a cell layout draws.
struct CellTextOp {
  std::string text;
  wnd::Rect rect;
  uint32_t flags = 0;
  bool bold = false;
  bool underline = false;
  wnd::COLORREF color = 0;
};
struct CellLayout {
  std::vector<CellTextOp> ops;
  int height = 0;          // last line's bottom less the first line's top
  wnd::Rect link;          // empty when the cell has no link
};
// Lays out a cell's markup in r with alignment 0 left, 1 centre, 2 right;
// width_of measures a word in the bold/underline state given.
using CellMeasureFn = std::function<int(std::string_view, bool bold, bool underline)>;
CellLayout LayOutPictureCell(std::string_view text, const wnd::Rect& r, int alignment, int line_height,
                             wnd::COLORREF text_color, wnd::COLORREF link_color, const CellMeasureFn& width_of);

// The display text: the tags removed (exactly written ones; "<br>" stays),
// cut before the first line feed.
std::string PictureDisplayText(std::string_view text);

class CNewJpgListCtrl : public CNewListCtrl3 {
 public:
  CNewJpgListCtrl();

  bool Create(QWidget* parent, const wnd::Rect& r, int id);
  bool AttachDlgItem(int id, QWidget* parent);

  int InsertRowWithImage(std::string_view text, std::string_view picture_path);
  void SetRowImage(int row, std::string_view picture_path);
  int FindOrAddImage(std::string_view path);
  const std::vector<std::string>& pictures() const { return pictures_; }

  std::string_view ShownText(int row, int column, std::string& scratch) const override;
  int GetCellTextWidth(int row, int column) const override;
  int DrawMarkupText(wnd::Dc& dc, const wnd::Rect& r, std::string_view text, int alignment);
  // The quoted CSV of the list's export: each cell's display text without
  // its quotation marks, through CsvCellText.
  bool ExportCsv(const std::string& path) const;
  // The markup layout with 10 mm margins, colours and cell frames; a footer
  // text prints up to its first line feed, "<gray>" footer cells black.
  bool PrintList(const std::string& title, int landscape);
  const wnd::Rect& link_rect() const { return link_; }

  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;

  wnd::COLORREF BackColor = 0xFFFFFF;
  wnd::COLORREF TextColor = 0;
  wnd::COLORREF LinkColor;
  int LineHeight = 10;

 private:
  void PaintPictureRow(wnd::Dc& dc, int row, int top);

  wnd::Rect link_;
  std::vector<std::string> pictures_;
};

}  // namespace lists

#endif  // PENNARO_LISTS_NEW_JPG_LIST_CTRL_H_
