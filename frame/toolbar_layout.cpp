#include "frame/toolbar_layout.h"

#include <algorithm>
#include <cstdint>

namespace frame {

int ToolbarButtonWidth(std::optional<int> screen_width, int buttons, int separators) {
  if (!screen_width) return kToolbarDefaultButtonWidth;
  const uint32_t b = buttons > 0 ? uint32_t(buttons) : 1u;
  // Unsigned as the design has it: a screen narrower than the separators wraps
  // round to a huge width, which the limit brings back to 100.
  const uint32_t rest = uint32_t(*screen_width) - (uint32_t(separators) * 8u + 8u);
  const uint32_t width = rest / b;
  return int(std::clamp<uint32_t>(width, kToolbarMinButtonWidth, kToolbarMaxButtonWidth));
}

std::string ToolbarButtonText(const std::optional<std::string>& command_string) {
  if (!command_string) return "NO TEXT";
  const std::string& s = *command_string;
  if (s.size() > 1 && s.find('\n', 1) != std::string::npos) return s.substr(s.find('\n') + 1);
  return s;
}

std::string CommandPrompt(const std::string& command_string) {
  return command_string.substr(0, command_string.find('\n'));
}

}  // namespace frame
