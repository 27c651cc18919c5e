// The markup dialects of the controls have no escape. Text from outside (bank
// texts, file names, record fields) enters markup only through this helper:
// "<" and ">" become the single angle quotation marks of Windows-1252 (0x8B and
// 0x9B), so such text can never become a tag. Pure; any thread.
#ifndef PENNARO_UI_MARKUP_ESCAPE_H_
#define PENNARO_UI_MARKUP_ESCAPE_H_

#include <string>
#include <string_view>

namespace ui {

std::string MarkupOutsideText(std::string_view cp1252);

}  // namespace ui

#endif  // PENNARO_UI_MARKUP_ESCAPE_H_
