// Straight vertical lines with the pixels GDI gives them: the start point
// drawn, the end point left out, in either direction. The layer's LineTo
// leaves out the start of an upward line instead, which opens a gap at the
// corners of the strips' outlines.
#ifndef PENNARO_CONTROLS_GDI_LINE_H_
#define PENNARO_CONTROLS_GDI_LINE_H_

#include "platform/qt/dc.h"

namespace controls {

// Pixels (x, from_y) up or down to, but without, (x, to_y); the current
// position ends at (x, to_y).
inline void VerticalLine(wnd::Dc& dc, int x, int from_y, int to_y) {
  if (to_y >= from_y) {
    dc.MoveTo(x, from_y);
    dc.LineTo(x, to_y);
  } else {
    dc.MoveTo(x, to_y + 1);
    dc.LineTo(x, from_y + 1);
  }
  dc.MoveTo(x, to_y);
}

}  // namespace controls

#endif  // PENNARO_CONTROLS_GDI_LINE_H_
