// The main window's placement: its normal (not maximised) rectangle and
// whether it is maximised, kept in the registry profile's section "Fenster"
// ("Links", "Oben", "Breite", "Hoehe", "Maximiert"). A first start gives most
// of the screen, centred, and maximised; so does a stored rectangle smaller
// than the least usable window. One that lies (partly) off the screen is moved
// onto it. Rectangles are in screen pixels without the window manager's frame
// (the client area); the fitting keeps the frame around them (title bar and
// borders, the frame margins) on the screen too. Stored values of any size
// are read safely. GUI thread only.
#ifndef PENNARO_PROGRAM_WINDOW_PLACEMENT_H_
#define PENNARO_PROGRAM_WINDOW_PLACEMENT_H_

#include <QMargins>
#include <QRect>

#include "platform/posix_file.h"

class QWidget;

namespace program {

struct WindowPlacement {
  QRect normal;
  bool maximized = true;
};

// The least normal size that shows menu, tool bar, side bar, a view and the
// status bar.
inline constexpr int kMinNormalWidth = 800;
inline constexpr int kMinNormalHeight = 520;

// Nine tenths of the screen's free area in each direction (but not below the
// least size where the screen has room for it), the frame centred on it.
QRect DefaultNormalRect(const QRect& screen, const QMargins& frame = {});
// DefaultNormalRect for a stored rectangle below the least size; else the
// stored one, no larger than the screen and moved onto it, frame and all.
QRect FitNormalRect(const QRect& stored, const QRect& screen, const QMargins& frame = {});

WindowPlacement ReadWindowPlacement(const QRect& screen, const QMargins& frame = {});
// False when a value could not be written; *error (when given) then holds the
// first failure.
bool WriteWindowPlacement(const WindowPlacement& placement, platform::FileError* error = nullptr);

// Places a top-level window at the stored placement for its screen and shows
// it. A window manager tells the frame's size only once it has framed the
// window: the normal rectangle is fitted again then, once, within a second of
// the first showing in the normal state (also of the first un-maximising after
// a maximised start), and never while a mouse button is down.
void ShowAtStoredPlacement(QWidget* window);
// Stores the normal rectangle and maximised state of a window on screen;
// false without a write (also for a window that is not shown). A failed write
// shows the file-error box naming the profile, once.
bool StorePlacementOf(const QWidget* window);

}  // namespace program

#endif  // PENNARO_PROGRAM_WINDOW_PLACEMENT_H_
