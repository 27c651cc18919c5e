// Reader of the resource-script syntax in which res/ keeps dialog templates:
//   IDD_MESSAGE_BOX DIALOGEX 0, 0, 274, 63
//   STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION
//   CAPTION "Hinweis"
//   FONT 8, "MS Sans Serif"
//   BEGIN
//       CONTROL "OK",IDC_BUTTON_FIRST,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,60,42,50,14
//   END
// Ids are names of res/ids/*.h or numbers. Style words are "|"-joined Windows names or numbers, with "NOT name" to
// clear a bit; a CONTROL always has WS_CHILD and WS_VISIBLE unless cleared.
// Texts are UTF-8 in the file ("" is a quote; \n, \t, \\ escapes) and
// Windows-1252 in the result. Other resource blocks are skipped. Bad input
// gives false and a message naming the line; nothing throws.
#ifndef PENNARO_WND_RESOURCE_SCRIPT_H_
#define PENNARO_WND_RESOURCE_SCRIPT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wnd/win.h"

namespace wnd {

struct ControlTemplate {
  std::string text;        // Windows-1252
  int id = 0;
  std::string class_name;  // as written, e.g. "Button"
  uint32_t style = 0;
  uint32_t ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx, cy the client area
  uint32_t style = 0;
  uint32_t ex_style = 0;
  std::string caption;  // Windows-1252
  int font_points = 8;
  std::string font_face = "MS Sans Serif";
  std::vector<ControlTemplate> controls;
};

// With bare_id_lines, the lines of ids written as numbers instead of names
// (the dialog's own, a control's, a picture's bitmap) are appended there.
bool ParseResourceScript(std::string_view text, std::vector<DialogTemplate>* out, std::string* error,
                         std::vector<int>* bare_id_lines = nullptr);

// The value of a Windows style name the scripts may use, or nothing.
std::optional<uint32_t> StyleValue(std::string_view name);

// Dialog units to pixels with the fixed base units 6 x 13 (an 8-point dialog
// font at 96 DPI), rounded as the platform's MulDiv rounds.
int DluToPixelsX(int units);
int DluToPixelsY(int units);
Rect DluToPixels(int x, int y, int cx, int cy);

}  // namespace wnd

#endif  // PENNARO_WND_RESOURCE_SCRIPT_H_
