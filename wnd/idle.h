// Update handlers on idle: after input or a posted message has been handled and
// the event queue has drained, the layer runs the registered idle handlers
// once (a frame updates its view's controls there). UpdateDialogControls asks
// a command target for the state of each child control that has an id and
// applies what its update handler set. GUI thread only.
#ifndef PENNARO_WND_IDLE_H_
#define PENNARO_WND_IDLE_H_

#include <functional>

class QWidget;

namespace wnd {

class CommandTarget;

// Returns a handle for RemoveIdleHandler.
int AddIdleHandler(std::function<void()> handler);
void RemoveIdleHandler(int handle);
// Asks for one idle run once the queue is empty (input events do this too).
void ScheduleIdle();
// Runs the handlers now (nothing while a pause is held).
void RunIdleHandlers();

// While one of these lives, no idle handler runs; the first run after the last
// pause ends is scheduled at once. The online-job dialog holds one while its
// worker uses the record files, so the views' update handlers leave them alone.
class ScopedIdlePause {
 public:
  ScopedIdlePause();
  ~ScopedIdlePause();
  ScopedIdlePause(const ScopedIdlePause&) = delete;
  ScopedIdlePause& operator=(const ScopedIdlePause&) = delete;
};

// For each child of dialog with a non-zero id: route an update request through
// target; a control without an update handler is disabled only when
// disable_if_no_handler is set, else left as it is.
void UpdateDialogControls(QWidget* dialog, CommandTarget* target, bool disable_if_no_handler);

}  // namespace wnd

#endif  // PENNARO_WND_IDLE_H_
