// The proportional layout of a main view: where each control lay when the view
// was built, and where it goes for a new client size. Every size scales from
// the one record, so rounding does not add up over many resizes.
#ifndef PENNARO_FRAME_VIEW_LAYOUT_H_
#define PENNARO_FRAME_VIEW_LAYOUT_H_

#include <cstdint>

#include "platform/qt/win_types.h"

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

}  // namespace frame

#endif  // PENNARO_FRAME_VIEW_LAYOUT_H_
