/*
 * Holds the arithmetic and text rules the dialog applies while it opens. SetupFromStyle decodes
 * the style word, MessageBoxMarkup prepares the text for the view, and ButtonLefts and
 * GrowthToText turn measured sizes into positions. Plain text goes through PlainTextAsMarkup
 * before MessageBoxMarkup, so that its line breaks are already "<br>" when the tabs are inserted.
 */
#include "boxes/message_box_layout.h"

#include <algorithm>

#include "platform/printf_format.h"
#include "res/ids/controls.h"
#include "ui/markup_escape.h"

namespace boxes {

int MessageBoxSetup::ButtonCount() const {
  return int(std::count_if(results.begin(), results.end(), [](int r) { return r != 0; }));
}

MessageBoxSetup SetupFromStyle(unsigned style) {
  MessageBoxSetup s;
  const bool cancel = (style & 0x1) != 0;
  // Kind 3 lacks bit 2 and needs its own comparison; its bit 0 then adds Cancel. So 0x3 gives {6,
  // 7, 2} and 0x24 gives {6, 7, 0}.
  s.yes_no = (style & 0x4) != 0 || (style & 0xF) == 0x3;
  if (s.yes_no) s.results = {6, 7, cancel ? 2 : 0};
  else s.results = {1, cancel ? 2 : 0, 0};

  const unsigned def = style & 0xF00;
  const int wanted = def == 0x100 ? 1 : def == 0x200 ? 2 : 0;
  s.default_id = s.results[size_t(wanted)] != 0 ? kBoxButtons[size_t(wanted)] : IDC_BUTTON_FIRST;

  switch (style & 0xF0) {
    case 0x10: s.image = 2; break;
    case 0x20: s.image = 1; break;
    case 0x40: s.image = 0; break;
    // 0x30 and a style without an icon both end here and show the warning.
    default: s.image = 3; break;
  }
  return s;
}

std::string MessageBoxMarkup(std::string_view text, int image) {
  // The text is an argument, not part of the format, so "100% sicher" keeps its percent sign.
  const std::string formatted = platform::FormatPrintf("<img%d><tab40>%s", image, text);
  static constexpr std::string_view kBreak = "<br>";
  std::string out;
  out.reserve(formatted.size() + 16);
  size_t from = 0;
  // The search runs over the unchanged string and goes on behind each break, so inserted text is
  // never scanned again.
  for (size_t at; (at = formatted.find(kBreak, from)) != std::string::npos; from = at + kBreak.size()) {
    out.append(formatted, from, at - from);
    out += "<br><tab40>";
  }
  out.append(formatted, from, std::string::npos);
  return out;
}

std::string PlainTextAsMarkup(std::string_view text) {
  // Escaping comes first; done later, it would also escape the "<br>" tags added below.
  const std::string escaped = ui::MarkupOutsideText(text);
  std::string out;
  out.reserve(escaped.size() + 16);
  for (size_t i = 0; i < escaped.size(); ++i) {
    // Drops "\r" only directly before "\n", so "\r\n" gives one break; a lone "\r" stays.
    if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') continue;
    if (escaped[i] == '\n') out += "<br>";
    else out += escaped[i];
  }
  return out;
}

std::array<int, 3> ButtonLefts(int count, int client_width, int width) {
  constexpr int kGap = 8;
  std::array<int, 3> x = {0, 0, 0};
  const int n = std::clamp(count, 1, 3);
  // Two buttons of 75 in 411 pixels: (411 - 150 - 8) / 2 = 126, and the second starts at 126 + 83
  // = 209.
  x[0] = (client_width - n * width - (n - 1) * kGap) / 2;
  x[1] = x[0] + width + kGap;
  x[2] = x[0] + 2 * width + 2 * kGap;
  return x;
}

int GrowthToText(int text_height, int view_client_height) {
  const int needed = std::max(text_height, 40) + 20;
  if (view_client_height >= needed) return 0;
  const int growth = needed - view_client_height;
  return growth > 200 ? 300 : growth;
}

}  // namespace boxes
