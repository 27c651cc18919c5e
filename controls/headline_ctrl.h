// Three small owner-drawn controls made from tagged push buttons:
// CNewHeadlineCtrl, a heading of one or two lines (split at the first "\n" of
// the window text) with an optional picture at its left on a coloured band;
// CLineCtrl, a 1-pixel horizontal line across the middle that swallows left
// presses; CImagelistButton, one square image out of an image strip. None
// sends anything of its own: the headline and the image button keep the
// button's click (WM_COMMAND with BN_CLICKED to the parent).
//
// Attach: construct, set AutoDelete and the colours (SideBySide for "<h1>"),
// Attach to the layer's owner-drawn widget (the headline's text is its window
// text; CImagelistButton then SetImageSize(32)). A missing bitmap draws no
// picture (the image button then draws nothing). GUI thread only.
#ifndef PENNARO_CONTROLS_HEADLINE_CTRL_H_
#define PENNARO_CONTROLS_HEADLINE_CTRL_H_

#include <string>
#include <string_view>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

struct HeadlineLines {
  std::string first;
  std::string second;
  bool has_second = false;  // false: the second line keeps what it had
};

// The window text split at its first line feed, when that is not its first
// character; a line feed with nothing after it gives no second line.
HeadlineLines SplitHeadline(std::string_view text);

// The row of the line and the two filled bands of a line control.
struct LineLayout {
  int y;
  wnd::Rect above, below;
};
LineLayout LayOutLine(const wnd::Rect& r);

class CNewHeadlineCtrl : public wnd::Window {
 public:
  CNewHeadlineCtrl();

  int BitmapId = 0;
  COLORREF BackColor, TextColor;
  bool SideBySide = false;

  // Empties the first line and sets the window text; the next paint splits it.
  void SetText(std::string_view text);
  void Paint(wnd::Dc& dc, const wnd::Rect& client);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnDestroy() override;

 private:
  std::string first_, second_;
  wnd::ImageList picture_;
  bool tried_picture_ = false;
};

class CLineCtrl : public wnd::Window {
 public:
  CLineCtrl();

  COLORREF BackColor, LineColor;

  void Paint(wnd::Dc& dc, const wnd::Rect& client);
  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  // Consumed: the line takes no focus and reports no click.
  void OnLButtonDown(uint32_t, wnd::Point) override {}
};

class CImagelistButton : public wnd::Window {
 public:
  CImagelistButton();

  int ImageSize = 32;
  int BitmapId;
  int SecondBitmapId = 0;
  COLORREF BackColor;

  // A size above 0 becomes the image size; the window becomes that square.
  // False without a window.
  bool SetImageSize(int size);
  void SetImage(int index);
  int image_index() const { return image_; }
  int image_count() const { return images_.Count(); }

  void Paint(wnd::Dc& dc, const wnd::Rect& client);
  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;

 private:
  wnd::ImageList images_;
  bool tried_images_ = false;
  int image_ = 0;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_HEADLINE_CTRL_H_
