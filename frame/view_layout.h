// The proportional layout of a main view: where each control lay when the view
// was built, and where it goes for a new client size. Every size scales from
// the one record, so rounding does not add up over many resizes.
#ifndef PENNARO_FRAME_VIEW_LAYOUT_H_
#define PENNARO_FRAME_VIEW_LAYOUT_H_

#include <cstdint>
#include <vector>

#include "wnd/win.h"

namespace frame {

struct LayoutEntry {
  int32_t id = 0;
  wnd::Rect rect;  // view client coordinates at recording time
  bool combo = false;    // keeps its recorded height (its drop-down list)
  bool picture = false;  // keeps its recorded size; only its place moves
};

// The control's rectangle for the client size cx x cy, when the view's client
// area measured recorded_cx x recorded_cy at recording: each of left, top,
// width and height times its factor, truncated. False when either size is 0
// (a minimised view, or a record without area): nothing moves then.
bool ScaleLayoutRect(const LayoutEntry& e, int recorded_cx, int recorded_cy, int cx, int cy, wnd::Rect* out);

// What a window class and style make of a control in the record: a class
// name holding "combobox" (any case) is a combo box; one holding "static" with
// the style bits 0x0E all set (a bitmap or metafile picture) is a picture.
void ClassifyLayoutControl(const char* class_name, uint32_t style, LayoutEntry* e);

// One place in a row of buttons: its rectangle after scaling and the width
// its widest button needs (the buttons of a view's tabs may share a place).
struct ButtonPlace {
  wnd::Rect rect;
  int wanted = 0;
};

// Widens the places of one row (sorted from the left) to what they need,
// keeping the gaps between them. A place that starts in the left half of the
// view grows to the right and moves the left-half places after it; one in the
// right half grows to the left and moves the right-half places before it.
// Where the two halves then meet, the right half gives way up to the view's
// right edge, then the left half up to its left edge.
void FitButtonRow(std::vector<ButtonPlace>* row, int view_width);

}  // namespace frame

#endif  // PENNARO_FRAME_VIEW_LAYOUT_H_
