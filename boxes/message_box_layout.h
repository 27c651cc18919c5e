// The rules of the markup message box that need no window: what a style word
// (the Windows message-box flags) makes of the three buttons, the default
// button and the image; the markup the text becomes; where the buttons go; and
// how much the box grows to its text. Pure functions; any thread.
//
// A style's bit tests decide the buttons: bit 0 adds Cancel, bit 2 or button
// kind 3 asks Yes/No. So the kinds the program never asks for come out as
// those tests give them: 2 an OK box, 5 Yes/No/Cancel, 6 Yes/No. A default
// that names a hidden button (0x200 without a third button) falls back to the
// first button, so the default is always a button the user sees.
#ifndef PENNARO_BOXES_MESSAGE_BOX_LAYOUT_H_
#define PENNARO_BOXES_MESSAGE_BOX_LAYOUT_H_

#include <array>
#include <string>
#include <string_view>

#include "res/ids/controls.h"

namespace boxes {

// The button ids of template IDD_MESSAGE_BOX, in the order of MessageBoxSetup::results.
inline constexpr std::array<int, 3> kBoxButtons = {IDC_BUTTON_FIRST, IDC_BUTTON_SECOND, IDC_BUTTON_THIRD};

struct MessageBoxSetup {
  // The results of buttons IDC_BUTTON_FIRST, IDC_BUTTON_SECOND and IDC_BUTTON_THIRD; 0 hides the button.
  std::array<int, 3> results = {1, 0, 0};
  // Yes/No: IDC_BUTTON_FIRST and IDC_BUTTON_SECOND show IDS_YES_STRING and IDS_NO_STRING instead of their
  // template texts.
  bool yes_no = false;
  // The id of the default button; always one with a result.
  int default_id = IDC_BUTTON_FIRST;
  // The index into the four images of bitmap IDB_MESSAGE_ICONS: 0 information, 1 question,
  // 2 error, 3 warning.
  int image = 3;

  int ButtonCount() const;
};

MessageBoxSetup SetupFromStyle(unsigned style);

// "<img%d><tab40>%s" of image and text, then every "<br>" followed by
// "<tab40>", so every line starts right of the image.
std::string MessageBoxMarkup(std::string_view text, int image);

// A plain text (Windows-1252, "\n" lines, from the store or a bank) as markup
// of the box: nothing of it can become a tag, and each line break is a "<br>".
std::string PlainTextAsMarkup(std::string_view text);

// The left edges of the visible buttons, all as wide as button IDC_BUTTON_FIRST (width),
// centred in the client width with 8-pixel gaps; divisions truncate.
std::array<int, 3> ButtonLefts(int count, int client_width, int width);

// How many pixels the box grows: the view must be max(text height, 40) + 20
// high; a growth above 200 becomes 300 (the rest scrolls).
int GrowthToText(int text_height, int view_client_height);

}  // namespace boxes

#endif  // PENNARO_BOXES_MESSAGE_BOX_LAYOUT_H_
