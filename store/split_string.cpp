/*
 * Cuts a text into owned string copies, either at a fixed separator or at a character outside
 * double quotes. The quoted-field variant runs the plain split and then trims the outer quotes in
 * place; the quote-aware one asks FindUnquoted for each next cut. Each split first clears the
 * parts of the one before.
 */
#include "store/split_string.h"

#include <algorithm>

namespace store {
namespace {

std::string_view TrimQuotes(std::string_view text, bool leading, bool trailing) {
  if (leading) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  }
  if (trailing) {
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  }
  return text;
}

}  // namespace

int CSplitString::Split(std::string_view text, std::string_view separator) {
  parts_.clear();
  if (separator.empty()) {
    parts_.emplace_back(text);
    return GetCount();
  }
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    parts_.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  // What follows the last separator is a part too, even when empty, so n cuts give n + 1 parts.
  parts_.emplace_back(text.substr(start));
  return GetCount();
}

int CSplitString::SplitQuotedFields(std::string_view text, char c) {
  const char separator[] = {'"', c, '"'};
  Split(text, std::string_view(separator, 3));
  if (!parts_.empty()) {
    // The temporary string copies the view before the part it points into is overwritten.
    parts_.front() = std::string(TrimQuotes(parts_.front(), true, false));
    parts_.back() = std::string(TrimQuotes(parts_.back(), false, true));
  }
  return GetCount();
}

int CSplitString::SplitQuoted(std::string_view text, char c) {
  parts_.clear();
  int start = 0;
  for (;;) {
    // FindUnquoted moves start back to the last character, so without this test a text ending in
    // c, such as "a;", would find the same cut again and never finish.
    const int found = start < static_cast<int>(text.size()) ? FindUnquoted(text, start, c) : -1;
    if (found < 0) break;
    parts_.emplace_back(TrimQuotes(text.substr(start, found - start), true, true));
    start = found + 1;
  }
  parts_.emplace_back(TrimQuotes(text.substr(std::min<size_t>(start, text.size())), true, true));
  return GetCount();
}

std::string CSplitString::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return std::string();
  return parts_[index];
}

int CSplitString::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i] == text) return static_cast<int>(i);
  }
  return -1;
}

int CSplitString::FindUnquoted(std::string_view text, int start, char c) {
  const int length = static_cast<int>(text.size());
  // std::clamp needs a lower bound not above the upper one, which an empty text would break.
  if (length == 0) return -1;
  start = std::clamp(start, 0, length - 1);
  bool quoted = false;
  for (int i = start; i < length; ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (text[i] == c && !quoted) {
      return i;
    }
  }
  return -1;
}

}  // namespace store
