// CButtonBar is a strip of up to kMaxBarButtons flat text buttons in one
// control, laid out from the left (or pushed to the right edge with Alignment
// 2). The captions come from the window text, split at "|" (empty parts
// kept; a caption starting with "<b>", any case, is bold). The button under
// the mouse is highlighted, the pressed and the checked ones framed. A press
// and release on the same enabled button with a command id and no menu posts
// WM_COMMAND (command id, 0) to the parent, or in FrameMode to the parent
// frame; in FrameMode a press on a button with a menu id opens that menu's
// first pop-up below the button (above with MenusUpward), whose command goes
// to the frame. Rectangles are laid out at the first paint after a text or
// size change; HitTest uses the last layout.
//
// Attach: construct, set AutoDelete and FrameMode, Attach to the layer's
// owner-drawn widget whose text holds the captions, call SetButtonsFromText.
// GUI thread only; indices outside the buttons are ignored.
#ifndef PENNARO_CONTROLS_BUTTON_BAR_H_
#define PENNARO_CONTROLS_BUTTON_BAR_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

inline constexpr int kMaxBarButtons = 20;

struct BarCaption {
  std::string text;
  bool bold = false;
};

// The captions of a button-bar text: at most kMaxBarButtons parts of the
// split at "|", each without its leading "<b>" tag.
std::vector<BarCaption> ParseButtonBarText(std::string_view text);

// The buttons' rectangles: caption width in the bold font + 4 x the width of
// "A", 16 more with a menu; one pixel between neighbours; with alignment 2
// all pushed right so the last ends 2 pixels inside the client.
std::vector<wnd::Rect> LayOutButtonBar(const std::vector<int>& caption_widths, const std::vector<bool>& has_menu,
                                       int width_of_a, const wnd::Rect& client, int alignment);

int HitTestButtonBar(const std::vector<wnd::Rect>& rects, int x, int y);

class CButtonBar : public wnd::Window {
 public:
  COLORREF BackColor = wnd::RGB(237, 233, 217);
  COLORREF SeparatorColor = wnd::RGB(207, 203, 187);
  COLORREF FrameColor = wnd::RGB(157, 153, 137);
  COLORREF TextColor = 0;
  COLORREF HoverFillColor = wnd::RGB(247, 243, 227);
  COLORREF DisabledTextColor = wnd::RGB(177, 173, 157);
  bool FrameMode = false;
  bool MenusUpward = false;
  int Alignment = 0;

  void SetButtonsFromText();
  void SetButtonCommand(int index, int command_id);
  void SetButtonMenu(int index, int menu_id);
  void SetButtonChecked(int index, bool checked);
  void EnableButton(int index, bool enable);
  void EnableCommand(int command_id, bool enable);
  int HitTest(int x, int y) const { return HitTestButtonBar(rects_, x, y); }

  int count() const { return count_; }
  const std::string& caption(int i) const { return captions_[size_t(i)]; }
  bool bold(int i) const { return bold_[size_t(i)]; }
  const std::vector<wnd::Rect>& rects() const { return rects_; }
  int hover_index() const { return hover_; }
  int pressed_index() const { return pressed_; }

  void Paint(wnd::Dc& dc, const wnd::Rect& client);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnLButtonUp(uint32_t flags, wnd::Point pt) override;
  void OnSize(int cx, int cy) override;
  void OnDestroy() override;

 protected:
  // Opens menu_id's first pop-up at anchor (client coordinates; with
  // MenusUpward the menu's bottom lies there) and returns when it closes.
  virtual void TrackDropDown(int menu_id, wnd::Point anchor);

 private:
  void RedrawNow();
  QWidget* CommandTarget() const;
  void Layout(wnd::Dc& dc, const wnd::Rect& client);

  std::array<std::string, kMaxBarButtons> captions_;
  std::array<bool, kMaxBarButtons> bold_{};
  std::array<int, kMaxBarButtons> menus_{};
  std::array<int, kMaxBarButtons> commands_{};
  std::array<bool, kMaxBarButtons> disabled_{};
  std::array<bool, kMaxBarButtons> checked_{};
  int count_ = 0;
  int hover_ = -1;
  int pressed_ = -1;
  bool layout_needed_ = true;
  bool tried_arrows_ = false;
  wnd::ImageList arrows_{10, 10};
  std::vector<wnd::Rect> rects_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_BUTTON_BAR_H_
