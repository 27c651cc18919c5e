#include "frame/view_layout.h"

#include <string>

namespace frame {

bool ScaleLayoutRect(const LayoutEntry& e, int recorded_cx, int recorded_cy, int cx, int cy, wnd::Rect* out) {
  if (cx <= 0 || cy <= 0 || recorded_cx <= 0 || recorded_cy <= 0) return false;
  const double fx = double(cx) / double(recorded_cx);
  const double fy = double(cy) / double(recorded_cy);
  const int left = int(e.rect.left * fx);
  const int top = int(e.rect.top * fy);
  int width = int(e.rect.Width() * fx);
  int height = int(e.rect.Height() * fy);
  if (e.combo) height = e.rect.Height();
  if (e.picture) {
    width = e.rect.Width();
    height = e.rect.Height();
  }
  *out = wnd::Rect{left, top, left + width, top + height};
  return true;
}

void ClassifyLayoutControl(const char* class_name, uint32_t style, LayoutEntry* e) {
  std::string name(class_name ? class_name : "");
  if (name.size() > 200) name.resize(200);
  for (char& ch : name) {
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  }
  e->combo = name.find("combobox") != std::string::npos;
  e->picture = name.find("static") != std::string::npos && (style & 0x0Eu) == 0x0Eu;
}

}  // namespace frame
