/*
 * Swaps the two tag brackets byte for byte, so the text keeps its length.
 */
#include "ui/markup_escape.h"

namespace ui {

std::string MarkupOutsideText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '<') c = '\x8B';
    else if (c == '>') c = '\x9B';
  }
  return out;
}

}  // namespace ui
