// F10 in the main window opens its menu bar as a keyboard user expects: the
// first usable menu drops down, and from there the arrows walk the bar and
// Escape closes it. Shift+F10 and Ctrl+F10 are left to the focused control.
// A modal dialog above the window keeps F10 for itself. GUI thread only.
#ifndef PENNARO_FRAME_MENU_BAR_KEY_H_
#define PENNARO_FRAME_MENU_BAR_KEY_H_

class QMainWindow;
class QMenuBar;

namespace frame {

void InstallMenuBarKey(QMainWindow* window);

// What F10 does: true when a menu of the bar opened.
bool OpenMenuBar(QMenuBar* bar);

}  // namespace frame

#endif  // PENNARO_FRAME_MENU_BAR_KEY_H_
