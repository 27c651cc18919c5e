// What the owner-drawn controls share: their bitmap resources, loaded by
// number, where a missing one is reported once per number on stderr (the
// control then draws without it); the hand cursor of resource-id-table entry
// 0, with the system's hand standing in when the program's is missing; and
// the face name the library's look gives its controls; and the step that puts
// an owner-drawn widget in place of a template control for them. GUI thread
// only.
#ifndef PENNARO_CONTROLS_CONTROL_BITMAP_H_
#define PENNARO_CONTROLS_CONTROL_BITMAP_H_

#include <QCursor>
#include <QImage>

#include "wnd/fonts.h"
#include "wnd/window.h"

namespace controls {

// The bitmap resource id, or a null image (and one line on stderr the first
// time an id is missing). Id 0 means "none" and is not reported.
QImage LoadControlBitmap(int id);

// The hand cursor the controls show over what can be clicked.
const QCursor& HandCursor();

// "Ms Sans Serif" below user-interface style level 2, "Ms Shell Dlg" from 2 on.
const char* ControlFaceName();

// A font of the face at a point size, bold when asked.
wnd::LogFont ControlFont(const char* face, int points, bool bold = false);

// Attaches control to the template control w: to w itself when it is the
// layer's owner-drawn widget, else to a new owner-drawn widget that takes w's
// place (id, class, styles, geometry, order, state and text carry over; w is
// deleted). False when w is missing or already has a Window object.
bool AttachOwnerDrawn(wnd::Window* control, QWidget* w);

}  // namespace controls

#endif  // PENNARO_CONTROLS_CONTROL_BITMAP_H_
