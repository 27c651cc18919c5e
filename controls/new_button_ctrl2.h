// CNewButtonCtrl2 is the owner-drawn push button the control conversion puts
// in place of every captioned push button. It paints face, frames, the command
// icon of its control id and its caption in the colour table's button colours
// (read at construction), shows a hand and its hover look while the mouse is
// over it (until the mouse leaves it or a button is released), and a pressed,
// disabled, focus and default look from the draw request. A click stays the
// button's ordinary click: the parent gets WM_COMMAND with BN_CLICKED; the
// control sends nothing of its own.
//
// Caption prefixes, read at every paint, each once and in this order, at the
// start of what the ones before left, without regard to case: "<left>"
// (left-aligned), "<big>" (10 points), "<b>" (bold). Anything further is text.
//
// Attach: construct, set AutoDelete / IconIndex / LinkLook / NewStyle and
// colours as the converter wants, then Attach (or SubclassDlgItem) to the
// layer's owner-drawn widget of the button. GUI thread only; nothing fails.
#ifndef PENNARO_CONTROLS_NEW_BUTTON_CTRL2_H_
#define PENNARO_CONTROLS_NEW_BUTTON_CTRL2_H_

#include <QImage>

#include <string>
#include <string_view>

#include "wnd/dc.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

struct ButtonCaption {
  std::string text;  // what is drawn
  bool left = false;
  bool big = false;
  bool bold = false;
};

ButtonCaption ParseButtonCaption(std::string_view caption);

// Where the icon's top-left corner and the caption's box lie in the button's
// content rectangle r, for a caption caption_width pixels wide. A centred
// caption has its icon 20 pixels left of its start; where that would put the
// icon less than 4 pixels from the edge, icon and caption lie as with
// "<left>" (icon at 4, caption from 28), the caption centred in what is left,
// so the icon never covers the text. A caption wider than its box is drawn
// left-aligned, so at least its start shows.
struct ButtonContent {
  wnd::Point icon;
  wnd::Rect caption;
  bool left_aligned = false;
};
ButtonContent LayOutButtonContent(const wnd::Rect& r, int caption_width, bool left, bool has_icon);

class CNewButtonCtrl2 : public wnd::Window {
 public:
  CNewButtonCtrl2();

  COLORREF FrameColor, FillColor, TextColor;
  COLORREF DisabledFrameColor, DisabledFillColor, DisabledTextColor;
  COLORREF HoverFrameColor, HoverTextColor;
  int IconIndex = -1;  // in the shared small image list; below 0 none
  bool LinkLook = false;
  bool NewStyle = false;

  bool IsHovered() const { return hover_; }
  // The width that shows icon and caption whole, in the caption's font.
  int FittingWidth() const;

  // Paints the whole button for these item state bits: ODS_FOCUS adds the
  // focus ring and the dotted focus rectangle, ODS_DEFAULT (the button Return
  // presses) a doubled outline.
  void Paint(wnd::Dc& dc, const wnd::Rect& client, uint32_t state);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnLButtonUp(uint32_t flags, wnd::Point pt) override;
  void OnMouseLeave() override;

 protected:
  void OnAttached() override;

 private:
  void TrackHover(wnd::Point pt);
  void RedrawNow();
  void MakeGrayedIcon(COLORREF face);

  bool hover_ = false;
  QImage grayed_icon_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_NEW_BUTTON_CTRL2_H_
