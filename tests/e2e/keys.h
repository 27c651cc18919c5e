// For the end-to-end runs of a user without a mouse: keys pressed where the
// focus is, as a user presses them, and where the focus stands.
#ifndef PENNARO_TESTS_E2E_KEYS_H_
#define PENNARO_TESTS_E2E_KEYS_H_

#include <QString>

namespace controls {
class CNewGroupList;
}
namespace program {
class CpennaroApp;
}
namespace wnd {
class Window;
}
class QWidget;

namespace e2e {

// The key, or the text, goes where the focus is; a test failure when nothing
// has the focus.
void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void Type(const QString& text);

// The focus is in w (w itself or one of its children).
bool FocusIn(const QWidget* w);
// The control of the dialog or view that has the focus, by id (0: none of its own).
int FocusId(const wnd::Window& window);
// Tab until the control has the focus, as a user looks at the screen between
// presses; false after as many presses as a window has controls.
bool TabTo(const wnd::Window& window, int id);

// After a modal dialog a window manager gives the activation back to the
// window below, and with it the focus to the control that had it there; the
// offscreen platform leaves that to the program, and this does it.
void BackTo(QWidget* window);

// The side bar's group list, or null.
controls::CNewGroupList* SideBarList(const program::CpennaroApp& pennaro);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_KEYS_H_
