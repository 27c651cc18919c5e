// The arithmetic of the main window's tool bar, apart from the widgets: how
// wide its buttons are for a screen and how many buttons and separators, and
// which part of a command's string a button shows.
#ifndef PENNARO_FRAME_TOOLBAR_LAYOUT_H_
#define PENNARO_FRAME_TOOLBAR_LAYOUT_H_

#include <optional>
#include <string>

namespace frame {

inline constexpr int kToolbarMinButtonWidth = 30;
inline constexpr int kToolbarMaxButtonWidth = 100;
inline constexpr int kToolbarDefaultButtonWidth = 50;

// 50 when the screen width is unknown; else (width - (separators x 8 + 8)) /
// buttons in unsigned arithmetic (no buttons count as one), held to 30 ... 100.
int ToolbarButtonWidth(std::optional<int> screen_width, int buttons, int separators);

// The text under a button: "NO TEXT" without a command string; the part after
// the first "\n" when the string has a "\n" after its first character; else
// the whole string.
std::string ToolbarButtonText(const std::optional<std::string>& command_string);

// The status-bar prompt of a command: its string up to the first "\n".
std::string CommandPrompt(const std::string& command_string);

}  // namespace frame

#endif  // PENNARO_FRAME_TOOLBAR_LAYOUT_H_
