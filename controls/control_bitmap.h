// What the owner-drawn controls share: their bitmap resources, loaded by
// number, where a missing one is reported once per number on stderr (the
// control then draws without it); the hand cursor of resource-id-table entry
// 0, with the system's hand standing in when the program's is missing; and
// the face name the library's look gives its controls. GUI thread only.
#ifndef PENNARO_CONTROLS_CONTROL_BITMAP_H_
#define PENNARO_CONTROLS_CONTROL_BITMAP_H_

#include <QCursor>
#include <QImage>

#include "platform/qt/fonts.h"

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

}  // namespace controls

#endif  // PENNARO_CONTROLS_CONTROL_BITMAP_H_
