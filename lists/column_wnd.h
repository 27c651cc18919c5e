// CColumnWnd is the column strip docked under a list: one text per column of
// the list, painted at the list's column widths and moved by the list's
// horizontal scroll offset, so totals stand under their columns. The column
// data (count, widths, alignments, texts, offset) is its ColumnStrip base,
// which the list's width fitting, totals and exports read and write; the
// strip adds colours, a highlight per column, separators and the frame look.
// Texts may begin with "<b>", then "<red>", then "<green>" (without regard to
// case); an "&" underlines the next character.
// Indices outside 0..kMaxColumns-1 are ignored, so no count of the list's
// columns writes past the strip. The list keeps the strip in step; the strip
// holds no pointer to the list. GUI thread only; nothing fails.
#ifndef PENNARO_LISTS_COLUMN_WND_H_
#define PENNARO_LISTS_COLUMN_WND_H_

#include <QImage>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lists/list_model.h"
#include "wnd/dc.h"
#include "wnd/window.h"

namespace lists {

using wnd::COLORREF;

class CNewListCtrl2;

class CColumnWnd : public wnd::Window, public ColumnStrip {
 public:
  // Frame styles.
  static constexpr int kFramePlain = 0;  // fill only
  static constexpr int kFrameOpenTop = 1;  // lines left, bottom and right
  static constexpr int kFrameRect = 2;

  CColumnWnd();

  // With redraw the strip repaints at once.
  void SetColumnText(int index, std::string_view text, bool redraw = false);
  void SetColumnTextId(int index, uint32_t string_id, bool redraw = false);
  void SetSeparators(bool on) { separators_ = on; }
  bool Separators() const { return separators_; }
  void SetFrameStyle(int style) { frame_style_ = style; }
  int FrameStyle() const { return frame_style_; }
  bool TopLine() const { return top_line_; }
  void SetColors(COLORREF background, COLORREF text);
  // A highlighted column's text stands opaque on its own background, and with
  // the top line on its whole box is filled.
  void SetHighlight(int index, bool on, COLORREF text, COLORREF background);
  bool IsHighlighted(int index) const { return InRange(index) && highlight_[size_t(index)]; }

  // Frame style 1; the strip keeps its height and moves directly below the
  // list, as wide as it, in its own parent's coordinates; then repaints.
  void AttachBelow(QWidget* list);
  // Scroll offset 0 and the list's shown width of each strip column.
  void TakeColumnWidths(const CNewListCtrl2& list);
  // Top line, plain frame, separators.
  void SetFooterLook();

  // The width column index needs to show its text whole: the text in the font
  // its prefixes choose, with the margin the painting keeps on either side.
  int NeededWidth(int index) const;

  void RedrawNow();
  void Paint(wnd::Dc& dc, const wnd::Rect& client);
  void Render(QImage* image);
  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;

  COLORREF BkColor;
  COLORREF TextColor;
  COLORREF FrameColor;

 private:
  static bool InRange(int i) { return i >= 0 && i < kMaxColumns; }
  void DrawFrame(wnd::Dc& dc, const wnd::Rect& client);

  std::array<bool, kMaxColumns> highlight_{};
  std::array<COLORREF, kMaxColumns> highlight_text_{};
  std::array<COLORREF, kMaxColumns> highlight_bk_{};
  bool separators_ = false;
  int frame_style_ = kFrameRect;
  bool top_line_ = false;
};

}  // namespace lists

#endif  // PENNARO_LISTS_COLUMN_WND_H_
