// The Windows value types and numbers of platform/win_types.h and
// platform/win_constants.h as the window layer and the code above it name
// them: wnd::Rect, wnd::COLORREF, wnd::WS_CHILD, wnd::DT_LEFT. They are
// defined below the window layer (platform::win) because the PDF writer draws
// with them too. Header only.
#ifndef PENNARO_WND_WIN_H_
#define PENNARO_WND_WIN_H_

#include "platform/win_constants.h"
#include "platform/win_types.h"

namespace wnd {
using namespace platform::win;
}  // namespace wnd

#endif  // PENNARO_WND_WIN_H_
