/*
 * Computes rectangles for the controls of a resized view and touches no window itself. Controls
 * are first classified by class and style, which decides what ScaleLayoutRect may stretch;
 * FitButtonRow then widens a row of already scaled buttons whose captions need more room. The row
 * must come sorted from the left, since both halves are walked as neighbours.
 */
#include "frame/view_layout.h"

#include <algorithm>
#include <string>

namespace frame {

namespace {

constexpr int kDefaultButtonGap = 6;

}  // namespace

bool ScaleLayoutRect(const LayoutEntry& e, int recorded_cx, int recorded_cy, int cx, int cy, wnd::Rect* out) {
  if (cx <= 0 || cy <= 0 || recorded_cx <= 0 || recorded_cy <= 0) return false;
  const double fx = double(cx) / double(recorded_cx);
  const double fy = double(cy) / double(recorded_cy);
  const int left = int(e.rect.left * fx);
  const int top = int(e.rect.top * fy);
  // Width is scaled by itself and not taken from a scaled right edge, so equal controls stay
  // equal: 3 to 6 at factor 1.5 gives left 4, width 4, right 8, where scaling the edge would give
  // 9.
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
  // All three bits must be set: 0x0F passes, 0x0C does not.
  e->picture = name.find("static") != std::string::npos && (style & 0x0Eu) == 0x0Eu;
}

void FitButtonRow(std::vector<ButtonPlace>* row, int view_width) {
  std::vector<ButtonPlace>& places = *row;
  size_t split = 0;  // the first place of the right half
  while (split < places.size() && places[split].rect.left < view_width / 2) ++split;
  // Where the halves meet they keep the smallest gap of the row's neighbours
  // within one half (4 dialog units without such neighbours).
  int gap = -1;
  for (size_t i = 1; i < places.size(); ++i) {
    // This pair spans the middle of the view, and its distance says nothing about the row's usual
    // spacing.
    if (i == split) continue;
    const int g = places[i].rect.left - places[i - 1].rect.right;
    if (g >= 0 && (gap < 0 || g < gap)) gap = g;
  }
  if (gap < 0) gap = kDefaultButtonGap;
  // Growth adds up along the half: a place that needs 50 more pixels moves every later left-half
  // place by 50, on top of what earlier ones added.
  int shift = 0;
  for (size_t i = 0; i < split; ++i) {
    wnd::Rect& r = places[i].rect;
    r.Offset(shift, 0);
    if (places[i].wanted > r.Width()) {
      shift += places[i].wanted - r.Width();
      r.right = r.left + places[i].wanted;
    }
  }
  shift = 0;
  // Counts down from the right edge; testing before the decrement keeps the unsigned index from
  // running below zero.
  for (size_t i = places.size(); i-- > split;) {
    wnd::Rect& r = places[i].rect;
    r.Offset(-shift, 0);
    if (places[i].wanted > r.Width()) {
      shift += places[i].wanted - r.Width();
      r.left = r.right - places[i].wanted;
    }
  }
  // With one half empty nothing can meet, and places[split - 1] or places[split] would not exist.
  if (split == 0 || split == places.size()) return;
  // Negative when there is room to spare, which the clamps turn into no move. Left half ending at
  // 280, gap 6, right half starting at 270: overlap 16. With 10 pixels free at the right edge, the
  // right half moves 10 and the left half the other 6.
  int overlap = places[split - 1].rect.right + gap - places[split].rect.left;
  const int right_room = std::max(0, view_width - places.back().rect.right);
  const int to_right = std::clamp(overlap, 0, right_room);
  for (size_t i = split; i < places.size(); ++i) places[i].rect.Offset(to_right, 0);
  overlap -= to_right;
  const int to_left = std::clamp(overlap, 0, std::max(0, places.front().rect.left));
  for (size_t i = 0; i < split; ++i) places[i].rect.Offset(-to_left, 0);
}

}  // namespace frame
