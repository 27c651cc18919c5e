// Tab in a dialog window as Windows' dialog manager walks it: the dialog's
// controls in the order of its script (Z order), a shown child dialog (a
// property page) taking its controls in its place, each control's own parts
// (the field of a combo box) in Qt's focus order. Only controls that are
// shown, enabled and have a tab stop are reached; a hidden control, or one on
// a page in the back, keeps none. Round from the last to the first, and back.
// GUI thread only.
#ifndef PENNARO_WND_TAB_ORDER_H_
#define PENNARO_WND_TAB_ORDER_H_

#include <vector>

class QWidget;

namespace wnd {

// The widgets Tab reaches in dialog, in that order.
std::vector<QWidget*> TabStops(QWidget* dialog);
// The first of them; null when there is none.
QWidget* FirstTabStop(QWidget* dialog);
// Where Tab (forward) or Shift+Tab goes from focus; a focus outside the stops
// goes to the first (or the last). Null when dialog has no stop.
QWidget* NextTabStop(QWidget* dialog, const QWidget* focus, bool forward);

}  // namespace wnd

#endif  // PENNARO_WND_TAB_ORDER_H_
