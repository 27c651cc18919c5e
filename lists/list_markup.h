// The markup that starts a list cell's text: row kinds read from column 0
// ("<group>", "<subgroup>", "<line>") and cell prefixes ("<b>", "<tab>",
// "<green>", "<red>", "<icon>", "<proz>"), all compared without regard to case.
// Pure functions over Windows-1252 text; nothing fails.
#ifndef PENNARO_LISTS_LIST_MARKUP_H_
#define PENNARO_LISTS_LIST_MARKUP_H_

#include <string>
#include <string_view>

namespace lists {

// True when text begins with prefix (case-blind); then *rest (when given) is
// the text after it.
bool TakePrefix(std::string_view text, std::string_view prefix, std::string_view* rest = nullptr);

enum class RowKind { kOrdinary, kGroup, kSubgroup, kLine };

// The kind a column-0 text gives its row, and the text after the prefix.
RowKind ReadRowKind(std::string_view text, std::string_view* rest);

// The markup list's display text of a raw cell text: "<b>", "<tab>", "<icon>",
// then "<green>" or else "<red>" are removed; a group or subgroup text gives
// its rest, a line and a percentage cell give "".
std::string MarkupDisplayText(std::string_view raw);
// The same as a view of raw.
std::string_view MarkupDisplayView(std::string_view raw);

// A column strip's text (column_wnd.h) read as the strip draws it: "<b>"
// (bold), then "<red>", then "<green>" taken off the front.
struct StripMarkup {
  bool bold = false;
  bool red = false;
  bool green = false;
  std::string_view text;  // what is shown
};
StripMarkup ReadStripMarkup(std::string_view raw);

// The integer at the start of text (blanks skipped, optional sign, decimal
// digits), 0 when there is none; clamped to the 32-bit range.
int LeadingInt(std::string_view text);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_MARKUP_H_
