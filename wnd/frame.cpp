/*
 * Offers a command to the innermost target first and moves outward while the answer is false.
 */
#include "wnd/frame.h"

namespace wnd {

bool ChildFrameWindow::OnCmdMsg(uint32_t id, int code, CmdUI* ui) {
  if (view_ && view_->OnCmdMsg(id, code, ui)) return true;
  return Window::OnCmdMsg(id, code, ui);
}

bool FrameWindow::OnCmdMsg(uint32_t id, int code, CmdUI* ui) {
  if (child_ && child_->OnCmdMsg(id, code, ui)) return true;
  if (Window::OnCmdMsg(id, code, ui)) return true;
  CommandTarget* app = AppCommandTarget();
  // An application target that is this frame itself would recurse without end.
  return app && app != this && app->OnCmdMsg(id, code, ui);
}

}  // namespace wnd
