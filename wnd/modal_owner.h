// The window a modal dialog belongs to, as the Windows dialog manager keeps
// it: the dialog opens centred over its owner, and when it ends the activation
// goes back to the owner and the focus to the control that held it before.
// On a desktop with a window manager activation is asked for, not taken: a
// dialog that closes leaves no window of the program active until the window
// manager has chosen one, and when two windows close in quick succession (the
// PIN prompt, then its job window) that choice may fall on the window that is
// going away, which leaves the program without the focus. So the program asks
// for the owner itself once the dialog's window is gone. GUI thread only.
#ifndef PENNARO_WND_MODAL_OWNER_H_
#define PENNARO_WND_MODAL_OWNER_H_

class QWidget;

namespace wnd {

// The top-level window a modal dialog with this parent (a window or a control
// in one; may be null) opens over: the parent's window, or the nearest window
// above it, that is shown; without one the topmost modal dialog, the active
// window or the program's main window (its shown top-level window that is no
// dialog), in that order; null when there is none of them.
QWidget* ModalOwner(QWidget* parent);

// Places the top-level dialog centred over owner's window, its frame (taken
// to be that of the owner) kept on the owner's screen; over a maximised
// window, centred on the room the screen leaves for windows. Nothing without
// an owner. The owner's place is the one the program keeps for it; Qt's own
// placement asks the window system instead, which for a window shown a moment
// ago (the job window when its worker asks at once) may still answer with the
// passing place of its frame while the window manager frames it: the screen's
// top left.
void CentreOverOwner(QWidget* dialog, QWidget* owner);

// For the moment after a modal dialog's window is gone. When no window of the
// program is active (the dialog was), the owner's window is activated again:
// or, when a modal dialog is topmost now, that one; or, when the owner went
// too, the program's main window. focus, which held the focus in that window
// before, gets it back when it is still there and can take it.
void ReturnActivation(QWidget* owner, QWidget* focus);

}  // namespace wnd

#endif  // PENNARO_WND_MODAL_OWNER_H_
