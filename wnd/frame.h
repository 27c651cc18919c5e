// The routing frames of the main window: a frame hosts one child frame, which
// hosts one view. A command reaches the frame, which offers it to its child
// frame first; the child frame asks its view, then its own handlers; then the
// frame's own handlers, and last the application's. The first that handles it
// wins. Update requests take the same way. The windows themselves (menus, tool
// bar, status bar) are the frame's subclasses' business. GUI thread only.
#ifndef PENNARO_WND_FRAME_H_
#define PENNARO_WND_FRAME_H_

#include "wnd/window.h"

namespace wnd {

class ChildFrameWindow : public Window {
 public:
  void SetRoutedView(CommandTarget* view) { view_ = view; }
  CommandTarget* routed_view() const { return view_; }
  bool OnCmdMsg(uint32_t id, int code, CmdUI* ui) override;

 private:
  CommandTarget* view_ = nullptr;
};

class FrameWindow : public Window {
 public:
  void SetActiveChild(ChildFrameWindow* child) { child_ = child; }
  ChildFrameWindow* active_child() const { return child_; }
  bool OnCmdMsg(uint32_t id, int code, CmdUI* ui) override;

 private:
  ChildFrameWindow* child_ = nullptr;
};

}  // namespace wnd

#endif  // PENNARO_WND_FRAME_H_
