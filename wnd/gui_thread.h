// The one way another thread shows a dialog or message box: the function runs
// on the GUI thread (inside whatever event loop runs there, also a modal loop)
// while the calling thread waits for its result. On the GUI thread itself the
// function is called directly. The GUI thread must not be waiting for the
// calling thread meanwhile, or both wait for ever, unless the calling thread
// holds a GuiCallStop whose stop the waiting side requests first.
#ifndef PENNARO_WND_GUI_THREAD_H_
#define PENNARO_WND_GUI_THREAD_H_

#include <cstdint>
#include <functional>
#include <stop_token>

namespace wnd {

bool IsGuiThread();

// Runs fn on the GUI thread and returns its result; 0 without an application,
// and 0 when the calling thread's stop was requested before the GUI thread
// began fn (fn then never runs). A call the GUI thread has begun is waited
// for to its end, since fn works on the caller's data.
int64_t RunOnGuiThread(const std::function<int64_t()>& fn);

// While it lives, the gui calls of the thread that made it give up their wait
// once stop is requested: the owner of a worker requests stop before it joins
// the worker, so the worker's pending question counts as cancelled.
class GuiCallStop {
 public:
  explicit GuiCallStop(std::stop_token stop);
  ~GuiCallStop();
  GuiCallStop(const GuiCallStop&) = delete;
  GuiCallStop& operator=(const GuiCallStop&) = delete;

 private:
  std::stop_token previous_;
};

// Queues fn for the GUI thread and returns at once (progress updates).
void PostToGuiThread(std::function<void()> fn);

}  // namespace wnd

#endif  // PENNARO_WND_GUI_THREAD_H_
