/*
 * Peels markup prefixes off the front of a cell text, handing back views into the caller's
 * characters, which must outlive them. TakePrefix does the comparing; the other markup readers
 * chain it, each hit shortening the view for the next call, so a prefix is found only in the order
 * it is asked for. LeadingInt stands apart and reads a number.
 */
#include "lists/list_markup.h"

#include <cstdint>

#include "platform/text_case.h"

namespace lists {

bool TakePrefix(std::string_view text, std::string_view prefix, std::string_view* rest) {
  if (text.size() < prefix.size() || !platform::EqualsNoCase(text.substr(0, prefix.size()), prefix)) return false;
  // A miss leaves *rest untouched, so a caller may pass one view as both text and rest.
  if (rest) *rest = text.substr(prefix.size());
  return true;
}

RowKind ReadRowKind(std::string_view text, std::string_view* rest) {
  *rest = text;
  if (TakePrefix(text, "<group>", rest)) return RowKind::kGroup;
  if (TakePrefix(text, "<subgroup>", rest)) return RowKind::kSubgroup;
  if (TakePrefix(text, "<line>", rest)) return RowKind::kLine;
  return RowKind::kOrdinary;
}

std::string_view MarkupDisplayView(std::string_view raw) {
  // Every prefix opens with '<'.
  if (raw.empty() || raw[0] != '<') return raw;
  std::string_view t = raw;
  TakePrefix(t, "<b>", &t);
  TakePrefix(t, "<tab>", &t);
  TakePrefix(t, "<icon>", &t);
  if (!TakePrefix(t, "<green>", &t)) TakePrefix(t, "<red>", &t);
  std::string_view rest;
  switch (ReadRowKind(t, &rest)) {
    case RowKind::kGroup:
    case RowKind::kSubgroup:
      return rest;
    case RowKind::kLine:
      return {};
    case RowKind::kOrdinary:
      break;
  }
  if (TakePrefix(t, "<proz>")) return {};
  return t;
}

std::string MarkupDisplayText(std::string_view raw) { return std::string(MarkupDisplayView(raw)); }

StripMarkup ReadStripMarkup(std::string_view raw) {
  StripMarkup m;
  m.text = raw;
  m.bold = TakePrefix(m.text, "<b>", &m.text);
  // Both flags are set for "<red><green>x"; "<green><red>x" sets only green and shows "<red>x".
  m.red = TakePrefix(m.text, "<red>", &m.text);
  m.green = TakePrefix(m.text, "<green>", &m.text);
  return m;
}

int LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Pinned one above INT32_MAX: more digits cannot overflow, and "-2147483648" still comes out
    // exactly.
    if (value > INT32_MAX) value = int64_t(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return int(value);
}

}  // namespace lists
