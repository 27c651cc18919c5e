// Reading markup prefixes at the start of captions: compared without regard
// to case or exactly, as each control's captions ask.
#ifndef PENNARO_CONTROLS_CAPTION_PREFIX_H_
#define PENNARO_CONTROLS_CAPTION_PREFIX_H_

#include <string_view>

namespace controls {

// True when text starts with prefix (ASCII letters compared without case);
// then *text loses the prefix.
bool TakePrefixNoCase(std::string_view* text, std::string_view prefix);
// The same, compared exactly.
bool TakePrefix(std::string_view* text, std::string_view prefix);

}  // namespace controls

#endif  // PENNARO_CONTROLS_CAPTION_PREFIX_H_
