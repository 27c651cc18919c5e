#include "controls/check_box.h"

#include <QWidget>

#include <algorithm>
#include <string>

#include "controls/control_bitmap.h"
#include "ui/color_table.h"

namespace controls {

int NextCheckState(int state, bool three_state) {
  if (three_state) return state == 0 ? 1 : state == 1 ? 2 : 0;
  return state == 0 ? 1 : 0;
}

void CNewCheckBox::Click() {
  State = NextCheckState(State, ThreeState);
  Invalidate();
  UpdateWindow();
  if (QWidget* parent = GetParent())
    wnd::PostMessage(parent, wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(GetDlgCtrlID()), 0), 0);
}

void CNewCheckBox::Paint(wnd::Dc& dc, const wnd::Rect& client, bool disabled, bool focused) {
  if (Images.IsEmpty() && !tried_images_) {
    tried_images_ = true;
    const QImage strip = LoadControlBitmap(GetBitmapId(1));
    if (!strip.isNull()) Images.Add(strip, wnd::RGB(255, 0, 255));
  }
  if (Images.IsEmpty()) return;
  Images.Draw(dc, State + (disabled ? 3 : 0), client.left, client.top, wnd::ILD_TRANSPARENT);
  wnd::Rect text = client;
  text.left += 20;
  const int saved = dc.SaveDC();
  dc.SetBkMode(wnd::OPAQUE);
  dc.SetBkColor(BackColor);
  dc.SetTextColor(disabled ? GetColor(ui::ColorSlot::kButtonDisabledText) : TextColor);
  const std::string caption = GetWindowText();
  // The focus shows as dots round the caption, as on a Windows check box. The
  // ground under them is painted every time, so they go with the focus.
  const wnd::Size extent = dc.GetTextExtent(caption);
  const wnd::Rect ring{text.left - 2, client.top, std::min(client.right, text.left + extent.cx + 2),
                       std::min(client.bottom, client.top + extent.cy + 1)};
  dc.FillSolidRect(ring, BackColor);
  dc.DrawText(caption, &text, wnd::DT_SINGLELINE | wnd::DT_TOP | wnd::DT_NOPREFIX);
  if (focused) dc.DrawFocusRect(ring);
  dc.RestoreDC(saved);
}

void CNewCheckBox::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect, (dis.item_state & wnd::ODS_DISABLED) != 0, (dis.item_state & wnd::ODS_FOCUS) != 0);
}

intptr_t CNewCheckBox::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (msg == kMsgIsNewCheckBox) return 1;
  if (msg == wnd::WM_ERASEBKGND) return 1;
  // A button, but none that Return presses: the dialog's default button stays marked.
  if (msg == wnd::WM_GETDLGCODE) return wnd::DLGC_BUTTON;
  return Window::WindowProc(msg, wparam, lparam);
}

// The click is the control's own: the widget's plain button click, which
// would reach the parent before the state changed, is not started.
void CNewCheckBox::OnLButtonDown(uint32_t, wnd::Point) { pressed_ = true; }

void CNewCheckBox::OnLButtonUp(uint32_t, wnd::Point pt) {
  if (!pressed_) return;
  pressed_ = false;
  if (GetClientRect().Contains(pt.x, pt.y)) Click();
}

void CNewCheckBox::OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) {
  if (vk != wnd::VK_SPACE) return Window::OnKeyDown(vk, repeat, flags);
  if (!(flags & wnd::KF_REPEAT)) space_down_ = true;
}

void CNewCheckBox::OnKeyUp(uint32_t vk, uint32_t repeat, uint32_t flags) {
  if (vk != wnd::VK_SPACE) return Window::OnKeyUp(vk, repeat, flags);
  if (!space_down_) return;
  space_down_ = false;
  Click();
}

void CNewCheckBox::OnDestroy() {
  Images = wnd::ImageList(13, 13);
  tried_images_ = false;
}

void DDX_NewCheck(wnd::DataExchange& dx, int id, int& value) {
  QWidget* w = dx.Control(id);
  if (!w || wnd::SendMessage(w, kMsgIsNewCheckBox) == 0) return;
  auto* box = dynamic_cast<CNewCheckBox*>(wnd::WindowFromWidget(w));
  if (!box) return;
  if (dx.save()) {
    value = box->State;
  } else if (box->State != value) {
    box->State = value;
    box->Invalidate();
    box->UpdateWindow();
  }
}

}  // namespace controls
