// Where the keyboard goes between the main window's panes, the view and the
// side bar: a pane gets the focus back on the control that had it last in
// that pane, or else on its first control that Tab reaches, as F6 moves
// between the panes of a Windows program. A new view takes the focus on its
// first such control, as a new dialog does. GUI thread only.
#ifndef PENNARO_FRAME_PANE_FOCUS_H_
#define PENNARO_FRAME_PANE_FOCUS_H_

class QWidget;

namespace frame {

// The first control inside pane, in Tab order, that is shown, enabled and
// reached by Tab; null when there is none.
QWidget* FirstTabStop(QWidget* pane);
// Gives the focus to the pane's last focused control or its first tab stop;
// false (and the focus stays) when nothing in it can take the focus.
bool FocusPane(QWidget* pane);
// True when w is pane or lies inside it.
bool InPane(const QWidget* pane, const QWidget* w);

}  // namespace frame

#endif  // PENNARO_FRAME_PANE_FOCUS_H_
