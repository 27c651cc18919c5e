// Commands and their routing. A command (menu item, tool-bar button, accelerator,
// button click) is a 16-bit id with a notification code. Each CommandTarget has
// its own handlers (OnCommand, OnUpdateCommand) and a routing step (OnCmdMsg)
// that frames override to offer a command to others first: view, child frame,
// frame, application; the first target that handles it wins. Update requests
// take the same way with a CmdUI that the handler enables, checks or renames.
// GUI thread only.
#ifndef PENNARO_WND_COMMAND_H_
#define PENNARO_WND_COMMAND_H_

#include <cstdint>
#include <string>

class QWidget;

namespace wnd {

// The notification code that marks an update request in OnCmdMsg.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

class CmdUI {
 public:
  explicit CmdUI(uint32_t id, QWidget* control = nullptr) : id_(id), control_(control) {}
  uint32_t id() const { return id_; }
  QWidget* control() const { return control_; }
  void Enable(bool on = true) { enabled_ = on; enable_set_ = true; }
  void SetCheck(int state = 1) { check_ = state; check_set_ = true; }
  void SetText(const std::string& text) { text_ = text; text_set_ = true; }

  bool enable_set() const { return enable_set_; }
  bool enabled() const { return enabled_; }
  bool check_set() const { return check_set_; }
  int check() const { return check_; }
  bool text_set() const { return text_set_; }
  const std::string& text() const { return text_; }

 private:
  uint32_t id_;
  QWidget* control_;
  bool enabled_ = true, enable_set_ = false;
  int check_ = 0;
  bool check_set_ = false;
  std::string text_;
  bool text_set_ = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // This object's own command handlers; true when the command was handled.
  virtual bool OnCommand(uint32_t /*id*/, int /*code*/) { return false; }
  // This object's own update handlers; true when it has one for ui.id().
  virtual bool OnUpdateCommand(CmdUI& /*ui*/) { return false; }

  // The routing step: with ui set an update request, else a command. The base
  // asks only this object's own handlers.
  virtual bool OnCmdMsg(uint32_t id, int code, CmdUI* ui);
};

// The application's handlers, last in every route; null when there are none.
void SetAppCommandTarget(CommandTarget* app);
CommandTarget* AppCommandTarget();

}  // namespace wnd

#endif  // PENNARO_WND_COMMAND_H_
