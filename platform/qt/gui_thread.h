// The one way another thread shows a dialog or message box: the function runs
// on the GUI thread (inside whatever event loop runs there, also a modal loop)
// while the calling thread waits for its result. On the GUI thread itself the
// function is called directly. The GUI thread must not be waiting for the
// calling thread meanwhile, or both wait for ever.
#ifndef PENNARO_PLATFORM_QT_GUI_THREAD_H_
#define PENNARO_PLATFORM_QT_GUI_THREAD_H_

#include <cstdint>
#include <functional>

namespace wnd {

bool IsGuiThread();

// Runs fn on the GUI thread and returns its result; 0 without an application.
int64_t RunOnGuiThread(const std::function<int64_t()>& fn);

// Queues fn for the GUI thread and returns at once (progress updates).
void PostToGuiThread(std::function<void()> fn);

}  // namespace wnd

#endif  // PENNARO_PLATFORM_QT_GUI_THREAD_H_
