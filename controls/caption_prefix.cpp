/*
 * Strips a marker from the front of the caller's view; a failed match leaves the view untouched,
 * so another prefix can be tried next.
 */
#include "controls/caption_prefix.h"

namespace controls {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

bool TakePrefixNoCase(std::string_view* text, std::string_view prefix) {
  // Keeps the index below inside text; an empty prefix passes and matches.
  if (text->size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower((*text)[i]) != Lower(prefix[i])) return false;
  }
  text->remove_prefix(prefix.size());
  return true;
}

bool TakePrefix(std::string_view* text, std::string_view prefix) {
  if (!text->starts_with(prefix)) return false;
  text->remove_prefix(prefix.size());
  return true;
}

}  // namespace controls
