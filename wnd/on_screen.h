// Waiting for a window to come onto the screen. A shown window is on the
// screen once it is exposed; on a desktop with a window manager that is some
// time after show, when the manager has framed and placed it, and until then
// what the program knows of the window's place may be a passing one. GUI
// thread only.
#ifndef PENNARO_WND_ON_SCREEN_H_
#define PENNARO_WND_ON_SCREEN_H_

#include <functional>

class QWidget;

namespace wnd {

// Calls fn once the top-level window of w is exposed: at once when it is,
// else when it becomes so, and at the latest after max_wait_ms (a window that
// is never exposed, e.g. of a minimised program, must not hold fn for ever).
// fn is not called when the window goes first.
void CallWhenOnScreen(QWidget* w, std::function<void()> fn, int max_wait_ms);

}  // namespace wnd

#endif  // PENNARO_WND_ON_SCREEN_H_
