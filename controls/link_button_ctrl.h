// CLinkButtonCtrl is a row of up to kMaxLinks framed text fields, the links,
// filling the control's width. The texts come from the window text, separated
// by "|" (runs of "|" count as one, blanks around a text are dropped); a text
// starting with "<center>" (exactly so) is the centre link, which takes all
// spare width, is always bold and cannot be chosen. A press on a link makes it
// the selected link (a press beside the links or on the centre link makes it
// -1); then the click reaches the parent as WM_COMMAND with BN_CLICKED and the
// parent reads GetSelectedIndex. The link under the mouse is highlighted while
// the mouse is over a link that can be chosen. The layout is made at the
// first paint after a text or size change; until then HitTest finds nothing.
// With the focus (WS_TABSTOP makes it a stop of Tab), Left and Up choose the
// link before, Right and Down the one after, passing the centre link and
// stopping at the ends; Space and Return click as on any button. The focus
// is a dotted frame in the chosen link, or round the row while none is.
//
// Attach: construct, set AutoDelete, Attach to the layer's owner-drawn widget
// whose text holds the links (or call SetLinks). Colours are read from the
// colour table at construction. GUI thread only.
#ifndef PENNARO_CONTROLS_LINK_BUTTON_CTRL_H_
#define PENNARO_CONTROLS_LINK_BUTTON_CTRL_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

inline constexpr int kMaxLinks = 20;

struct LinkTexts {
  std::vector<std::string> texts;
  int centre = -1;
};

LinkTexts ParseLinks(std::string_view text);

// The link rectangles for texts text_widths wide (bold font) with space the
// width of a blank: widths proportional to the padded texts without a centre
// link; with one, the others just fit and the centre link takes the rest, at
// least 10 more than its need. Neighbours share their border; the last link
// ends at r.right. Empty when the padded widths add up to 0.
std::vector<wnd::Rect> LayOutLinks(const std::vector<int>& text_widths, int space, int centre, const wnd::Rect& r);

class CLinkButtonCtrl : public wnd::Window {
 public:
  CLinkButtonCtrl();

  COLORREF FrameColor, FillColor, TextColor, HoverFillColor, HoverTextColor, SelectedFillColor, SelectedTextColor;

  void SetLinks(std::string_view text);
  int HitTest(int x, int y) const;
  int GetSelectedIndex() const { return selected_; }
  int hover_index() const { return hover_; }
  int count() const { return int(links_.texts.size()); }
  int centre_index() const { return links_.centre; }
  const std::vector<wnd::Rect>& rects() const { return rects_; }

  void Paint(wnd::Dc& dc, const wnd::Rect& client, bool focused = false);
  // Chooses the next link that can be chosen in the direction (+1, -1).
  void StepSelection(int direction);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnMouseLeave() override;

 protected:
  void OnAttached() override;

 private:
  void Layout(wnd::Dc& dc, const wnd::Rect& client);
  void DrawLink(wnd::Dc& dc, int i);
  void SetHover(int h);
  void RedrawLink(int i);

  LinkTexts links_;
  std::vector<wnd::Rect> rects_;
  bool layout_valid_ = false;
  int selected_ = -1;
  int hover_ = -1;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_LINK_BUTTON_CTRL_H_
