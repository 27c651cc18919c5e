// CNewCheckBox replaces the check boxes of the dialogs: it draws its box from
// the check-box strip (bitmap GetBitmapId(1): off, on, indeterminate, then the
// same three disabled, 13 x 13 on magenta) and keeps its state itself, with
// two or three states. A click advances the state (three states: 0, 1, 2, 0;
// two: 0 and 1, a 2 becomes 0) on a left press and release or on Space, repaints at once and then posts WM_COMMAND
// with the control id, code 0 and no window to the parent, so the parent's
// click handler sees the new state. Message kMsgIsNewCheckBox (WM_USER + 106)
// is answered with 1, WM_GETDLGCODE with DLGC_BUTTON alone (no push button
// to the dialog's Return). A missing strip leaves the box unpainted; clicks work.
//
// Attach: construct, set AutoDelete, ThreeState, TextColor and BackColor,
// then Attach to the layer's owner-drawn widget of the check box. GUI thread
// of its dialog only.
#ifndef PENNARO_CONTROLS_CHECK_BOX_H_
#define PENNARO_CONTROLS_CHECK_BOX_H_

#include <cstdint>

#include "wnd/dialog.h"
#include "wnd/image_list.h"
#include "wnd/window.h"

namespace controls {

using wnd::COLORREF;

inline constexpr uint32_t kMsgIsNewCheckBox = wnd::WM_USER + 106;

// The state after a click.
int NextCheckState(int state, bool three_state);

class CNewCheckBox : public wnd::Window {
 public:
  wnd::ImageList Images{13, 13};
  COLORREF TextColor = 0;
  COLORREF BackColor = wnd::RGB(255, 255, 255);
  int State = 0;
  bool ThreeState = false;

  // What a click does: next state, repaint, tell the parent.
  void Click();
  // With focused, a dotted rectangle round the caption.
  void Paint(wnd::Dc& dc, const wnd::Rect& client, bool disabled, bool focused = false);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;
  void OnLButtonUp(uint32_t flags, wnd::Point pt) override;
  // Space clicks, as on any button: down, then up.
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  void OnKeyUp(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  void OnDestroy() override;

 private:
  bool tried_images_ = false;
  bool pressed_ = false;
  bool space_down_ = false;
};

// Exchanges value with the state of control id when it is a CNewCheckBox
// (it answers kMsgIsNewCheckBox); for any other control nothing happens.
// Loading a changed state repaints the box at once.
void DDX_NewCheck(wnd::DataExchange& dx, int id, int& value);

}  // namespace controls

#endif  // PENNARO_CONTROLS_CHECK_BOX_H_
